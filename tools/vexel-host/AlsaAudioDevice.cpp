#include "AlsaAudioDevice.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdlib>

namespace vexel_host
{
namespace
{
/** Four of the largest blocks, and no less than 20 ms, of buffer in the device. */
unsigned LatencyMicroseconds (int sampleRate, int largestBlock)
{
    const double seconds = std::max (0.02, 4.0 * largestBlock / sampleRate);
    return (unsigned) (seconds * 1e6);
}

/** ALSA's own messages would repeat what the error says. */
void QuietAlsa (const char*, int, const char*, int, const char*, ...) {}
} // namespace

std::unique_ptr<AlsaAudioDevice> AlsaAudioDevice::Open (const std::string& name, int sampleRate, int largestBlock, std::string& error)
{
    snd_lib_error_set_handler (&QuietAlsa);
    // Only the render thread plays: the library's own lock around each write is not needed there.
    setenv ("LIBASOUND_THREAD_SAFE", "0", 0);
    snd_pcm_t* pcm = nullptr;
    int result = snd_pcm_open (&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
    if (result < 0)
    {
        error = "cannot open the audio device \"" + name + "\": " + snd_strerror (result);
        return nullptr;
    }
    result = snd_pcm_set_params (pcm, SND_PCM_FORMAT_FLOAT_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 2, (unsigned) sampleRate, 1,
                                 LatencyMicroseconds (sampleRate, largestBlock));
    if (result < 0)
    {
        snd_pcm_close (pcm);
        error = "the audio device \"" + name + "\" takes no two float channels at " + std::to_string (sampleRate) + " Hz: " + snd_strerror (result);
        return nullptr;
    }
    return std::unique_ptr<AlsaAudioDevice> (new AlsaAudioDevice (pcm, name, largestBlock));
}

AlsaAudioDevice::AlsaAudioDevice (snd_pcm_t* device, std::string deviceName, int largestBlock)
    : pcm (device), name (std::move (deviceName)), interleaved ((size_t) largestBlock * 2)
{
}

AlsaAudioDevice::~AlsaAudioDevice()
{
    snd_pcm_drain (pcm);
    snd_pcm_close (pcm);
}

bool AlsaAudioDevice::Play (const float* left, const float* right, int frames) noexcept
{
    frames = std::min (frames, (int) interleaved.size() / 2);
    for (int i = 0; i < frames; ++i)
    {
        interleaved[(size_t) (2 * i)] = left[i];
        interleaved[(size_t) (2 * i + 1)] = right[i];
    }
    for (int done = 0; done < frames;)
    {
        const auto written = snd_pcm_writei (pcm, interleaved.data() + 2 * done, (snd_pcm_uframes_t) (frames - done));
        if (written >= 0)
        {
            done += (int) written;
            continue;
        }
        // An underrun (the device ran dry) or a suspend: counted, and the device started again.
        if (written == -EPIPE)
            lateBlocks.fetch_add (1, std::memory_order_relaxed);
        if (snd_pcm_recover (pcm, (int) written, 1) < 0)
            return false;
    }
    return true;
}

} // namespace vexel_host
