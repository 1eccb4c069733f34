/*
 * Checks how the instrument select section turns pad presses, mode buttons, drops and menu choices
 * into parameter writes and messages, and how it mirrors what comes back. Tests put state into the
 * recording interface's value table, announce it with Echo, act on the section, and then read the
 * recorded writes and messages. Two pieces of state steer most results: the pad mode in P::shift
 * and the bank in P::shownInstrumentHalf, which adds 8 to a pad's track. The parameterised tests
 * run for both controller models; the later ones build a particular section or button directly.
 * Clicks made with triggerClick are delivered later, so the message loop must run before their
 * result is checked.
 */
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJKernelMessage.h"
#include "VXD/gui/panel/VXDInstrumentSelectSection.h"
#include "VXD/gui/panel/VXDLibraryDrumSource.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/streaming/SoundFileReaders.h"

#include "tests/support/MouseEvents.h"
#include "tests/support/RecordingGuiInterface.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using vexel_test::MouseEvents;
namespace P = ParameterIds;

namespace
{
constexpr int lightKind = 2;

class InstrumentSelectSectionTest : public ::testing::TestWithParam<int>
{
protected:
    // Declared first so that JUCE is running before the other members are built and until after
    // they are destroyed.
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::RecordingGuiInterface gui;

    // Runs before each test body, so ids 770 to 817 already hold -1 when a section is created.
    InstrumentSelectSectionTest()
    {
        for (int id = 770; id < 818; ++id)
            gui.values[id] = -1.0f;
    }

    std::unique_ptr<VXDInstrumentSelectSection> Make (int model)
    {
        // The model must be stored before the call, because the factory chooses the section class
        // from it.
        gui.values[P::controllerModel] = (float) model;
        auto section = CreateInstrumentSelectSection (&gui, nullptr, 0);
        // Pads need a real height before they are pressed, since the click height decides the
        // velocity.
        section->setSize (model == 1 ? 888 : 890, model == 1 ? 559 : 370);
        return section;
    }

    void Light (int id, bool on)
    {
        // The id sits in bits 16 to 23 and the on flag in bit 24, so an id must stay below 256 or
        // it would spill into the flag. Light 55 switched on gives 0x01370253.
        const uint32_t word = 0x253u | (uint32_t) id << 16 | (on ? 1u : 0u) << 24;
        gui.messenger.DispatchKernelMessage (lightKind, std::make_unique<NJKernelMessage> (&word, 1u));
    }

    void Press (VXDInstrumentButton& pad, float y, int modifiers = MouseEvents::left)
    {
        MouseEvents mouse (pad);
        pad.mouseDown (mouse.Press (20.0f, y, modifiers));
    }

    // The pointers refer into gui.messages, so they hold only until that list is cleared or grows.
    // Callers read them before the next action.
    std::vector<vexel_test::RecordingGuiInterface::SentMessage*> MessagesOf (int type)
    {
        std::vector<vexel_test::RecordingGuiInterface::SentMessage*> found;
        for (auto& m : gui.messages)
            if (m.type == type)
                found.push_back (&m);
        return found;
    }

    // Walks backwards so that the latest write wins over earlier ones to the same id. Returns null
    // if there was none, which is why tests assert on it before reading the value. The pointer is
    // good only until gui.writes changes.
    const vexel_test::RecordingGuiInterface::Write* LastWriteOf (int id)
    {
        for (auto it = gui.writes.rbegin(); it != gui.writes.rend(); ++it)
            if (it->id == id)
                return &*it;
        return nullptr;
    }
};
} // namespace

