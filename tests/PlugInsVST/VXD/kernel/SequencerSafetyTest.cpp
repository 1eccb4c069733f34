// Bytes written straight into the pattern store (not through its clamping
// reader), broken parameter values, and the audio-thread rule: no allocation.

#include "SequencerRig.h"

#include "tests/support/AudioThreadAllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace NORVELL_VEXEL;

namespace
{
// Gives all 64 steps of all 16 tracks a note, so whatever length a test sets, each step it reaches
// has work to do. Velocity runs from 40 to 103, because a velocity of zero would sound no note.
void FillBusyPattern (SequencerRig& rig, int bank, int pattern)
{
    for (int t = 0; t < 16; ++t)
        for (int s = 0; s < 64; ++s)
        {
            PatternStep& step = rig.Step (bank, pattern, t, s);
            step.velocity = (uint8_t) (40 + s);
            step.accent = (uint8_t) (s % 3 == 0);
            // Reaches 252 at step 63, so the product still fits the byte; step 32 gets 128, the
            // grid point.
            step.shift = (uint8_t) (s * 4);
            step.repeat = (uint8_t) (s % 4);
            for (int lane = 0; lane < PatternStep::laneCount; ++lane)
                for (int sub = 0; sub < PatternStep::subStepCount; ++sub)
                    step.SetValue (lane, sub, (float) ((lane + sub + s) % 10) / 10.0f);
            step.SetLaneMask (PatternStep::laneMaskBits);
        }
}
} // namespace

// Writes extreme header and step bytes, then checks the play position after each of 3000 blocks.
// Checking only at the end would miss a step index that left its range for a block and came back.
TEST (SequencerSafetyTest, HeaderAndStepBytesOutsideTheirRangesPlaySafely)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { uint8_t length; uint8_t resolution; uint8_t numerator; uint8_t denominator; int length_; double stepsPerBeat; };
    // The last two columns are what the engine must make of the bytes: length is held to 1 to 64,
    // so 0 plays as 1 and 200 as 64, while resolution 0 gives half a step per beat and 50 or 255
    // give 32.
    const Case cases[] = {
        { 0, 5, 4, 4, 1, 4.0 },
        { 200, 5, 4, 4, 64, 4.0 },
        { 16, 50, 4, 4, 16, 32.0 },
        { 16, 255, 0, 0, 16, 32.0 },
        { 1, 0, 0, 9, 1, 0.5 },
        { 255, 255, 255, 255, 64, 32.0 },
    };
    for (const auto& c : cases)
    {
        SequencerRig rig;
        FillBusyPattern (rig, 0, 0);
        for (int t = 0; t < 16; ++t)
        {
            PatternStep& step = rig.Step (0, 0, t, 0);
            step.velocity = 255;
            step.repeat = 255;
            step.shift = 255;
            step.SetLaneMask (~uint64_t (0));       // bits past the 36 lanes
            step.SetValue (0, 0, nan);
        }
        PatternHeader& header = rig.Header (0, 0);
        header.length = c.length;
        header.resolution = c.resolution;
        header.numerator = c.numerator;
        header.denominator = c.denominator;
        rig.engine->BindParameterReader();
        rig.kernel.Preset (ParameterIds::loopMode, 1.0f);
        rig.kernel.Preset (ParameterIds::loopDivide, 1.0f);
        rig.kernel.Preset (ParameterIds::loopDivisions, 40.0f);
        rig.kernel.Preset (ParameterIds::rollerOff, 0.0f);
        rig.kernel.Preset (ParameterIds::rollerRate, 1000.0f);
        rig.engine->RollerNote (0x90, 61, 127);
        rig.Play();

        for (int i = 0; i < 3000; ++i)
        {
            rig.RunBlock();
            const auto& play = rig.engine->GetPlayState();
            ASSERT_EQ (play.length, c.length_) << (int) c.length;
            ASSERT_GE (play.loopStep, 0);
            ASSERT_LT (play.loopStep, play.length);
            ASSERT_GE (play.currentStep, 0);
            ASSERT_LT (play.currentStep, play.length);
        }
        EXPECT_EQ (rig.engine->GetPlayState().stepsPerBeat, c.stepsPerBeat);
        // A 0/0 time signature must still give at least one step per bar.
        EXPECT_GE (rig.engine->GetPatternView().GetStepsPerBar (0, 0), 1);
        for (const auto& e : rig.kernel.events)
        {
            if (e.Kind() == SequencerKernel::sequencerNoteEvent)
            {
                EXPECT_LE (e.Velocity(), 127);
            }
        }
    }
}

TEST (SequencerSafetyTest, LengthChangedUnderThePlayingPatternIsFollowed)
{
    SequencerRig rig;
    FillBusyPattern (rig, 0, 0);
    rig.Header (0, 0).length = 64;
    rig.engine->BindParameterReader();
    rig.Play();
    // 6880 blocks of 32 frames are 39.94 steps of 5512.5 frames; a step begins half a step before
    // its grid point, so step 40 has already begun.
    rig.RunBlocks (172 * 40);                 // at step 40
    rig.Header (0, 0).length = 0;             // a direct write, not through the reader
    rig.RunBlocks (172 * 3);
    EXPECT_EQ (rig.engine->GetPlayState().length, 1);
    EXPECT_EQ (rig.engine->GetCurrentStep(), 0);
    rig.Header (0, 0).length = 3;
    rig.RunBlocks (172 * 5);
    EXPECT_LT (rig.engine->GetCurrentStep(), 3);
}

