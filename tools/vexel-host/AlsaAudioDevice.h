#pragma once

#include "AudioDevice.h"

#include <atomic>
#include <memory>
#include <vector>

typedef struct _snd_pcm snd_pcm_t;

namespace vexel_host
{
/** An ALSA playback device (a name as ALSA knows it: "default", "hw:0",
    "plughw:1,0", ...), two channels of floats, written in blocking mode so
    that its buffer paces the run. */
class AlsaAudioDevice : public AudioDevice
{
public:
    /** Null, with ALSA's reason, when the device cannot be opened for two float channels at the rate. */
    static std::unique_ptr<AlsaAudioDevice> Open (const std::string& name, int sampleRate, int largestBlock, std::string& error);
    ~AlsaAudioDevice() override;

    bool Play (const float* left, const float* right, int frames) noexcept override;
    int64_t GetLateBlocks() const noexcept override { return lateBlocks.load (std::memory_order_relaxed); }
    std::string Describe() const override { return "alsa:" + name; }

private:
    AlsaAudioDevice (snd_pcm_t* pcm, std::string name, int largestBlock);

    snd_pcm_t* pcm;
    std::string name;
    /** Made at the opening for the largest block, so Play never allocates. */
    std::vector<float> interleaved;
    std::atomic<int64_t> lateBlocks { 0 };
};

} // namespace vexel_host
