/*
 * Plays notes into the keyboard module and reads its pitch, velocity and gate outputs. A note is
 * stored in the slot first and turned into pitches by the next Process, whereas the gates are
 * written directly by SetRangedOutputs and Release without a Process. Pitch is expressed in 48ths,
 * one per semitone from the range's pivot. Glides depend on the program header, which must be set
 * before the block that should follow it.
 */
#include "VoiceModuleFixture.h"

#include "VXD/modules/voice/KeyboardModule.h"
#include "VXD/modules/voice/KeyboardWords.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NORVELL_VEXEL;
using vexel_test::TestModule;
using vexel_test::VoiceModuleFixture;

namespace
{
constexpr int keyboardKind = 2;
// The glide kind is a small number stored from bit 12 of the program header upwards: 1 for
// exponential, 2 for stepped, 0 for none.
constexpr uint32_t portamentoExponential = 1u << 12;
constexpr uint32_t portamentoStepped = 2u << 12;

/** Range 1 from `low` to `high` around `pivot`; range 2 the same in two-slope mode. */
std::vector<int16_t> Record (int low, int high, int pivot, int slope, int lowSlope = 0)
{
    std::vector<int16_t> record = VoiceModuleFixture::Record (keyboardKind);
    // Each range occupies eight words starting at word 8, so range 2 starts at word 16. Only the
    // first two ranges are filled; ranges 3 and 4 keep the fixture's values.
    for (int range = 0; range < 2; ++range)
    {
        const int first = 8 + 8 * range;
        record[(size_t) first] = (int16_t) low;
        record[(size_t) first + 1] = (int16_t) high;
        record[(size_t) first + 2] = (int16_t) pivot;
        record[(size_t) first + 3] = (int16_t) slope;
        record[(size_t) first + 6] = (int16_t) lowSlope;
        record[(size_t) first + 7] = (int16_t) range;  // range 2 uses two slopes
    }
    return record;
}

// Output 0 is the common gate, so the pitch of range index 0 is on output 1.
float PitchOf (TestModule& keyboard, int range) { return keyboard.outputs[1 + range].values[0]; }

float PlayNote (TestModule& keyboard, int note)
{
    KeyboardModule::SetNoteAndVelocity (*keyboard.slot, note, 64);
    keyboard.Process();
    return PitchOf (keyboard, 0);
}

/** The two-slope law worked out independently. */
double TwoSlope (double e, double low, double high, double slopeLow, double slopeHigh)
{
    // Each bound has a parabolic knee reaching 9 semitones to either side, with a straight line
    // outside it and zero on the inner side. At the bound itself the square is 0.25, so for low 48
    // and slope -0.5 note 48 gives 2.25 x 0.5 / 48 = 0.0234. The two parts are summed, which keeps
    // them separate as long as the bounds are at least 18 apart.
    double lowPart = 0.0, highPart = 0.0;
    if (e <= low - 9)
        lowPart = (e - low) * slopeLow;
    else if (e < low + 9)
        lowPart = -9 * slopeLow * std::pow ((e - low - 9) / 18, 2);
    if (e >= high + 9)
        highPart = (e - high) * slopeHigh;
    else if (e > high - 9)
        highPart = 9 * slopeHigh * std::pow ((high - 9 - e) / 18, 2);
    return (lowPart + highPart) / 48;
}
} // namespace

TEST (KeyboardModule, OneSlopeRangesClampToTheirBounds)
{
    VoiceModuleFixture fixture;
    TestModule keyboard (*fixture.globals, keyboardKind, 0, Record (36, 84, 60, 16256));
    keyboard.Init();
    struct Case { int note; float pitch; };
    // The note is clamped before the pivot is subtracted: 100 becomes 84 and gives 24 / 48, and 10
    // becomes 36 and gives -24 / 48.
    for (const Case& c : { Case { 60, 0.0f }, Case { 72, 12.0f / 48 }, Case { 40, -20.0f / 48 }, Case { 100, 24.0f / 48 },
                           Case { 10, -24.0f / 48 } })
        EXPECT_FLOAT_EQ (PlayNote (keyboard, c.note), c.pitch) << c.note;

    TestModule half (*fixture.globals, keyboardKind, 0, Record (0, 127, 60, 8128));
    half.Init();
    EXPECT_FLOAT_EQ (PlayNote (half, 72), 6.0f / 48) << "a slope of 0.5 halves the pitch steps";
}

