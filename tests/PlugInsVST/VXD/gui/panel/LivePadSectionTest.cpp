// The live pad section and its surface: what a point on the pad writes in
// each mode, the mode keys' selecting, cycling, holding and latching, the
// echoes and lights, the stored live-pad record, the layout of both models,
// painting and random input.

#include "VXD/commands/NJKernelMessage.h"
#include "VXD/gui/panel/LivePadEffects.h"
#include "VXD/gui/panel/LivePadLayout.h"
#include "VXD/gui/panel/LivePadRecord.h"
#include "VXD/gui/panel/LivePadRules.h"
#include "VXD/gui/panel/PanelSectionLayout.h"
#include "VXD/gui/panel/VXDLivePadSection.h"
#include "VXD/gui/panel/VXDMainPanel.h"
#include "VXD/gui/shell/ContentServices.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/PresetChunkManager.h"

#include "PanelSectionTest.h"

#include "tests/support/MouseEvents.h"
#include "tests/support/PaintAllocations.h"
#include "tests/support/RecordingGuiInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>

using namespace NORVELL_VEXEL;
using vexel_test::MouseEvents;
namespace P = ParameterIds;
using R = LivePadRules;
using E = LivePadEffects;

namespace
{
/** A chunk manager that holds only a live-pad record, which a test may swap
    (as a project load does) or take away. */
class LivePadChunks : public PresetChunkManager
{
public:
    // The storage behind the record. GetModuleRecord hands out a pointer into this vector, so what
    // LivePadRecord writes shows up here, and a test that assigns a new vector may move the
    // storage and leave an older pointer dangling.
    std::vector<int16_t> words;
    // When false, GetModuleRecord answers as if the project had no live-pad record: a null pointer
    // and a length of 0.
    bool present = true;

    ProgramPreset* GetProgramAt (int) noexcept override { return nullptr; }
    // This getter and the next must return a reference, and there is no object here to refer to. A
    // section that strayed into asking for one would end the test process at once.
    ProjectPreset& GetProjectPreset() noexcept override { std::terminate(); }
    ProgramPreset& GetCurrentProgram() noexcept override { std::terminate(); }
    int GetRecordWord (int, int, int) const noexcept override { return -1; }
    // Answers for track 0 and the live pad's own instance number, and refuses other requests. The
    // length counts 16-bit words, not bytes.
    int16_t* GetModuleRecord (int track, int instance, int& length) noexcept override
    {
        // Set before the checks, so that a refused request also leaves the caller with a length of
        // 0.
        length = 0;
        if (! present || track != 0 || instance != LivePadRecord::instance)
            return nullptr;
        length = (int) words.size();
        return words.data();
    }
    /** The project's default assignment: filter, slicer, roller. */
    static std::vector<int16_t> Default()
    {
        // The layout the tests index by hand: six header words (0 to 5), then one block of six
        // words per mode starting at 6, 12 and 18. Words 24 to 31 stay zero.
        std::vector<int16_t> w (32, 0);
        // In a block, the second word is the effect kind and the third and fourth are the axis
        // words. Mode 1's kind is therefore word 6 + 6 * 1 + 1 = 13, and its axis words 14 and 15
        // hold 8 and 9.
        const int16_t blocks[3][6] = { { 1, 0, 7, 8, 16256, 0 }, { 1, 1, 8, 9, 0, 0 }, { 1, 2, -1, -1, 0, 0 } };
        for (int m = 0; m < 3; ++m)
            for (int i = 0; i < 6; ++i)
                w[(size_t) (6 + 6 * m + i)] = blocks[m][i];
        return w;
    }
};

// Runs each TEST_P below once per controller model. The base class supplies the recording gui,
// Model(), and the Click, Light and WritesOf helpers used throughout.
class LivePadTest : public vexel_test::PanelSectionTest
{
protected:
    // Sections get a pointer to this. As a fixture member it outlives the section, which is a
    // local of the test body and is destroyed first.
    LivePadChunks chunks;

    LivePadTest() { chunks.words = LivePadChunks::Default(); }

    // Builds a section in the state the tests start from: sized as the panel would size it and
    // refreshed once from the gui's values.
    std::unique_ptr<VXDLivePadSection> Make (int model)
    {
        // Set before the section is created, so that the number of keys and the layout follow the
        // model from the start.
        gui.values[P::controllerModel] = (float) model;
        auto section = CreateLivePadSection (&gui, &chunks, nullptr, 0);
        section->setBounds (PanelSectionLayout::Bounds (model, PanelSectionLayout::livePad));
        section->Refresh();
        // Drops whatever building and refreshing wrote, so that a test's expectations see just the
        // writes it caused itself.
        gui.writes.clear();
        return section;
    }
    // Gives the newest value written to a parameter. -100 stands for no write; it lies outside the
    // values expected here, whereas -1 would not do, being what heldLiveEffect gets on release.
    float Last (int id) const
    {
        const auto found = WritesOf (id);
        return found.empty() ? -100.0f : found.back().value;
    }
};
} // namespace

