/*
 * Drives the drum strips and the whole studio page against a recording interface and checks what
 * they show and what they send. Input arrives as mouse events, direct calls, dispatched messages,
 * echoed parameter values and MIDI notes; results are read from the recorded messages and writes,
 * the scripted dialogs and the views' own state. The fixture owns everything the views point to,
 * so a view made in a test must not outlive it. Timers are ticked by hand and flashes fade by
 * painting, which keeps the tests free of real waiting.
 */
#include "VXD/gui/views/studio/DrumSetIconDropTarget.h"
#include "VXD/gui/views/studio/VXDMiniDrumView.h"
#include "VXD/gui/views/studio/VXDMiniDrumViewListener.h"
#include "VXD/gui/views/studio/StudioLayout.h"
#include "VXD/gui/views/studio/VXDStudioView.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/shell/ContentServices.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPreset.h"

#include "controller/NorvellMidiManager.h"
#include "platform/dialogs/DialogService.h"

#include "tests/support/MouseEvents.h"
#include "tests/support/RecordingGuiInterface.h"
#include "tests/support/ScriptedDialogService.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
namespace T = NJGuiMessageType;

namespace
{
// Stands in for the page as the strips' listener and keeps each selection and preset change in the
// order it came; highlight calls are dropped because no test here asks about them.
class Selections : public VXDMiniDrumViewListener
{
public:
    void InstrumentSelected (int drum, bool on) override { selected.push_back ({ drum, on }); }
    void HighlightStrip (int, bool) override {}
    void PresetDataChanged (int drum) override { changed.push_back (drum); }

    std::vector<std::pair<int, bool>> selected;
    std::vector<int> changed;
};

// Gives each test a fresh interface, MIDI manager, kit and dialog service, wired together by plain
// pointers. Strips take the interface directly, the page takes it through the services.
class StudioFixture : public ::testing::Test
{
protected:
    StudioFixture()
    {
        // The icons are read from the data folder the test process owns.
        services.gui = &gui;
        // Strips and page hear notes through this pointer, so it has to be set before a view is
        // made.
        gui.midiManager = &midi;
        kit.Rename ("Funk");
        // Only track 0 gets a name and an instrument. Track 1 is left empty on purpose for the
        // check of the fallback text.
        kit.SetTrackAttribute (0, "Drum", "Bass Drum", false);
        kit.SetTrackAttribute (0, "Drum_name", "Deep Kick", false);
    }

    // Picks the recorded messages of one type, oldest first. The pointers lead into the recorder's
    // own list and the result does not grow with later messages, so ask again after each new
    // action.
    std::vector<const vexel_test::RecordingGuiInterface::SentMessage*> Sent (int type) const
    {
        std::vector<const vexel_test::RecordingGuiInterface::SentMessage*> found;
        for (const auto& m : gui.messages)
            if (m.type == type)
                found.push_back (&m);
        return found;
    }

    // Sends a message to the views through the messenger, as if it came from elsewhere in the
    // program. The message is made with exactly as many integers as are given and then handed over
    // to the messenger.
    void Dispatch (int type, std::initializer_list<int> ints)
    {
        auto message = std::make_unique<NJGuiMessage> ((uint32_t) ints.size(), 0u);
        uint32_t i = 0;
        for (int v : ints)
            message->SetInt (i++, v);
        gui.messenger.DispatchGuiMessage (type, std::move (message));
    }

