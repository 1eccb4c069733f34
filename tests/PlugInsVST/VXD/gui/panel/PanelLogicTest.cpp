/*
 * Checks the arithmetic and the small state machines behind the front panel's controls by calling
 * them directly, with no window and no sound engine. Most tests walk a table of inputs and
 * expected results, and stream the failing row's key so that one bad row can be told from the
 * rest. The lookups for lights, knobs, pads, layout and edit encoders keep nothing between calls,
 * so their rows may stand in any order. PatternRecallChoice, ScrollingLine and JogWheelLogic do
 * remember earlier calls, and in their tests each expectation depends on the sequence before it.
 */
#include "VXD/gui/panel/InstrumentEditBindings.h"
#include "VXD/gui/panel/InstrumentSelectLayout.h"
#include "VXD/gui/panel/JogWheelLogic.h"
#include "VXD/gui/panel/KnobAssignmentTable.h"
#include "VXD/gui/panel/LcdScreenText.h"
#include "VXD/gui/panel/PadBindings.h"
#include "VXD/gui/panel/PanelLightTable.h"
#include "VXD/gui/panel/PatternRecallChoice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
// The id goes in bits 16 to 23 and the state in bits 24 to 31 above the fixed low bits, so light
// 55 switched on is 0x01370253. Both are masked to a byte while unsigned, which keeps a negative
// or large id from spilling into the state.
int32_t LightWord (int id, int state) { return (int32_t) (0x253u | ((uint32_t) id & 0xff) << 16 | ((uint32_t) state & 0xff) << 24); }

/** A kind-3 message as the dispatcher hands it on: the event word with the
    byte count, then the bytes packed four to a word. */
std::vector<int32_t> ScreenMessage (const std::string& text, int declaredCount)
{
    // The declared count is independent of the text's real length, which lets a test announce more
    // or fewer bytes than it sends.
    std::vector<int32_t> words { (int32_t) (0x353u | (uint32_t) declaredCount << 16) };
    std::vector<char> bytes (text.begin(), text.end());
    // Rounds up to whole words with zero bytes: the 18 bytes of "Analog Heat\nKit 01" become 20,
    // hence five words after the header. An empty text adds none and leaves the header alone.
    // Without the padding the last memcpy would read past the end.
    bytes.resize ((bytes.size() + 3) / 4 * 4, 0);
    for (size_t i = 0; i < bytes.size(); i += 4)
    {
        uint32_t w = 0;
        // Copying the bytes keeps their order in memory, so a reader that views the words as
        // characters gets the text back on a machine of either byte order.
        std::memcpy (&w, bytes.data() + i, 4);
        words.push_back ((int32_t) w);
    }
    return words;
}
} // namespace