TEST (LivePadEffectsTest, TypeNamesSlicerEffectsAndLabelTexts)
{
    // The arguments are the effect kind, the index of the type, whether the short name is wanted,
    // and the number of roller effects, which matters for the roller kind.
    EXPECT_EQ (E::EffectName (0, 7, false, 4), "OB MMF2");
    EXPECT_EQ (E::EffectName (0, 0, true, 4), "LPF");
    EXPECT_EQ (E::EffectName (1, 5, false, 4), "Repeat Mix");
    EXPECT_EQ (E::EffectName (1, 7, false, 4), "");
    EXPECT_EQ (E::EffectName (2, 3, true, 4), "MP3");
    EXPECT_EQ (E::EffectName (2, 0, false, 1), "") << "one roller effect has no names";
    // The slicer's effect is stored as one bit divided by 32: no bit is index 0, bit 1 is index 1,
    // bit 4 is index 3 and bit 32 is index 6. 3/32 has two bits set, so it names no effect; it
    // shares index 0 with Repeat, and the empty name tells them apart.
    const struct
    {
        float value;
        int index;
        const char* name;
    } slicer[] = { { 0.0f, 0, "Repeat" }, { 1 / 32.0f, 1, "Tape" }, { 4 / 32.0f, 3, "Strobe" }, { 1.0f, 6, "Bit Crusher" }, { 3 / 32.0f, 0, "" } };
    for (const auto& s : slicer)
    {
        EXPECT_EQ (E::SlicerEffectOf (s.value).index, s.index) << s.value;
        EXPECT_EQ (E::SlicerEffectOf (s.value).name, s.name) << s.value;
    }
    // The first argument is the effect's index and the second the size's. Effects run from 0 to 6,
    // so 7 is past the table and must give an empty text.
    EXPECT_EQ (E::SlicerSizeText (1, 0), "8  ") << "kept as stored, blanks and all";
    EXPECT_EQ (E::SlicerSizeText (6, 5), "7bits");
    EXPECT_EQ (E::SlicerSizeText (7, 0), "");
    // The first flag asks for a marked rate and the second picks the mark, T or a dot. With the
    // first off the plain rate is shown.
    EXPECT_EQ (E::RollerRateText (2, true, true), "1/16T");
    EXPECT_EQ (E::RollerRateText (2, true, false), "1/16.");
    EXPECT_EQ (E::RollerRateText (3, false, false), "1/32");
    // The second argument is the roller effect, which matters for kind 2: effect 3 plays pan and
    // volume, so its axes have names. The slicer's pad is a grid of sizes and has none.
    EXPECT_EQ (E::AxisNamesOf (4, 0).x, "Aux 1");
    EXPECT_EQ (E::AxisNamesOf (2, 3).y, "Volume");
    EXPECT_TRUE (E::AxisNamesOf (1, 0).x.isEmpty());
}

TEST (LivePadRulesTest, APointWritesEachKindsParameters)
{
    // The point rules ask the gui how many roller effects there are; with four of them, a stored
    // 0.75 means effect 0.75 * 4 = 3.
    struct FourRollers : vexel_test::RecordingGuiInterface
    {
        int GetRollerEffectCount() override { return 4; }
    } gui;
    // The first write with the id decides the answer, so a second write to the same parameter with
    // another value would go unnoticed. The tolerance absorbs the rounding of sums such as 1 -
    // 0.2.
    const auto has = [] (const R::Writes& writes, int id, float value) {
        for (const auto& w : writes)
            if (w.id == id)
                return std::abs (w.value - value) < 1e-5f;
        return false;
    };
    // Y grows downwards on the pad, so the filter turns it over: 0.2 from the top is a resonance
    // of 1 - 0.2 = 0.8. Beside the effect's own parameters a point writes a pair kept per mode,
    // with ids 3851 + mode for X and 3857 + mode for Y.
    const auto filter = R::PointWrites (0, E::filter, 0.3f, 0.2f, gui);
    EXPECT_TRUE (has (filter, 3851, 0.3f));
    EXPECT_TRUE (has (filter, 3857, 0.8f)) << "mode 0 keeps Y turned over";
    EXPECT_TRUE (has (filter, P::masterFilterCutoff, 0.3f));
    EXPECT_TRUE (has (filter, P::masterFilterResonance, 0.8f));
    // The slicer's pad has three columns and two rows, and a size is written as size / 5. The
    // lower row counts from right to left: right-hand cell 3 gives 3/5 = 0.6, left-hand cell 5
    // gives 1.0.
    EXPECT_TRUE (has (R::PointWrites (1, E::slicer, 0.9f, 0.8f, gui), P::slicerSize, 0.6f)) << "size 3";
    EXPECT_TRUE (has (R::PointWrites (1, E::slicer, 0.1f, 0.8f, gui), P::slicerSize, 1.0f)) << "size 5";
    EXPECT_TRUE (has (R::PointWrites (1, E::slicer, 0.5f, 0.2f, gui), 3858, 0.2f)) << "mode 1 keeps Y as it is";
    // Four columns stand for the rates 1, 2, 4 and 8. X = 0.5 falls in column 2, which is 2^2 = 4;
    // X = 1.0 would fall in a fifth column and is held to the last, 2^3 = 8.
    EXPECT_TRUE (has (R::PointWrites (2, E::roller, 1.0f, 0.5f, gui), P::rollerRate, 8.0f));
    EXPECT_TRUE (has (R::PointWrites (2, E::roller, 0.5f, 0.5f, gui), P::rollerRate, 4.0f));
    gui.values[P::rollerEffect] = 0.75f; // effect 3 of 4
    // With effect 3 the same roller mode plays the selected drum's pan and volume instead of a
    // rate, with Y turned over: 1 - 0.3 = 0.7.
    const auto mp3 = R::PointWrites (2, E::roller, 0.2f, 0.3f, gui);
    EXPECT_TRUE (has (mp3, P::selectedDrumPan, 0.2f));
    EXPECT_TRUE (has (mp3, P::selectedDrumVolume, 0.7f));
    // Mode 4 gives the ids 3851 + 4 = 3855 and 3857 + 4 = 3861. X goes out as it is, and Y = 0.75
    // is turned over to 0.25 both for the mode's own parameter and for the second send.
    const auto sends = R::TouchModeWrites (4, 0.25f, 0.75f);
    EXPECT_TRUE (has (sends, 3855, 0.25f));
    EXPECT_TRUE (has (sends, 3861, 0.25f));
    EXPECT_TRUE (has (sends, P::selectedDrumSend2, 0.25f));
}

