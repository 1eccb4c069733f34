// The null audio device keeps a real-time run to the clock: each block is
// taken when its last frame is due, and a block that comes too late starts
// the clock again instead of a race to catch up.

#include "tools/vexel-host/NullAudioDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using vexel_host::NullAudioDevice;

/** A clock that moves only when told to, and when the device sleeps. */
class ManualClock : public NullAudioDevice::Clock
{
public:
    int64_t NowNanoseconds() noexcept override { return now; }
    void SleepUntil (int64_t until) noexcept override
    {
        sleeps.push_back (until);
        now = std::max (now, until);
    }

    int64_t now = 1'000'000'000;
    std::vector<int64_t> sleeps;
};

constexpr int64_t second = 1'000'000'000;
} // namespace

TEST (NullAudioDeviceTest, EachBlockIsTakenWhenItsFramesHaveSounded)
{
    ManualClock clock;
    NullAudioDevice device (48000, clock);
    // The clock starts with the first block.
    const int64_t start = clock.now + 1'000'000;
    const int sizes[] = { 480, 480, 960, 24000 };
    int64_t frames = 0;
    for (const int size : sizes)
    {
        // Rendering takes a little time; the device waits for the rest.
        clock.now += 1'000'000;
        ASSERT_TRUE (device.Play (nullptr, nullptr, size));
        frames += size;
        EXPECT_EQ (clock.sleeps.back(), start + frames * second / 48000) << frames;
    }
    EXPECT_EQ (clock.now - start, second * 25920 / 48000);
    EXPECT_EQ (device.GetLateBlocks(), 0);
}

TEST (NullAudioDeviceTest, ABlockThatComesTooLateStartsTheClockAgain)
{
    ManualClock clock;
    NullAudioDevice device (44100, clock);
    ASSERT_TRUE (device.Play (nullptr, nullptr, 441)); // 10 ms
    const auto due = clock.now;

    // Late, but within what a drop-out is: the clock keeps its time.
    clock.now = due + NullAudioDevice::latenessNanoseconds;
    ASSERT_TRUE (device.Play (nullptr, nullptr, 441));
    EXPECT_EQ (clock.sleeps.back(), due + second / 100);
    EXPECT_EQ (device.GetLateBlocks(), 0);

    // A stall of a second: the block is played from now, not raced through.
    clock.now = due + second;
    const auto late = clock.now;
    ASSERT_TRUE (device.Play (nullptr, nullptr, 441));
    EXPECT_EQ (device.GetLateBlocks(), 1);
    EXPECT_EQ (clock.sleeps.back(), late + second / 100);
    ASSERT_TRUE (device.Play (nullptr, nullptr, 441));
    EXPECT_EQ (clock.sleeps.back(), late + 2 * second / 100);
}

TEST (NullAudioDeviceTest, ADayOfFramesKeepsItsTimeExactly)
{
    ManualClock clock;
    NullAudioDevice device (44100, clock);
    const int64_t start = clock.now;
    const int block = 44100 * 60; // a minute a block
    for (int minute = 0; minute < 24 * 60; ++minute)
        ASSERT_TRUE (device.Play (nullptr, nullptr, block));
    EXPECT_EQ (clock.sleeps.back(), start + 86400 * second);
}