TEST_P (InstrumentSelectSectionTest, APadPlaysItsTrackWithTheVelocityOfTheClickHeight)
{
    auto section = Make (GetParam());
    auto& pad = section->GetPad (2);
    const struct
    {
        float y;
        int velocity;
    } clicks[] = { { 2.0f, 127 }, { (float) pad.getHeight() - 3.0f, 0 }, { pad.getHeight() * 0.5f, 63 } };
    for (const auto& click : clicks)
    {
        // Emptied for each click so that the count of one below belongs to this press alone.
        gui.messages.clear();
        Press (pad, click.y);
        const auto sent = MessagesOf (NJGuiMessageType::playPad);
        ASSERT_EQ (sent.size(), 1u);
        EXPECT_EQ (sent[0]->ints, (std::vector<int> { 2, click.velocity })) << click.y;
        EXPECT_TRUE (sent[0]->synchronous);
    }
    gui.values[P::fullVelocity] = 1.0f;
    gui.messages.clear();
    // The same height gave velocity 0 above, so 127 can only come from the full velocity setting.
    Press (pad, pad.getHeight() - 3.0f);
    EXPECT_EQ (MessagesOf (NJGuiMessageType::playPad)[0]->ints[1], 127) << "Full Velo";

    gui.Echo (P::shownInstrumentHalf, 1.0f);
    gui.messages.clear();
    gui.values[P::fullVelocity] = 0.0f;
    // Pad 5 plus 8 for the second bank is index 13. Indices in messages count from 0, so this is
    // track 14.
    Press (section->GetPad (5), 2.0f);
    EXPECT_EQ (MessagesOf (NJGuiMessageType::playPad)[0]->ints[0], 13) << "the second bank plays tracks 9-16";
    EXPECT_TRUE (gui.writes.empty()) << "playing writes no parameter";
}

TEST_P (InstrumentSelectSectionTest, PadsShowingTheSecondBankKeepTheirOwnPressParameters)
{
    auto section = Make (GetParam());
    gui.Echo (P::shownInstrumentHalf, 1.0f);
    for (int i = 0; i < 8; ++i)
    {
        // The pad index moves with the bank while the parameter id does not: pad 0 becomes index 8
        // but keeps 3125. Adding the 8 to the id as well would make the pad answer to parameters
        // that belong to other controls.
        EXPECT_EQ (section->GetPad (i).GetPadIndex(), i + 8);
        EXPECT_EQ (section->GetPad (i).GetParameterId(), 3125 + i) << "never the bank or pattern selections";
    }
    gui.Echo (P::currentBank, 1.0f);
    EXPECT_FALSE (section->GetPad (0).getToggleState()) << "the current bank does not light pad 9";
}

TEST_P (InstrumentSelectSectionTest, EachPadModeDoesItsAction)
{
    auto section = Make (GetParam());
    // The value is stored and then echoed, so that code reading the table and code listening for
    // the change see the same mode. Mode 0 plays, 1 selects, 2 mutes and 3 solos.
    gui.values[P::shift] = 1.0f;
    gui.Echo (P::shift, 1.0f);
    EXPECT_TRUE (section->GetSelectMode().getToggleState());
    Press (section->GetPad (4), 10.0f);
    ASSERT_NE (LastWriteOf (P::selectedDrum), nullptr);
    // Sixteen drums share the range 0 to 1, so the step is 1/15 and drum 4 is 4/15.
    EXPECT_FLOAT_EQ (LastWriteOf (P::selectedDrum)->value, 4.0f / 15.0f);

    gui.values[P::shift] = 2.0f;
    gui.Echo (P::shift, 2.0f);
    Press (section->GetPad (3), 10.0f);
    ASSERT_NE (LastWriteOf (P::trackMute + 3), nullptr);
    EXPECT_EQ (LastWriteOf (P::trackMute + 3)->value, 1.0f);
    Press (section->GetPad (3), 10.0f);
    EXPECT_EQ (LastWriteOf (P::trackMute + 3)->value, 0.0f) << "a second press unmutes";

    gui.values[P::shift] = 3.0f;
    gui.Echo (P::shift, 3.0f);
    gui.Echo (P::shownInstrumentHalf, 1.0f);
    // Pad 1 in the second bank is track index 9, so the solo goes to trackSolo + 9.
    Press (section->GetPad (1), 10.0f);
    ASSERT_NE (LastWriteOf (P::trackSolo + 9), nullptr);
    EXPECT_EQ (LastWriteOf (P::trackSolo + 9)->value, 1.0f);
    EXPECT_TRUE (MessagesOf (NJGuiMessageType::playPad).empty()) << "no pad plays outside play mode";

    // The press parameter acts as a press in the modes, and not in play mode.
    gui.writes.clear();
    // The second bank is still shown, so pad 2 stands for index 10. The value 0.3 counts as a
    // press although it is not a full 1.
    gui.Echo (3125 + 2, 0.3f);
    EXPECT_NE (LastWriteOf (P::trackSolo + 10), nullptr);
    // Back in play mode the same parameter must do nothing, neither writing nor sending a play
    // message.
    gui.values[P::shift] = 0.0f;
    gui.Echo (P::shift, 0.0f);
    gui.writes.clear();
    gui.Echo (3125 + 2, 1.0f);
    EXPECT_TRUE (gui.writes.empty());
    EXPECT_TRUE (MessagesOf (NJGuiMessageType::playPad).empty());
}