TEST (PanelLightTableTest, DecodesTheIdAndStateAndNamesTheSectionThatShowsEachLight)
{
    const int32_t on = LightWord (55, 1), off = LightWord (40, 0);
    // An assertion rather than an expectation, because the lines below dereference the optional.
    ASSERT_TRUE (PanelLightTable::Decode (&on, 1).has_value());
    EXPECT_EQ (PanelLightTable::Decode (&on, 1)->id, 55);
    EXPECT_TRUE (PanelLightTable::Decode (&on, 1)->on);
    EXPECT_FALSE (PanelLightTable::Decode (&off, 1)->on);
    EXPECT_FALSE (PanelLightTable::Decode (nullptr, 0).has_value()) << "a message without words";
    const int32_t high = LightWord (0xc8, 1);
    // 0xc8 is 200, and as a signed byte 200 - 256 = -56. Ids from 128 up therefore arrive
    // negative, and the table below expects no section for -1.
    EXPECT_EQ (PanelLightTable::Decode (&high, 1)->id, -56) << "the id is a signed byte";

    using S = PanelLightTable::Shower;
    // Rows sit on the edges of the id ranges, and ids such as 38, 44, 52 and 61 fall in the gaps
    // between them. Some sections own several separate ranges: patternRecall has 16 to 35 and also
    // 45, so a single lower and upper bound per section would not do.
    const struct
    {
        int id;
        S shower;
    } table[] = { { 0, S::stepStrip },         { 15, S::stepStrip },         { 16, S::patternRecall },     { 31, S::patternRecall },
                  { 32, S::patternRecall },    { 35, S::patternRecall },     { 36, S::sequencerSection },  { 37, S::sequencerSection },
                  { 38, S::none },             { 39, S::instrumentSelect },  { 40, S::instrumentSelect }, { 41, S::livePad },
                  { 43, S::livePad },          { 44, S::none },              { 45, S::patternRecall },     { 48, S::sequencerSection },
                  { 49, S::mainSection },      { 50, S::transport },         { 52, S::none },              { 53, S::instrumentSelect },
                  { 60, S::instrumentSelect }, { 61, S::none },              { 69, S::smallStepButtons },  { 71, S::smallStepButtons },
                  { 91, S::smallStepButtons }, { 92, S::livePad },           { 94, S::livePad },           { 127, S::none },
                  { -1, S::none } };
    for (const auto& row : table)
        EXPECT_EQ (PanelLightTable::ShowerOf (row.id), row.shower) << row.id;
}

TEST (KnobAssignmentTableTest, BaseIdsGiveLanesMotionParametersKnobParametersAndMenuItems)
{
    using T = KnobAssignmentTable;
    const struct
    {
        // Up to lane 11 the motion parameter is 3187 + 16 * lane + track: base 175 has lane 8, so
        // track 15 gives 3187 + 128 + 15 = 3330. From lane 12 the tracks lie twelve apart instead,
        // so base 335 on track 2 moves both its motion and its knob parameter by 24. Bases 3117
        // and 3121 add the track to the motion parameter but keep their own id as knob parameter.
        int baseId, track, lane, motion, knobParameter, menuIndex;
    } table[] = {
        { 143, 0, 6, 3283, 143, 0 },       { 159, 2, 7, 3301, 161, 1 },     { 175, 15, 8, 3330, 190, 2 },
        { 287, 1, 9, 3332, 288, 3 },       { 303, 4, 10, 3351, 307, 4 },    { 319, 3, 11, 3366, 322, 5 },
        { 191, 5, 0, 3192, 196, 6 },       { 207, 5, 1, 3208, 212, 7 },     { 73, 3, 4, 3254, 76, 8 },
        { 89, 3, 5, 3270, 92, 9 },         { 57, 0, 3, 3235, 57, 10 },      { 39, 3, 2, 3222, 42, 11 },
        { 335, 2, 12, 3379 + 24, 335 + 24, 100 }, { 346, 1, 23, 3390 + 12, 358, 111 }, { 527, 1, 24, 3583, 539, 200 },
        { 538, 0, 35, 3582, 538, 211 },    { 3117, 7, 2, 3226, 3117, 0 },   { 3121, 2, 4, 3253, 3121, 0 },
        { 500, 3, T::unnamedLane, T::none, 503, 0 },
    };
    for (const auto& row : table)
    {
        EXPECT_EQ (T::Find (row.baseId).lane, row.lane) << row.baseId;
        EXPECT_EQ (T::MotionParameter (row.baseId, row.track), row.motion) << row.baseId;
        EXPECT_EQ (T::KnobParameter (row.baseId, row.track), row.knobParameter) << row.baseId;
        // An index of 0 is ambiguous: base 143 really has it, and 3117 and 500 get it as well. The
        // absent base id is told apart by -1.
        EXPECT_EQ (T::MenuIndex (row.baseId), row.menuIndex) << row.baseId;
    }
    // No assignment must stay no assignment; adding the track to the marker would produce an id
    // that looks real.
    EXPECT_EQ (T::KnobParameter (T::none, 4), T::none);
    EXPECT_EQ (T::MenuIndex (T::none), -1);
    // The three results fit 770 + 16 * first + second: 770 + 16 + 3 = 789, and 770 + 32 + 15 =
    // 817.
    EXPECT_EQ (T::AssignmentParameter (1, 3), 789);
    EXPECT_EQ (T::AssignmentParameter (0, 3), 773);
    EXPECT_EQ (T::AssignmentParameter (2, 15), 817);
}

