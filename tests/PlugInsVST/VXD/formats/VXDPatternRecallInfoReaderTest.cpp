/*
 * Exercises the reader's editing calls and checks their effect both through its getters and in the
 * store underneath. Lane codes 0 to 35 address four floats per step and own a mask bit, while 36
 * to 38 reach the step's repeat, shift and velocity bytes scaled to floats. SetLaneValue keeps the
 * mask in line with the floats; the individual float setters do not, and UpdateLaneMask is the
 * call that brings it up to date. A float of -2 marks an unset sub-step. Edits also raise the
 * changed flag of their pattern, so tests that look at the flag lower it first.
 */
#include "VXD/formats/VXDPatternRecallInfoReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace NORVELL_VEXEL;

namespace
{
// Googletest builds a new fixture for each test, so each one starts with its own reader at the
// defaults and no edits carry over.
class PatternReaderTest : public ::testing::Test
{
protected:
    // Patterns start out marked as changed, so without this call a count taken after one edit
    // would be 64 instead of 1.
    void ClearAllChangedFlags()
    {
        for (int bank = 0; bank < 4; ++bank)
            for (int pattern = 0; pattern < 16; ++pattern)
                reader->GetPatternStore().ClearPatternChanged (bank, pattern);
    }

    // Adding up the flags gives the number of changed patterns because a flag is either 0 or 1.
    int CountChanged() const
    {
        int count = 0;
        for (int bank = 0; bank < 4; ++bank)
            for (int pattern = 0; pattern < 16; ++pattern)
                count += reader->GetPatternStore().GetPattern (bank, pattern).header.changed;
        return count;
    }

    // Reads the mask straight from the store, so that the reader's own lane logic is not used to
    // check itself. The track comes before the step here, as in the store.
    uint64_t Mask (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step) const
    {
        return reader->GetPatternStore().GetStep (bank, pattern, track, step).GetLaneMask();
    }

    std::unique_ptr<VXDPatternRecallInfoReader> reader = std::make_unique<VXDPatternRecallInfoReader>();
};

/** The named getter of each float lane code, as the views and the kernel call them. */
float NamedLaneGetter (const VXDPatternRecallInfoReader& r, int lane, uint8_t b, uint8_t p, uint8_t t, uint8_t s, uint8_t sub)
{
    // Codes 0 to 5 have a getter each; the later ones are an index within a group, found by
    // subtracting the group's first code.
    switch (lane)
    {
        case 0: return r.GetCutoffAutomation (b, p, t, s, sub);
        case 1: return r.GetResonanceAutomation (b, p, t, s, sub);
        case 2: return r.GetVolumeAutomation (b, p, t, s, sub);
        case 3: return r.GetPanAutomation (b, p, t, s, sub);
        case 4: return r.GetAux1Automation (b, p, t, s, sub);
        case 5: return r.GetAux2Automation (b, p, t, s, sub);
        default: break;
    }
    // Codes 6 to 11 are parameters 0 to 5, so lane 11 asks for parameter 5.
    if (lane < 12)
        return r.GetParameterAutomation ((uint8_t) (lane - 6), b, p, t, s, sub);
    // Two groups of 12 follow: lane 23 is entry 23 - 12 = 11 of group 0, and lane 24 is entry 0 of
    // group 1.
    if (lane < 24)
        return r.GetFxAutomationValue (b, p, t, 0, (uint8_t) (lane - 12), s, sub);
    return r.GetFxAutomationValue (b, p, t, 1, (uint8_t) (lane - 24), s, sub);
}
} // namespace