TEST_P (InstrumentSelectSectionTest, TheModeButtonsWriteThePadMode)
{
    auto section = Make (GetParam());
    const struct
    {
        NJSwitchButton& button;
        float mode;
    } buttons[] = { { section->GetSoloMode(), 3.0f }, { section->GetMuteMode(), 2.0f }, { section->GetSelectMode(), 1.0f } };
    for (const auto& row : buttons)
    {
        row.button.triggerClick();
        // triggerClick only posts the click; the loop has to run for a moment before the button
        // acts on it.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        ASSERT_NE (LastWriteOf (P::shift), nullptr);
        EXPECT_EQ (LastWriteOf (P::shift)->value, row.mode);
        // A second click on the active mode's button returns to play mode, 0, rather than writing
        // the same mode again.
        row.button.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (LastWriteOf (P::shift)->value, 0.0f);
    }
}

TEST_P (InstrumentSelectSectionTest, SelectingADrumOfTheSecondBankSwitchesTheBankAndLightsItsColumn)
{
    auto section = Make (GetParam());
    gui.values[P::shift] = 1.0f;
    gui.Echo (P::shift, 1.0f);
    // 10/15 is drum 10, which lies in the second bank at column 10 - 8 = 2. The section started on
    // the first bank, so it has to switch by itself.
    gui.Echo (P::selectedDrum, 10.0f / 15.0f);
    EXPECT_TRUE (section->GetPadBankSwitch().getToggleState());
    ASSERT_NE (LastWriteOf (P::shownInstrumentHalf), nullptr);
    EXPECT_EQ (LastWriteOf (P::shownInstrumentHalf)->value, 1.0f) << "the bank follows the selection";
    EXPECT_FALSE (section->ShowsFirstBank());
    // Drum 10 is the third pad of the bank 9-16.
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (section->GetPad (i).getToggleState(), i == 2) << i;
        EXPECT_EQ (section->GetSelectionLight (i).getToggleState(), i == 2) << i;
    }
    EXPECT_EQ (section->GetSelectedDrum(), 10);
    // Column 5 with the second bank shown is 5 + 8 = 13.
    section->GetSelectionLight (5).triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_FLOAT_EQ (LastWriteOf (P::selectedDrum)->value, 13.0f / 15.0f) << "a light selects its column's drum of the bank shown";
}

TEST_P (InstrumentSelectSectionTest, PlayModeFadesPadsSilencedByMuteOrAnotherSolo)
{
    auto section = Make (GetParam());
    gui.values[P::trackSolo + 3] = 1.0f;
    gui.values[P::trackMute + 5] = 1.0f;
    // The values were put into the table without an Echo, so the section has to be told to read
    // them again.
    section->Refresh();
    // A solo silences the tracks that are not soloed, so pad 3 alone stays enabled. Pad 5 is out
    // on both counts here, and its own mute shows only once the solo ends.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (section->GetPad (i).isEnabled(), i == 3) << i;
    gui.values[P::trackSolo + 3] = 0.0f;
    gui.Echo (P::trackSolo + 3, 0.0f);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (section->GetPad (i).isEnabled(), i != 5) << "only the muted pad stays faded, " << i;
}