TEST (KnobAssignmentTableTest, EveryMenuItemStandsForTheBaseIdWhoseItemItIs)
{
    using T = KnobAssignmentTable;
    // The items come in three blocks of twelve, 1 to 12, 101 to 112 and 201 to 212, with unused
    // numbers between them.
    std::vector<int> items;
    for (int i = 1; i <= 12; ++i)
        items.push_back (i);
    for (int i = 101; i <= 112; ++i)
        items.push_back (i);
    for (int i = 201; i <= 212; ++i)
        items.push_back (i);
    for (const int item : items)
    {
        const int baseId = T::BaseIdOfMenuItem (item);
        // Stops at the first item without a base id, since the round trip on the next line would
        // mean nothing for it.
        ASSERT_NE (baseId, T::none) << item;
        EXPECT_EQ (T::Find (baseId).menuItem, item) << item;
    }
    // The numbers just outside each block, where an off-by-one in a range check would show.
    for (const int item : { 0, 13, 100, 113, 200, 213, -1 })
        EXPECT_EQ (T::BaseIdOfMenuItem (item), T::none) << item;
    // Item numbers start at one while MenuIndex starts at zero: base 39 is item 12 here and index
    // 11 in the test above.
    EXPECT_EQ (T::BaseIdOfMenuItem (12), 39) << "Volume";
    // Items 9 and 10 stand for bases 73 and 89, the ones behind aux1 and aux2 in
    // InstrumentEditBindings, whose aux1 encoder has the same skew of 0.3. Both places have to
    // agree or the same value would sit at different knob angles.
    EXPECT_EQ (T::SkewOfMenuItem (9), 0.3);
    EXPECT_EQ (T::SkewOfMenuItem (10), 0.3);
    for (const int item : { 1, 7, 8, 11, 12, 101, 212 })
        EXPECT_EQ (T::SkewOfMenuItem (item), 1.0) << item;
}

