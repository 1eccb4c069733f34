#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace NORVELL_VEXEL
{
/** The audio source of the browser's sample preview: the toolkit's transport
    source with one field of its own, 0 at construction. */
class VXDAudioSource : public juce::AudioTransportSource
{
public:
    int GetField() const noexcept { return field; }

private:
    int field = 0;
};

} // namespace NORVELL_VEXEL