TEST_P (InstrumentSelectSectionTest, UnmutingTheLastMutedTrackSwitchesTheMuteModeButtonOff)
{
    auto section = Make (GetParam());
    gui.values[P::trackMute + 2] = 1.0f;
    // Track index 9 is in the bank that is not shown, so the check for remaining mutes has to
    // cover all sixteen tracks and not just the visible pads.
    gui.values[P::trackMute + 9] = 1.0f;
    // Set without notification, so the button looks lit but its click handler does not run and
    // change the pad mode.
    section->GetMuteMode().setToggleState (true, juce::dontSendNotification);
    gui.values[P::trackMute + 2] = 0.0f;
    gui.Echo (P::trackMute + 2, 0.0f);
    gui.values[P::trackMute + 9] = 0.0f;
    gui.Echo (P::trackMute + 9, 0.0f);
    EXPECT_FALSE (section->GetMuteMode().getToggleState());
}

TEST_P (InstrumentSelectSectionTest, TheEnginesLightsSetTheModeButtonsAndPadsWithoutWriting)
{
    auto section = Make (GetParam());
    // Light 55 belongs to pad 2, light 39 to the solo button and light 40 to the mute button.
    Light (55, true);
    EXPECT_TRUE (section->GetPad (2).getToggleState());
    Light (55, false);
    EXPECT_FALSE (section->GetPad (2).getToggleState());
    Light (39, true);
    EXPECT_TRUE (section->GetSoloMode().getToggleState());
    Light (40, true);
    EXPECT_TRUE (section->GetMuteMode().getToggleState());

    gui.values[P::shift] = 2.0f;
    gui.Echo (P::shift, 2.0f);
    // The button is on because of the mode itself. If light 40 were still followed, switching it
    // off would make the button contradict the active mode.
    Light (40, false);
    EXPECT_TRUE (section->GetMuteMode().getToggleState()) << "in mute mode light 40 is not mirrored";
    // Counting on from 55 for pad 2, pad 7 would be light 60, so 61 checks the first id past the
    // pads.
    Light (16, true);
    Light (61, true);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE (section->GetPad (i).getToggleState()) << "lights of other sections, " << i;
    EXPECT_TRUE (gui.writes.empty()) << "mirroring writes no parameter";
}

TEST_P (InstrumentSelectSectionTest, APlayedDrumFlashesItsPadAndTheFlashEnds)
{
    auto section = Make (GetParam());
    auto& pad = section->GetPad (3);
    NJGuiMessage played (2, 0);
    played.SetInt (0, 3);
    section->guiMessageReceived (NJGuiMessageType::playPad, &played);
    EXPECT_TRUE (pad.getToggleState());
    // Called by hand to end the flash at once, so the test does not depend on real time.
    pad.timerCallback();
    EXPECT_FALSE (pad.getToggleState());
    // The message carries a track index from 0, so 12 is outside the 0 to 7 on show and must not
    // be folded onto pad 4.
    played.SetInt (0, 12);
    section->guiMessageReceived (NJGuiMessageType::playPad, &played);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE (section->GetPad (i).getToggleState()) << "track 13 is not in the bank shown";
    section->HandleNote (61, true);
    EXPECT_TRUE (section->GetPad (1).getToggleState()) << "a MIDI note flashes its pad";
}

TEST_P (InstrumentSelectSectionTest, ErasePadsAllLightAndIgnoreFlashesAndDrops)
{
    auto section = Make (GetParam());
    gui.values[P::erase] = 1.0f;
    gui.Echo (P::erase, 1.0f);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE (section->GetPad (i).getToggleState()) << i;
    auto& pad = section->GetPad (2);
    // No message may result in erase mode, whether the drop is a file or a sound.
    pad.soundFileDropped ("/nowhere/kick.wav");
    pad.SoundDropped (4, 1);
    EXPECT_TRUE (gui.messages.empty());
    // Only the erase change is echoed, after the mode and the mute are already in the table.
    // Leaving erase mode must therefore make the pads look up both again instead of restoring what
    // they showed before.
    gui.values[P::erase] = 0.0f;
    gui.values[P::shift] = 2.0f;
    gui.values[P::trackMute + 2] = 1.0f;
    gui.Echo (P::erase, 0.0f);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (section->GetPad (i).getToggleState(), i == 2) << "mute states again, " << i;
}