TEST (PadBindingsTest, PadsAreBoundToTheirOwnPressParameterWhicheverBankTheyShow)
{
    // Pads showing tracks 9-16 keep the parameters 3125-3132: 3133 and on are
    // the bank and pattern selections, which a pad must never write.
    for (int index = 0; index < 16; ++index)
        EXPECT_EQ (PadBindings::PadParameter (index), 3125 + index % 8) << index;
    EXPECT_EQ (PadBindings::TrackOf (2, true), 2);
    EXPECT_EQ (PadBindings::TrackOf (2, false), 10);
    // The inverse of TrackOf: track 10 is column 2 while the second bank shows, and -1 when its
    // bank is not the one on display. Callers have to test for -1 before using the column.
    EXPECT_EQ (PadBindings::ColumnOf (10, false), 2);
    EXPECT_EQ (PadBindings::ColumnOf (10, true), -1);
    EXPECT_EQ (PadBindings::ColumnOf (3, false), -1);
    EXPECT_EQ (PadBindings::DrumOf (10.0f / 15.0f), 10);
    // A round trip through the normalised value, where drum 15 is the top of the range. It must
    // come back as 15 and not slip to 14 through float rounding.
    EXPECT_EQ (PadBindings::DrumOf (PadBindings::SelectedDrumValue (15)), 15);
    EXPECT_EQ (PadBindings::DrumOf (std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ (PadBindings::DrumOf (1e30f), 1000000) << "held within range, never an overflowed cast";
    // Here the held value is cut to a byte as well: 1000000 modulo 256 is 64. That is no drum from
    // 0 to 15, so For has to refuse it on the next line.
    EXPECT_EQ (InstrumentEditBindings::DrumOf (1e30f), (int) (uint8_t) 1000000);
    EXPECT_FALSE (InstrumentEditBindings::For (InstrumentEditBindings::volume, InstrumentEditBindings::DrumOf (1e30f)).has_value());
}

TEST (PadBindingsTest, VelocityComesFromTheClickHeightWithinTheLimits)
{
    const struct
    {
        // For a height of 95, velocity is full down to y = 15 and zero from y = 80, which leaves
        // 15 pixels at either edge. Halfway, at 47.5, half of 127 is 63.5 and is cut to 63. The y
        // values of -20 and 200 stand for positions outside the pad and must stay within 0 to 127.
        int height;
        float y;
        int velocity;
    } table[] = { { 95, -20.0f, 127 }, { 95, 0.0f, 127 }, { 95, 15.0f, 127 }, { 95, 47.5f, 63 },
                  { 95, 80.0f, 0 },    { 95, 94.0f, 0 },  { 95, 200.0f, 0 },  { 88, 44.0f, 63 } };
    for (const auto& row : table)
        EXPECT_EQ (PadBindings::Velocity (row.height, row.y), row.velocity) << row.height << " " << row.y;
}

TEST (PadBindingsTest, APadsLookFollowsThePadMode)
{
    using B = PadBindings;
    const struct
    {
        // In mute, solo and select mode the pad is lit by its own flag and stays enabled whatever
        // the others say. In play mode it is never lit, and it is disabled when muted or when
        // another track is soloed. Its own solo wins over both, as the row with muted, soloed and
        // anySolo all true shows. Toggle setting goes off together with enabled.
        int mode;
        bool muted, soloed, anySolo, selected;
        bool on, enabled, setsToggle;
    } table[] = {
        { B::mute, true, false, false, false, true, true, true },   { B::mute, false, true, true, false, false, true, true },
        { B::solo, false, true, true, false, true, true, true },    { B::solo, true, false, false, false, false, true, true },
        { B::select, false, false, false, true, true, true, true }, { B::select, true, false, false, false, false, true, true },
        { B::play, true, false, false, false, false, false, false }, { B::play, false, false, true, false, false, false, false },
        { B::play, false, true, true, false, false, true, true },   { B::play, true, true, true, false, false, true, true },
        { B::play, false, false, false, true, false, true, true },
    };
    for (const auto& row : table)
    {
        const auto look = B::Look (row.mode, row.muted, row.soloed, row.anySolo, row.selected);
        EXPECT_EQ (look.on, row.on) << row.mode << row.muted << row.soloed << row.anySolo;
        EXPECT_EQ (look.enabled, row.enabled) << row.mode << row.muted << row.soloed << row.anySolo;
        EXPECT_EQ (look.setsToggle, row.setsToggle) << row.mode << row.muted << row.soloed << row.anySolo;
    }
}

TEST (InstrumentSelectLayoutTest, ChildrenSitWhereEachModelPutsThem)
{
    using L = InstrumentSelectLayout;
    EXPECT_EQ (L::Bounds (0, L::selectMode), juce::Rectangle<int> (88, 27, 47, 54));
    EXPECT_EQ (L::Bounds (0, L::soloMode), juce::Rectangle<int> (218, 27, 47, 54));
    // An empty rectangle still carries a position, and the comparison covers all four numbers, so
    // a change to the size alone fails here too.
    EXPECT_EQ (L::Bounds (1, L::padBank), juce::Rectangle<int> (113, 144, 0, 0));
    EXPECT_EQ (L::Bounds (1, L::knobGroup), juce::Rectangle<int> (775, 68, 100, 600));
    EXPECT_EQ (L::PadAt (0, 7), juce::Point<int> (742, 250));
    EXPECT_EQ (L::PadAt (1, 7), juce::Point<int> (749, 423));
    EXPECT_EQ (L::SelectionLight (0, 1), juce::Rectangle<int> (239, 85, 21, 21));
    EXPECT_EQ (L::NameLabel (1, 0, 89), juce::Rectangle<int> (63, 510, 89, 20));
    EXPECT_EQ (L::InstrumentButton (3), juce::Rectangle<int> (428, 202, 20, 20));

    const struct
    {
        // The strip for column 0 includes 148 and ends before 162, so 161.9 hits and 162.0 misses.
        // Positions between strips and left of the first give -1.
        float x;
        int column;
    } hover[] = { { 66.0f, -1 }, { 140.0f, -1 }, { 148.0f, 0 }, { 161.9f, 0 }, { 162.0f, -1 }, { 250.0f, 1 }, { 10.0f, -1 } };
    for (const auto& row : hover)
        EXPECT_EQ (L::HoverColumn (row.x), row.column) << row.x;
    EXPECT_EQ (L::HoverLineX (2), 354);
}

TEST (InstrumentEditBindingsTest, TheSixEncodersBindTheSelectedDrumsOwnParameters)
{
    using B = InstrumentEditBindings;
    const struct
    {
        // Each parameter is a base plus the drum: volume is 39 + 5 = 44 and its motion 3219 + 5 =
        // 3224, the same bases KnobAssignmentTable uses. The mirrors do not depend on the drum. On
        // screen the encoders stand 64 pixels apart from x = 6, in an order unlike that of their
        // ids.
        B::Encoder encoder;
        int parameter, motion, mirror, x;
    } drum5[] = { { B::volume, 44, 3224, 3117, 326 }, { B::pan, 62, 3240, 3118, 262 },   { B::aux1, 78, 3256, 3121, 134 },
                  { B::aux2, 94, 3272, 3122, 198 },   { B::cutoff, 196, 3192, 3119, 6 }, { B::reso, 212, 3208, 3120, 70 } };
    for (const auto& row : drum5)
    {
        const auto binding = B::For (row.encoder, 5);
        ASSERT_TRUE (binding.has_value());
        EXPECT_EQ (binding->parameter, row.parameter);
        EXPECT_EQ (binding->motion, row.motion);
        EXPECT_EQ (B::MirrorOf (row.encoder), row.mirror);
        // MirrorOf and EncoderShowing must be inverses, or a change of a mirror parameter would
        // turn the wrong encoder.
        EXPECT_EQ (B::EncoderShowing (row.mirror), (int) row.encoder);
        EXPECT_EQ (B::TopLeft (row.encoder), juce::Point<int> (row.x, 23));
    }
    // Drums end at 15. Drum 16 would give 39 + 16 = 55, just past the sixteen volumes.
    EXPECT_FALSE (B::For (B::volume, 16).has_value());
    EXPECT_EQ (B::EncoderShowing (3116), -1);
    EXPECT_EQ (B::Skew (B::aux1), 0.3);
    EXPECT_EQ (B::Skew (B::pan), 1.0);
    EXPECT_EQ (B::DrumOf (5.0f / 15.0f), 5);
    // 242 is -14 as an unsigned byte, not -15: -1 * 15 plus one half is -14.5, which truncates
    // toward zero to -14.
    EXPECT_EQ (B::DrumOf (-1.0f), 242) << "a negative selection wraps as the engine's byte does";
}

TEST (PatternRecallChoiceTest, AChoiceIsShownAtOnceOrWaitsForTheEnginesSwitchPoint)
{
    PatternRecallChoice choice;
    // Gives a known starting point, bank 0 and pattern 0, so that the lights checked below can be
    // seen to move away from it.
    choice.Reset (0, 0);
    PatternRecallChoice::Context stopped;
    choice.BankChosen (2, stopped);
    choice.PatternChosen (5, stopped);
    EXPECT_EQ (choice.CurrentBank(), 2);
    EXPECT_EQ (choice.CurrentPattern(), 5);
    EXPECT_TRUE (choice.bankLit[2]);
    EXPECT_FALSE (choice.bankLit[0]);
    EXPECT_TRUE (choice.patternLit[5]);
    EXPECT_FALSE (choice.patternLit[0]);

    // With all flags false a choice waits. The third flag is song mode and the fourth instant
    // switching, as the contexts below use them.
    PatternRecallChoice::Context playing { false, false, false, false };
    choice.PatternChosen (7, playing);
    EXPECT_EQ (choice.PendingPattern(), 7);
    EXPECT_TRUE (choice.patternLit[5]) << "the old pattern stays lit until the engine switches";
    // One pending pattern is held at a time: 9 replaces 7, and 7 will not be shown later.
    choice.PatternChosen (9, playing);
    EXPECT_EQ (choice.PendingPattern(), 9);
    // The engine's report moves the light from 5 to 9 and clears the pending choice. The -1 leaves
    // the bank alone, which is why bank 2 is still current further down.
    choice.ShowCurrent (9, -1);
    EXPECT_TRUE (choice.patternLit[9]);
    EXPECT_FALSE (choice.patternLit[5]);
    EXPECT_EQ (choice.PendingPattern(), PatternRecallChoice::none);

    PatternRecallChoice::Context instant { false, false, false, true };
    choice.PatternChosen (1, instant);
    EXPECT_EQ (choice.CurrentPattern(), 1) << "an instant switch outside song mode shows at once";
    PatternRecallChoice::Context songInstant { false, false, true, true };
    choice.PatternChosen (3, songInstant);
    EXPECT_EQ (choice.CurrentPattern(), 1) << "in song mode it waits";

    // While erasing, pressing a pattern or bank must not change what is current, so 1 and 2
    // survive the two choices.
    PatternRecallChoice::Context erase { true, true, false, false };
    choice.PatternChosen (12, erase);
    choice.BankChosen (3, erase);
    EXPECT_EQ (choice.CurrentPattern(), 1);
    EXPECT_EQ (choice.CurrentBank(), 2);
    choice.ShowEraseMode (true);
    for (bool lit : choice.patternLit)
        EXPECT_TRUE (lit);
    // Leaving the mode restores the lights from the current pattern, so 1 is lit again and the 12
    // pressed meanwhile is not.
    choice.ShowEraseMode (false);
    EXPECT_TRUE (choice.patternLit[1]);
    EXPECT_FALSE (choice.patternLit[12]);
    choice.PatternChosen (40, stopped);
    EXPECT_EQ (choice.CurrentPattern(), 1) << "a pattern outside 0-15 is ignored";
}

TEST (PatternRecallChoiceTest, ButtonsLieOnTheCircleWithTheirPictures)
{
    // Pattern 0 is at the top and the numbers run clockwise: 4 is a quarter turn on at the right,
    // 12 at the left. The rows of 4 and 12 differ by a pixel, so one cannot be derived by
    // mirroring the other.
    EXPECT_EQ (PatternRecallChoice::PatternButtonAt (0), juce::Point<int> (123, 8));
    EXPECT_EQ (PatternRecallChoice::PatternButtonAt (4), juce::Point<int> (213, 94));
    EXPECT_EQ (PatternRecallChoice::PatternButtonAt (12), juce::Point<int> (37, 93));
    EXPECT_EQ (PatternRecallChoice::BankButtonAt (1), juce::Point<int> (-2, 77));
    // Each button takes five picture numbers. Patterns 0 to 8 count from 115, so 8 is at 115 + 40
    // = 155; patterns 9 to 15 start again at 80, so 15 is at 80 + 30 = 110.
    EXPECT_EQ (PatternRecallChoice::PatternPictureBase (0), 115);
    EXPECT_EQ (PatternRecallChoice::PatternPictureBase (8), 155);
    EXPECT_EQ (PatternRecallChoice::PatternPictureBase (9), 80);
    EXPECT_EQ (PatternRecallChoice::PatternPictureBase (15), 110);
    EXPECT_EQ (PatternRecallChoice::BankPictureBase (3), 175);
}

TEST (LcdScreenTextTest, AKernelTextIsReadWithinItsByteCountAndTheMessage)
{
    const auto whole = ScreenMessage ("Analog Heat\nKit 01", 18);
    auto lines = LcdScreenText::FromKernelMessage (whole.data(), (int) whole.size());
    EXPECT_EQ (lines.first, "Analog Heat");
    EXPECT_EQ (lines.second, "Kit 01");

    // A count larger than the words the message carries reads only what is there.
    const auto cut = ScreenMessage ("ABCDEFGH", 200);
    lines = LcdScreenText::FromKernelMessage (cut.data(), (int) cut.size());
    EXPECT_EQ (lines.first, "ABCDEFGH");
    const auto headerOnly = ScreenMessage ("", 40);
    // The header promises 40 bytes but the length passed is one word, so no text word may be read.
    EXPECT_EQ (LcdScreenText::FromKernelMessage (headerOnly.data(), 1).first, "");
    // A count shorter than the words stops at the count.
    const auto shortCount = ScreenMessage ("ABCDEFGH", 3);
    EXPECT_EQ (LcdScreenText::FromKernelMessage (shortCount.data(), (int) shortCount.size()).first, "ABC");
    // Without "\n" the text fills line 1 and line 2 is empty.
    const auto single = ScreenMessage ("Tempo 120", 9);
    lines = LcdScreenText::FromKernelMessage (single.data(), (int) single.size());
    EXPECT_EQ (lines.first, "Tempo 120");
    EXPECT_EQ (lines.second, "");
    EXPECT_EQ (LcdScreenText::FromKernelMessage (nullptr, 0).first, "");
}

TEST (LcdScreenTextTest, ImportResultsHaveTheirTexts)
{
    const struct
    {
        // 4 is a partial success with its own warning, 7 and 9 share the library text, and other
        // failures fall back to the unsupported file text, negative ones included.
        int status;
        const char* first;
        const char* second;
    } rex[] = { { 0, "Import Rex OK", "" },
                { 4, "Import Rex Warning", "Loop is partially loaded" },
                { 7, "Import Rex Error", "Rex Lib not loaded" },
                { 9, "Import Rex Error", "Rex Lib not loaded" },
                { 5, "Import Rex Error", "File not Supported..." },
                { -1, "Import Rex Error", "File not Supported..." } };
    for (const auto& row : rex)
    {
        EXPECT_EQ (LcdScreenText::RexImport (row.status).first, row.first) << row.status;
        EXPECT_EQ (LcdScreenText::RexImport (row.status).second, row.second) << row.status;
    }
    // A negative first argument means failure, and the time signature and length that follow must
    // not reach the text.
    EXPECT_EQ (LcdScreenText::MidiImport (-1, 4, 4, 2).first, "Import Midi Error");
    EXPECT_EQ (LcdScreenText::MidiImport (-1, 4, 4, 2).second, "File not Supported...");
    EXPECT_EQ (LcdScreenText::MidiImport (3, 6, 8, 12).first, "Import Midi OK");
    EXPECT_EQ (LcdScreenText::MidiImport (3, 6, 8, 12).second, "6/8 - 12 mes");
}

TEST (LcdScreenTextTest, ALongLineScrollsWithPausesOnItsFirstAndLastWindows)
{
    ScrollingLine line;
    EXPECT_EQ (line.Start ("Exactly16Chars!!"), 0) << "a line that fits does not scroll";
    EXPECT_FALSE (line.IsScrolling());
    EXPECT_EQ (line.Shown(), "Exactly16Chars!!");

    // Seventeen characters before the "\n" give two windows of sixteen. The part after the break
    // does not count, or the second tick would go on instead of returning to the start.
    EXPECT_EQ (line.Start ("ABCDEFGHIJKLMNOPQ\nsecond"), 500);
    EXPECT_EQ (line.Shown(), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ (line.Tick(), 500) << "the last window pauses";
    EXPECT_EQ (line.Shown(), "BCDEFGHIJKLMNOPQ");
    EXPECT_EQ (line.Tick(), 500) << "back to the first window, which pauses";
    EXPECT_EQ (line.Shown(), "ABCDEFGHIJKLMNOP");

    line.Start ("0123456789ABCDEFGHI");
    std::vector<int> intervals;
    for (int i = 0; i < 4; ++i)
        intervals.push_back (line.Tick());
    // Nineteen characters give four windows. The ticks show the second, third, last and first
    // again, and the return value is the wait for the window just shown: 180 in the middle, 500 at
    // either end.
    EXPECT_EQ (intervals, (std::vector<int> { 180, 180, 500, 500 }));
}

TEST (JogWheelLogicTest, TheShownStepWrapsTheJogPositionIntoTwentyThreeSteps)
{
    const struct
    {
        // Negative positions wrap upward, where a plain remainder would stay negative: -24 + 46 =
        // 22. Fractions are dropped, so 5.7 is step 5.
        float value;
        int step;
    } table[] = { { 0.0f, 0 }, { 5.7f, 5 }, { 22.0f, 22 }, { 23.0f, 0 }, { 46.0f, 0 }, { -1.0f, 22 }, { -24.0f, 22 } };
    for (const auto& row : table)
        EXPECT_EQ (JogWheelLogic::StepOf (row.value), row.step) << row.value;
    for (const float huge : { 1e30f, -1e30f, std::numeric_limits<float>::infinity() })
    {
        const int step = JogWheelLogic::StepOf (huge);
        // Just the range is checked. Casting values this large to an integer is undefined in C++,
        // so they have to be dealt with before any cast.
        EXPECT_TRUE (step >= 0 && step < JogWheelLogic::steps) << huge;
    }
}

TEST (JogWheelLogicTest, ThePushIsReleasedAfterADragAsAfterAClickInEveryModeItIsPushedIn)
{
    const struct
    {
        // Modes 0 to 3 accept the push, and 4 and -1 refuse it. Release must report exactly what
        // Press did, dragged or not, or the push would be left held down.
        float mode;
        bool drag;
        bool pushed, released;
    } table[] = { { 0.0f, false, true, true }, { 1.0f, false, true, true }, { 1.0f, true, true, true }, { 2.0f, true, true, true },
                  { 3.0f, false, true, true }, { 3.0f, true, true, true },  { 4.0f, false, false, false }, { -1.0f, false, false, false } };
    for (const auto& row : table)
    {
        // A fresh object for each row, so a push from one mode cannot leak into the next.
        JogWheelLogic logic;
        EXPECT_EQ (logic.Press (50, row.mode), row.pushed) << row.mode;
        if (row.drag)
        {
            EXPECT_EQ (logic.Drag (62, 50), -1);
            EXPECT_TRUE (logic.Moved());
        }
        EXPECT_EQ (logic.Release(), row.released) << row.mode << " drag " << row.drag;
    }
}

TEST (JogWheelLogicTest, ADragTurnsOneStepPerTenPixels)
{
    JogWheelLogic logic;
    logic.Press (100, 0.0f);
    EXPECT_EQ (logic.Drag (102, 100), 0);
    EXPECT_FALSE (logic.Moved());
    EXPECT_EQ (logic.Drag (110, 100), 0) << "ten pixels are not yet a step";
    // Moving to a larger position gives -1 and moving back gives 1. After a step the count starts
    // anew: 115 is 15 pixels from the press and still gives 0.
    EXPECT_EQ (logic.Drag (111, 100), -1);
    EXPECT_EQ (logic.Drag (115, 100), 0);
    EXPECT_EQ (logic.Drag (122, 100), -1);
    // One call gives at most one step: this is 22 pixels back from 122, yet the result is 1 and
    // not 2.
    EXPECT_EQ (logic.Drag (100, 100), 1);
}