    // Must stay the first member: members are built in this order and destroyed in reverse, so
    // JUCE is up before the others exist and is shut down after they are gone.
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::RecordingGuiInterface gui;
    NorvellMidiManager midi;
    ContentServices services;
    VXDPreset kit { nullptr, juce::File() };
    vexel_test::ScriptedDialogService dialogs;
    // Refers to dialogs, so it is declared after it and is destroyed before it.
    platform::ScopedDialogService scopedDialogs { dialogs };
};

using DrumStrip = StudioFixture;

TEST_F (DrumStrip, ShowsTheTracksNumberNameGeneratorAndInstrumentName)
{
    // Generator codes lie one per drum from generatorCode on, and are set before the strips are
    // built: 3 shows as SAMPLE, 1 as ANALOG.
    gui.values[ParameterIds::generatorCode + 0] = 3.0f;
    gui.values[ParameterIds::generatorCode + 1] = 1.0f;
    Selections selections;
    VXDMiniDrumView first (&gui, 0, nullptr, &selections), second (&gui, 1, nullptr, &selections);
    first.SetKitPreset (&kit);
    second.SetKitPreset (&kit);
    EXPECT_EQ (first.GetNumberLabel().getText(), "1: ");
    EXPECT_EQ (first.GetNameLabel().getText(), "Bass Drum");
    EXPECT_EQ (first.GetGeneratorLabel().getText(), "SAMPLE");
    EXPECT_EQ (first.GetNameButton().getButtonText(), "Deep Kick");
    // An empty snare on track 2 shows the kit's name and its abbreviation.
    EXPECT_EQ (second.GetNameButton().getButtonText(), "Funk SD");
    EXPECT_EQ (second.GetGeneratorLabel().getText(), "ANALOG");
    // No type was set for drum 1, so its icon comes from its place: drum 1 gives icon 2, which
    // also supplies the SD in the name above.
    EXPECT_EQ (second.GetIcon().GetIconIndex(), 2);
    EXPECT_EQ (second.GetIcon().getNormalImage().getWidth(), 32) << "the default set is installed and shown";
    // Installing the default icons must not ask or tell the user anything.
    EXPECT_TRUE (dialogs.messageBoxes.empty());
}

TEST_F (DrumStrip, ItsIconPlaysTheDrumLouderTowardsTheTopAndItsNameOpensTheLibrary)
{
    Selections selections;
    VXDMiniDrumView strip (&gui, 6, nullptr, &selections);
    strip.setSize (179, 80);
    // The argument is the height within the 32 pixel icon: 0 gives full velocity 127, and 31 gives
    // 127 * 1 / 32, cut to 3.
    strip.IconPressed (0);
    strip.IconPressed (31);
    const auto played = Sent (T::playPad);
    ASSERT_EQ (played.size(), 2u);
    EXPECT_EQ (played[0]->ints, (std::vector<int> { 6, 127 }));
    EXPECT_EQ (played[1]->ints, (std::vector<int> { 6, 3 }));
    // Pad messages go out synchronously, while the request to open the library further down does
    // not.
    EXPECT_TRUE (played[0]->synchronous);

    // The icon's release lets the pad go.
    vexel_test::MouseEvents mouse (strip.GetIcon());
    strip.GetIcon().mouseDown (mouse.Press (5, 5));
    strip.GetIcon().mouseUp (mouse.Release (5, 5));
    // The two direct IconPressed calls sent no release; the one found here comes from the mouse
    // going up.
    ASSERT_EQ (Sent (T::releasePad).size(), 1u);
    EXPECT_EQ (Sent (T::releasePad)[0]->ints, (std::vector<int> { 6 }));

    juce::Component& name = strip.GetNameButton();
    vexel_test::MouseEvents nameMouse (name);
    name.mouseDown (nameMouse.Press (10, 5));
    ASSERT_EQ (Sent (T::openBrowser).size(), 1u);
    EXPECT_EQ (Sent (T::openBrowser)[0]->ints, (std::vector<int> { 6, 2 }));
    EXPECT_FALSE (Sent (T::openBrowser)[0]->synchronous);
    // Pressing the name also selects the drum, so the library opens for the drum that is now
    // selected.
    EXPECT_EQ (selections.selected.back(), (std::pair<int, bool> { 6, true }));
    ASSERT_FALSE (gui.writes.empty());
    // This write has to come first among those recorded.
    EXPECT_EQ (gui.writes[0].id, ParameterIds::browserPrepared);
}

TEST_F (DrumStrip, AnIconDraggedOntoAnotherCopiesOrWithCtrlSwapsAndOntoItselfSendsNothing)
{
    // The strip works without a kit and without a listener, since a drop is reported by message
    // alone.
    VXDMiniDrumView target (&gui, 9, nullptr, nullptr);
    DrumSetIcon source (&gui, 2, "Snare Drum", 2, nullptr, 0.0f, false);
    source.setSize (32, 32);
    EXPECT_EQ (source.GetDragDescription(), "VXD_DRUMS");

    struct Case
    {
        int modifiers;
        int mode;
    };
    // A plain drag has mode 2 and copies; with ctrl held it is mode 3 and swaps.
    for (const Case& c : { Case { vexel_test::MouseEvents::left, 2 }, Case { vexel_test::MouseEvents::left | vexel_test::MouseEvents::ctrl, 3 } })
    {
        vexel_test::MouseEvents mouse (source);
        source.mouseDown (mouse.Press (10, 10, c.modifiers));
        source.mouseDrag (mouse.Drag (40, 10, c.modifiers));
        EXPECT_EQ (source.GetDragMode(), c.mode);
        DrumSetIconDropTarget& icon = target.GetIcon();
        // No drag container is involved here: the test plays its part and calls the target itself,
        // naming the source icon as the dragged component.
        const juce::DragAndDropTarget::SourceDetails details (juce::var ("VXD_DRUMS"), &source, {});
        ASSERT_TRUE (icon.isInterestedInDragSource (details));
        icon.itemDragEnter (details);
        EXPECT_TRUE (icon.IsDragOver());
        // The drop comes before the source's mouseUp, while the drag and its mode are still
        // current. It must also clear the highlight, since no itemDragExit follows.
        icon.itemDropped (details);
        EXPECT_FALSE (icon.IsDragOver());
        source.mouseUp (mouse.Release (40, 10, c.modifiers));
    }
    const auto moves = Sent (T::copyMoveSwap);
    ASSERT_EQ (moves.size(), 2u);
    // The mode comes first and the receiving drum, 9, last; only the mode differs between the two
    // messages.
    EXPECT_EQ (moves[0]->ints, (std::vector<int> { 2, 2, 2, 9 }));
    EXPECT_EQ (moves[1]->ints, (std::vector<int> { 3, 2, 2, 9 }));

    // Calls the drop handler directly with the same drum as source and target. The count stays at
    // the two messages from above.
    target.DrumDropped (9, 9, 3);
    EXPECT_EQ (Sent (T::copyMoveSwap).size(), 2u) << "a drum dropped on itself";

    // Kit icons and drum icons take only drags of their own kind.
    EXPECT_FALSE (DrumSetIconDropTarget::Accepts (1, "VXD_KIT"));
    EXPECT_TRUE (DrumSetIconDropTarget::Accepts (0, "VXD_KIT"));
    EXPECT_FALSE (DrumSetIconDropTarget::Accepts (0, "VXD_DRUMS"));
    EXPECT_FALSE (DrumSetIconDropTarget::Accepts (3, "PatternButton"));
}

TEST_F (DrumStrip, AClickOnItsIconSelectsTheDrumAndADragOfItDoesNot)
{
    // As a pad played on the strip: the drum is heard on the press and
    // selected on the release; an icon dragged away to another strip leaves
    // the selection alone.
    Selections selections;
    // The strip is declared before the page that later holds it. The page therefore goes first and
    // merely lets go of the strip, which it does not own.
    VXDMiniDrumView strip (&gui, 4, nullptr, &selections);
    strip.setSize (179, 80);
    DrumSetIconDropTarget& icon = strip.GetIcon();
    vexel_test::MouseEvents mouse (icon);
    icon.mouseDown (mouse.Press (5, 5));
    EXPECT_TRUE (selections.selected.empty()) << "nothing is selected before the release";
    icon.mouseUp (mouse.Release (5, 5));
    ASSERT_EQ (selections.selected.size(), 1u);
    EXPECT_EQ (selections.selected[0], (std::pair<int, bool> { 4, true }));
    EXPECT_TRUE (strip.GetSelectButton().getToggleState());
    EXPECT_EQ (Sent (T::releasePad).size(), 1u);

    // A drag needs a container to start in.
    struct Page : juce::Component, juce::DragAndDropContainer
    {
    } page;
    page.setSize (400, 200);
    page.addAndMakeVisible (strip);
    // Clears the button left on by the first click, without notifying, so that no selection is
    // recorded and a later true could only come from the drag.
    strip.GetSelectButton().setToggleState (false, juce::dontSendNotification);
    icon.mouseDown (mouse.Press (5, 5));
    icon.mouseDrag (mouse.Drag (60, 5));
    // Guards the checks below: had the drag not started, the release would count as a click and
    // select the drum.
    ASSERT_TRUE (icon.IsDragging());
    icon.mouseUp (mouse.Release (60, 5));
    EXPECT_EQ (selections.selected.size(), 1u) << "the drag selected nothing";
    EXPECT_FALSE (strip.GetSelectButton().getToggleState());
    EXPECT_EQ (Sent (T::releasePad).size(), 2u) << "the pad is let go all the same";
}

TEST_F (DrumStrip, TheIconLightsWhileItsDrumsNoteIsHeld)
{
    VXDMiniDrumView strip (&gui, 3, nullptr, nullptr);
    // Notes count up from 60, so 63 belongs to drum 3 and 64 to its neighbour. The strip follows
    // the MIDI manager by itself; no page is needed.
    midi.HandleMidiMessage (juce::MidiMessage::noteOn (1, 63, (juce::uint8) 100), 0.0);
    EXPECT_TRUE (strip.GetIcon().getToggleState());
    midi.HandleMidiMessage (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0.0);
    // Letting go of the neighbour's note must not switch this icon off while its own note is still
    // down.
    midi.HandleMidiMessage (juce::MidiMessage::noteOff (1, 64), 0.0);
    EXPECT_TRUE (strip.GetIcon().getToggleState()) << "another drum's note";
    midi.HandleMidiMessage (juce::MidiMessage::noteOff (1, 63), 0.0);
    EXPECT_FALSE (strip.GetIcon().getToggleState());
}

// Adds the page itself to the fixture, built the same way for each test.
class StudioPage : public StudioFixture
{
protected:
    // Stores the background choice before the view is built, so the page starts with it, then
    // gives it the size the expected pixels are written for. The caller owns the page and has to
    // drop it before the fixture ends, as a local variable does.
    std::unique_ptr<VXDStudioView> Make (int backgroundChoice)
    {
        gui.values[ParameterIds::studioBackground] = (float) backgroundChoice;
        auto page = std::make_unique<VXDStudioView> (services);
        page->setSize (748, 380);
        page->SetKitPreset (&kit);
        return page;
    }