TEST_P (InstrumentSelectSectionTest, PadDropsAndMenuSendTheirMessages)
{
    auto section = Make (GetParam());
    gui.Echo (P::shownInstrumentHalf, 1.0f);
    auto& pad = section->GetPad (2);
    pad.filesDropped ({ "/nowhere/notes.txt" }, 1, 1);
    pad.filesDropped ({}, 1, 1);
    EXPECT_TRUE (gui.messages.empty()) << "neither WAV nor AIFF";
    // Two files dropped together lead to a single message. The pad is 2 in the second bank, hence
    // index 10.
    pad.filesDropped ({ "/nowhere/kick.wav", "/nowhere/snare.aif" }, 1, 1);
    ASSERT_EQ (gui.messages.size(), 1u);
    EXPECT_EQ (gui.messages[0].type, NJGuiMessageType::instrumentFile);
    EXPECT_EQ (gui.messages[0].ints, (std::vector<int> { 10, 1 }));
    EXPECT_FALSE (gui.messages[0].synchronous);

    gui.messages.clear();
    gui.Echo (P::shownInstrumentHalf, 0.0f);
    auto& third = section->GetPad (3);
    third.MenuChosen (VXDInstrumentButton::editItem);
    ASSERT_NE (LastWriteOf (P::selectedDrum), nullptr);
    // The edit item writes 2.5/15, half a step below the 3/15 that stands for drum 3 elsewhere,
    // while the message carries the plain index 3.
    EXPECT_FLOAT_EQ (LastWriteOf (P::selectedDrum)->value, 2.5f / 15.0f);
    ASSERT_EQ (gui.messages.size(), 1u);
    EXPECT_EQ (gui.messages[0].type, NJGuiMessageType::openInstrumentEdit);
    EXPECT_EQ (gui.messages[0].ints, (std::vector<int> { 3 }));

    gui.messages.clear();
    MouseEvents mouse (third);
    third.mouseDown (mouse.Press (10, 2));
    // The drag ends 40 pixels above the pad, where the pressure must stop at 127 instead of
    // growing with the distance.
    third.mouseDrag (mouse.Drag (10, -40));
    third.mouseUp (mouse.Release (10, -40));
    ASSERT_EQ (MessagesOf (NJGuiMessageType::padPressure).size(), 1u);
    EXPECT_EQ (MessagesOf (NJGuiMessageType::padPressure)[0]->ints, (std::vector<int> { 3, 127 })) << "above the top edge";
    ASSERT_EQ (MessagesOf (NJGuiMessageType::releasePad).size(), 1u);
    EXPECT_EQ (MessagesOf (NJGuiMessageType::releasePad)[0]->ints, (std::vector<int> { 3 }));
}

// The values are controller models, so a new TEST_P above is run once for each without further
// work.
INSTANTIATE_TEST_SUITE_P (BothModels, InstrumentSelectSectionTest, ::testing::Values (0, 1));

TEST (InstrumentSelectSectionModelTest, OnlyTheTwoModelsHaveASection)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::RecordingGuiInterface gui;
    gui.values[P::controllerModel] = 2.0f;
    EXPECT_EQ (CreateInstrumentSelectSection (&gui, nullptr, 0), nullptr);
    gui.values[P::controllerModel] = 0.0f;
    // The section is a temporary that dies at the end of the statement, so the cast pointer may be
    // compared with null but not kept.
    EXPECT_NE (dynamic_cast<VXDVexelInstrumentSelectSection*> (CreateInstrumentSelectSection (&gui, nullptr, 0).get()), nullptr);
    gui.values[P::controllerModel] = 1.0f;
    EXPECT_NE (dynamic_cast<VXDVexelMiniInstrumentSelectSection*> (CreateInstrumentSelectSection (&gui, nullptr, 0).get()), nullptr);
}

