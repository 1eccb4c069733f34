/*
 * Filters the manager's results into three parallel lists, where one row number reaches a name, a
 * picture and a result index. Projects are not stored but fetched again through that index, so the
 * rows hold only while the manager's filtered list stays the same; after a change they must be
 * built anew.
 */
#include "LibraryProjectRows.h"

#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/VXDPresetFilterManager.h"

namespace NORVELL_VEXEL
{
bool LibraryProjectRows::Passes (const NorvellPreset& preset, bool userOn, bool factoryOn)
{
    const juce::String origin = preset.GetAttribute (NorvellPreset::factoryUserKey);
    // A project whose origin is neither value fails, even with both switches on.
    return (origin == NorvellPreset::userValue && userOn) || (origin == NorvellPreset::factoryValue && factoryOn);
}

LibraryProjectRows LibraryProjectRows::Build (VXDPresetFilterManager& manager, bool userOn, bool factoryOn, const PictureOf& pictureOf)
{
    LibraryProjectRows rows;
    NorvellPreset* defaultProject = manager.GetDefaultPreset();
    const int count = manager.GetResultCount();
    for (int i = 0; i < count; ++i)
    {
        NorvellPreset* preset = manager.GetResult (i);
        if (preset == nullptr || preset == defaultProject || ! Passes (*preset, userOn, factoryOn))
            continue;
        rows.names.add (preset->GetName());
        // An empty function must not be called, and each row needs an entry to keep the lists
        // aligned.
        rows.pictures.push_back (pictureOf ? pictureOf (preset) : juce::Image());
        // Keeps the place in the results, not the row: if result 1 of 4 is skipped, the indexes
        // are 0, 2, 3.
        rows.indexes.push_back (i);
    }
    return rows;
}

int LibraryProjectRows::RowOf (VXDPresetFilterManager& manager, const juce::String& projectId) const
{
    for (int row = 0; row < (int) indexes.size(); ++row)
        if (NorvellPreset* preset = manager.GetResult (indexes[(size_t) row]); preset != nullptr && preset->GetId() == projectId)
            return row;
    return -1;
}

NorvellPreset* LibraryProjectRows::ProjectOf (VXDPresetFilterManager& manager, int row) const
{
    // A row of -1, as RowOf gives for no match, yields null.
    return row >= 0 && row < (int) indexes.size() ? manager.GetResult (indexes[(size_t) row]) : nullptr;
}

} // namespace NORVELL_VEXEL
