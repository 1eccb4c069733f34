#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class VXDPresetFilterManager;
class VXDPresetSaveHost;

/** The saves a filter manager starts: a user project where it is, a factory
    one or a copy under a new name as a user copy in a folder of its own, the
    samples copied along as the save-samples setting says; the copy made for
    a save that could not finish goes again. Also where a saved project's
    samples are copied to. */
class VXDProjectSaves
{
public:
    static constexpr const char* saveCopyTitle = "Save a copy?";
    static constexpr const char* saveCopyMessage = "Do you want to save a copy of the audio samples with the project?";
    static constexpr const char* dontAskText = "Don't ask me again";

    explicit VXDProjectSaves (VXDPresetFilterManager& filterManager) noexcept : owner (filterManager) {}

    bool SaveWithSamplePrompt (VXDPresetSaveHost* saveHost, NorvellPreset* preset);
    bool StartSave (VXDPresetSaveHost* saveHost, NorvellPreset* preset, bool copySamples);
    bool SaveProjectAsUser (NorvellPreset* preset, VXDPresetSaveHost* saveHost);
    bool SaveProjectAs (NorvellPreset* preset, const juce::String& name, VXDPresetSaveHost* saveHost);
    /** Any thread. */
    void DiscardSaveCopy (NorvellPreset* preset);
    void KeepSaveCopy (NorvellPreset* preset);

    juce::File CopySampleToPresetFolder (const NorvellPreset& preset, const juce::File& file, int track, int layer, juce::String* error);
    static juce::File SampleCopyTarget (const NorvellPreset& preset, const juce::File& file, int track, int layer);

private:
    /** The preset's user copy named `name` exactly, saved as a new project
        from the instance; a save that cannot start leaves no copy behind. */
    bool SaveAsNewUserProject (NorvellPreset* preset, const juce::String& name, VXDPresetSaveHost* saveHost);

    VXDPresetFilterManager& owner;
    juce::CriticalSection lock;
    std::shared_ptr<NorvellPreset> saveCopy; // the copy a save under way was made for
};

} // namespace NORVELL_VEXEL