TEST (VexelInstrumentSelectSectionTest, InstrumentButtonsSelectAndTheirMenuSetsEffects)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::RecordingGuiInterface gui;
    VXDVexelInstrumentSelectSection section (&gui, nullptr, 0);
    section.setSize (890, 370);
    section.GetInstrumentButton (4).triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ASSERT_FALSE (gui.writes.empty());
    EXPECT_EQ (gui.writes.back().id, P::selectedDrum);
    EXPECT_FLOAT_EQ (gui.writes.back().value, 4.0f / 15.0f);
    gui.Echo (P::selectedDrum, 4.0f / 15.0f);
    EXPECT_TRUE (section.GetInstrumentButton (4).getToggleState());

    gui.writes.clear();
    // Menu ids from 2000 carry an effect type: 2030 minus 2000 is type 30, sent here with
    // instrument 4 and slot number 1.
    section.InstrumentMenuChosen (4, 2000 + 30);
    ASSERT_EQ (gui.messages.size(), 1u);
    EXPECT_EQ (gui.messages[0].type, NJGuiMessageType::setEffectType);
    EXPECT_EQ (gui.messages[0].ints, (std::vector<int> { 4, 1, 30 }));
    EXPECT_TRUE (gui.messages[0].synchronous);
    // This item writes a parameter instead of sending a message. For instrument 4 the id is 345 +
    // 48 = 393.
    section.InstrumentMenuChosen (4, 1001);
    ASSERT_EQ (gui.writes.size(), 1u);
    EXPECT_EQ (gui.writes[0].id, 345 + 48);
    EXPECT_EQ (gui.writes[0].value, 1.0f);
    gui.messages.clear();
    section.InstrumentMenuChosen (2, 1000);
    EXPECT_EQ (gui.messages[0].type, NJGuiMessageType::openMixer);
    EXPECT_EQ (gui.messages[0].ints, (std::vector<int> { 2, 0 }));
    const auto menu = section.BuildInstrumentMenu (4);
    EXPECT_EQ (menu.getNumItems(), 2) << "Edit and FX";

    // Between two pads a click selects the column to the left.
    MouseEvents mouse (section);
    gui.writes.clear();
    // x 250 falls in the gap to the right of column 1, so column 1 is hovered and a click there
    // writes 1/15. At x 200 there is no such gap and the result is -1.
    section.mouseMove (mouse.Hover (250.0f, 120.0f));
    EXPECT_EQ (section.GetHoverColumn(), 1);
    section.mouseDown (mouse.Press (250.0f, 120.0f));
    ASSERT_EQ (gui.writes.size(), 1u);
    EXPECT_FLOAT_EQ (gui.writes[0].value, 1.0f / 15.0f);
    section.mouseMove (mouse.Hover (200.0f, 120.0f));
    EXPECT_EQ (section.GetHoverColumn(), -1);
}

TEST (InstrumentSelectSectionShiftTest, AShiftClickOnThePadBankSwitchChangesNothing)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::RecordingGuiInterface gui;
    for (const int model : { 0, 1 })
    {
        gui.values[P::controllerModel] = (float) model;
        // The interface is shared by both passes, and the plain click at the end of the first one
        // switches the bank, so the bank is set back here.
        gui.values[P::shownInstrumentHalf] = 0.0f;
        auto section = CreateInstrumentSelectSection (&gui, nullptr, 0);
        gui.writes.clear();
        // This is a global of JUCE, read when the posted click is handled. It has to stay set
        // until the loop has run, and must be reset afterwards or the plain click below and later
        // tests would see shift held down.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
        section->GetPadBankSwitch().triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        EXPECT_TRUE (gui.writes.empty()) << model;
        EXPECT_FALSE (section->GetPadBankSwitch().getToggleState()) << model;
        EXPECT_TRUE (section->ShowsFirstBank()) << model;
        section->GetPadBankSwitch().triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        ASSERT_EQ (gui.writes.size(), 1u) << "a plain click switches the bank";
        EXPECT_EQ (gui.writes[0].id, P::shownInstrumentHalf);
        EXPECT_EQ (gui.writes[0].value, 1.0f);
        EXPECT_FALSE (section->ShowsFirstBank());
    }
}

namespace
{
/** A drum icon of the library page, as a drag source. */
class LibraryIcon : public juce::Component, public VXDLibraryDrumSource
{
public:
    LibraryIcon (int item, int drum) : item (item), drum (drum) {}
    int GetLibraryItem() const override { return item; }
    int GetDrumIndex() const override { return drum; }
    int item, drum;
};
} // namespace

