#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** The switch of sound-designer mode in "preset_edit.prefs": the editor
    reads it when it opens, and a hidden word toggles it for the next editor. */
class SoundDesignerModeFile
{
public:
    static constexpr const char* key = "preset edit";
    static constexpr const char* boxTitle = "Info";
    static constexpr const char* enabledText = "You have enabled sound designer mode.\nYou need to restart Vexel before using it.";
    static constexpr const char* disabledText = "You have disabled sound designer mode.\nYou need to restart Vexel before using it.";

    explicit SoundDesignerModeFile (juce::File file) : file (std::move (file)) {}

    /** The mode as a number, 0 when the file or the key is missing. */
    float Read() const;
    /** On when the key holds "1": the file goes (false); otherwise the key
        becomes 1 (true). Also false when the file could not be written. */
    bool Toggle();

private:
    juce::File file;
};

} // namespace NORVELL_VEXEL
