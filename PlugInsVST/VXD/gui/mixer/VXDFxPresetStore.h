#pragma once

#include "VXDFxPreset.h"

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

namespace NORVELL_VEXEL
{
/** The effect presets of the kinds whose panels are open, shared by every
    panel of every instance (all on the message thread). A kind is read
    whole from its file when its first panel opens and forgotten when its
    last one closes, so a save always writes every preset the file held:
    no panel's end can make another's save drop entries. */
class VXDFxPresetStore
{
public:
    static VXDFxPresetStore& Get();

    /** A panel of `kind` opens: the first one takes the kind's factory presets and then reads its file in `dataFolder`. */
    void Acquire (int kind, const juce::File& dataFolder);
    /** A panel of `kind` closes: the last one forgets the kind. */
    void Release (int kind);
    bool IsLoaded (int kind) const { return kinds.count (kind) != 0; }

    const std::vector<VXDFxPreset>& Presets (int kind) const;
    /** Any loaded kind holds a preset of exactly this name. */
    bool NameExists (const juce::String& name) const;
    /** The last preset of the kind with this name, or null. */
    const VXDFxPreset* Find (int kind, const juce::String& name) const;
    /** Adds the preset and writes the kind's file; false (and nothing kept) when the write failed. */
    bool Add (int kind, VXDFxPreset preset);
    /** Removes the first preset of the name and writes the file; false when there was none or the write failed. */
    bool Remove (int kind, const juce::String& name);

private:
    struct Loaded
    {
        int users = 0;
        juce::File file;
        std::vector<VXDFxPreset> presets;
    };

    std::map<int, Loaded> kinds;
};

} // namespace NORVELL_VEXEL