TEST (InstrumentButtonDropTest, LibraryDrumsAndSoundFilesDroppedOnAPadLoadIntoItsTrack)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::RecordingGuiInterface gui;
    VXDVexelInstrumentSelectSection section (&gui, nullptr, 0);
    auto& pad = section.GetPad (5);
    // The icon stands for library item 4, drum 9. An item of -1 means that no row is selected, and
    // the plain component does not implement the drum source interface at all.
    LibraryIcon icon (4, 9), unselected (-1, 2);
    juce::Component stranger;
    using Details = juce::DragAndDropTarget::SourceDetails;
    EXPECT_TRUE (pad.isInterestedInDragSource (Details ("VXD_DRUMS", &icon, {})));
    EXPECT_FALSE (pad.isInterestedInDragSource (Details ("VXD_KIT", &icon, {})));

    pad.itemDropped (Details ("VXD_DRUMS", &stranger, {}));
    pad.itemDropped (Details ("VXD_DRUMS", &unselected, {}));
    pad.itemDropped (Details ("PatternButton", &icon, {}));
    EXPECT_TRUE (gui.messages.empty()) << "not a library drum, no selected row, another kind";
    pad.itemDropped (Details ("VXD_DRUMS", &icon, {}));
    ASSERT_EQ (gui.messages.size(), 1u);
    EXPECT_EQ (gui.messages[0].type, NJGuiMessageType::loadInstrument);
    // The order is library item, track of the pad, drum within the item: 4, 5, 9.
    EXPECT_EQ (gui.messages[0].ints, (std::vector<int> { 4, 5, 9 }));
    EXPECT_FALSE (gui.messages[0].synchronous);

    pad.itemDragEnter (Details ("VXD_DRUMS", &icon, {}));
    EXPECT_TRUE (pad.getToggleState()) << "lit while a drum hovers it";
    pad.itemDragExit (Details ("VXD_DRUMS", &icon, {}));
    EXPECT_FALSE (pad.getToggleState());

    // A file dragged over lights the pad only when its drum is a sample drum (generator 3).
    pad.fileDragEnter ({ "/nowhere/a.wav" }, 1, 1);
    EXPECT_FALSE (pad.getToggleState());
    gui.values[P::generatorCode + 5] = 3.0f;
    pad.fileDragEnter ({ "/nowhere/a.wav" }, 1, 1);
    EXPECT_TRUE (pad.getToggleState());
    pad.fileDragExit ({ "/nowhere/a.wav" });
    EXPECT_FALSE (pad.getToggleState());
    // The extension is matched regardless of case and needs its dot: a.AIF counts, but a file
    // named just wav does not.
    for (const char* name : { "/nowhere/a.aiff", "/nowhere/a.AIF", "/nowhere/a.wav" })
        EXPECT_TRUE (SoundFileReaders::IsSoundFileName (name)) << name;
    for (const char* name : { "/nowhere/a.mp3", "/nowhere/a", "/nowhere/wav" })
        EXPECT_FALSE (SoundFileReaders::IsSoundFileName (name)) << name;
}

TEST (InstrumentSelectButtonTest, TheCaptionFollowsTheBankShown)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::RecordingGuiInterface gui;
    VXDInstrumentSelectButton button (&gui, 3);
    EXPECT_EQ (button.getButtonText(), "4");
    // The index is worked out from the button's own 3 plus 8, giving 11 and the caption 12. Adding
    // 8 to the current index instead would turn a repeated notification into 19.
    gui.Echo (P::shownInstrumentHalf, 1.0f);
    EXPECT_EQ (button.getButtonText(), "12");
    EXPECT_EQ (button.GetIndex(), 11);
    gui.Echo (P::shownInstrumentHalf, 1.0f);
    EXPECT_EQ (button.GetIndex(), 11) << "shown once, not added twice";
    gui.Echo (P::shownInstrumentHalf, 0.0f);
    EXPECT_EQ (button.getButtonText(), "4");
}