TEST (KeyboardModule, TwoSlopeKneesJoinTheStraightParts)
{
    VoiceModuleFixture fixture;
    // Low slope 0.25 -> -0.5, high slope 1 -> 1.
    TestModule keyboard (*fixture.globals, keyboardKind, 0, Record (48, 72, 60, 16256, 4064));
    keyboard.Init();
    // With bounds 48 and 72 the knees cover 39 to 57 and 63 to 81, so this sweep crosses both
    // straight parts, both knees and the flat middle.
    for (int note = 20; note <= 110; ++note)
    {
        KeyboardModule::SetNoteAndVelocity (*keyboard.slot, note, 64);
        keyboard.Process();
        EXPECT_NEAR (PitchOf (keyboard, 1), TwoSlope (note, 48, 72, -0.5, 1.0), 1e-6) << note;
    }
    // No step where the knees meet the straight parts.
    for (double e : { 48.0 - 9, 72.0 + 9 })
        EXPECT_NEAR (TwoSlope (e - 1e-4, 48, 72, -0.5, 1), TwoSlope (e + 1e-4, 48, 72, -0.5, 1), 1e-5);
}

TEST (KeyboardModule, VelocityAndUnreadOutputs)
{
    VoiceModuleFixture fixture;
    TestModule keyboard (*fixture.globals, keyboardKind, 0, Record (0, 127, 60, 16256));
    keyboard.Init();
    for (auto [velocity, value] : { std::pair { 127, 0.499998f }, std::pair { 0, -0.5f } })
    {
        KeyboardModule::SetNoteAndVelocity (*keyboard.slot, 60, velocity);
        keyboard.Process();
        EXPECT_NEAR (keyboard.outputs[KeyboardState::velocityPort].values[0], value, 1e-6f);
    }
    // A range output nobody reads keeps its previous value.
    keyboard.outputs[2].referenceCount = 0;
    // Planted so that any write to the range 2 pitch would show.
    keyboard.outputs[2].values[0] = 0.123f;
    PlayNote (keyboard, 90);
    EXPECT_EQ (keyboard.outputs[2].values[0], 0.123f);
}

TEST (KeyboardModule, GatesFollowTheRangesAndReleaseClearsThem)
{
    VoiceModuleFixture fixture;
    std::vector<int16_t> record = Record (36, 48, 40, 16256);
    record[8 + 16] = 60;   // range 3: 60 to 72
    record[9 + 16] = 72;
    // With the low bound above the high one, no note can lie inside the range.
    record[8 + 24] = 100;  // range 4: 100 to 20, empty
    record[9 + 24] = 20;
    TestModule keyboard (*fixture.globals, keyboardKind, 0, record);
    keyboard.Init();

    KeyboardModule::SetRangedOutputs (*keyboard.slot, 40, 1.0f);
    EXPECT_EQ (keyboard.outputs[0].values[0], 1.0f);
    // Outputs 6 to 9 are the gates of ranges 1 to 4. Note 40 lies in ranges 1 and 2, which share
    // the bounds 36 to 48.
    EXPECT_EQ (keyboard.outputs[6].values[0], 1.0f);
    EXPECT_EQ (keyboard.outputs[7].values[0], 1.0f);
    EXPECT_EQ (keyboard.outputs[8].values[0], 0.0f);
    EXPECT_EQ (keyboard.outputs[9].values[0], 0.0f);
    KeyboardModule::SetRangedOutputs (*keyboard.slot, 72, 1.0f);
    EXPECT_EQ (keyboard.outputs[8].values[0], 1.0f) << "the bounds are inclusive";

    // Unconnected outputs are the shared silent buffer: never written.
    keyboard.slot->SetOutput (9, SilentControlBuffer());
    KeyboardModule::SetRangedOutputs (*keyboard.slot, 50, 1.0f);
    EXPECT_EQ (SilentControlBuffer()->values[0], 0.0f);

    KeyboardModule::Release (*keyboard.slot);
    // Port 9 is left out because the slot's output no longer points at this module's own buffer.
    for (int port : { 0, 6, 7, 8 })
        EXPECT_EQ (keyboard.outputs[port].values[0], 0.0f) << port;
}

