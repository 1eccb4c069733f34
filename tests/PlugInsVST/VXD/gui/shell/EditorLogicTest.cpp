// The editor's plain rules: sizes, the connection popup's states, the
// firmware table, the hidden words, the confirmation texts and the load of
// a multi-sampled instrument's folder.

#include "VXD/gui/shell/ConfirmationTexts.h"
#include "VXD/gui/shell/ConnectPopupState.h"
#include "VXD/gui/shell/EditorMessageTable.h"
#include "VXD/gui/shell/EditorSizeRules.h"
#include "VXD/gui/shell/FirmwareCheck.h"
#include "VXD/gui/shell/HiddenWords.h"
#include "VXD/gui/shell/InstrumentFolderLoad.h"
#include "VXD/storage/VXDPreset.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

// The maximum height is the larger of the editor's own height and the content height plus the 30
// pixels above the viewport. The cases below sit on both sides of that choice for model 0, and on
// the lower side for model 1.
TEST (EditorSizeRulesTest, EachModelHasItsSizeAndTheCornerKeepsTheContentWhole)
{
    EXPECT_EQ (EditorSizeRules::SizeFor (0), juce::Rectangle<int> (0, 0, 920, 710));
    EXPECT_EQ (EditorSizeRules::SizeFor (1), juce::Rectangle<int> (0, 0, 920, 604));
    // The content needs 665 + 30 = 695, which is less than the editor's own 710, so 710 stays the
    // maximum.
    const auto closed = EditorSizeRules::LimitsFor (0, 920, 665);
    EXPECT_EQ (closed.minimumWidth, 918);
    EXPECT_EQ (closed.maximumWidth, 920);
    EXPECT_EQ (closed.minimumHeight, 600);
    EXPECT_EQ (closed.maximumHeight, 710) << "the editor's own size is never cut by the limits";
    // With 498 more the content is 1163 high. Adding 30 gives 1193, above 710, so now the content
    // decides.
    const auto open = EditorSizeRules::LimitsFor (0, 920, 665 + 498);
    EXPECT_EQ (open.maximumHeight, 665 + 498 + 30);
    // The second model follows the same rule with its own size: 559 + 30 = 589 is below 604, so
    // 604 is the maximum.
    const auto small = EditorSizeRules::LimitsFor (1, 920, 559);
    EXPECT_EQ (small.minimumHeight, 484);
    EXPECT_EQ (small.maximumHeight, 604);
    // The viewport starts 30 pixels down and takes what is left, 710 - 30 = 680. The corner is a
    // 15 pixel square ending at the bottom right, at 920 - 15 and 710 - 15.
    EXPECT_EQ (EditorSizeRules::ViewportBounds (920, 710), juce::Rectangle<int> (0, 30, 920, 680));
    EXPECT_EQ (EditorSizeRules::CornerBounds (920, 710), juce::Rectangle<int> (905, 695, 15, 15));
}

// The state holds no clock of its own: Show takes the start time and each Tick the present time,
// so the test can step to either side of the limit without waiting.
TEST (ConnectPopupStateTest, ConnectingSpinsUntilTenSecondsHavePassedAndTheOthersHideAfterTheirTick)
{
    ConnectPopupState state;
    state.Show (ConnectPopupState::connecting, 1000);
    EXPECT_EQ (ConnectPopupState::IntervalOf (ConnectPopupState::connecting), 40);
    EXPECT_EQ (ConnectPopupState::TextOf (state.GetMode()), "Connecting...");
    EXPECT_EQ (state.Tick (1040), ConnectPopupState::Step::repaint);
    // Shown at 1000, the popup has been up for exactly 10000 here. The comparison is strict, so
    // only the tick at 11001 reports the timeout.
    EXPECT_EQ (state.Tick (11000), ConnectPopupState::Step::repaint) << "exactly ten seconds is not yet a failure";
    // The spinner counts ticks, not elapsed time: two repaints give 2, although the second came
    // almost ten seconds after the first. One step is a twelfth in the angle.
    EXPECT_EQ (state.GetSpinnerCount(), 2);
    EXPECT_FLOAT_EQ (state.GetSpinnerAngle(), 2.0f / 12.0f);
    EXPECT_EQ (state.Tick (11001), ConnectPopupState::Step::timedOut);

    for (const int mode : { ConnectPopupState::succeeded, ConnectPopupState::failed, ConnectPopupState::disconnecting })
    {
        // The same object is used again after its timeout, so Show has to replace both the mode
        // and the start time. If the old start were kept, the ticks below would be measured from
        // the wrong moment.
        state.Show (mode, 0);
        EXPECT_EQ (ConnectPopupState::IntervalOf (mode), 1000);
        EXPECT_EQ (state.Tick (1000), ConnectPopupState::Step::hide);
    }
    // Plain numbers are used here instead of the enumerators, which ties the texts to the numeric
    // values of the modes.
    EXPECT_EQ (ConnectPopupState::TextOf (0), "Connection Succeeded");
    EXPECT_EQ (ConnectPopupState::TextOf (1), "Connection Failed");
    EXPECT_EQ (ConnectPopupState::TextOf (2), "Disconnecting...");
}

