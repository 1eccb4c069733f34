#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class VXDAudioProcessor;
class VXDSettingsFile;

/** The project an instance starts with and the one it leaves behind: the
    project the last instance closed with (its identifier kept in the
    settings), else the library's preferred one, else the built-in default
    project. Message thread. */
class VXDStartProject
{
public:
    explicit VXDStartProject (VXDAudioProcessor& owner) noexcept;
    ~VXDStartProject();

    /** The project the settings name, else the library's preferred one, made current. */
    void Select();
    /** The current preset's identifier as a stream text (UTF-8,
        null-terminated) into the block; empty without a current preset. */
    void WriteIdentifier (juce::MemoryBlock& block);
    /** The preset whose identifier the block holds made current; false,
        changing nothing, when the library does not have it or the block
        holds no terminated UTF-8 text. */
    bool RestoreFromState (const juce::MemoryBlock& block);
    /** The current project's identifier into the settings, once, at the instance's end. */
    void StoreCurrent();

private:
    /** False, with the user told why, when the project's file cannot be read. */
    bool MakeCurrent (NorvellPreset* preset);

    VXDAudioProcessor& processor;
    std::unique_ptr<VXDSettingsFile> lastPresetSettings;
};

} // namespace NORVELL_VEXEL
