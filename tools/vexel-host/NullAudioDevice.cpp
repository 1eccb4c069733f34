#include "NullAudioDevice.h"

#include <chrono>
#include <thread>

namespace vexel_host
{
namespace
{
class SteadyClock : public NullAudioDevice::Clock
{
public:
    int64_t NowNanoseconds() noexcept override
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds> (std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void SleepUntil (int64_t nanoseconds) noexcept override
    {
        std::this_thread::sleep_until (std::chrono::steady_clock::time_point (std::chrono::nanoseconds (nanoseconds)));
    }
};

SteadyClock steadyClock;
} // namespace

NullAudioDevice::NullAudioDevice (int rate) : NullAudioDevice (rate, steadyClock) {}

NullAudioDevice::NullAudioDevice (int rate, Clock& timeBase) : sampleRate (rate), clock (timeBase) {}

int64_t NullAudioDevice::TimeOfFrame (int64_t frame) const noexcept
{
    // Whole seconds and the rest apart, so a day of frames stays exact.
    return start + frame / sampleRate * 1'000'000'000 + frame % sampleRate * 1'000'000'000 / sampleRate;
}

bool NullAudioDevice::Play (const float*, const float*, int count) noexcept
{
    const auto now = clock.NowNanoseconds();
    if (! started)
    {
        started = true;
        start = now;
    }
    else if (now > TimeOfFrame (frames) + latenessNanoseconds)
    {
        // The block came too late to be heard in time: the clock goes on from now.
        lateBlocks.fetch_add (1, std::memory_order_relaxed);
        start = now;
        frames = 0;
    }
    frames += count;
    clock.SleepUntil (TimeOfFrame (frames));
    return true;
}

} // namespace vexel_host