TEST (LivePadRulesTest, TypeCellsAndTheNextTypeWrap)
{
    vexel_test::RecordingGuiInterface gui;
    // The type grid has four columns and two rows, numbered along the rows. (0.3, 0.2) is column 1
    // of the upper row, cell 1; (1, 1) lies on the far edges and is held to the last cell, 4 + 3 =
    // 7.
    EXPECT_EQ (R::TypeCell (1.0f, 1.0f), 7);
    EXPECT_EQ (R::TypeCell (0.3f, 0.2f), 1);
    // The type itself is the second write, which is why the lines below look at index 1. The
    // slicer has seven effects, so cell 7 yields the first write alone, and reading index 1 there
    // would run off the end.
    EXPECT_EQ (R::SelectTypeWrites (7, E::slicer, 4).size(), 1u) << "cell 7 has no slicer effect";
    // Cell 3 is the third bit, 4, sent as 4/32. The filter's eight types are spread over 0 to 1
    // instead, so its cell 7 is 7/7 = 1.
    EXPECT_FLOAT_EQ (R::SelectTypeWrites (3, E::slicer, 4)[1].value, 4.0f / 32.0f);
    EXPECT_FLOAT_EQ (R::SelectTypeWrites (7, E::filter, 4)[1].value, 1.0f);
    EXPECT_FLOAT_EQ (R::SelectTypeWrites (2, E::roller, 1)[1].value, 0.0f);

    gui.values[P::masterFilterType] = 1.0f;
    EXPECT_FLOAT_EQ (R::NextTypeWrite (0, gui, 4)->value, 0.0f) << "OB MMF2 wraps to Low pass";
    std::vector<int> bits;
    gui.values[P::slicerEffect] = 0.0f;
    // Feeds each answer back in as the current effect, so seven steps must visit the six bits in
    // order and come back to no bit at all.
    for (int i = 0; i < 7; ++i)
    {
        gui.values[P::slicerEffect] = R::NextTypeWrite (1, gui, 4)->value;
        bits.push_back ((int) std::lround (gui.values[P::slicerEffect] * 32.0f));
    }
    EXPECT_EQ (bits, (std::vector<int> { 1, 2, 4, 8, 16, 32, 0 }));
    gui.values[P::rollerEffect] = 0.0f;
    EXPECT_FLOAT_EQ (R::NextTypeWrite (2, gui, 1)->value, 0.0f) << "one roller effect never moves";
    // Kinds from 3 on have no types to step through, so there is no write to make.
    EXPECT_FALSE (R::NextTypeWrite (3, gui, 4).has_value());
    // With the flag off the marked cell is the type that would come next, so type 6 marks cell 7
    // and type 7 wraps to 0. With it on, the type's own cell is marked.
    EXPECT_EQ (R::MarkedTypeCell (E::filter, 7, false, 4), 0) << "held only: the type after OB MMF2 is Low pass";
    EXPECT_EQ (R::MarkedTypeCell (E::filter, 6, false, 4), 7);
    EXPECT_EQ (R::MarkedTypeCell (E::filter, 6, true, 4), 6);
}

TEST (LivePadRulesTest, ARateOfNoughtNeverTakesItsLogarithm)
{
    vexel_test::RecordingGuiInterface gui;
    // Without a check, log2 of 0 is minus infinity and of -3 not a number, while 0.5 gives a
    // negative X. These and a rate that is not a number must all come out as the left edge.
    for (const float rate : { 0.0f, -3.0f, 0.5f, std::nanf ("") })
    {
        const auto point = R::PointForEcho (P::rollerRate, rate, E::roller, gui, 4);
        // An assertion that stops the test, because the next lines look inside the optional.
        ASSERT_TRUE (point.has_value());
        EXPECT_TRUE (std::isfinite (point->x)) << rate;
        EXPECT_EQ (point->x, 0.0f) << rate;
    }
    // An echo of the feel carries Y alone, and X is worked out from the rate the gui holds. A
    // stored rate of 0 must therefore be caught on this path too.
    gui.values[P::rollerRate] = 0.0f;
    EXPECT_TRUE (std::isfinite (R::PointForEcho (P::rollerFeel, 0.4f, E::roller, gui, 4)->x));
    // X is log2 (rate) / 4, the left edge of the rate's column: 8 gives 3/4 and 2 gives 1/4.
    EXPECT_FLOAT_EQ (R::RateToX (8.0f), 0.75f);
    EXPECT_FLOAT_EQ (R::RateToX (2.0f), 0.25f);
}

