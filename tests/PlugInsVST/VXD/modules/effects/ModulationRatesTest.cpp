// The modulation-rate knobs run their effects at the rate they show: each
// kind's rate knob at a few settings, placed in a slot and turned as the
// kernel turns it, its modulation followed block by block for some seconds
// and its cycles counted. The rotary speaker's rotors turn at the speeds the
// discrete speed gives the horn and the drum.

#include "EffectSignals.h"
#include "EffectSlotRig.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/effects/AnalogDualPhaserModule.h"
#include "VXD/modules/effects/ChorusModule.h"
#include "VXD/modules/effects/KestrelModularChorusModule.h"
#include "VXD/modules/effects/MDADubDelayModule.h"
#include "VXD/modules/effects/MDAFlangerModule.h"
#include "VXD/modules/effects/MDALeslieModule.h"
#include "VXD/modules/effects/VocalFilterModule.h"
#include "VXD/modules/handlers/DisplayUnit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
namespace K = ModuleKinds;

constexpr double rate = 44100.0;
constexpr int frames = PortBuffer::blockFrames;
constexpr double twoPi = 2.0 * std::numbers::pi;
constexpr int trackChannel = 3;

/** What a kind's modulation stands at after a block: a phase in radians
    (any number of turns), or a sweep whose upward crossings of its middle
    count its cycles. */
using Probe = std::function<double (const ModuleSlot&)>;

struct RateCase
{
    const char* name;
    int kind;
    int knob;
    std::vector<int> words;
    std::vector<std::pair<int, int>> setup;   // other knobs first, as (knob, word)
    Probe probe;
    bool sweep;                               // the probe is a sweep, not a phase
};

/** The heard rate in Hz: turns of an unwrapped phase, or upward crossings of a sweep's middle. */
double MeasureRate (EffectSlotRig& rig, const Probe& probe, bool sweep, double seconds)
{
    const int blocks = (int) (seconds * rate / frames);
    std::vector<double> values;
    const std::vector<float> left = NoiseSignal (blocks * frames, 7, 0.01f), right = NoiseSignal (blocks * frames, 11, 0.01f);
    for (int b = 0; b < blocks; ++b)
    {
        rig.Run (left.data() + b * frames, right.data() + b * frames);
        values.push_back (probe (*rig.container.nested));
    }
    const double elapsed = (double) (blocks - 1) * frames / rate;
    if (! sweep)
    {
        double turned = 0.0;
        for (size_t i = 1; i < values.size(); ++i)
            turned += std::remainder (values[i] - values[i - 1], twoPi);
        return std::fabs (turned) / twoPi / elapsed;
    }
    double mean = 0.0;
    for (const double v : values)
        mean += v / (double) values.size();
    int first = -1, last = -1, crossings = 0;
    for (size_t i = 1; i < values.size(); ++i)
        if (values[i - 1] < mean && values[i] >= mean)
        {
            if (first < 0)
                first = (int) i;
            else
                ++crossings;
            last = (int) i;
        }
    return crossings > 0 ? crossings / ((double) (last - first) * frames / rate) : 0.0;
}

template <typename State>
const State& As (const ModuleSlot& slot)
{
    return static_cast<const State&> (slot);
}
} // namespace

TEST (ModulationRates, EveryRateKnobRunsItsEffectAtTheRateItShows)
{
    const std::vector<RateCase> cases {
        { "chorus", K::chorus, 0, { 8128, 12192, 16256 }, {},
          [] (const ModuleSlot& s) { return (double) As<ChorusState> (s).delay[0]; }, true },
        { "phaser lfo 1", K::analogDualPhaser, 3, { 9754, 11379, 14630 }, {},
          [] (const ModuleSlot& s) { return (double) As<AnalogDualPhaserState> (s).phase[0]; }, false },
        { "a.chorus", K::kestrelModularChorus, 0, { 1625, 8128, 16256 }, {},
          [] (const ModuleSlot& s) { return (double) As<KestrelModularChorusState> (s).voicePhases[0]; }, false },
        { "a.delay lfo", K::mdaDubDelay, 4, { 0, 4064, 16256 }, {},
          [] (const ModuleSlot& s) { return (double) As<MDADubDelayState> (s).phase; }, false },
        { "flanger", K::mdaFlanger, 0, { 8128, 9754, 12192 }, { { 1, 8128 } },
          [] (const ModuleSlot& s) { return (double) As<MDAFlangerState> (s).lfo; }, true },
        { "vocal filter rotation", K::vocalFilter, 1, { 0, 813, 8128 }, { { 0, 1 }, { 3, 13000 }, { 4, 8128 } },
          [] (const ModuleSlot& s) {
              const auto& v = As<VocalFilterState> (s);
              return std::atan2 ((double) v.current.y - 0.5, (double) v.current.x - 0.5);
          },
          false },
    };
    for (const RateCase& c : cases)
        for (const int word : c.words)
        {
            SCOPED_TRACE (std::string (c.name) + " at " + std::to_string (word));
            EffectSlotRig rig (rate);
            ASSERT_EQ (rig.Place (c.kind, trackChannel), 0);
            for (const auto& [knob, setting] : c.setup)
                rig.SetKnob (knob, setting);
            const ParameterReport shown = rig.SetKnob (c.knob, word);
            // The flanger shows its sweep's period in milliseconds, the others their rate in Hz.
            const double hertz = shown.unit == DisplayUnit::milliseconds ? 1000.0 / shown.displayValue : shown.displayValue;
            ASSERT_TRUE (shown.unit == DisplayUnit::hertz || shown.unit == DisplayUnit::milliseconds) << shown.unit;
            // At least four cycles, and no more than 30 seconds.
            const double seconds = std::clamp (4.0 / hertz, 2.0, 30.0);
            const double heard = MeasureRate (rig, c.probe, c.sweep, seconds);
            EXPECT_NEAR (heard, hertz, 0.03 * hertz + 0.3 / seconds) << "shown " << shown.displayValue;
        }
}

TEST (ModulationRates, TheRotarySpeakersHornAndDrumTurnAtTheSpeedsOfTheirRotors)
{
    // Fast (0) and slow (1): the horn at 5.31 and 0.49 times the continuous
    // speed, the drum at 6.4 and 0.66 times, each rotor already at its speed
    // in a slot loaded with them. The continuous speed's law is 4 pi x / rate
    // radians a sample, and a rotor's phase moves 63 speeds a block.
    struct Case { int discrete; double horn, drum; };
    const double perFactor = 4.0 * std::numbers::pi * 0.5 / rate * 63.0 / frames * rate / twoPi;
    for (const Case& c : { Case { 0, 5.31, 6.4 }, Case { 1, 0.49, 0.66 } })
    {
        SCOPED_TRACE (c.discrete);
        EffectSlotRig rig (rate);
        ASSERT_EQ (rig.Place (K::mdaLeslie, trackChannel), 0);
        rig.SetKnob (0, c.discrete);
        rig.SetKnob (6, 8128);
        ASSERT_EQ (rig.Reload(), 0);
        const double horn = MeasureRate (rig, [] (const ModuleSlot& s) { return (double) As<MDALeslieState> (s).hornPhase; }, false, 3.0);
        EXPECT_NEAR (horn, c.horn * perFactor, 0.01 * c.horn * perFactor) << "the horn";
        ASSERT_EQ (rig.Reload(), 0);
        const double drum = MeasureRate (rig, [] (const ModuleSlot& s) { return (double) As<MDALeslieState> (s).drumPhase; }, false, 3.0);
        EXPECT_NEAR (drum, c.drum * perFactor, 0.01 * c.drum * perFactor) << "the drum";
    }
}