// Major is compared first, then minor, then patch. So 1.2.0 is current although its patch is below
// 2, and 1.0.99 is not, because its minor number already decides.
TEST (FirmwareCheckTest, OneOneTwoAndLaterAreCurrent)
{
    struct Case
    {
        // The version parts are floats, as IsCurrent takes them, which is why fractions and values
        // above 255 appear among the cases.
        float major, minor, patch;
        bool current;
    };
    const Case cases[] = {
        { 1, 1, 1, false }, { 1, 1, 2, true },  { 1, 1, 9, true },   { 1, 2, 0, true },  { 2, 0, 0, true },
        { 0, 9, 9, false }, { 1, 0, 99, false }, { 257, 1, 2, true }, { 1.9f, 1.9f, 2.5f, true },
        { 1, 1, 258, true }, // 258 is taken as its low byte, 2
    };
    for (const Case& c : cases)
        EXPECT_EQ (FirmwareCheck::IsCurrent (c.major, c.minor, c.patch), c.current) << c.major << "." << c.minor << "." << c.patch;
    EXPECT_TRUE (FirmwareCheck::OffersUpdate (1.0f));
    EXPECT_FALSE (FirmwareCheck::OffersUpdate (4.0f));
}

// A word counts only when everything typed since the last Clear equals it, so the test clears
// between attempts. Leftover letters would make the next word fail.
TEST (HiddenWordsTest, TheWordsAreRecognisedWholeAndOnlyAsFarAsTheLongestOneIsKept)
{
    HiddenWords words;
    // Only the result of the last key is returned. A word completed halfway through the text is
    // reported by Add at that key but is not seen here, as with the first half of "mulkmulk".
    const auto type = [&words] (const char* text) {
        HiddenWords::Word last = HiddenWords::Word::none;
        for (const char* c = text; *c != 0; ++c)
            last = words.Add ((juce::juce_wchar) *c);
        return last;
    };
    EXPECT_EQ (type ("mulk"), HiddenWords::Word::soundDesigner);
    words.Clear();
    EXPECT_EQ (type ("drevalin"), HiddenWords::Word::skin);
    words.Clear();
    EXPECT_EQ (type ("tobelquim"), HiddenWords::Word::lightLook);
    words.Clear();
    EXPECT_EQ (type ("Mulk"), HiddenWords::Word::none) << "compared case-sensitively";
    words.Clear();
    EXPECT_EQ (type ("xmulk"), HiddenWords::Word::none) << "only the whole text is a word";
    words.Clear();
    EXPECT_EQ (type ("mulkmulk"), HiddenWords::Word::none) << "without the pause the second word is not recognised";

    // Keys that keep coming never grow the buffer past the longest word.
    words.Clear();
    for (int i = 0; i < 100000; ++i)
    {
        words.Add ('a' + (juce::juce_wchar) (i % 26));
        // The bound is checked after each key, not just at the end, and the assertion leaves the
        // test at the first key that breaks it instead of reporting thousands of failures.
        ASSERT_LE (words.GetTyped().length(), HiddenWords::LongestWordLength());
    }
    // The buffer is still full of the letters from the loop, so the four new ones are not the
    // whole text.
    EXPECT_EQ (type ("mulk"), HiddenWords::Word::none);
    words.Clear();
    EXPECT_EQ (type ("mulk"), HiddenWords::Word::soundDesigner) << "a clear starts over";
}

namespace
{
// Tracks count from 0 but are shown from 1, so track 3 becomes "Drum 4". The function is passed to
// ForCopyMoveSwap, which takes the instrument names from it.
juce::String Name (int track) { return "Drum " + juce::String (track + 1); }
} // namespace