TEST (LivePadRulesTest, EchoesPlaceThePadAndTheGridsMarkTheirCells)
{
    vexel_test::RecordingGuiInterface gui;
    // The way back from a size to the pad: 0.2 * 5 = 1 is the middle cell of the upper row, 1.0 *
    // 5 = 5 the left-hand cell of the lower one. Y is set to the middle of the row, 0.25 or 0.75.
    EXPECT_EQ (R::PointForEcho (P::slicerSize, 0.2f, E::slicer, gui, 4), juce::Point<float> (0.5f, 0.25f));
    EXPECT_EQ (R::PointForEcho (P::slicerSize, 1.0f, E::slicer, gui, 4), juce::Point<float> (0.0f, 0.75f));
    gui.values[P::masterFilterBypass] = 1.0f;
    EXPECT_FALSE (R::PointForEcho (P::masterFilterCutoff, 0.4f, E::filter, gui, 4).has_value()) << "bypassed";
    // An echo moves the pad if the parameter belongs to the kind being played; the drum's pan
    // means nothing to the filter, but it is panLevel's X.
    EXPECT_FALSE (R::PointForEcho (P::selectedDrumPan, 0.4f, E::filter, gui, 4).has_value());
    EXPECT_TRUE (R::PointForEcho (P::selectedDrumPan, 0.4f, E::panLevel, gui, 4).has_value());
    // The slicer's right-hand column at X = 1: j = 3 keeps the third column, a pixel further right.
    EXPECT_EQ (R::GridCell (129, 76, 3, 1.0f, 0.2f), juce::Rectangle<int> (2 + 3 + 41 * 2, 2, 41, 35));
    EXPECT_EQ (R::GridCell (129, 76, 3, 0.0f, 0.9f), juce::Rectangle<int> (2, 38, 41, 36));
    // 0.6 * 4 = 2.4 is column 2, and 0.9 is the lower row: the cell starts at X = 2 + 62 + 1 = 65
    // and Y = 38.
    EXPECT_EQ (R::GridCell (129, 76, 4, 0.6f, 0.9f), juce::Rectangle<int> (2 + 31 * 2 + 1, 35 + 3, 30, 36));
    // A negative point means that no cell is to be marked, and the empty rectangle leaves nothing
    // to fill.
    EXPECT_TRUE (R::GridCell (129, 76, 4, -1.0f, -1.0f).isEmpty());
    // Each channel moves about two sevenths of its way to 255: 153 gains 29 of 102 and becomes
    // 182, 0 gains 72 of 255, and 255 has no room left.
    EXPECT_EQ (R::Brighter (juce::Colour (255, 153, 0)), juce::Colour (255, 182, 72));
}

TEST (LivePadRecordTest, TheRecordIsFetchedAtEachUseAndCheckedBeforeItIsReadOrWritten)
{
    LivePadChunks chunks;
    chunks.words = LivePadChunks::Default();
    // The record object keeps the manager and not the words, so the changes made to chunks.words
    // below reach it without building it anew.
    LivePadRecord record (&chunks);
    EXPECT_EQ (record.EffectKind (1), 1);
    // A project loaded afterwards brings a record of its own: that one is read.
    chunks.words[6 + 6 * 1 + 1] = 2;
    EXPECT_EQ (record.EffectKind (1), 2);
    // Leaving mode 0 for mode 1 notes the old mode in header word 5 and copies mode 1's axis
    // words, 8 and 9, over the 7 and 8 in mode 0's block.
    record.NoteModeChange (0, 1);
    EXPECT_EQ (chunks.words[5], 0) << "the mode left";
    EXPECT_EQ (chunks.words[6 + 2], 8) << "mode 1's axis words into mode 0's block";
    EXPECT_EQ (chunks.words[6 + 3], 9);

    // Modes of the small model's drum have no block: nothing is read or written for them.
    const auto before = chunks.words;
    // One mode without a block, whether the one left or the one entered, is enough to stop the
    // change. Mode 3's block would start at word 24, which belongs to no mode.
    record.NoteModeChange (3, 0);
    record.NoteModeChange (0, 5);
    EXPECT_EQ (chunks.words, before);
    // For a mode without a block the kind is the mode's own number, handed back unchanged even
    // when it is negative.
    EXPECT_EQ (record.EffectKind (4), 4);
    EXPECT_EQ (record.EffectKind (-1), -1);

    // A bad kind in the stored words falls back on the mode's own.
    chunks.words[6 + 1] = 99;
    EXPECT_EQ (record.EffectKind (0), 0);

    // Short or missing records are never touched.
    chunks.words.assign (10, 7);
    // Ten words end inside mode 0's block, which runs from 6 to 11. The pointer is valid here, so
    // the length is what has to stop the write.
    record.NoteModeChange (0, 1);
    EXPECT_EQ (chunks.words, std::vector<int16_t> (10, 7));
    EXPECT_EQ (record.EffectKind (1), 1);
    chunks.present = false;
    EXPECT_TRUE (record.Fetch().empty());
    // A null manager is allowed and behaves like an absent record.
    EXPECT_EQ (LivePadRecord (nullptr).EffectKind (2), 2);
}

