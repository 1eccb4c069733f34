#pragma once

#include "AudioDevice.h"

#include <atomic>

namespace vexel_host
{
/** The device of a machine without a sound card: it plays nothing, but
    takes the frames at the rate a card would, from a monotonic clock. A
    block that comes more than `lateness` after its time starts the clock
    again from now (a drop-out), so a stalled run never races to catch up. */
class NullAudioDevice : public AudioDevice
{
public:
    /** The time base; tests give their own. */
    class Clock
    {
    public:
        virtual ~Clock() = default;
        virtual int64_t NowNanoseconds() noexcept = 0;
        virtual void SleepUntil (int64_t nanoseconds) noexcept = 0;
    };

    static constexpr int64_t latenessNanoseconds = 100'000'000;

    /** On the steady clock. */
    explicit NullAudioDevice (int sampleRate);
    NullAudioDevice (int sampleRate, Clock& clock);

    bool Play (const float* left, const float* right, int frames) noexcept override;
    int64_t GetLateBlocks() const noexcept override { return lateBlocks.load (std::memory_order_relaxed); }
    std::string Describe() const override { return "null"; }

private:
    int64_t TimeOfFrame (int64_t frame) const noexcept;

    const int sampleRate;
    Clock& clock;
    bool started = false;
    int64_t start = 0;
    int64_t frames = 0;
    std::atomic<int64_t> lateBlocks { 0 };
};

} // namespace vexel_host
