#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** A drop target for a sound file from the desktop: the first file of a
    drop, when it names a WAV or AIFF file, is handed on by its path. */
class VXDSoundFileDragAndDropTarget : public juce::FileDragAndDropTarget
{
public:
    bool isInterestedInFileDrag (const juce::StringArray&) override { return true; }
    void fileDragEnter (const juce::StringArray&, int, int) override {}
    void fileDragMove (const juce::StringArray&, int, int) override {}
    void fileDragExit (const juce::StringArray&) override {}
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    virtual void soundFileDropped (const juce::String& path) = 0;

    /** Whether the toolkit's WAV or AIFF format takes the file's name. */
    static bool IsSoundFileName (const juce::String& path);
};

} // namespace NORVELL_VEXEL