TEST_P (LivePadTest, KeysAndPadLieWhereTheModelPutsThem)
{
    auto section = Make (Model());
    EXPECT_EQ (section->getName(), "Live Pad");
    EXPECT_EQ (section->GetModeCount(), Model() == 1 ? 6 : 3);
    EXPECT_EQ (section->GetPad().getBounds(), LivePadLayout::PadBounds (Model()));
    // Fixed numbers beside the layout's own answer: the line above would still pass if the layout
    // table itself changed.
    EXPECT_EQ (section->GetPad().getBounds(), Model() == 1 ? juce::Rectangle<int> (43, 20, 169, 102) : juce::Rectangle<int> (43, 20, 129, 76));
    for (int k = 0; k < section->GetModeCount(); ++k)
    {
        EXPECT_EQ (section->GetModeKey (k)->getPosition(), LivePadLayout::KeyAt (Model(), k, false)) << k;
        // A key takes its size from its picture, so a width of 0 would mean that the picture was
        // not found.
        EXPECT_GT (section->GetModeKey (k)->getWidth(), 0) << "key " << k << " has its picture";
    }
    EXPECT_EQ (LivePadLayout::KeyAt (0, 1, false), juce::Point<int> (193, 43));
    EXPECT_EQ (LivePadLayout::KeyAt (1, 4, false), juce::Point<int> (291, 52));
    // Switching the help on moves the keys to a second set of places, and the echo alone must
    // bring that about, without a Refresh.
    gui.Echo (P::panelHelp, 1.0f);
    EXPECT_EQ (section->GetModeKey (2)->getPosition(), LivePadLayout::KeyAt (Model(), 2, true));
    EXPECT_EQ (LivePadLayout::KeyAt (0, 2, true), juce::Point<int> (185, 71));
    // With three keys, index 4 is out of range and must give null.
    EXPECT_EQ (section->GetModeKey (4), Model() == 1 ? section->GetModeKey (4) : nullptr);
}

TEST_P (LivePadTest, APressAndDragOnThePadPlaysTheFilterOnlyWhileTouched)
{
    auto section = Make (Model());
    auto& pad = section->GetPad();
    MouseEvents mouse (pad);
    const float w = (float) pad.getWidth(), h = (float) pad.getHeight();
    pad.mouseDown (mouse.Press (w / 2, h / 2));
    EXPECT_EQ (Last (P::masterFilterBypass), 0.0f) << "heard while touched";
    EXPECT_NEAR (Last (P::masterFilterCutoff), 0.5f, 0.01f);
    EXPECT_NEAR (Last (P::masterFilterResonance), 0.5f, 0.01f);
    // A quarter of the way down is 1 - 0.25 = 0.75 of resonance.
    pad.mouseDrag (mouse.Drag (w * 0.8f, h * 0.25f));
    EXPECT_NEAR (Last (P::masterFilterCutoff), 0.8f, 0.01f);
    EXPECT_NEAR (Last (P::masterFilterResonance), 0.75f, 0.02f) << "up the pad is more resonance";
    EXPECT_NEAR (Last (3851), 0.8f, 0.01f);
    // The drag leaves the pad to the right and above. X = 3 is held to 1 and Y = -1 to 0, which
    // turned over is full resonance.
    pad.mouseDrag (mouse.Drag (w * 3, -h));
    EXPECT_FLOAT_EQ (Last (P::masterFilterCutoff), 1.0f) << "kept on the pad";
    EXPECT_FLOAT_EQ (Last (P::masterFilterResonance), 1.0f);
    pad.mouseUp (mouse.Release (w * 3, -h));
    EXPECT_EQ (Last (P::masterFilterBypass), 1.0f) << "let go, a touch mode is bypassed";

    gui.writes.clear();
    pad.mouseDown (mouse.Press (5, 5, MouseEvents::right));
    pad.mouseUp (mouse.Release (5, 5, MouseEvents::right));
    EXPECT_TRUE (gui.writes.empty()) << "the right button neither moves the point nor touches the effect";
}

TEST_P (LivePadTest, TheFirstPointOfAStrokeDrawsOnlyADotAndAJumpDrawsAThinFaintLine)
{
    auto section = Make (Model());
    auto& pad = section->GetPad();
    // Ends the stroke that building the section may have begun, so that the next point counts as a
    // first one and has nothing to join up with.
    pad.ForgetLastPoint();
    pad.SetPosition (0.5f, 0.5f, false);
    const juce::Image& trail = pad.GetTrail();
    ASSERT_TRUE (trail.isValid());
    const int cx = pad.getWidth() / 2, cy = pad.getHeight() / 2;
    EXPECT_EQ (trail.getPixelAt (cx, cy).getAlpha(), 255) << "a circle of full strength";
    // A dot of diameter 5 reaches 2.5 pixels from its centre, so 6 pixels away must still be
    // untouched.
    EXPECT_EQ (trail.getPixelAt (cx + 6, cy).getAlpha(), 0) << "of diameter 5";
    pad.SetPosition (0.5f, 0.5f, false);
    EXPECT_EQ (trail.getPixelAt (cx, cy).getAlpha(), 255) << "the same point again fades nothing";
    pad.SetPosition (1.0f, 1.0f, false);
    pad.SetPosition (0.0f, 0.0f, false); // d = 2: a line 3 thick at a third
    // A quarter of the way along the diagonal. The jump from the centre to the lower right corner
    // did not pass here, so this pixel's strength comes from the jump back alone. A third of 255
    // is 85, and the bounds leave room for smoothed edges.
    const int alpha = trail.getPixelAt (pad.getWidth() / 4, pad.getHeight() / 4).getAlpha();
    EXPECT_GT (alpha, 40);
    EXPECT_LT (alpha, 140);
    // Taken before the last move, whose straight path would cross the centre, so a segment or a
    // fade would change this pixel.
    const int onTheWay = trail.getPixelAt (pad.getWidth() / 2, pad.getHeight() / 2).getAlpha();
    pad.SetPosition (1.0f, 1.0f, false);
    EXPECT_EQ (trail.getPixelAt (pad.getWidth() / 2, pad.getHeight() / 2).getAlpha(), onTheWay)
        << "from the edge no segment starts, and nothing fades";
}