TEST_F (PatternReaderTest, EachFloatLaneCodeWritesItsOwnLaneAndMaskBit)
{
    for (int lane = 0; lane < 36; ++lane)
    {
        // Cycling the sub-step and giving each lane its own value, 0.01 up to 0.36, makes a write
        // to a neighbouring lane or sub-step show up as a wrong number.
        const uint8_t sub = (uint8_t) (lane % 4);
        const float value = 0.01f * (float) (lane + 1);
        reader->SetLaneValue ((uint8_t) lane, 1, 2, 3, 4, sub, value);

        EXPECT_EQ (NamedLaneGetter (*reader, lane, 1, 2, 3, 4, sub), value) << "lane " << lane;
        EXPECT_EQ (reader->GetLaneValue ((uint8_t) lane, 1, 2, 3, 4, sub), value) << "lane " << lane;
        // The step is not cleared between rounds, so the mask grows by one bit each time. After
        // lane 2 it is (2 << 2) - 1 = 7, which is bits 0, 1 and 2.
        EXPECT_EQ (Mask (1, 2, 3, 4), (uint64_t (2) << lane) - 1) << "lane " << lane << " adds exactly its own bit";
    }

    // The float setters name the same lanes.
    reader->ClearStep (1, 2, 3, 5);
    reader->SetCutoffAutomation (1, 2, 3, 5, 0, 0.1f);
    reader->SetResonanceAutomation (1, 2, 3, 5, 0, 0.2f);
    reader->SetVolumeAutomation (1, 2, 3, 5, 0, 0.3f);
    reader->SetPanAutomation (1, 2, 3, 5, 0, 0.4f);
    reader->SetAux1Automation (1, 2, 3, 5, 0, 0.5f);
    reader->SetAux2Automation (1, 2, 3, 5, 0, 0.6f);
    // Parameter 5 is lane 6 + 5 = 11. The two calls after it sit on either side of the group
    // border: group 0, entry 11 is lane 23 and group 1, entry 0 is lane 24.
    reader->SetParameterAutomation (5, 1, 2, 3, 5, 0, 0.7f);
    reader->SetFxAutomation (1, 2, 3, 0, 11, 5, 0, 0.8f);
    reader->SetFxAutomation (1, 2, 3, 1, 0, 5, 0, 0.9f);
    const std::pair<int, float> expected[] = { { 0, 0.1f }, { 1, 0.2f }, { 2, 0.3f }, { 3, 0.4f }, { 4, 0.5f },
                                               { 5, 0.6f }, { 11, 0.7f }, { 23, 0.8f }, { 24, 0.9f } };
    for (const auto& [lane, value] : expected)
        EXPECT_EQ (reader->GetLaneValue ((uint8_t) lane, 1, 2, 3, 5, 0), value) << "lane " << lane;
    // Whoever uses these setters has to call UpdateLaneMask as well, or the mask will not tell
    // that the lanes hold values.
    EXPECT_EQ (Mask (1, 2, 3, 5), 0u) << "the float setters leave the mask to the caller";
}

TEST_F (PatternReaderTest, StepByteLanesConvertToAndFromTheirUnits)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { uint8_t lane; float value; uint8_t stored; };
    // Shift is scaled by 255, repeat by 10 and velocity by 127, and the results are clamped: a
    // repeat of 1.0 would be 10 and is stored as 9. NaN needs a rule of its own, since converting
    // it to an integer is undefined in C++; it ends as 0.
    const Case cases[] = {
        { 37, 128.0f / 255.0f, 128 }, { 37, 0.0f, 0 }, { 37, 1.0f, 255 }, { 37, 1.5f, 255 }, { 37, -2.0f, 0 }, { 37, nan, 0 },
        { 36, 0.3f, 3 }, { 36, 0.9f, 9 }, { 36, 1.0f, 9 }, { 36, 25.0f, 9 },
        { 38, 100.0f / 127.0f, 100 }, { 38, 1.0f, 127 }, { 38, 2.0f, 127 }, { 38, -0.5f, 0 },
    };
    for (const auto& c : cases)
    {
        reader->ClearStep (0, 1, 2, 3);
        // These lanes have one byte per step, so the sub-step picks nothing. It is 2 here, and the
        // reads further down pass 0, 1 and 3.
        reader->SetLaneValue (c.lane, 0, 1, 2, 3, 2, c.value);
        const auto& step = reader->GetPatternStore().GetStep (0, 1, 2, 3);
        const uint8_t stored = c.lane == 36 ? step.repeat : c.lane == 37 ? step.shift : step.velocity;
        EXPECT_EQ (stored, c.stored) << "lane " << int (c.lane) << " value " << c.value;
        EXPECT_EQ (step.GetLaneMask(), 0u) << "step-byte lanes touch no mask bit";
    }

    reader->SetStepShift (0, 1, 3, 2, 10);
    EXPECT_FLOAT_EQ (reader->GetLaneValue (37, 0, 1, 2, 3, 0), 10.0f / 255.0f) << "step-byte operations take the step before the track";
    // 128 reads as 128 / 255 = 0.50196. Writing that back has to give 128 again, and a conversion
    // that lost a fraction by cutting off could end at 127.
    reader->SetStepShift (0, 1, 3, 2, 128);
    const float shift = reader->GetLaneValue (37, 0, 1, 2, 3, 0);
    EXPECT_FLOAT_EQ (shift, 128.0f / 255.0f);
    reader->SetLaneValue (37, 0, 1, 2, 3, 0, shift);
    EXPECT_EQ (reader->GetStepShift (0, 1, 3, 2), 128) << "a read value written back keeps the byte";

    reader->SetStepRepeat (0, 1, 3, 2, 3);
    reader->SetStepVelocity (0, 1, 3, 2, 127);
    EXPECT_FLOAT_EQ (reader->GetLaneValue (36, 0, 1, 2, 3, 3), 0.3f);
    EXPECT_FLOAT_EQ (reader->GetLaneValue (38, 0, 1, 2, 3, 1), 1.0f);
    // 39 is the first code behind the velocity lane. Reading an unknown code gives the same -2 as
    // an unset sub-step, so callers cannot tell the two apart.
    for (uint8_t unknown : { 39, 64, 255 })
    {
        EXPECT_EQ (reader->GetLaneValue (unknown, 0, 1, 2, 3, 0), -2.0f);
        reader->SetLaneValue (unknown, 0, 1, 2, 3, 0, 0.5f);
    }
    EXPECT_EQ (reader->GetStepVelocity (0, 1, 3, 2), 127) << "unknown codes write nothing";
}