TEST (SequencerSafetyTest, BrokenParameterValuesAreHarmless)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Still finite, as a float reaches about 3.4e38, but far beyond the range of int, where a
    // plain cast is undefined behaviour.
    const float huge = 3.0e38f;
    const float values[] = { nan, huge, -huge, -1.0f };
    for (float v : values)
    {
        SequencerRig rig;
        FillBusyPattern (rig, 0, 0);
        const int ids[] = { ParameterIds::currentBank, ParameterIds::currentPattern, ParameterIds::loopDivide,
                            ParameterIds::loopDivisions, ParameterIds::loopPosition, ParameterIds::swingRange,
                            ParameterIds::clockOutputOffset, ParameterIds::rollerRate, ParameterIds::selectedDrum,
                            ParameterIds::tempoNudge };
        for (int id : ids)
            rig.kernel.Preset (id, v);
        rig.kernel.Preset (ParameterIds::loopMode, 1.0f);
        rig.kernel.Preset (ParameterIds::rollerOff, 0.0f);
        rig.kernel.Preset (ParameterIds::record, 1.0f);
        rig.kernel.shuffleAmount = 0.7f;
        // Bound after the presets, so the bind itself also runs with the broken values in place.
        rig.engine->BindParameterReader();
        rig.engine->RollerNote (0x90, 60, 100);
        rig.Play();
        for (int i = 0; i < 1500; ++i)
        {
            rig.RunBlock();
            if (i % 50 == 0)
                rig.engine->RecordAutomation (ParameterIds::selectedDrumVolume, 0.5f);
        }
        // The loop functions are also called directly, so the range checks below cover the state
        // they leave behind.
        rig.engine->RecomputeLoop (0, 0, false);
        rig.engine->UpdateLoopPosition (0, 0, true);
        const auto& play = rig.engine->GetPlayState();
        EXPECT_TRUE (SequencerPattern::IsValidBank (play.bank));
        EXPECT_TRUE (SequencerPattern::IsValidPattern (play.pattern));
        EXPECT_GE (play.loopStep, 0);
        EXPECT_LT (play.loopStep, play.length);
    }
}

// Builds the engine by hand because the rig's constructor binds a pattern reader. Without one the
// pattern reads as 16 steps with no notes, and playing and recording have to get by with no store
// behind them.
TEST (SequencerSafetyTest, AnUnboundPatternStoreReadsEmpty)
{
    auto globals = std::make_unique<KernelGlobals>();
    FakeSequencerKernel kernel;
    SequencerEngine engine (*globals, kernel);
    kernel.Attach (&engine);
    kernel.Preset (ParameterIds::record, 1.0f);
    kernel.SetParameter (ParameterIds::play, 1.0f);
    for (int i = 0; i < 500; ++i)
    {
        engine.TransportStep (false, false);
        SequencerFeedback::Report (engine, kernel);
    }
    EXPECT_TRUE (engine.RecordNote (0x90, 60, 100));
    engine.RecordAutomation (ParameterIds::trackPan, 0.3f);
    EXPECT_FALSE (engine.HasLaneData (0, 0));
    EXPECT_TRUE (kernel.NoteOns().empty());
    EXPECT_EQ (engine.GetPlayState().length, 16);
}

// RunBlock runs whole under the counter, so the reports and the rig's own step log are held to the
// rule as well as the transport. Setup that allocates, such as building the rig, has to stay above
// the counter's declaration.
TEST (SequencerSafetyTest, BlocksAllocateNothing)
{
    SequencerRig rig;
    // Pattern 1 is filled too, because the run selects it at block 2000.
    for (int p = 0; p < 2; ++p)
        FillBusyPattern (rig, 0, p);
    rig.kernel.Preset (ParameterIds::clockMode, 2.0f);
    rig.kernel.Preset (ParameterIds::loopMode, 1.0f);
    rig.kernel.Preset (ParameterIds::rollerOff, 0.0f);
    rig.kernel.Preset (ParameterIds::rollerFeel, 0.0f);
    rig.kernel.Preset (ParameterIds::rollerTriplets, 1.0f);
    rig.kernel.Preset (ParameterIds::autoRollVelocity, 1.0f);
    rig.kernel.Preset (ParameterIds::record, 1.0f);
    rig.kernel.Preset (ParameterIds::velocityEmphasis, 1.0f);
    rig.kernel.shuffleAmount = 0.5f;
    rig.RunBlocks (3);
    rig.Play();

    vexel_test::ScopedAllocationCounter counter;
    for (int i = 0; i < 6000; ++i)
    {
        // Presses notes 60 to 68 in turn and releases none; the periods 700, 97 and 301 coincide
        // only at block 0.
        if (i % 700 == 0)
            rig.engine->RollerNote (0x90, (uint8_t) (60 + (i / 700) % 16), 100);
        if (i % 97 == 0)
            rig.engine->RecordAutomation (ParameterIds::insertEffect2Knob + 12 * 3 + 4, 0.25f);
        if (i % 301 == 0)
            rig.engine->RecordNote (0x90, 64, 90);
        if (i == 2000)
            rig.kernel.SetParameter (ParameterIds::nextPatternSelection, 1.0f);
        // After 4000 blocks about 2.9 s have passed, or 5.8 beats at 120 BPM, so a position of 3
        // beats is a jump backwards.
        if (i == 4000)
            rig.engine->SetPosition (3.0, false);
        rig.RunBlock();
    }
    EXPECT_EQ (counter.GetCount(), 0);
    // Shows that the zero count comes from a run that did produce events, not from an idle one.
    EXPECT_GT (rig.kernel.events.size(), 1000u);
}
