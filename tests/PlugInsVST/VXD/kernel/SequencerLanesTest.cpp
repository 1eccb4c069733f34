// Automation lanes, live recording, suspended lanes and the loop.

#include "SequencerRig.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

namespace
{
// The block range is half-open: fromBlock counts, toBlock does not. Values come back in the order
// the kernel received them, and the defaults cover the whole run.
std::vector<float> ValuesOf (const FakeSequencerKernel& kernel, int id, int fromBlock = 0, int toBlock = 1 << 30)
{
    std::vector<float> values;
    for (const auto& e : kernel.events)
        if (e.Kind() == SequencerKernel::setParameterEvent && e.ParameterId() == id && e.block >= fromBlock && e.block < toBlock)
            values.push_back (e.value);
    return values;
}

// Writes into pattern (0, 0) from sub-step 0 on. A step has four sub-steps, so pass at most four
// values.
void SetLane (SequencerRig& rig, int track, int step, int lane, std::initializer_list<float> subSteps)
{
    PatternStep& s = rig.Step (0, 0, track, step);
    int i = 0;
    for (float v : subSteps)
        s.SetValue (lane, i++, v);
    // The bit is added to the mask so that lanes set earlier stay present. The shift needs 64 bits
    // because lane numbers go up to 35.
    s.SetLaneMask (s.GetLaneMask() | (uint64_t (1) << lane));
}

// The block in which the position (in steps, at 120 BPM, 4 steps per beat, 44.1 kHz) passes `steps`.
int BlockAt (double steps) { return (int) (steps / (32.0 / 44100.0 / 0.125)); }
} // namespace

TEST (SequencerLanesTest, StoredSubStepsPlayIntoTheLaneValueParameter)
{
    SequencerRig rig;
    constexpr float unset = PatternStep::unsetValue;
    SetLane (rig, 2, 1, PatternStep::cutoffLane, { 0.1f, 0.2f, 0.3f, 0.4f });
    SetLane (rig, 2, 2, PatternStep::cutoffLane, { 0.5f, unset, unset, unset });
    rig.Play();
    // A step lasts about 172.27 blocks, so BlockAt (3.0) is int (516.8) = 516 and the run stops
    // just before step 3.
    rig.RunBlocks (BlockAt (3.0));

    const int valueId = ParameterIds::automationLaneValue + 2;   // cutoff lane of track 2
    // Eight sub-steps are stored but five values arrive: an unset sub-step sends nothing, so the
    // parameter keeps its last value.
    EXPECT_EQ (ValuesOf (rig.kernel, valueId), (std::vector<float> { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f }));
    // Sub-step l of step 1 plays from position 1 + l / 4 on.
    const auto values = ValuesOf (rig.kernel, valueId, 0, BlockAt (1.0));
    EXPECT_TRUE (values.empty());
    EXPECT_EQ (rig.kernel.GetParameter (ParameterIds::lanesPlaying + 2), 1.0f);

    // A disabled lane stops playing and leaves the playing set.
    rig.SetLaneEnabled (2, PatternStep::cutoffLane, false);
    // Step 3 gets data after the lane is switched off, so that there would be something to hear if
    // the switch had no effect.
    SetLane (rig, 2, 3, PatternStep::cutoffLane, { 0.9f, 0.9f, 0.9f, 0.9f });
    // Events pile up over the whole run; starting from the current block leaves out those sent
    // while the lane was enabled.
    const int from = rig.kernel.block;
    rig.RunBlocks (BlockAt (2.0));
    EXPECT_TRUE (ValuesOf (rig.kernel, valueId, from).empty());
    EXPECT_EQ (rig.kernel.GetParameter (ParameterIds::lanesPlaying + 2), 0.0f);
}