TEST (ConfirmationTextsTest, TheQuestionsNameTheItemsAsTheUserSeesThem)
{
    struct Case
    {
        // Operation 1 moves, 2 copies and 3 swaps. Kinds 0 and 6 are patterns, 1 banks, 2
        // instruments, 3 sequencer parts and 5 sequencer tracks. Items and banks count from 0, and
        // the bank matters here only where patterns are named.
        int operation, kind, first, second, bank;
        const char* title;
        const char* message;
    };
    // Bank 1 with items 0 and 2 reads "B1 to B3": the bank becomes a letter and the item gains
    // one. Parts become step ranges, so part 1 is 17-32. Swaps join the two names with "and",
    // copies and moves with "to".
    const Case cases[] = {
        { 2, 0, 0, 2, 1, "Copy patterns ", "Are you sure you want to\ncopy patterns B1 to B3 ?\n" },
        { 1, 6, 15, 0, 3, "Move patterns ", "Are you sure you want to\nmove patterns D16 to D1 ?\n" },
        { 3, 1, 0, 2, 0, "Swap banks ", "Are you sure you want to\nswap banks A and C ?\n" },
        { 2, 2, 3, 4, 0, "Copy instruments ", "Are you sure you want to\ncopy instruments Drum 4 to Drum 5 ?\n" },
        { 3, 3, 0, 1, 0, "Swap sequencer parts ", "Are you sure you want to\nswap sequencer parts 1-16 and 17-32 ?\n" },
        { 1, 5, 3, 4, 0, "Move sequencer tracks ", "Are you sure you want to\nmove sequencer tracks 4 to 5 ?\n" },
    };
    for (const Case& c : cases)
    {
        ConfirmationTexts::Box box;
        // The box is filled through a reference and is meaningful only after a true result, so a
        // refusal ends the test before the texts are compared.
        ASSERT_TRUE (ConfirmationTexts::ForCopyMoveSwap (c.operation, c.kind, c.first, c.second, c.bank, Name, box)) << c.title;
        EXPECT_EQ (box.title, c.title);
        EXPECT_EQ (box.message, c.message);
    }
}

// A false result tells the caller to show no box and to make no edit. Unknown operations, unknown
// kinds and out-of-range items all end the same way.
TEST (ConfirmationTextsTest, NoQuestionIsAskedForAnEditThatWouldDoNothing)
{
    ConfirmationTexts::Box box;
    // The insert effects have a name but no edit: after "Yes" nothing would change.
    EXPECT_FALSE (ConfirmationTexts::ForCopyMoveSwap (2, 4, 0, 1, 0, Name, box));
    EXPECT_FALSE (ConfirmationTexts::ForCopyMoveSwap (3, 0, 5, 5, 0, Name, box)) << "an item onto itself";
    EXPECT_FALSE (ConfirmationTexts::ForCopyMoveSwap (4, 0, 0, 1, 0, Name, box)) << "an unknown operation";
    EXPECT_FALSE (ConfirmationTexts::ForCopyMoveSwap (2, 7, 0, 1, 0, Name, box)) << "an unknown kind";
    // Patterns run from 0 to 15, so -1 and 16 are the nearest values outside; 1 << 30 stands for a
    // wildly wrong integer.
    for (const int outside : { -1, 16, 1 << 30 })
        EXPECT_FALSE (ConfirmationTexts::ForCopyMoveSwap (2, 0, 0, outside, 0, Name, box)) << outside;
    // The range depends on the kind: item 4 is refused as a bank or a part, while the test above
    // accepts it as an instrument, "Drum 5".
    EXPECT_FALSE (ConfirmationTexts::ForCopyMoveSwap (2, 1, 0, 4, 0, Name, box)) << "there are four banks";
    EXPECT_FALSE (ConfirmationTexts::ForCopyMoveSwap (2, 3, 0, 4, 0, Name, box)) << "there are four parts";
}

TEST (ConfirmationTextsTest, TheResetQuestions)
{
    const std::pair<int, const char*> cases[] = { { 2, "Reset track ?\n" }, { 3, "Reset track automations ?\n" },
                                                  { 4, "Reset current automation ?\n" } };
    for (const auto& [kind, title] : cases)
    {
        ConfirmationTexts::Box box;
        ASSERT_TRUE (ConfirmationTexts::ForReset (kind, box));
        EXPECT_EQ (box.title, title);
        // The message repeats the whole title, with its question mark and line break, after a
        // fixed beginning.
        EXPECT_EQ (box.message, juce::String ("Are you sure you want to ") + title);
    }
    ConfirmationTexts::Box box;
    // 1 and 5 lie just outside the reset kinds 2 to 4.
    EXPECT_FALSE (ConfirmationTexts::ForReset (1, box));
    EXPECT_FALSE (ConfirmationTexts::ForReset (5, box));
}