TEST_P (LivePadTest, ASecondClickCyclesTheTypeAndShiftLatchesWithoutSelecting)
{
    auto section = Make (Model());
    auto& filterKey = *section->GetModeKey (0);
    gui.values[P::masterFilterType] = 6.0f / 7.0f;
    // Mode 0 is already selected after Make, so this first click on its key counts as a click on
    // the current mode and steps the type from 6/7 to 7/7.
    Click (filterKey);
    EXPECT_FLOAT_EQ (Last (P::masterFilterType), 1.0f);
    gui.values[P::masterFilterType] = 1.0f;
    Click (filterKey);
    EXPECT_FLOAT_EQ (Last (P::masterFilterType), 0.0f) << "wraps to Low pass";
    EXPECT_EQ (Last (P::selectedLiveEffect), 0.0f);

    gui.writes.clear();
    Click (*section->GetModeKey (1));
    EXPECT_EQ (Last (P::selectedLiveEffect), 1.0f);
    EXPECT_EQ (section->GetCurrentMode(), 1);
    EXPECT_TRUE (section->GetModeKey (1)->getToggleState());
    EXPECT_FALSE (filterKey.getToggleState());
    // Choosing another mode sends its effect once as it stands; stepping it takes a further click.
    EXPECT_EQ (WritesOf (P::slicerEffect).size(), 1u) << "the slicer's effect is sent again";

    gui.writes.clear();
    // With shift held, a click on a key latches its mode and leaves the selection alone, hence the
    // current mode is still 1 below.
    gui.values[P::shift] = 1.0f;
    Click (*section->GetModeKey (2));
    EXPECT_EQ (Last (P::touchLatchMode + 2), 1.0f) << "latched";
    EXPECT_EQ (section->GetCurrentMode(), 1) << "but not selected";
}

TEST_P (LivePadTest, HoldingTheFilterKeyAndDraggingIntoTheCornerSelectsTheLastType)
{
    auto section = Make (Model());
    auto& key = *section->GetModeKey (0);
    auto& pad = section->GetPad();
    MouseEvents mouse (key);
    // The handlers are called through juce::Component, where they are public, whatever access the
    // key's own class gives them.
    juce::Component& keyComponent = key;
    keyComponent.mouseDown (mouse.Press (5, 5));
    EXPECT_EQ (Last (P::heldLiveEffect), 0.0f);
    EXPECT_EQ (section->GetHeldModeKey(), 0);
    // The events go to the key, so the point has to be in the key's coordinates: two pixels inside
    // the pad's lower right corner, taken in the section's coordinates, less the key's position.
    const juce::Point<int> corner = pad.getBounds().getBottomRight() - juce::Point<int> (2, 2) - key.getPosition();
    keyComponent.mouseDrag (mouse.Drag ((float) corner.x, (float) corner.y));
    EXPECT_TRUE (section->IsPadHeldFromKey());
    // The corner is cell 7 of the four by two type grid, and the filter's type is sent as 7/7 = 1.
    EXPECT_EQ (Last (P::steppedStripPosition), 7.0f);
    EXPECT_FLOAT_EQ (Last (P::masterFilterType), 1.0f) << "OB MMF2";
    EXPECT_TRUE (WritesOf (P::masterFilterCutoff).empty()) << "the grid picks a type, it plays nothing";
    keyComponent.mouseUp (mouse.Release ((float) corner.x, (float) corner.y));
    // -1 means that no key is held.
    EXPECT_EQ (Last (P::heldLiveEffect), -1.0f);
    EXPECT_FALSE (section->IsPadHeldFromKey());
}

TEST_P (LivePadTest, TheRightButtonSwitchesTouchAndLatch)
{
    auto section = Make (Model());
    auto& key = *section->GetModeKey (1);
    // The choice is handed over directly, because the menu itself is modal and would stop the
    // test. Choice 1 switches to the other state and 0 means the menu was closed without a choice.
    key.LatchMenuChosen (1);
    EXPECT_EQ (Last (P::touchLatchMode + 1), 1.0f);
    // Tells the key it is latched, so the same choice now switches back. The count of two at the
    // end shows that this call writes nothing itself.
    key.SetLatched (true);
    key.LatchMenuChosen (1);
    EXPECT_EQ (Last (P::touchLatchMode + 1), 0.0f);
    key.LatchMenuChosen (0);
    EXPECT_EQ (WritesOf (P::touchLatchMode + 1).size(), 2u) << "dismissed";
}

