#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class VXDPresetFilterManager;

/** The rows of the library screen's project list, made from the filter
    manager's filtered list: user projects while the User switch is on,
    factory ones while the Factory switch is on, never the default project.
    Each row keeps its author picture (an invalid one when the project has
    none, so the pictures stay beside their own rows) and its index in the
    filtered list. */
struct LibraryProjectRows
{
    /** The author picture of a project; may be invalid. */
    using PictureOf = std::function<juce::Image (NorvellPreset*)>;

    static bool Passes (const NorvellPreset& preset, bool userOn, bool factoryOn);
    static LibraryProjectRows Build (VXDPresetFilterManager& manager, bool userOn, bool factoryOn, const PictureOf& pictureOf);

    /** The first row whose project has that identifier; -1 when none has. */
    int RowOf (VXDPresetFilterManager& manager, const juce::String& projectId) const;
    /** The project of a row, or null. */
    NorvellPreset* ProjectOf (VXDPresetFilterManager& manager, int row) const;

    juce::StringArray names;
    std::vector<juce::Image> pictures;
    std::vector<int> indexes;
};

} // namespace NORVELL_VEXEL