TEST (SequencerLanesTest, LongStepsInterpolateInsideEachSubStep)
{
    // 60 BPM, one step per beat: a step lasts a second, so each sub-step is
    // split into int(1 x 4.999...) = 4 points between it and the next.
    SequencerRig rig (44100.0, 60.0f);
    rig.Header (0, 0).resolution = 1;
    rig.engine->BindParameterReader();
    SetLane (rig, 0, 1, PatternStep::panLane, { 0.0f, 0.4f, 0.8f, 0.8f });
    rig.Play();
    // A step is 1378.125 blocks here, so this runs just past the start of step 3 and step 1 is
    // played in full.
    rig.RunBlocks (3 * 1378 + 10);

    const auto values = ValuesOf (rig.kernel, ParameterIds::automationLaneValue + 16 * PatternStep::panLane);
    // Sub-steps 0 to 2 give four points each: 0.0 to 0.4 in steps of 0.1, 0.4 to 0.8 likewise,
    // then four times 0.8. The last sub-step has no following value to move towards and is sent
    // once, which makes 13.
    const std::vector<float> expected = { 0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f };
    // Must stop the test on a mismatch, as the loop below indexes both vectors by the expected
    // size.
    ASSERT_EQ (values.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (values[i], expected[i], 1e-6f) << i;
}

TEST (SequencerLanesTest, RecordedParametersMapToTheirLanes)
{
    struct Case { int id; int selectedDrum; bool mapped; int track; int lane; };
    // Insert effect knobs lie 12 to a track: insertEffect2Knob + 12 * 15 + 11 is knob 11 of track
    // 15, and with that effect's lanes starting at 24 it maps to lane 35. The selected-drum
    // parameters carry no track of their own, so theirs comes from selectedDrum.
    const Case cases[] = {
        { ParameterIds::trackFilterCutoff + 4, 0, true, 4, PatternStep::cutoffLane },
        { ParameterIds::channelVolume + 15, 0, true, 15, PatternStep::volumeLane },
        { ParameterIds::channelVolume + 16, 0, false, 0, 0 },          // a return, not a track
        { ParameterIds::assignableKnob1 + 16 + 3, 0, true, 3, 7 },
        { ParameterIds::assignableKnob4 + 32 + 9, 0, true, 9, 11 },
        { ParameterIds::insertEffect1Knob + 12 * 2 + 3, 0, true, 2, 15 },
        { ParameterIds::insertEffect2Knob + 12 * 15 + 11, 0, true, 15, 35 },
        { ParameterIds::selectedDrumVolume, 7, true, 7, PatternStep::volumeLane },
        { ParameterIds::selectedDrumSend2, 12, true, 12, PatternStep::aux2Lane },
        { ParameterIds::loopMode, 0, false, 0, 0 },
        { ParameterIds::nextPattern, 0, false, 0, 0 },
        { ParameterIds::tempo, 0, false, 0, 0 },
    };
    for (const auto& c : cases)
    {
        // Reset for each case, so results left from the row before cannot pass for this one.
        int track = -1, lane = -1;
        ASSERT_EQ (LanePlayer::LaneOfParameter (c.id, c.selectedDrum, track, lane), c.mapped) << c.id;
        if (! c.mapped)
            continue;
        EXPECT_EQ (track, c.track) << c.id;
        EXPECT_EQ (lane, c.lane) << c.id;
    }
    // The opposite direction: lane 29 is 24 + 5 and lane 13 is 12 + 1, both with 12 parameters a
    // track, while lanes below 12 use 16 parameters a lane, one for each track.
    EXPECT_EQ (LanePlayer::LaneValueParameter (3, 29), ParameterIds::insertEffect2Automation + 12 * 3 + 5);
    EXPECT_EQ (LanePlayer::LaneValueParameter (3, 13), ParameterIds::insertEffect1Automation + 12 * 3 + 1);
    EXPECT_EQ (LanePlayer::LaneValueParameter (3, 11), ParameterIds::automationLaneValue + 16 * 11 + 3);
}

TEST (SequencerLanesTest, LiveAutomationWritesTheGridStepAndHoldsPlaybackOff)
{
    SequencerRig rig;
    constexpr int lane = PatternStep::firstFx2Lane + 5;
    // Steps 4 to 7 hold 0.2 throughout, so a lane that is wrongly played during the hold would
    // show up as events.
    for (int s = 4; s < 8; ++s)
        SetLane (rig, 3, s, lane, { 0.2f, 0.2f, 0.2f, 0.2f });
    rig.kernel.Preset (ParameterIds::record, 1.0f);
    rig.Play();
    rig.RunBlocks (BlockAt (5.3));

    const int knob = ParameterIds::insertEffect2Knob + 12 * 3 + 5;
    rig.engine->RecordAutomation (knob, 0.7f);
    const PatternStep& step5 = rig.Step (0, 0, 3, 5);
    EXPECT_NE (step5.GetLaneMask() & (uint64_t (1) << lane), 0u);
    // Position 5.3 lies 0.3 into step 5, and int (0.3 x 4) = 1 gives the sub-step.
    EXPECT_FLOAT_EQ (step5.GetValue (lane, 1), 0.7f);
    EXPECT_TRUE (rig.engine->GetLanes().IsRecording (3, lane));

    // While the knob is held the lane is not played; four sub-steps after the
    // last write it plays again.
    const int wrote = rig.kernel.block;
    // RunBlocks takes a count, hence the subtraction. The write fell in the sub-step starting at
    // 5.25, so the hold lasts until 6.25: at 6.2 the lane is still silent, at 6.6 it has played.
    rig.RunBlocks (BlockAt (6.2) - wrote);
    const int valueId = LanePlayer::LaneValueParameter (3, lane);
    EXPECT_TRUE (ValuesOf (rig.kernel, valueId, wrote).empty());
    rig.RunBlocks (BlockAt (6.6) - rig.kernel.block);
    EXPECT_FALSE (ValuesOf (rig.kernel, valueId, wrote).empty());

    // A later write unsets the sub-steps the knob passed over without moving.
    rig.engine->RecordAutomation (knob, 0.75f);      // at 6.6: step 6, sub-step 2
    rig.RunBlocks (BlockAt (7.1) - rig.kernel.block);
    rig.engine->RecordAutomation (knob, 0.9f);       // step 7, sub-step 0
    const PatternStep& step6 = rig.Step (0, 0, 3, 6);
    EXPECT_FLOAT_EQ (step6.GetValue (lane, 2), 0.75f);
    // This sub-step held 0.2 from the setup. It passed between the two writes, so it is unset
    // rather than left with the old value.
    EXPECT_EQ (step6.GetValue (lane, 3), PatternStep::unsetValue);
    EXPECT_FLOAT_EQ (rig.Step (0, 0, 3, 7).GetValue (lane, 0), 0.9f);

    // Not recording: nothing is written.
    rig.kernel.Preset (ParameterIds::record, 0.0f);
    rig.engine->RecordAutomation (ParameterIds::trackPan + 1, 0.3f);
    EXPECT_EQ (rig.Step (0, 0, 1, 7).GetLaneMask(), 0u);
}

TEST (SequencerLanesTest, LiveNotesAreRecordedIntoTheCurrentStep)
{
    struct Case { double at; bool quantise; int step; uint8_t shift; };
    // Pads start at note 60, so note 62 is track 2. A shift of 128 means exactly on the grid;
    // unquantised, 5.7 is nearer to step 6 and is stored there as an early note: int (306.5) =
    // 306, less 256 is 50.
    const Case cases[] = {
        { 5.3, true, 5, 128 },
        { 5.3, false, 5, 204 },    // int (0.3 x 255 + 128)
        { 5.7, false, 6, 50 },     // before step 6's grid point: int (0.7 x 255 + 128) & 255
    };
    for (const auto& c : cases)
    {
        SequencerRig rig;
        rig.kernel.Preset (ParameterIds::quantiseRecord, c.quantise ? 1.0f : 0.0f);
        EXPECT_TRUE (rig.engine->RecordNote (0x90, 62, 90));   // no step yet: nothing recorded
        rig.Play();
        rig.RunBlocks (BlockAt (c.at));
        EXPECT_TRUE (rig.engine->RecordNote (0x90, 62, 90));
        const PatternStep& step = rig.Step (0, 0, 2, c.step);
        EXPECT_EQ (step.velocity, 90) << c.at;
        // One unit of difference is allowed because BlockAt rounds down: for 5.7 it gives 981
        // blocks, about 5.695 steps, which comes out as 49 instead of 50.
        const int nearShift = std::abs ((int) step.shift - (int) c.shift);
        EXPECT_LE (nearShift, 1) << c.at << " got " << (int) step.shift;
        EXPECT_TRUE (rig.engine->RecordNote (0x80, 62, 0));
        EXPECT_TRUE (rig.engine->RecordNote (0x90, 40, 90));   // not a pad
    }
}

TEST (SequencerLanesTest, ALiveNoteReplacesTheStepsPendingNote)
{
    SequencerRig rig;
    // By the shift formula of the recording test, 250 is (250 - 128) / 255, about 0.48 of a step
    // late, so this note is still waiting when the live one arrives at 5.1.
    rig.Trig (2, 5, 100, 0, 250);          // late in step 5
    rig.Play();
    rig.RunBlocks (BlockAt (5.1));
    rig.engine->RecordNote (0x90, 62, 70);
    rig.RunBlocks (BlockAt (6.4) - rig.kernel.block);
    // The run goes well past 5.48. Neither the replaced note nor the newly recorded one is sent in
    // this pass, so a live note is not doubled.
    EXPECT_TRUE (rig.kernel.NoteOns (2).empty());
}

TEST (SequencerLanesTest, ErasePadsClearTheStepsTheyPass)
{
    SequencerRig rig;
    for (int s = 0; s < 16; ++s)
        rig.Trig (1, s, 100);
    rig.Play();
    // A step's window opens half a step before its grid point, so 3.8 already belongs to step 4
    // and the release at 6.8 to step 7.
    rig.RunBlocks (BlockAt (3.8));
    rig.kernel.Preset (ParameterIds::erase, 1.0f);
    // With erase on, the pad press returns false and starts clearing track 1 instead of recording
    // a note; the note-off ends it.
    EXPECT_FALSE (rig.engine->RecordNote (0x90, 61, 100));   // consumed
    rig.RunBlocks (BlockAt (6.8) - rig.kernel.block);
    rig.engine->RecordNote (0x80, 61, 0);                      // released
    rig.RunBlocks (BlockAt (9.0) - rig.kernel.block);

    // Held from inside step 4 until inside step 7: the steps that began
    // meanwhile (5, 6 and 7) are cleared.
    std::vector<int> velocities;
    for (int s = 3; s < 9; ++s)
        velocities.push_back (rig.Step (0, 0, 1, s).velocity);
    EXPECT_EQ (velocities, (std::vector<int> { 100, 100, 0, 0, 0, 100 }));
}

TEST (SequencerLanesTest, SuspendedLanesComeBackAtThePatternStart)
{
    SequencerRig rig;
    // The enable parameters are laid out with laneCount entries a track, so this is lane 4 of
    // track 2.
    const int enable = ParameterIds::laneEnable + ParameterIds::laneCount * 2 + 4;
    rig.Play();
    rig.RunBlocks (BlockAt (3.0));
    rig.engine->SuspendLane (enable);
    rig.engine->SuspendLane (enable);                   // once is enough
    rig.engine->SuspendLane (ParameterIds::count);      // not a parameter
    rig.engine->SuspendLane (-1);
    // The repeated id and the two outside the parameter range leave the count at one.
    EXPECT_EQ (rig.engine->GetSuspendedCount(), 1);
    // The test switches the lane off itself, so the 1.0 expected at the end has to come from the
    // engine restoring it.
    rig.kernel.Preset (enable, 0.0f);

    rig.RunBlocks (BlockAt (15.0) - rig.kernel.block);
    EXPECT_EQ (rig.kernel.GetParameter (enable), 0.0f);
    rig.RunBlocks (BlockAt (16.0) - rig.kernel.block);
    EXPECT_EQ (rig.kernel.GetParameter (enable), 1.0f);
    EXPECT_EQ (rig.engine->GetSuspendedCount(), 0);
}

TEST (SequencerLanesTest, TheLoopRepeatsAWindowOfThePattern)
{
    struct Case { float size; int window; int notesOfStep1; };
    // With 3 divisions the window is 8 steps halved size x 3 times: 0 gives 8, 1/3 gives 4 and 1
    // gives 1. Over 16 steps, step 1 then sounds twice, four times, or not at all when the window
    // holds step 0 alone.
    const Case cases[] = { { 0.0f, 8, 2 }, { 1.0f / 3.0f, 4, 4 }, { 1.0f, 1, 0 } };
    for (const auto& c : cases)
    {
        SequencerRig rig;
        rig.Trig (0, 1, 100);
        rig.Trig (1, 9, 100);
        rig.kernel.Preset (ParameterIds::loopMode, 1.0f);
        rig.kernel.Preset (ParameterIds::loopDivide, c.size);
        rig.kernel.Preset (ParameterIds::loopDivisions, 3.0f);
        rig.Play();
        int highest = 0;
        // 2756 blocks are one pass of 16 steps at the default tempo. The loop step is read after
        // every block to catch the highest one reached.
        for (int i = 0; i < 2756; ++i)
        {
            rig.RunBlock();
            highest = std::max (highest, rig.engine->GetLoopStep());
        }
        EXPECT_EQ (highest, c.window - 1) << c.size;
        EXPECT_EQ ((int) rig.kernel.NoteOns (0).size(), c.notesOfStep1) << c.size;
        // Step 9 lies outside even the largest window, steps 0 to 7.
        EXPECT_TRUE (rig.kernel.NoteOns (1).empty());
    }
}

TEST (SequencerLanesTest, LoopRecomputationKeepsItsSizeAcrossLengths)
{
    struct Case { uint8_t length; float size; float divisions; bool keep; float newDivisions; float newSize; };
    // Length 16 allows windows of 8, 4, 2 and 1, hence 3 divisions; lengths 1 and 2 allow none. In
    // the first row 0.5 of 2 divisions is one halving of 4, a window of 2 steps; with 3 divisions
    // the same window is two halvings of 8, so the size becomes 2/3. With keep set, the fraction
    // stays at 0.5 instead.
    const Case cases[] = {
        { 16, 0.5f, 2.0f, false, 3.0f, 2.0f / 3.0f },
        { 16, 0.5f, 2.0f, true, 3.0f, 0.5f },
        { 64, 1.0f, 5.0f, false, 5.0f, 1.0f },
        { 1, 0.7f, 4.0f, false, 0.0f, 0.0f },
        { 2, 0.7f, 4.0f, false, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SequencerRig rig;
        rig.Header (0, 0).length = c.length;
        rig.kernel.Preset (ParameterIds::loopDivide, c.size);
        rig.kernel.Preset (ParameterIds::loopDivisions, c.divisions);
        rig.engine->RecomputeLoop (0, 0, c.keep);
        EXPECT_EQ (rig.kernel.GetParameter (ParameterIds::loopDivisions), c.newDivisions) << (int) c.length;
        EXPECT_FLOAT_EQ (rig.kernel.GetParameter (ParameterIds::loopDivide), c.newSize) << (int) c.length;
        const float position = rig.kernel.GetParameter (ParameterIds::loopPosition);
        // A NaN fails both comparisons, so this also catches a division by zero when there are no
        // divisions.
        EXPECT_TRUE (position >= 0.0f && position <= 1.0f) << (int) c.length;
    }
}

TEST (SequencerLanesTest, LanePresenceIsReadAcrossThePattern)
{
    // Any step counts, not only the current one: a stop re-applies every lane that played.
    SequencerRig rig;
    SetLane (rig, 6, 0, 30, { 0.5f, 0.5f, 0.5f, 0.5f });
    SetLane (rig, 6, 11, 12, { 0.5f, 0.5f, 0.5f, 0.5f });
    EXPECT_TRUE (rig.engine->HasLaneData (6, 30));
    EXPECT_TRUE (rig.engine->HasLaneData (6, 12));
    EXPECT_FALSE (rig.engine->HasLaneData (6, 29));
    EXPECT_FALSE (rig.engine->HasLaneData (5, 30));
    // Lane 36 and track 16 are each one past the last valid index and have to answer false.
    EXPECT_FALSE (rig.engine->HasLaneData (6, 36));
    EXPECT_FALSE (rig.engine->HasLaneData (16, 0));
}