TEST_P (LivePadTest, EchoesMoveThePadAndLightsSetTheKeys)
{
    auto section = Make (Model());
    Click (*section->GetModeKey (2));
    // Stored first, because an echo of the rate carries X alone and takes Y from the feel the gui
    // holds. Rate 4 gives log2 (4) / 4 = 0.5, and the feel is not turned over.
    gui.values[P::rollerFeel] = 0.4f;
    gui.Echo (P::rollerRate, 4.0f);
    EXPECT_EQ (section->GetPad().GetPoint(), juce::Point<float> (0.5f, 0.4f));
    gui.Echo (P::rollerRate, 0.0f);
    EXPECT_EQ (section->GetPad().GetPoint().x, 0.0f) << "no logarithm of nought";
    // Lights 41 and 43 belong to keys 0 and 2. Key 2 was lit by the click above, so switching its
    // light off is a real change.
    Light (41, true);
    EXPECT_TRUE (section->GetModeKey (0)->getToggleState());
    Light (43, false);
    EXPECT_FALSE (section->GetModeKey (2)->getToggleState());
    if (Model() == 1)
    {
        Light (93, true);
        EXPECT_TRUE (section->GetModeKey (4)->getToggleState());
    }
    gui.values[P::selectedLiveEffect] = 1.0f;
    gui.Echo (P::selectedLiveEffect, 1.0f);
    EXPECT_EQ (section->GetCurrentMode(), 1);
    EXPECT_EQ (section->GetPad().GetKind(), 1);
}

TEST_P (LivePadTest, AProjectLoadedAfterTheSectionWasBuiltIsTheOneItsModesRead)
{
    auto section = Make (Model());
    Click (*section->GetModeKey (1));
    // The new project puts the filter on mode 1's block.
    chunks.words = LivePadChunks::Default();
    // Word 13 is the kind in mode 1's block, so the mode selected above now plays the filter,
    // although the section was neither rebuilt nor refreshed.
    chunks.words[6 + 6 + 1] = 0;
    gui.writes.clear();
    section->GetPad().SetPosition (0.25f, 0.5f, true);
    EXPECT_FLOAT_EQ (Last (P::masterFilterCutoff), 0.25f);
    EXPECT_TRUE (WritesOf (P::slicerSize).empty());
    // Without a record the mode plays its own effect.
    chunks.present = false;
    gui.writes.clear();
    section->GetPad().SetPosition (0.9f, 0.8f, true);
    // Mode 1 falls back on the slicer: the right-hand cell of the lower row is size 3, sent as
    // 3/5.
    EXPECT_FLOAT_EQ (Last (P::slicerSize), 0.6f);
}

TEST (LivePadSmallModelTest, TheDrumModesWriteTheSelectedDrumsPairsAndLatchOneAtATime)
{
    // This test does without the fixture and needs JUCE started for its components. Declared
    // first, it is shut down last, after the section is gone.
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::RecordingGuiInterface gui;
    LivePadChunks chunks;
    chunks.words = LivePadChunks::Default();
    gui.values[P::controllerModel] = 1.0f;
    // Chosen before the section exists, so that Refresh has to take the mode from the gui's value.
    gui.values[P::selectedLiveEffect] = 4.0f;
    auto section = CreateLivePadSection (&gui, &chunks, nullptr, 0);
    section->setBounds (PanelSectionLayout::Bounds (1, PanelSectionLayout::livePad));
    section->Refresh();
    EXPECT_EQ (section->GetCurrentMode(), 4);
    const auto before = chunks.words;
    section->GetPad().SetPosition (0.3f, 0.1f, true);
    EXPECT_FLOAT_EQ (gui.values[P::selectedDrumSend1], 0.3f);
    EXPECT_FLOAT_EQ (gui.values[P::selectedDrumSend2], 0.9f);
    EXPECT_EQ (chunks.words, before) << "mode 4 has no block of the record";
    gui.writes.clear();
    // Modes 3, 4 and 5 exclude one another: latching 5 selects it and writes the other two as
    // unlatched.
    section->SetModeLatch (1.0f, 5);
    EXPECT_EQ (gui.values[P::selectedLiveEffect], 5.0f);
    EXPECT_EQ (gui.values[P::touchLatchMode + 3], 0.0f);
    EXPECT_EQ (gui.values[P::touchLatchMode + 4], 0.0f);
    EXPECT_EQ (gui.values[P::touchLatchMode + 5], 1.0f);

    // A latched filter is switched on, as on the full-size panel (it used to stay bypassed).
    gui.values[P::selectedLiveEffect] = 0.0f;
    // The value was changed without an echo, so the section has to be told to read the selected
    // mode again.
    section->Refresh();
    gui.values[P::masterFilterBypass] = 1.0f;
    gui.writes.clear();
    section->SetModeLatch (1.0f, 0);
    EXPECT_EQ (gui.values[P::touchLatchMode], 1.0f);
    EXPECT_EQ (gui.values[P::masterFilterBypass], 0.0f);
    EXPECT_EQ (gui.values[P::touchLatchMode + 5], 1.0f) << "the drum modes are left as they are";
}

