/*
 * Keeps one preset list per effect kind, shared by the open panels and counted by its users. The
 * first Acquire of a kind loads it, the last Release drops it, and Add and Remove work only in
 * between. Both write the file before they change the list.
 */
#include "VXDFxPresetStore.h"

#include "FxFactoryPresets.h"
#include "VXDFxPresetFile.h"

#include <juce_events/juce_events.h>

#include <algorithm>

namespace NORVELL_VEXEL
{
VXDFxPresetStore& VXDFxPresetStore::Get()
{
    static VXDFxPresetStore store;
    return store;
}

void VXDFxPresetStore::Acquire (int kind, const juce::File& dataFolder)
{
    JUCE_ASSERT_MESSAGE_THREAD
    Loaded& loaded = kinds[kind];
    // Only the first user loads; later ones just raise the count, and their dataFolder is not
    // looked at.
    if (loaded.users++ > 0)
        return;
    loaded.file = VXDFxPresetFile::FileOf (dataFolder, kind);
    // The kind's factory presets first; a file's copies of them (a save writes them too) are not listed twice.
    loaded.presets = FxFactoryPresets::Of (kind);
    const size_t factoryCount = loaded.presets.size();
    for (VXDFxPreset& preset : VXDFxPresetFile::Read (loaded.file))
    {
        // Computed anew for each preset because push_back can move the vector's storage and
        // invalidate iterators.
        const auto end = loaded.presets.begin() + (std::ptrdiff_t) factoryCount;
        if (std::none_of (loaded.presets.begin(), end, [&] (const VXDFxPreset& p) { return p.name == preset.name; }))
            loaded.presets.push_back (std::move (preset));
    }
}

void VXDFxPresetStore::Release (int kind)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto it = kinds.find (kind);
    // Nothing is lost with the list, as each change was written to the file when it was made.
    if (it != kinds.end() && --it->second.users <= 0)
        kinds.erase (it);
}

const std::vector<VXDFxPreset>& VXDFxPresetStore::Presets (int kind) const
{
    // Static, so that the returned reference stays valid for a kind that is not loaded.
    static const std::vector<VXDFxPreset> none;
    const auto it = kinds.find (kind);
    return it != kinds.end() ? it->second.presets : none;
}

bool VXDFxPresetStore::NameExists (const juce::String& name) const
{
    for (const auto& [kind, loaded] : kinds)
        for (const VXDFxPreset& preset : loaded.presets)
            if (preset.name == name)
                return true;
    return false;
}

const VXDFxPreset* VXDFxPresetStore::Find (int kind, const juce::String& name) const
{
    const auto& presets = Presets (kind);
    // Searches from the back: of two presets with one name, the later is returned.
    for (auto it = presets.rbegin(); it != presets.rend(); ++it)
        if (it->name == name)
            return &*it;
    return nullptr;
}

bool VXDFxPresetStore::Add (int kind, VXDFxPreset preset)
{
    const auto it = kinds.find (kind);
    if (it == kinds.end())
        return false;
    // Works on a copy that replaces the list only after the write succeeded, so a failed save
    // leaves the list as it was.
    std::vector<VXDFxPreset> next = it->second.presets;
    next.push_back (std::move (preset));
    if (! VXDFxPresetFile::Write (it->second.file, next))
        return false;
    it->second.presets = std::move (next);
    return true;
}

bool VXDFxPresetStore::Remove (int kind, const juce::String& name)
{
    const auto it = kinds.find (kind);
    if (it == kinds.end())
        return false;
    std::vector<VXDFxPreset> next = it->second.presets;
    const auto found = std::find_if (next.begin(), next.end(), [&] (const VXDFxPreset& p) { return p.name == name; });
    if (found == next.end())
        return false;
    next.erase (found);
    if (! VXDFxPresetFile::Write (it->second.file, next))
        return false;
    it->second.presets = std::move (next);
    return true;
}

} // namespace NORVELL_VEXEL