TEST_F (PatternReaderTest, RepeatIsStoredWithinTheSequencersTriggerTable)
{
    for (uint8_t value : { 0, 9, 10, 200 })
    {
        // The setter itself limits the value, so 10 and 200 are both stored as 9 and readers of
        // the byte can count on 0 to 9.
        reader->SetStepRepeat (2, 2, 2, 2, value);
        EXPECT_EQ (reader->GetStepRepeat (2, 2, 2, 2), std::min<uint8_t> (value, 9)) << int (value);
    }
}

TEST_F (PatternReaderTest, UnsettingASubStepDropsTheBitOnlyWhenTheLaneIsEmpty)
{
    reader->SetLaneValue (20, 0, 0, 0, 0, 0, 0.7f);
    reader->SetLaneValue (20, 0, 0, 0, 0, 1, 0.6f);
    reader->SetLaneValue (3, 0, 0, 0, 0, 0, 0.1f);
    EXPECT_EQ (Mask (0, 0, 0, 0), (uint64_t (1) << 20) | 8);

    // Writing -2 unsets a sub-step. The lane's bit may go only when all four sub-steps are unset,
    // and lane 3 with its bit value 8 must stay out of it.
    reader->SetLaneValue (20, 0, 0, 0, 0, 1, -2.0f);
    EXPECT_EQ (Mask (0, 0, 0, 0), (uint64_t (1) << 20) | 8) << "sub-step 0 still holds a value";
    reader->SetLaneValue (20, 0, 0, 0, 0, 0, -2.0f);
    EXPECT_EQ (Mask (0, 0, 0, 0), 8u);

    // The lowest bit of the mask names the lane to look at.
    reader->SetLaneValue (33, 0, 0, 0, 0, 2, 0.5f);
    // Although the value passed is -2, the bit stays: sub-step 2 of lane 33 still holds 0.5, and
    // what the lane holds decides.
    reader->UpdateLaneMask (0, 0, 0, 0, uint64_t (1) << 33, -2.0f);
    EXPECT_EQ (Mask (0, 0, 0, 0), (uint64_t (1) << 33) | 8);
    reader->SetCutoffAutomation (0, 0, 0, 0, 0, -2.0f);
    // Lane 0 is empty after the line above, so its bit remains off and the rest of the mask is
    // unchanged.
    reader->UpdateLaneMask (0, 0, 0, 0, uint64_t (1) << 36, -2.0f); // no lane bit: lane 0 is looked at
    EXPECT_EQ (Mask (0, 0, 0, 0), (uint64_t (1) << 33) | 8);
}

TEST_F (PatternReaderTest, LaneHasDataLooksAtAllSixtyFourSteps)
{
    struct Case { uint8_t lane; std::function<void (VXDPatternRecallInfoReader&)> write; };
    // Each write is the smallest sign of use: a shift of 127 is already data, and so is a float of
    // 0.0, because only -2 means unset. The step setters name step 63 first and then track 5,
    // SetLaneValue the other way round.
    const Case cases[] = {
        { 37, [] (auto& r) { r.SetStepShift (1, 1, 63, 5, 127); } },
        { 36, [] (auto& r) { r.SetStepRepeat (1, 1, 63, 5, 1); } },
        { 38, [] (auto& r) { r.SetStepVelocity (1, 1, 63, 5, 1); } },
        { 5, [] (auto& r) { r.SetLaneValue (5, 1, 1, 5, 63, 3, 0.0f); } },
        { 35, [] (auto& r) { r.SetLaneValue (35, 1, 1, 5, 63, 0, 1.0f); } },
    };
    for (const auto& c : cases)
    {
        reader->ClearTrack (1, 1, 5);
        EXPECT_FALSE (reader->LaneHasData (1, 1, 5, c.lane)) << "cleared, lane " << int (c.lane);
        c.write (*reader);
        EXPECT_TRUE (reader->LaneHasData (1, 1, 5, c.lane)) << "step 63 is beyond the length and still counts, lane " << int (c.lane);
        EXPECT_FALSE (reader->LaneHasData (1, 1, 4, c.lane)) << "another track";
    }
    // Lane 35 still holds the value from the last round, so the answer is false because of the
    // code and not because the track is empty.
    EXPECT_FALSE (reader->LaneHasData (1, 1, 5, 39));
    EXPECT_FALSE (reader->LaneHasData (1, 1, 5, 255));
}