TEST_P (LivePadTest, ThePanelPlacesTheSectionAndItPaintsWithoutAllocating)
{
    gui.values[P::controllerModel] = (float) Model();
    ContentServices services;
    services.gui = &gui;
    auto panel = CreateControllerMainPanel (services);
    ASSERT_NE (panel->GetLivePadSection(), nullptr);
    EXPECT_EQ (panel->GetLivePadSection()->getBounds(), PanelSectionLayout::Bounds (Model(), PanelSectionLayout::livePad));
    EXPECT_EQ (PanelSectionLayout::Bounds (0, PanelSectionLayout::livePad), juce::Rectangle<int> (53, 161, 287, 112));
    EXPECT_EQ (PanelSectionLayout::Bounds (1, PanelSectionLayout::livePad), juce::Rectangle<int> (244, 100, 366, 139));

    // A second section beside the panel's own, given the test's chunks and sized by Make, is the
    // one that gets painted.
    auto section = Make (Model());
    // With the help on, the labels and the list are drawn too, so their texts are covered by the
    // count of allocations.
    gui.Echo (P::panelHelp, 1.0f);
    for (int kind = 0; kind < 3; ++kind)
    {
        gui.values[P::selectedLiveEffect] = (float) kind;
        section->Refresh();
        int draws = 0;
        EXPECT_EQ (vexel_test::AllocationsOfPaint (section->GetPad(), draws), 0u) << kind;
        // Guards the line above: a paint that drew nothing would also allocate nothing.
        EXPECT_GT (draws, 0);
        EXPECT_EQ (vexel_test::AllocationsOfPaint (*section, draws), 0u) << kind;
        EXPECT_GT (draws, 0) << "labels and the list";
    }
}

TEST_P (LivePadTest, RandomPressesDragsEchoesAndLightsLeaveTheSectionWhole)
{
    auto section = Make (Model());
    // A fixed seed for each model, 11 and 12, so that a failing run can be repeated step for step.
    std::mt19937 random (11u + (uint32_t) Model());
    // A plain remainder, because the standard fixes mt19937's sequence but not the results of its
    // distributions. n must be above 0.
    const auto pick = [&random] (int n) { return (int) (random() % (uint32_t) n); };
    const int ids[] = { P::selectedLiveEffect, P::masterFilterCutoff, P::masterFilterResonance, P::masterFilterBypass, P::xyPadTouched,
                        P::slicerSize, P::rollerRate, P::rollerFeel, P::skin, P::panelHelp, P::masterFilterType, P::slicerEffect,
                        P::rollerEffect, P::heldLiveEffect, P::rollerTriplets, 3117, 3118, 3121, P::touchLatchMode, 3847, 3850, P::shift };
    // Far outside what the parameters take, negative and huge values included, to reach the
    // clamping and the conversion to indices.
    const float values[] = { 0.0f, 1.0f, 0.5f, 2.0f, 5.0f, 8.0f, -1.0f, 7.0f, 1e9f, -1e9f, 0.99f };
    for (int step = 0; step < 3000; ++step)
    {
        // Half of the steps are mouse strokes, a quarter echoes and a quarter lights.
        switch (pick (4))
        {
            case 0:
            case 1:
            {
                juce::Component* target = pick (2) == 0 ? static_cast<juce::Component*> (&section->GetPad())
                                                         : section->GetModeKey (pick (section->GetModeCount()));
                // From 20 pixels before the component to 19 beyond its far edge, so some strokes
                // start outside it.
                const float x = (float) (pick (target->getWidth() + 40) - 20), y = (float) (pick (target->getHeight() + 40) - 20);
                const int modifiers = pick (6) == 0 ? (int) MouseEvents::right : (int) MouseEvents::left;
                MouseEvents mouse (*target);
                if (modifiers == MouseEvents::right)
                    break; // the latch menu is modal: its choices are the table test's
                target->mouseDown (mouse.Press (x, y, modifiers));
                for (int d = pick (4); d > 0; --d)
                    target->mouseDrag (mouse.Drag (x + (float) (pick (300) - 150), y + (float) (pick (200) - 100), modifiers));
                target->mouseUp (mouse.Release (x, y, modifiers));
                break;
            }
            case 2:
            {
                const int id = ids[pick ((int) std::size (ids))];
                const float value = values[pick ((int) std::size (values))];
                // Stored as well as echoed, since an echo on one axis reads the other axis from
                // the gui's values.
                gui.values[id] = value;
                gui.Echo (id, value);
                break;
            }
            default:
                Light (pick (100), pick (2) == 0);
                // The pad's timer is called by hand, about once in twenty light steps, as no
                // message loop runs here to fire it.
                if (pick (20) == 0)
                    section->GetPad().timerCallback();
                break;
        }
    }
    EXPECT_EQ (section->GetPad().getBounds(), LivePadLayout::PadBounds (Model()));
    // Looks at what was written during the whole run: an infinity or a value that is not a number
    // would show that a bad rate or point got through.
    for (const auto& w : gui.writes)
        EXPECT_TRUE (std::isfinite (w.value)) << w.id;
}

// The parameter is the controller model that Model() returns: 0 has three modes and 1 has six.
INSTANTIATE_TEST_SUITE_P (BothModels, LivePadTest, ::testing::Values (0, 1));
