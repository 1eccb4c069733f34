#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vexel_host
{
/** Where a real-time run's sound goes, and what paces it: each block's main
    pair (every slot's summed) is handed over, and the call returns when the
    device is ready for the next block, as a sound card's driver does. The
    render thread calls it; it never allocates. */
class AudioDevice
{
public:
    virtual ~AudioDevice() = default;

    /** Render thread: plays `frames` frames (at most the largest block the
        device was opened for). False when the device failed; the run then
        ends. */
    virtual bool Play (const float* left, const float* right, int frames) noexcept = 0;

    /** How often the device was not fed in time (an underrun, a clock left behind). */
    virtual int64_t GetLateBlocks() const noexcept = 0;
    /** "null", or "alsa:NAME". */
    virtual std::string Describe() const = 0;

    /** An empty name: the clock-driven null device; any other: the ALSA
        playback device of that name. Null, with the reason, when it cannot
        be opened at the rate. */
    static std::unique_ptr<AudioDevice> Open (const std::string& name, int sampleRate, int largestBlock, std::string& error);
};

} // namespace vexel_host
