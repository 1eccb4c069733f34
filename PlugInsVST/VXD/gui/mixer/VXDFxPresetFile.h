#pragma once

#include "VXDFxPreset.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace NORVELL_VEXEL
{
/** The user preset file of one effect kind: "presets.fx" and the kind in
    the data folder's "Fx" folder, UTF-8 XML under "VexelFxPresets", one
    "preset" (name in "value", "factory" 1 / 0) per preset holding its
    "param" records ("value", "kind", "id"). */
class VXDFxPresetFile
{
public:
    static constexpr const char* folderName = "Fx";
    static constexpr const char* rootTag = "VexelFxPresets";
    static constexpr int lineWrap = 60;

    static juce::File FileOf (const juce::File& dataFolder, int kind);
    /** The presets of a file in file order; nothing for a missing,
        unreadable or foreign file. */
    static std::vector<VXDFxPreset> Read (const juce::File& file);
    static juce::String ToXml (const std::vector<VXDFxPreset>& presets);
    /** Writes a new file and renames it over the old: a failed write leaves the old one whole. */
    static bool Write (const juce::File& file, const std::vector<VXDFxPreset>& presets);

    VXDFxPresetFile() = delete;
};

} // namespace NORVELL_VEXEL
