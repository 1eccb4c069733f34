#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class NorvellPresetManager;
class NorvellProgressListener;

/** A bundle of presets in one file: the text "PFM_start", the bundle's kind
    (an integer: the kind of the filter manager that made it), the number of
    presets, each preset's file as NorvellPreset::WriteFileBlob frames it (its
    id, its size, its bytes), and the text "PFM_end".

    Bundles come from files: every count, size and text is checked against
    its bounds and the bytes the stream holds, a preset's bytes must make a
    preset file with a header, and a bundle of another kind is refused. A
    bundle that cannot be read to its end leaves the library as it was. */
class NorvellPresetBundle
{
public:
    static constexpr const char* startMarker = "PFM_start";
    static constexpr const char* endMarker = "PFM_end";
    static constexpr int maxPresets = 256;
    static constexpr int maxTextBytes = 4096;

    /** The bundle of `presets` (their files as they are on disk). False, with
        `error` set, when a preset's file cannot be read. */
    static bool Write (juce::OutputStream& stream, int kind, const std::vector<const NorvellPreset*>& presets,
                       NorvellProgressListener* progress, juce::String& error);

    /** Reads a bundle of kind `kind` into the library of `manager`: each preset
        a new file in the user folder named `name`, added to the library under
        a unique id and name. True when it was read to its end marker;
        `imported` gets the presets added. False with `error` set, and nothing
        left in the library (nor a folder the read made), otherwise. */
    static bool Read (juce::InputStream& stream, int kind, const juce::String& name, NorvellPresetManager& manager,
                      NorvellProgressListener* progress, int& imported, juce::String& error);

    NorvellPresetBundle() = delete;
};

} // namespace NORVELL_VEXEL