TEST (EditorMessageTableTest, EveryRegisteredTypeHasOneEntryAndTheIntegersItNeeds)
{
    const std::vector<int> types = EditorMessageTable::RegisteredTypes();
    const std::vector<int> expected = { 49, 48, 44, 45, 34, 31, 30, 2, 4, 5, 12, 11, 32, 14, 13, 47, 6, 21, 23, 7, 8, 9, 15, 16, 17,
                                        29, 36, 26, 10, 35, 41 };
    // Vectors compare element by element, so the order of registration is checked along with the
    // set, and a type registered twice would fail too.
    EXPECT_EQ (types, expected);
    for (const int type : { 0, 1, 3, 18, 19, 20, 22, 24, 27, 33, 38, 39, 40, 42, 55 })
        EXPECT_EQ (EditorMessageTable::Find (type), nullptr) << type;
    EXPECT_EQ (EditorMessageTable::Find (30)->minimumInts, 5u);
    EXPECT_EQ (EditorMessageTable::Find (17)->minimumInts, 4u);
    EXPECT_EQ (EditorMessageTable::Find (13)->minimumInts, 1u);
    EXPECT_EQ (EditorMessageTable::Find (44)->minimumInts, 2u);
}

TEST (InstrumentFolderLoadTest, SampleFilesAreFoundWhateverTheCaseOfTheirExtension)
{
    const juce::File folder (vexel_test::FreshTestFolder().string());
    // Layer files as the multi-sample sets name them: value 1, value 2, velocity layer.
    const char* names[] = { "kick_001_x_001_velo_001.WAV", "kick_001_x_001_velo_002.Aif", "kick_001_x_001_velo_003.aiff",
                            "kick_001_x_001_velo_004.txt", "kick_001_x_001_velo_005.wav" };
    // The files hold four letters and no audio. Load still hands them on, so it selects files by
    // their names.
    for (const char* name : names)
        folder.getChildFile (name).replaceWithText ("RIFF");
    for (const char* name : { "a.WAV", "b.AIFF", "c.aif", "d.Wav" })
        EXPECT_TRUE (InstrumentFolderLoad::IsSampleFile (juce::File ("/x").getChildFile (name))) << name;
    // Only the last extension counts, so "b.wav.44100" is no sample file. None of these paths is
    // created, which shows that the name alone is judged.
    for (const char* name : { "a.mp3", "b.wav.44100", "c", "d.txt" })
        EXPECT_FALSE (InstrumentFolderLoad::IsSampleFile (juce::File ("/x").getChildFile (name))) << name;

    VXDPreset preset (nullptr, folder);
    preset.SetTrackAttribute (2, "PARAM1_SAMPLE_VAL_0", "0", false);
    preset.SetTrackAttribute (2, "PARAM2_SAMPLE_VAL_0", "0", false);
    std::vector<std::pair<int, juce::String>> loaded;
    // The callback is called once for each file found and gets the layer first. The result is the
    // number of those calls.
    const int count = InstrumentFolderLoad::Load (preset, 2, folder, 1, 1, [&] (int layer, int, int, const juce::File& file) {
        loaded.emplace_back (layer, file.getFileName());
    });
    EXPECT_EQ (count, 4);
    // Layers count from 0, so velocity 001 is layer 0. The text file at 004 leaves a gap: 005
    // stays layer 4 and does not move down to 3.
    const std::vector<std::pair<int, juce::String>> expected = {
        { 0, "kick_001_x_001_velo_001.WAV" }, { 1, "kick_001_x_001_velo_002.Aif" }, { 2, "kick_001_x_001_velo_003.aiff" },
        { 4, "kick_001_x_001_velo_005.wav" } };
    EXPECT_EQ (loaded, expected);
    // Load also leaves its mark on the track: the preset must afterwards name the folder the
    // samples came from and say that they are not packed.
    EXPECT_EQ (preset.GetTrackAttribute (2, "ROOT_PATH"), folder.getFullPathName());
    EXPECT_EQ (preset.GetTrackAttribute (2, "SAMPLE_PACKED"), "False");
}
