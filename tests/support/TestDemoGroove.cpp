#include "TestDemoGroove.h"

#include "VXD/parameters/ParameterId.h"

namespace vexel_test
{
namespace
{
using namespace NORVELL_VEXEL;
namespace P = ParameterIds;

struct Hit
{
    int track;
    int step;
    uint8_t velocity;
    bool accent;
};

constexpr int lowTomTrack = 4;
constexpr int midTomTrack = 5;
constexpr int highTomTrack = 6;

constexpr Hit hits[] = {
    // Kick: four on the floor with a pickup into the second bar's third beat.
    { TestDemoGroove::kickTrack, 0, 120, true }, { TestDemoGroove::kickTrack, 8, 105, false },
    { TestDemoGroove::kickTrack, 10, 70, false }, { TestDemoGroove::kickTrack, 16, 120, true },
    { TestDemoGroove::kickTrack, 22, 80, false }, { TestDemoGroove::kickTrack, 24, 105, false },
    // Snare on two and four, a late ghost note before the second bar.
    { TestDemoGroove::snareTrack, 4, 110, true }, { TestDemoGroove::snareTrack, 12, 110, true },
    { TestDemoGroove::snareTrack, TestDemoGroove::shiftedStep, 45, false },
    { TestDemoGroove::snareTrack, 20, 110, true }, { TestDemoGroove::snareTrack, 28, 115, true },
    // Toms: the fill at the end of the second bar.
    { highTomTrack, 25, 100, false }, { highTomTrack, 26, 90, false },
    { midTomTrack, 27, 100, false }, { midTomTrack, 29, 95, false },
    { lowTomTrack, 30, 110, true }, { lowTomTrack, 31, 100, false },
};

constexpr TestDemoGroove::Setting settings[] = {
    { P::laneEnable + P::laneCount * TestDemoGroove::closedHatTrack + TestDemoGroove::automatedLane, 1.0f },
    { P::laneEnable + P::laneCount * TestDemoGroove::closedHatTrack + PatternStep::repeatLane, 1.0f },
    { P::laneEnable + P::laneCount * TestDemoGroove::snareTrack + PatternStep::shiftLane, 1.0f },
};

void Put (PatternStep& step, uint8_t velocity, bool accent) noexcept
{
    step.velocity = velocity;
    step.accent = accent ? 1 : 0;
}
} // namespace

void TestDemoGroove::Write (NORVELL_VEXEL::PatternStore& store) noexcept
{
    Pattern& target = store.GetPattern (bank, pattern);
    PatternStore::ClearPattern (target, true);
    target.header.length = (uint8_t) length;

    for (const Hit& hit : hits)
        Put (target.steps[hit.track][hit.step], hit.velocity, hit.accent);

    // Closed hats on the eighths, softer on the off-beats, with an open hat
    // on the off-beat before each bar's third beat (the next closed hat chokes it).
    for (int step = 0; step < length; step += 2)
    {
        if (step % 16 == 6)
            Put (target.steps[openHatTrack][step], 100, false);
        else
            Put (target.steps[closedHatTrack][step], step % 4 == 0 ? 100 : 70, step % 8 == 0);
    }
    target.steps[closedHatTrack][ratchetStep].repeat = 2;
    target.steps[snareTrack][shiftedStep].shift = shiftedPosition;

    // The closed hat's filter opens over the two bars.
    for (int step = 0; step < length; ++step)
    {
        PatternStep& s = target.steps[closedHatTrack][step];
        for (int sub = 0; sub < PatternStep::subStepCount; ++sub)
            s.SetValue (automatedLane, sub, 0.35f + 0.6f * (float) (step * PatternStep::subStepCount + sub)
                                                    / (float) (length * PatternStep::subStepCount));
        s.SetLaneMask (s.GetLaneMask() | (uint64_t (1) << automatedLane));
    }
    target.header.changed = 1;
}

std::span<const TestDemoGroove::Setting> TestDemoGroove::GetSettings() noexcept
{
    return settings;
}

} // namespace vexel_test
