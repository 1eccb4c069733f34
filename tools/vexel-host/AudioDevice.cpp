/*
 * Chooses a run's pacing device by its name alone; just the ALSA branch is handed the error text
 * to fill in.
 */
#include "AudioDevice.h"

#include "AlsaAudioDevice.h"
#include "NullAudioDevice.h"

namespace vexel_host
{
std::unique_ptr<AudioDevice> AudioDevice::Open (const std::string& name, int sampleRate, int largestBlock, std::string& error)
{
    if (name.empty())
        return std::make_unique<NullAudioDevice> (sampleRate);
    return AlsaAudioDevice::Open (name, sampleRate, largestBlock, error);
}

} // namespace vexel_host