TEST_F (PatternReaderTest, EditsMarkOnlyTheirOwnPatternChanged)
{
    using Edit = std::function<void (VXDPatternRecallInfoReader&)>;
    // Each entry edits bank 2, pattern 9, which the loop relies on. A new editing call on the
    // reader belongs in this table, since an edit that leaves the flag down goes unnoticed
    // otherwise.
    const std::pair<const char*, Edit> edits[] = {
        { "velocity", [] (auto& r) { r.SetStepVelocity (2, 9, 1, 1, 90); } },
        { "accent", [] (auto& r) { r.SetStepAccent (2, 9, 1, 1, 1); } },
        { "shift", [] (auto& r) { r.SetStepShift (2, 9, 1, 1, 3); } },
        { "repeat", [] (auto& r) { r.SetStepRepeat (2, 9, 1, 1, 3); } },
        { "trig", [] (auto& r) { EXPECT_EQ (r.SetStepTrig (2, 9, 1, 1, 90, 140), 140); } },
        { "cutoff", [] (auto& r) { r.SetCutoffAutomation (2, 9, 1, 1, 0, 0.5f); } },
        { "parameter", [] (auto& r) { r.SetParameterAutomation (0, 2, 9, 1, 1, 0, 0.5f); } },
        { "fx", [] (auto& r) { r.SetFxAutomation (2, 9, 1, 1, 3, 1, 0, 0.5f); } },
        { "lane", [] (auto& r) { r.SetLaneValue (38, 2, 9, 1, 1, 0, 0.5f); } },
        { "length", [] (auto& r) { r.SetPatternLength (2, 9, 32); } },
        { "resolution", [] (auto& r) { r.SetPatternResolution (2, 9, 3); } },
        { "signature", [] (auto& r) { r.SetTimeSignature (2, 9, 3, 4); } },
        { "clear step", [] (auto& r) { r.ClearStep (2, 9, 1, 1); } },
        { "clear track", [] (auto& r) { r.ClearTrack (2, 9, 1); } },
        { "clear pattern", [] (auto& r) { r.ClearPattern (2, 9, false); } },
        { "clear lane", [] (auto& r) { r.ClearLane (2, 9, 1, 4); } },
        { "clear track automation", [] (auto& r) { r.ClearTrackAutomation (2, 9, 1); } },
        { "clear pattern automation", [] (auto& r) { r.ClearPatternAutomation (2, 9); } },
    };
    for (const auto& [name, edit] : edits)
    {
        // Edits pile up in the same reader, and only the flags are reset; otherwise the flag
        // raised by one entry would let the next one pass.
        ClearAllChangedFlags();
        edit (*reader);
        EXPECT_EQ (reader->GetPatternStore().GetPattern (2, 9).header.changed, 1) << name;
        // With the flag of 2/9 known to be 1, a total of 1 proves that the other 63 patterns
        // stayed unmarked.
        EXPECT_EQ (CountChanged(), 1) << name;
    }

    ClearAllChangedFlags();
    reader->ClearBank (1, true);
    EXPECT_EQ (CountChanged(), 16);

    ClearAllChangedFlags();
    reader->SetSongChainEntry (4, 17);
    reader->SetSongChainLength (5);
    EXPECT_EQ (CountChanged(), 0) << "the song chain belongs to no pattern";
    EXPECT_EQ (reader->GetSongChainEntry (4), 17);
    EXPECT_EQ (reader->GetSongChainLength(), 5);
}