TEST (KeyboardModule, Glides)
{
    VoiceModuleFixture fixture;
    // With pivot 0 and slope 1 the pitch output is simply the note divided by 48.
    TestModule keyboard (*fixture.globals, keyboardKind, 0, Record (0, 127, 0, 16256));

    // Without portamento the pitch jumps, also from 0 after Init.
    fixture.SetProgramHeader (0);
    keyboard.Init();
    EXPECT_FLOAT_EQ (PlayNote (keyboard, 60), 60.0f / 48);

    // Stepped glide with time 0: the target at once.
    fixture.SetProgramHeader (portamentoStepped, 0.0f);
    EXPECT_FLOAT_EQ (PlayNote (keyboard, 64), 64.0f / 48);

    // Stepped glide from 60 to 64: whole semitones only, through 61, 62 and 63.
    fixture.SetProgramHeader (0);
    // Portamento is switched off for this note so that the glide starts from exactly 60.
    PlayNote (keyboard, 60);
    fixture.SetProgramHeader (portamentoStepped, 0.2f);
    KeyboardModule::SetNote (*keyboard.slot, 64);
    std::vector<float> pitches;
    for (int block = 0; block < 40; ++block)
    {
        keyboard.Process();
        const float pitch = keyboard.As<KeyboardState>().currentPitch;
        EXPECT_EQ (pitch, std::floor (pitch));
        // Only changes are recorded, so the list is independent of how many blocks each semitone
        // lasts. The first block already moves on, which is why 60 does not appear.
        if (pitches.empty() || pitches.back() != pitch)
            pitches.push_back (pitch);
    }
    EXPECT_EQ (pitches, (std::vector<float> { 61, 62, 63, 64 }));

    // Exponential glide: current += (target - current) / (3 t + 1).
    fixture.SetProgramHeader (0);
    PlayNote (keyboard, 60);
    fixture.SetProgramHeader (portamentoExponential, 1.0f);
    KeyboardModule::SetNote (*keyboard.slot, 72);
    double expected = 60.0;
    for (int block = 0; block < 5; ++block)
    {
        keyboard.Process();
        // For t = 1 the divisor is 3 x 1 + 1 = 4, so a quarter of the remaining distance is
        // covered per block: 63, 65.25, 66.94 and so on.
        expected += (72.0 - expected) / 4.0;
        EXPECT_NEAR (keyboard.As<KeyboardState>().currentPitch, expected, 1e-4);
    }
}

TEST (KeyboardModule, InitKeepsThePitchOnlyWhenAskedTo)
{
    VoiceModuleFixture fixture;
    TestModule keyboard (*fixture.globals, keyboardKind, 0, Record (0, 127, 0, 16256));
    keyboard.Init();
    PlayNote (keyboard, 50);
    // With the flag set Init leaves the current pitch alone, so a later glide can start from the
    // last note; without it the pitch returns to 0.
    keyboard.slot->flags |= ModuleSlot::keepStateFlag;
    keyboard.Init();
    EXPECT_EQ (keyboard.As<KeyboardState>().currentPitch, 50.0f);
    keyboard.slot->flags &= ~ModuleSlot::keepStateFlag;
    keyboard.Init();
    EXPECT_EQ (keyboard.As<KeyboardState>().currentPitch, 0.0f);
}