    // Reads each strip's own visible flag, which in JUCE says nothing about its parents; a strip
    // can count as shown while its column is hidden.
    std::vector<int> Shown (VXDStudioView& page)
    {
        std::vector<int> drums;
        for (int d = 0; d < 16; ++d)
            if (page.GetStrip (d).isVisible())
                drums.push_back (d);
        return drums;
    }
};

TEST_F (StudioPage, LayoutsShowTheirStripsAndTheEditViewAndSelectingADrumOpensIt)
{
    auto page = Make (VXDStudioView::classicDrums);
    EXPECT_TRUE (Shown (*page).empty());
    page->SetLayoutMode (1, -1);
    EXPECT_EQ (Shown (*page), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_FALSE (page->GetEditView().isVisible());
    // A strip's bounds are relative to its column, so the column's x is added to get the place on
    // the page.
    EXPECT_EQ (page->GetStrip (5).getBounds().translated (page->GetColumn (1).getX(), 0), juce::Rectangle<int> (563, 115, 179, 81));

    // Selecting a drum in layout 1 moves the page to layout 2, where the edit view sits between
    // the strip columns. Switching the selection off further down brings layout 1 back.
    page->InstrumentSelected (5, true);
    EXPECT_EQ (page->GetLayoutMode(), 2);
    EXPECT_TRUE (page->GetEditView().isVisible());
    // The view is 748 - 383 = 365 wide and spans x 191 to 556, which leaves 7 pixels to the left
    // column ending at 184 and 7 to the right one starting at 563.
    EXPECT_EQ (page->GetEditView().getBounds(), juce::Rectangle<int> (191, 4, 748 - 383, 372));
    EXPECT_TRUE (page->GetStrip (5).GetSelectButton().getToggleState());
    EXPECT_FALSE (page->GetStrip (4).GetSelectButton().getToggleState());
    ASSERT_EQ (Sent (T::openInstrumentEdit).size(), 1u);
    EXPECT_EQ (Sent (T::openInstrumentEdit)[0]->ints, (std::vector<int> { 5 }));
    ASSERT_FALSE (gui.writes.empty());
    EXPECT_EQ (gui.writes.back().id, ParameterIds::selectedDrum);
    // The drum is written as a fraction of 15: drum 5 goes out as about 0.333, and times 15 plus
    // 0.5 cuts back to 5.
    EXPECT_EQ ((int) (gui.writes.back().value * 15.0f + 0.5f), 5);
    EXPECT_TRUE (gui.writes.back().notify);

    // The active mark is checked after the parameter is echoed back to the page, in layout 2,
    // where the selected drum's strip is the active one.
    gui.Echo (ParameterIds::selectedDrum, 5.0f / 15.0f);
    EXPECT_TRUE (page->GetStrip (5).IsActive());
    EXPECT_FALSE (page->GetStrip (4).IsActive());
    // A drum's type changing shows that drum in the edit view, whichever is selected.
    gui.Echo (ParameterIds::drumIcon + 3, 2.0f);
    EXPECT_EQ (page->GetEditView().GetCurrentInstrument(), 3);

    page->InstrumentSelected (5, false);
    EXPECT_EQ (page->GetLayoutMode(), 1);
    page->SetAllInstruments (true);
    // Layout 4 shows all sixteen strips in their compact form and swaps the column keys 0 to 3 for
    // the half keys 4 and 5.
    page->SetLayoutMode (4, 9);
    EXPECT_EQ (Shown (*page).size(), 16u);
    EXPECT_TRUE (page->GetStrip (9).IsCompact());
    EXPECT_TRUE (page->GetFoldKey (4).isVisible());
    EXPECT_FALSE (page->GetFoldKey (0).isVisible());
}

TEST_F (StudioPage, TheSelectedDrumsMirroredVolumeAndPanMoveItsStripsKnobs)
{
    auto page = Make (VXDStudioView::classicDrums);
    // Set without an echo, so the page is not told of it and has to look up the selected drum when
    // the mirrored volume and pan arrive.
    gui.values[ParameterIds::selectedDrum] = 4.0f / 15.0f;
    gui.Echo (ParameterIds::selectedDrumVolume, 0.25f);
    gui.Echo (ParameterIds::selectedDrumPan, 0.75f);
    EXPECT_NEAR (page->GetStrip (4).GetVolumeKnob().getValue(), 0.25, 0.02);
    EXPECT_NEAR (page->GetStrip (4).GetPanKnob().getValue(), 0.75, 0.02);
    // The neighbour's knob must stay where it was: the mirrored values belong to the selected drum
    // alone.
    EXPECT_NEAR (page->GetStrip (3).GetVolumeKnob().getValue(), 0.0, 0.02);
}

TEST_F (StudioPage, ARightClickOnThePageChoosesTheBackgroundButNotOnAStrip)
{
    auto page = Make (VXDStudioView::classicDrums);
    page->SetLayoutMode (1, -1);
    // The answer is queued before the first click. The click on the strip must leave it unused, so
    // that the click on the page can take it.
    dialogs.menuAnswers.push_back (VXDStudioView::technoBox);
    vexel_test::MouseEvents onStrip (page->GetStrip (0));
    // The page receives a press that began on one of its strips, and has to tell this from the
    // event's component to keep the menu closed.
    page->mouseDown (onStrip.Press (5, 5, vexel_test::MouseEvents::right));
    EXPECT_EQ (dialogs.menusShown, 0);
    vexel_test::MouseEvents onPage (*page);
    page->mouseDown (onPage.Press (300, 200, vexel_test::MouseEvents::right));
    EXPECT_EQ (dialogs.menusShown, 1);
    EXPECT_EQ (page->GetBackground(), VXDStudioView::technoBox);
    ASSERT_FALSE (gui.writes.empty());
    EXPECT_EQ (gui.writes.back().id, ParameterIds::studioBackground);
    // Unlike the selected drum, the background is stored as its plain number, not as a fraction,
    // and without notification.
    EXPECT_EQ (gui.writes.back().value, 5.0f) << "the raw number";
    EXPECT_FALSE (gui.writes.back().notify);
}

TEST_F (StudioPage, TheTechnoBoxPlaysItsPadsWhereTheyShowAndReleasesThem)
{
    auto page = Make (VXDStudioView::technoBox);
    page->SetLayoutMode (1, -1);
    vexel_test::MouseEvents mouse (*page);
    // In layout 1 the left strip column covers this spot, so the press must not reach a pad.
    page->mouseDown (mouse.Press (100, 120));
    EXPECT_TRUE (Sent (T::playPad).empty()) << "left of x 186 in layout 1";
    page->mouseDown (mouse.Press (300, 120));
    page->mouseUp (mouse.Release (300, 120));
    ASSERT_EQ (Sent (T::playPad).size(), 1u);
    // Pad 5 is the second one in the second column. A pad of the picture plays at 127 here,
    // although the press is not at its top edge.
    EXPECT_EQ (Sent (T::playPad)[0]->ints, (std::vector<int> { 5, 127 }));
    ASSERT_EQ (Sent (T::releasePad).size(), 1u);
    EXPECT_EQ (Sent (T::releasePad)[0]->ints, (std::vector<int> { 5 }));

    // Without strips the pads take the full width, so x 740 now hits pad 15.
    page->SetLayoutMode (0, -1);
    page->mouseDown (mouse.Press (740, 300));
    EXPECT_EQ (Sent (T::playPad).back()->ints, (std::vector<int> { 15, 127 }));
    page->SetLayoutMode (3, -1);
    page->mouseDown (mouse.Press (740, 300));
    // Still the two messages from before: the press in layout 3 added none.
    EXPECT_EQ (Sent (T::playPad).size(), 2u) << "strips cover the pads";
}

TEST_F (StudioPage, TheTechnoBoxDrawsEachPadWhereAClickPlaysItAndFlashesIt)
{
    // In both of its layouts every pad's face lies where a click plays that
    // pad and where it flashes; between the rows the page stays dark. (The
    // picture centred whole, and halved in layout 1, left the faces between
    // those places.)
    auto page = Make (VXDStudioView::technoBox);
    for (const int layout : { 0, 1 })
    {
        SCOPED_TRACE (layout);
        page->SetLayoutMode (layout, -1);
        // Taken at scale 1 over the whole page, so a pixel in the picture has the same coordinates
        // as a point on the page.
        const juce::Image shot = page->createComponentSnapshot (page->getLocalBounds(), true, 1.0f);
        // Adds up the three colour parts, 0 to 765; a fully transparent pixel counts as dark
        // whatever colour it carries.
        const auto bright = [&] (juce::Point<int> p) {
            const juce::Colour c = shot.getPixelAt (p.x, p.y);
            return c.getAlpha() > 0 ? c.getRed() + c.getGreen() + c.getBlue() : 0;
        };
        for (int pad = 0; pad < 16; ++pad)
        {
            SCOPED_TRACE (pad);
            // Asks with the page's own layout and fold keys, so the picture, the flash and the
            // click are all compared at the same place.
            const auto bounds = StudioLayout::FlashBounds (page->GetPage(), pad, page->GetFoldKeys());
            ASSERT_TRUE (bounds.has_value());
            const juce::Point<int> middle = bounds->getCentre();
            EXPECT_EQ (StudioLayout::TechnoPad (layout, middle.x, middle.y), pad) << "a click there plays the pad";
            EXPECT_GT (bright (middle), 45) << "the pad's face";
            // Pads 3, 7, 11 and 15 form the bottom row and have no gap to another pad below them.
            if (pad % 4 != 3)
                EXPECT_LT (bright ({ middle.x, bounds->getBottom() + 2 }), 25) << "the gap below it (above the dotted line)";
        }
    }
}

TEST_F (StudioPage, APlayedPadFlashesAndFadesInTenPaints)
{
    auto page = Make (VXDStudioView::technoBox);
    page->setVisible (true);
    Dispatch (T::playPad, { 2, 100 });
    // The level is the velocity over 100 in the cases tested here: 100 gives 1.0, and the note of
    // velocity 90 at the end gives 0.9.
    EXPECT_FLOAT_EQ (page->GetFlashLevel (2), 1.0f);
    // The point lies inside pad 2, the third row: y is 26 + 178 + 40 = 244. This snapshot is
    // already the first of the ten paints.
    const juce::Colour before = page->createComponentSnapshot ({ 0, 0, 748, 380 }, false).getPixelAt (60, 26 + 2 * 89 + 40);
    // Eight more paints make nine, after which some light must be left. The next one is the tenth
    // and brings the level down to zero, give or take rounding, hence the small limit.
    for (int paint = 1; paint < 9; ++paint)
        page->createComponentSnapshot ({ 0, 0, 748, 380 }, false);
    EXPECT_GT (page->GetFlashLevel (2), 0.0f);
    page->createComponentSnapshot ({ 0, 0, 748, 380 }, false);
    EXPECT_LE (page->GetFlashLevel (2), 1.0e-6f);
    const juce::Colour after = page->createComponentSnapshot ({ 0, 0, 748, 380 }, false).getPixelAt (60, 26 + 2 * 89 + 40);
    // As the page shows them over the black screen behind it (the snapshot keeps their alpha).
    const auto shown = [] (juce::Colour c) { return c.getBrightness() * c.getFloatAlpha(); };
    // Multiplying by alpha gives the brightness over black, so a bright but nearly transparent
    // pixel does not pass for a lit one.
    EXPECT_GT (shown (before), shown (after) + 0.2f) << "the flash lit the pad in the highlight colour";

    // Notes flash the pads only where no strip covers them.
    page->SetAllInstruments (true);
    page->SetLayoutMode (3, -1);
    // Note 61 is pad 1, in column 0. All columns are unfolded, so its strip covers it and no flash
    // may start.
    midi.HandleMidiMessage (juce::MidiMessage::noteOn (1, 61, (juce::uint8) 90), 0.0);
    EXPECT_EQ (page->GetFlashLevel (1), 0.0f);
    // Folding column 0 uncovers pads 0 to 3. The synchronous notification lets the page act on the
    // key before the next note arrives.
    page->GetFoldKey (0).setToggleState (false, juce::sendNotificationSync);
    midi.HandleMidiMessage (juce::MidiMessage::noteOn (1, 61, (juce::uint8) 90), 0.0);
    EXPECT_FLOAT_EQ (page->GetFlashLevel (1), 0.9f);
}

TEST_F (StudioPage, AFoldedColumnsStripsHideAfterItsTimerAndComeBackUnfolded)
{
    auto page = Make (VXDStudioView::classicDrums);
    page->SetAllInstruments (true);
    page->SetLayoutMode (3, -1);
    // Column 2 holds drums 8 to 11, so drum 9 is the one to watch and drum 4, in column 1, is the
    // one that must not change.
    page->GetFoldKey (2).setToggleState (false, juce::sendNotificationSync);
    EXPECT_TRUE (page->GetStrip (9).isVisible()) << "the strips hide once the column has slid away";
    // A column's timer has the column's own number. Ticking it by hand stands for the end of the
    // slide, which then hides the strips.
    page->TimerTick (2);
    EXPECT_FALSE (page->GetStrip (9).isVisible());
    EXPECT_TRUE (page->GetStrip (4).isVisible());
    page->GetFoldKey (2).setToggleState (true, juce::sendNotificationSync);
    // Unfolding shows the strips at once, with no tick in between, so they are there while the
    // column slides back.
    EXPECT_TRUE (page->GetStrip (9).isVisible());
}

TEST_F (StudioPage, ClassicDrumsCrossFadesIntoLayoutOneAndNoPictureShowsInLayoutThree)
{
    auto page = Make (VXDStudioView::classicDrums);
    page->SetLayoutMode (1, -1);
    // The fade runs from 0 to 1 in steps of a tenth. A negative value means that no fade is
    // running, so 0 here tells that one has just begun.
    EXPECT_FLOAT_EQ (page->GetCrossFade(), 0.0f);
    for (int tick = 0; tick < 10; ++tick)
        page->TimerTick (VXDStudioView::crossFadeTimer);
    EXPECT_FLOAT_EQ (page->GetCrossFade(), 1.0f);
    page->TimerTick (VXDStudioView::crossFadeTimer);
    EXPECT_LT (page->GetCrossFade(), 0.0f) << "ten ticks of 50 ms, then it stops";

    const juce::Image one = page->createComponentSnapshot ({ 0, 0, 748, 380 }, false);
    page->SetLayoutMode (3, -1);
    page->TimerTick (VXDStudioView::crossFadeTimer);
    // At x 300 a strip of column 1 would cover the page in layout 3. With the columns hidden, the
    // snapshot holds only what the page itself paints.
    for (auto* strip : { &page->GetColumn (0), &page->GetColumn (1), &page->GetColumn (2), &page->GetColumn (3) })
        strip->setVisible (false);
    const juce::Image three = page->createComponentSnapshot ({ 0, 0, 748, 380 }, false);
    // The same point lies between the strip columns in layout 1, where the background picture has
    // to be nearly opaque.
    EXPECT_GT (one.getPixelAt (300, 60).getAlpha(), 200);
    EXPECT_EQ (three.getPixelAt (300, 60).getAlpha(), 0) << "no background picture behind sixteen strips";
}

TEST_F (StudioPage, RandomClicksDragsAndMessagesLeaveItWhole)
{
    auto page = Make (VXDStudioView::technoBox);
    // The fixed seed gives the same sequence in each run, so a failure can be repeated.
    juce::Random random (3801);
    vexel_test::MouseEvents mouse (*page);
    for (int step = 0; step < 3000; ++step)
    {
        // Points run from -6 to 753 and from -6 to 385, a few pixels past each edge of the page,
        // to include presses and releases outside it.
        const int x = random.nextInt (760) - 6, y = random.nextInt (392) - 6;
        switch (random.nextInt (10))
        {
            // Layouts from -1 to 5 and drums from -1 to 16 go one step beyond both ends of what
            // exists.
            case 0: page->SetLayoutMode (random.nextInt (7) - 1, random.nextInt (18) - 1); break;
            case 1: page->mouseDown (mouse.Press ((float) x, (float) y, random.nextBool() ? vexel_test::MouseEvents::left : vexel_test::MouseEvents::right)); break;
            case 2: page->mouseUp (mouse.Release ((float) x, (float) y)); break;
            case 3: page->mouseMove (mouse.Hover ((float) x, (float) y)); break;
            case 4: page->GetFoldKey (random.nextInt (6)).setToggleState (random.nextBool(), juce::sendNotificationSync); break;
            case 5: page->TimerTick (random.nextInt (22)); break;
            case 6: Dispatch (T::playPad, { random.nextInt (20) - 2, 100 }); break;
            // Pads from -2 to 17, so numbers without a pad arrive as messages too.
            case 7:
            {
                static constexpr int ids[] = { ParameterIds::selectedDrum, ParameterIds::shownInstrumentHalf, ParameterIds::skin,
                                               ParameterIds::drumIcon + 7, ParameterIds::selectedDrumVolume };
                // Values run from -0.5 up to nearly 1.5, past both ends of the 0 to 1 range in
                // which the drum, volume and pan are kept.
                gui.Echo (ids[random.nextInt (5)], random.nextFloat() * 2.0f - 0.5f);
                break;
            }
            case 8: page->InstrumentSelected (random.nextInt (16), random.nextBool()); break;
            default:
                // Only one step in fifty may paint, and only if the draw lands in this branch, so
                // the 3000 steps cause just a handful of snapshots.
                if (step % 50 == 0)
                    page->createComponentSnapshot ({ 0, 0, 748, 380 }, false);
                page->SetUpperHalf (random.nextBool());
                page->SetAllInstruments (random.nextBool());
                break;
        }
    }
    // Whatever was asked for on the way, the page must end in one of its five layouts; getting
    // this far also shows that no step brought it down.
    EXPECT_GE (page->GetLayoutMode(), 0);
    EXPECT_LE (page->GetLayoutMode(), 4);
}
} // namespace