TEST_F (PatternReaderTest, HeaderAndTimeSignatureReadBackWhatWasSet)
{
    // Starting at 0 shows that the 4/4 comes from the getter and not from the variables.
    uint8_t numerator = 0, denominator = 0;
    reader->GetTimeSignature (3, 15, numerator, denominator);
    EXPECT_EQ (numerator, 4);
    EXPECT_EQ (denominator, 4);
    EXPECT_EQ (reader->GetPatternLength (3, 15), 16);
    EXPECT_EQ (reader->GetPatternResolution (3, 15), 5);

    reader->SetTimeSignature (3, 15, 7, 8);
    reader->SetPatternLength (3, 15, 64);
    reader->SetPatternResolution (3, 15, 10);
    reader->GetTimeSignature (3, 15, numerator, denominator);
    EXPECT_EQ (numerator, 7);
    EXPECT_EQ (denominator, 8);
    EXPECT_EQ (reader->GetPatternLength (3, 15), 64);
    EXPECT_EQ (reader->GetPatternResolution (3, 15), 10);
    // The neighbouring pattern keeps its default length, so the setter wrote to one header only.
    EXPECT_EQ (reader->GetPatternLength (3, 14), 16);
}

TEST_F (PatternReaderTest, ClearPatternAutomationKeepsTrigsAndAccents)
{
    for (uint8_t track : { 0, 15 })
    {
        // Velocity 100 and shift 10. The shift differs from 128, the value it must have after the
        // clear, so a skipped reset is visible.
        reader->SetStepTrig (0, 4, 10, track, 100, 10);
        reader->SetStepAccent (0, 4, 10, track, 1);
        reader->SetStepRepeat (0, 4, 10, track, 3);
        reader->SetLaneValue (12, 0, 4, track, 10, 1, 0.5f);
    }
    // The setup above has marked the pattern; lowering the flag lets the check at the end show
    // that the clear raises it.
    ClearAllChangedFlags();
    reader->ClearPatternAutomation (0, 4);

    for (uint8_t track : { 0, 15 })
    {
        // Velocity and accent survive, while shift goes to 128, repeat to 0, and the lane to unset
        // with its mask bit gone. Velocity and accent are also what keeps the pattern from
        // counting as empty.
        EXPECT_EQ (reader->GetStepVelocity (0, 4, 10, track), 100);
        EXPECT_EQ (reader->GetStepAccent (0, 4, 10, track), 1);
        EXPECT_EQ (reader->GetStepShift (0, 4, 10, track), 128);
        EXPECT_EQ (reader->GetStepRepeat (0, 4, 10, track), 0);
        EXPECT_EQ (reader->GetLaneValue (12, 0, 4, track, 10, 1), -2.0f);
        EXPECT_EQ (Mask (0, 4, track, 10), 0u);
    }
    EXPECT_EQ (reader->GetPatternStore().GetPattern (0, 4).header.changed, 1);
    EXPECT_FALSE (reader->IsPatternEmpty (0, 4));
    EXPECT_TRUE (reader->IsPatternEmpty (0, 5));
}

TEST_F (PatternReaderTest, ValidateTrackStepsCoversTheTrackInEveryPattern)
{
    auto& store = reader->GetPatternStore();
    for (int bank : { 0, 3 })
    {
        // First pattern of the first bank and last pattern of the last one, at a step far behind
        // the default length of 16, so a loop that stops early misses one of them.
        PatternStep& step = store.GetStep (bank, bank == 0 ? 0 : 15, 2, 63);
        step.SetValue (0, 0, 1.5f);   // invalid
        // SetValue on a step writes the float alone, which leaves values without a mask bit for
        // the validation to deal with.
        step.SetValue (31, 1, 0.5f);  // valid, mask not yet set
        step.SetValue (6, 1, 0.5f);   // pitch lane, later sub-step
        store.GetStep (bank, 0, 3, 0).SetValue (0, 0, 1.5f); // another track
    }

    reader->ValidateTrackSteps (2, true);

    for (int bank : { 0, 3 })
    {
        const PatternStep& step = store.GetStep (bank, bank == 0 ? 0 : 15, 2, 63);
        EXPECT_EQ (step.GetValue (0, 0), -2.0f);
        // Only bit 31 is expected. Lane 0 lost its bad value, and lane 6 keeps its 0.5 in sub-step
        // 1 but gets no bit for it, unlike lane 31, whose value sits in the same sub-step.
        EXPECT_EQ (step.GetLaneMask(), uint64_t (1) << 31) << "bank " << bank;
        EXPECT_EQ (step.GetValue (6, 1), 0.5f);
        EXPECT_EQ (store.GetStep (bank, 0, 3, 0).GetValue (0, 0), 1.5f) << "other tracks are not touched";
    }
}
