#include "VXDSoundFileDragAndDropTarget.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace NORVELL_VEXEL
{
bool VXDSoundFileDragAndDropTarget::IsSoundFileName (const juce::String& path)
{
    const juce::File file (juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File::getCurrentWorkingDirectory().getChildFile (path));
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    return wav.canHandleFile (file) || aiff.canHandleFile (file);
}

void VXDSoundFileDragAndDropTarget::filesDropped (const juce::StringArray& files, int, int)
{
    if (files.isEmpty())
        return;
    if (IsSoundFileName (files[0]))
        soundFileDropped (files[0]);
}

} // namespace NORVELL_VEXEL
