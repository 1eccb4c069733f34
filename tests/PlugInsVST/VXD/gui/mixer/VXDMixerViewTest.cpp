/*
 * Drives a whole mixer view on a recording GUI: tests echo parameters, dispatch messages or click,
 * then read the strips, the effect window and what was recorded. Starting values go into
 * gui.values before Make, because the strips read effect kinds and routing from there when they
 * are built. A click on an effect button opens the window, which announces its state by message,
 * and the strips collapse or expand with it. Clicks are posted, so tests run the message loop
 * before looking, and for longer than the slide when the window moves.
 */
#include "tests/support/MouseEvents.h"
#include "tests/support/RecordingGuiInterface.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/TestFolder.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJKernelMessage.h"
#include "VXD/gui/mixer/FxEditWindowTitles.h"
#include "VXD/gui/mixer/MixerLayout.h"
#include "VXD/gui/mixer/MixerPage.h"
#include "VXD/gui/mixer/VXDMixerView.h"
#include "VXD/gui/shell/ContentViewFactory.h"
#include "VXD/gui/shell/VXDTopPanel.h"
#include "VXD/gui/views/studio/VXDStudioView.h"
#include "VXD/modules/effects/EffectKnobTable.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPreset.h"

#include <gtest/gtest.h>

#include <random>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
namespace P = ParameterIds;
namespace T = NJGuiMessageType;

/** A meter event as the kernel sends it, each strip's entry at the levels given (others at -90). */
std::vector<uint32_t> MeterEvent (const std::map<int, std::pair<int8_t, int8_t>>& entries)
{
    // One header word and eleven words of two entries each make room for 22 entries. With 24 and
    // 10 dB for entry 20, the low half of word 11 becomes 0x0A18, the left level in the lower
    // byte.
    std::vector<uint32_t> words (12, 0);
    words[0] = 83 | 23 << 8;
    for (int e = 0; e < 22; ++e)
    {
        const auto it = entries.find (e);
        // Entries not named have to be filled in, because bits left at zero would read as 0 dB, a
        // high level, and not as silence.
        const int8_t left = it != entries.end() ? it->second.first : -90, right = it != entries.end() ? it->second.second : -90;
        const uint32_t half = (uint32_t) (uint8_t) left | (uint32_t) (uint8_t) right << 8;
        words[(size_t) (1 + e / 2)] |= e % 2 == 0 ? half : half << 16;
    }
    return words;
}

// The count is fixed when the message is made and the ints go in by index, so Message ({ 4, 1, 63
// }) carries strip, slot and kind in that order.
std::unique_ptr<NJGuiMessage> Message (std::initializer_list<int> ints)
{
    auto message = std::make_unique<NJGuiMessage> ((uint32_t) ints.size(), 0);
    uint32_t i = 0;
    for (const int value : ints)
        message->SetInt (i++, value);
    return message;
}

class MixerViewTest : public ::testing::Test
{
protected:
    MixerViewTest()
    {
        // A kind parameter holds the kind less 22: the delay, 28, is stored as 6, and a value of 0
        // means 22, the empty slot. Set in the constructor, both are in place before a view reads
        // them.
        gui.values[P::insertEffect1Kind + 2] = 28 - 22; // track 3's first insert: a delay
        gui.values[P::returnEffect1Kind] = 30 - 22;     // return 1: a plate
    }

    std::unique_ptr<VXDMixerView> Make()
    {
        auto view = std::make_unique<VXDMixerView> (&gui);
        // This is the size that the tests also hand to WindowBounds when they check where the
        // effect window rests.
        view->setSize (760, 420);
        return view;
    }

    void SendMeters (const std::map<int, std::pair<int8_t, int8_t>>& entries)
    {
        const auto words = MeterEvent (entries);
        gui.messenger.DispatchKernelMessage (23, std::make_unique<NJKernelMessage> (words.data(), (uint32_t) words.size()));
    }

    // Views are locals of the tests and so end before the gui they were given. The toolkit,
    // declared first, outlasts both.
    juce::ScopedJuceInitialiser_GUI toolkit;
    RecordingGuiInterface gui;
};
} // namespace

TEST_F (MixerViewTest, MeterEventsRaiseEachStripsMetersAndTheTimerLetsThemFall)
{
    auto view = Make();
    for (int s = 0; s < 19; ++s)
        EXPECT_LT (view->GetStrip (s).GetMeter (0).GetLevel(), 0.0f) << "a new meter shows nothing";

    // A level is (dB + 90) / 114, from -90 as empty to 24 as full: -6 gives 84 / 114, about 0.74.
    // Entries 18 and 20 differ in their right channel, so the 100 / 114 below tells which of them
    // the master reads.
    SendMeters ({ { 0, { -6, -12 } }, { 16, { 0, 0 } }, { 20, { 24, 10 } }, { 18, { 24, 24 } } });
    EXPECT_NEAR (view->GetStrip (0).GetMeter (0).GetLevel(), 84.0f / 114.0f, 1e-6f);
    EXPECT_NEAR (view->GetStrip (0).GetMeter (1).GetLevel(), 78.0f / 114.0f, 1e-6f);
    EXPECT_NEAR (view->GetStrip (16).GetMeter (0).GetLevel(), 90.0f / 114.0f, 1e-6f);
    EXPECT_FLOAT_EQ (view->GetStrip (18).GetMeter (0).GetLevel(), 1.0f) << "the master shows entry 20, not 18";
    EXPECT_NEAR (view->GetStrip (18).GetMeter (1).GetLevel(), 100.0f / 114.0f, 1e-6f);
    EXPECT_FLOAT_EQ (view->GetStrip (1).GetMeter (0).GetLevel(), 0.0f) << "-90 dB shows an empty bar";

    // A lower level does not lower a meter; the ticks do, a tenth at a time.
    SendMeters ({ { 0, { -60, -60 } } });
    // The -60 dB just sent would be a level of about 0.26, but the 0.74 still stands, so one tick
    // brings it to about 0.64.
    const float peak = view->GetStrip (0).GetMeter (0).GetLevel();
    view->MeterTimerTick();
    EXPECT_NEAR (view->GetStrip (0).GetMeter (0).GetLevel(), peak - 0.1f, 1e-6f);
    // Thirteen ticks in all could take away 1.3, more than a full meter holds, so the level has to
    // stop at 0. Below 0 it would look like a meter that has had no event yet.
    for (int i = 0; i < 12; ++i)
        view->MeterTimerTick();
    EXPECT_FLOAT_EQ (view->GetStrip (0).GetMeter (0).GetLevel(), 0.0f);
    SendMeters ({ { 0, { 0, 0 } } });
    EXPECT_NEAR (view->GetStrip (0).GetMeter (0).GetLevel(), 90.0f / 114.0f, 1e-6f) << "a new peak jumps up at once";

    // A short event moves only the strips it holds.
    const uint32_t shortEvent[] = { 83 | 23 << 8, 0 };
    gui.messenger.DispatchKernelMessage (23, std::make_unique<NJKernelMessage> (shortEvent, 2u));
    EXPECT_NEAR (view->GetStrip (0).GetMeter (0).GetLevel(), 90.0f / 114.0f, 1e-6f);
}

TEST_F (MixerViewTest, TheStripsNameTheirChannelsSlotsAndRouting)
{
    // Routing counts outputs from zero, so 2 reads as "Out 3" and lights the button; tracks left
    // at 0 go to "Master".
    gui.values[P::outputRouting + 4] = 2.0f;
    auto view = Make();
    // Routing and send controls are reached through this cast, which the tests make for strips 0
    // to 15 alone; the returns and the master are read through the common base.
    auto& track3 = static_cast<VXDInstrumentSlice&> (view->GetStrip (2));
    EXPECT_EQ (track3.GetNumberLabel().getText(), "3");
    EXPECT_EQ (track3.GetEffectButton (0).GetKind(), 28);
    EXPECT_EQ (view->GetStrip (16).GetNameLabel().getText(), "Return 1");
    EXPECT_EQ (view->GetStrip (16).GetEffectButton (0).getButtonText(), "FX") << "until the first refresh";
    EXPECT_EQ (view->GetStrip (18).GetNumberLabel().getText(), "Master");
    EXPECT_EQ (view->GetStrip (18).GetSlotCount(), 2);
    EXPECT_EQ (static_cast<VXDInstrumentSlice&> (view->GetStrip (4)).GetRoutingButton().getButtonText(), "Out 3");
    EXPECT_TRUE (static_cast<VXDInstrumentSlice&> (view->GetStrip (4)).GetRoutingButton().getToggleState());
    EXPECT_EQ (track3.GetRoutingButton().getButtonText(), "Master");

    VXDPreset kit (nullptr, juce::File (FreshTestFolder().string()));
    kit.SetTrackAttribute (2, "Drum", "2", false);
    kit.SetTrackAttribute (3, "Drum", "40", false);
    // Handing over a kit is also the first refresh: it fills in the drum names, and from then on
    // the effect buttons show their effect's short name.
    view->SetKitPreset (&kit);
    EXPECT_EQ (track3.GetNameLabel().getText(), "SD");
    EXPECT_EQ (view->GetStrip (3).GetNameLabel().getText(), "") << "a drum number outside the table names nothing";
    EXPECT_EQ (view->GetStrip (0).GetNameLabel().getText(), "") << "no attribute";
    EXPECT_EQ (track3.GetEffectButton (0).getButtonText(), GetEffectShortName (28));
    EXPECT_TRUE (track3.GetEffectButton (0).getToggleState()) << "the delay runs";
    EXPECT_FALSE (track3.GetEffectButton (1).getToggleState()) << "an empty slot is never lit";
    EXPECT_EQ (view->GetStrip (16).GetEffectButton (0).getButtonText(), GetEffectShortName (30));
}

TEST_F (MixerViewTest, EffectButtonsLightWithTheirSlotsBypassAndTheAllInsertsSwitch)
{
    auto view = Make();
    // A null kit is allowed and still refreshes the strips, so the running slot is lit before the
    // echoes begin.
    view->SetKitPreset (nullptr);
    auto& running = view->GetStrip (2).GetEffectButton (0);
    auto& empty = view->GetStrip (2).GetEffectButton (1);
    ASSERT_TRUE (running.getToggleState());

    // The bypass parameters of neighbouring strips lie 12 apart, so the first slot of strip 2 has
    // 345 + 24 = 369.
    gui.Echo (345 + 12 * 2, 1.0f);
    EXPECT_FALSE (running.getToggleState()) << "bypassed";
    gui.Echo (345 + 12 * 2, 0.0f);
    EXPECT_TRUE (running.getToggleState());

    gui.Echo (P::effectsBypass, 1.0f);
    EXPECT_FALSE (running.getToggleState()) << "every insert off";
    EXPECT_FALSE (empty.getToggleState());
    gui.Echo (P::effectsBypass, 0.0f);
    EXPECT_TRUE (running.getToggleState()) << "back to its own bypass";
    EXPECT_FALSE (empty.getToggleState()) << "an empty slot that runs keeps its look";

    // This bypass is set without an echo, so the button has not heard of it. When the common
    // switch is echoed as off, the button has to read its own bypass again instead of simply
    // lighting up.
    gui.values[345 + 12 * 2] = 1.0f;
    gui.Echo (P::effectsBypass, 0.0f);
    EXPECT_FALSE (running.getToggleState()) << "its own bypass holds";
}

TEST_F (MixerViewTest, TheSelectedDrumsStripLightsAndFollowsItsMirroredControls)
{
    auto view = Make();
    // Strip s is selected by the value (s - 0.5) / 15, so 4.5 / 15 = 0.3 lights strip 5.
    gui.Echo (P::selectedDrum, (5.0f - 0.5f) / 15.0f);
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (view->GetStrip (s).IsSelected(), s == 5) << s;

    auto& strip = static_cast<VXDInstrumentSlice&> (view->GetStrip (5));
    // One set of parameters mirrors whichever drum is selected. This echo reaches strip 5 because
    // that strip was selected first.
    gui.Echo (P::selectedDrumVolume, 0.25f);
    EXPECT_DOUBLE_EQ (strip.GetFader().getValue(), 0.25);
    gui.Echo (P::selectedDrumSend2, 0.5f);
    // The send knob moves in steps and need not rest on 0.5 itself, so its value is compared with
    // its own conversion of 0.5.
    EXPECT_NEAR (strip.GetSendKnob (1).FromNormalised (0.5), strip.GetSendKnob (1).getValue(), 1e-3) << "the knob's steps";
    EXPECT_DOUBLE_EQ (view->GetStrip (4).GetFader().getValue(), 0.0) << "other strips stay";

    // A press on a track strip selects its drum, as (s - 0.5) / 15.
    MouseEvents mouse (view->GetStrip (9));
    view->GetStrip (9).mouseDown (mouse.Press (10.0f, 5.0f));
    ASSERT_FALSE (gui.writes.empty());
    EXPECT_EQ (gui.writes.back().id, P::selectedDrum);
    EXPECT_FLOAT_EQ (gui.writes.back().value, 8.5f / 15.0f);
    EXPECT_EQ (VXDMixerView::SelectedDrumOf (8.5f / 15.0f), 9);
    // The record is emptied first, so that a single write caused by the press on strip 16 would
    // show.
    gui.Clear();
    view->GetStrip (16).mouseDown (mouse.Press (10.0f, 5.0f));
    EXPECT_TRUE (gui.writes.empty()) << "the returns select nothing";
}

TEST_F (MixerViewTest, TheRoutingMenuOffersSixteenOutputsAndWritesTheChoiceRaw)
{
    auto view = Make();
    auto& routing = static_cast<VXDInstrumentSlice&> (view->GetStrip (7)).GetRoutingButton();
    // BuildMenu is given the current output, counted from zero, and ticks its item: 0 ticks
    // "Master".
    const juce::PopupMenu menu = VXDOutputSelectButton::BuildMenu (0);
    juce::PopupMenu::MenuItemIterator items (menu);
    std::vector<juce::String> texts;
    std::vector<bool> ticks;
    while (items.next())
    {
        texts.push_back (items.getItem().text);
        ticks.push_back (items.getItem().isTicked);
    }
    ASSERT_EQ (texts.size(), 16u);
    EXPECT_EQ (texts.front(), "Master");
    EXPECT_EQ (texts[1], "Out 2");
    EXPECT_EQ (texts.back(), "Out 16");
    EXPECT_TRUE (ticks.front());

    ScriptedDialogService dialogs;
    platform::ScopedDialogService scoped (dialogs);
    // Item ids start at 1 and 0 stands for a menu closed without a choice, so the first click
    // picks item 4 and the second nothing. Item 4 is output 3: the parameter receives 3.0, not a
    // value scaled to 0 to 1, and the button reads "Out 4".
    dialogs.menuAnswers = { 4, 0 };
    routing.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ASSERT_FALSE (gui.writes.empty());
    EXPECT_EQ (gui.writes.back().id, P::outputRouting + 7);
    EXPECT_FLOAT_EQ (gui.writes.back().value, 3.0f);
    EXPECT_FALSE (gui.writes.back().notify);
    EXPECT_EQ (routing.getButtonText(), "Out 4");
    EXPECT_TRUE (routing.getToggleState());
    const size_t before = gui.writes.size();
    routing.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (gui.writes.size(), before) << "a dismissed menu changes nothing";
}

TEST_F (MixerViewTest, RoutingButtonsStayDisabledWhenTheMixerIsBuiltWithoutAuxiliaryOutputs)
{
    // The value has to be set before the view is built, so each half of the test makes a view of
    // its own.
    gui.values[P::syncMode] = 1.0f;
    auto view = Make();
    EXPECT_FALSE (static_cast<VXDInstrumentSlice&> (view->GetStrip (0)).GetRoutingButton().isEnabled());
    gui.values[P::syncMode] = 0.0f;
    auto other = Make();
    EXPECT_TRUE (static_cast<VXDInstrumentSlice&> (other->GetStrip (0)).GetRoutingButton().isEnabled());
}

TEST_F (MixerViewTest, TheEffectWindowsStateCollapsesEveryStrip)
{
    auto view = Make();
    // An int of 1 says that the effect window shows, 0 that it is gone. Dispatched by hand, it
    // reaches the strips without a window being opened.
    gui.messenger.DispatchGuiMessage (T::mixerChanged, Message ({ 1 }));
    for (int s = 0; s < 19; ++s)
    {
        EXPECT_TRUE (view->GetStrip (s).IsCollapsed());
        EXPECT_FALSE (view->GetStrip (s).GetFader().isVisible());
    }
    EXPECT_FALSE (view->GetStrip (3).GetMuteButton().isVisible());
    gui.messenger.DispatchGuiMessage (T::mixerChanged, Message ({ 0 }));
    EXPECT_TRUE (view->GetStrip (3).GetMuteButton().isVisible());
    EXPECT_TRUE (view->GetStrip (18).GetFader().isVisible());
    EXPECT_FALSE (view->GetStrip (18).GetMuteButton().isVisible()) << "the master never shows mute and solo";
}

TEST_F (MixerViewTest, AnEffectButtonsClickSlidesInItsStripsEffectsAndTheTitleBarSlidesThemOut)
{
    auto view = Make();
    EXPECT_EQ (view->GetEditWindow().getBounds(), VXDMixerView::WindowBounds (false, 760, 420)) << "out of sight";
    // Slot 1 is empty, yet a click on it opens both slots of the strip: the delay in panel 0 and
    // an empty panel in panel 1.
    view->GetStrip (2).GetEffectButton (1).triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (view->IsEditorOpen());
    EXPECT_EQ (view->GetEditWindow().GetStrip(), 2);
    ASSERT_NE (view->GetEditWindow().GetPanel (0), nullptr);
    EXPECT_EQ (view->GetEditWindow().GetPanel (0)->GetKind(), 28) << "track 3's delay";
    EXPECT_EQ (view->GetEditWindow().GetPanel (1)->GetKind(), 22);
    ASSERT_FALSE (gui.messages.empty());
    EXPECT_EQ (gui.messages.back().type, T::mixerChanged);
    EXPECT_EQ (gui.messages.back().ints, std::vector<int> { 1 }) << "the strips collapse at once";
    EXPECT_FALSE (view->GetStrip (0).GetMeter (0).isVisible());
    // The meter has had no event so far, so its level is still below 0; if this one got through,
    // it would jump to 90 / 114.
    SendMeters ({ { 0, { 0, 0 } } });
    EXPECT_LT (view->GetStrip (0).GetMeter (0).GetLevel(), 0.0f) << "meter events are dropped while the window shows";

    // Half a second later the window rests open.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (VXDMixerView::slideMs + 200);
    EXPECT_FALSE (view->IsWindowMoving());
    EXPECT_EQ (view->GetEditWindow().getBounds(), VXDMixerView::WindowBounds (true, 760, 420));

    // The returns open as one channel.
    view->OpenFxEditor (17, 0);
    // Strip 17 was asked for, but the window names strip 16, because both returns share it. Return
    // 1 is panel 0 and return 2 is panel 1, treated as slot 1 of strip 16.
    EXPECT_EQ (view->GetEditWindow().GetStrip(), 16);
    EXPECT_EQ (view->GetEditWindow().GetPanel (0)->GetKind(), 30) << "return 1's plate on the left";
    EXPECT_EQ (view->GetEditWindow().GetPanel (1)->GetSlot(), 1);

    // A release on the title bar closes it; once it has slid out the strips expand and the meters come back.
    auto& window = view->GetEditWindow();
    MouseEvents mouse (window);
    window.mouseMove (mouse.Hover (300.0f, 20.0f));
    EXPECT_TRUE (window.IsHovered());
    window.mouseUp (mouse.Release (300.0f, 20.0f));
    // The editor counts as closed from the release on, while the window is still sliding. The
    // message that expands the strips is therefore checked after the slide, with 200 ms to spare.
    EXPECT_FALSE (view->IsEditorOpen());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (VXDMixerView::slideMs + 200);
    EXPECT_EQ (gui.messages.back().ints, std::vector<int> { 0 });
    EXPECT_TRUE (view->GetStrip (0).GetMeter (0).isVisible());
    SendMeters ({ { 0, { 0, 0 } } });
    EXPECT_GT (view->GetStrip (0).GetMeter (0).GetLevel(), 0.0f);
}

TEST_F (MixerViewTest, TheWindowsSwitchTurnsEveryInsertOnOrOffAndItsTitlesNameTheChannel)
{
    // The parameter is a bypass, so 1 means that the inserts are off: the switch starts unticked
    // with the panels disabled, and a click on it writes 0.
    gui.values[P::effectsBypass] = 1.0f;
    auto view = Make();
    view->OpenFxEditor (4, 0);
    auto& window = view->GetEditWindow();
    EXPECT_FALSE (window.GetOnOff().getToggleState());
    EXPECT_FALSE (window.GetPanel (0)->isEnabled());
    window.GetOnOff().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    EXPECT_EQ (gui.writes.back().id, P::effectsBypass);
    EXPECT_EQ (gui.writes.back().value, 0.0f);
    EXPECT_TRUE (window.GetPanel (1)->isEnabled());
    EXPECT_EQ (FxEditWindowTitles::Left (4), "TRACK 5 - FX 1");
    EXPECT_EQ (FxEditWindowTitles::Right (16), "RETURN 2 - FX");
    EXPECT_EQ (FxEditWindowTitles::Left (18), "MASTER - FX 1");

    // A panel's new kind goes to the editor as GUI message 7; the editor's change then reloads the window.
    window.GetPanel (1)->ChooseKind (63);
    // Choosing a kind sends a request with strip, slot and kind. The test then plays the editor's
    // part: it stores 63 - 22 = 41 first and sends the message back after it, and the window and
    // the strip's button both follow.
    EXPECT_EQ (gui.messages.back().type, T::setEffectType);
    EXPECT_EQ (gui.messages.back().ints, (std::vector<int> { 4, 1, 63 }));
    gui.values[P::insertEffect2Kind + 4] = 63 - 22;
    gui.messenger.DispatchGuiMessage (T::setEffectType, Message ({ 4, 1, 63 }));
    EXPECT_EQ (window.GetPanel (1)->GetKind(), 63);
    EXPECT_EQ (view->GetStrip (4).GetEffectButton (1).GetKind(), 63);
}

TEST_F (MixerViewTest, ABypassRequestGoesToTheEditorAsAnEffectColumn)
{
    auto view = Make();
    // The ints are a group, a slot, column 7 for the bypass and the value. Group 0 holds the
    // master in slots 0 and 1 and the returns in slots 2 and 3, so strip 16, slot 1 and strip 17,
    // slot 0 both give slot 3. A track's group is its strip plus 1: strip 4 becomes 5.
    view->SetFxBypassed (true, 16, 1);
    ASSERT_FALSE (gui.messages.empty());
    EXPECT_EQ (gui.messages.back().type, T::setEffectParameter);
    EXPECT_EQ (gui.messages.back().ints, (std::vector<int> { 0, 3, 7, 1 })) << "return 2 is slot 3 of the globals";
    view->SetFxBypassed (true, 17, 0);
    EXPECT_EQ (gui.messages.back().ints, (std::vector<int> { 0, 3, 7, 1 })) << "return 2's own strip names return 2, not return 1";
    view->SetFxBypassed (false, 16, 0);
    EXPECT_EQ (gui.messages.back().ints, (std::vector<int> { 0, 2, 7, 0 }));
    view->SetFxBypassed (true, 18, 1);
    EXPECT_EQ (gui.messages.back().ints, (std::vector<int> { 0, 1, 7, 1 }));
    view->FxParameterChanged (4, 0, 7, 0.0f);
    EXPECT_EQ (gui.messages.back().ints, (std::vector<int> { 5, 0, 7, 0 }));
    const size_t before = gui.messages.size();
    view->FxParameterChanged (4, 0, 3, 1.0f);
    EXPECT_EQ (gui.messages.size(), before) << "only the bypass column is handled";
}

TEST_F (MixerViewTest, ThePagePaintsStripsMetersAndMarks)
{
    auto view = Make();
    // Entry 20 belongs to the master and 24 dB fills its meter; the entries not named arrive at
    // -90, which leaves strip 1 empty for the comparison below.
    SendMeters ({ { 20, { 24, 24 } } });
    const juce::Image shot = view->createComponentSnapshot (view->getLocalBounds());
    // The master's left meter is full: its top row is lit, not black.
    const auto master = MixerLayout::Strip (18);
    // Rows fill from the bottom, so a pixel 2 px below the meter's top is lit only when the level
    // is close to 1.
    const juce::Colour top = shot.getPixelAt (master.getX() + 3, MixerLayout::meterTop + 2);
    EXPECT_GT (top.getBrightness(), 0.3f);
    const juce::Colour empty = shot.getPixelAt (MixerLayout::Strip (1).getX() + 3, MixerLayout::meterTop + 60);
    EXPECT_LT (empty.getBrightness(), 0.05f) << "an empty meter is black";
    EXPECT_EQ (shot.getPixelAt (MixerLayout::SeparatorX (0), 5), VXDMixerView::MarkColour());
    // The strip's plate is drawn below its number label.
    EXPECT_NE (shot.getPixelAt (master.getX() + 20, 100).getARGB(), 0u);
}

TEST_F (MixerViewTest, EveryChildSitsAtItsPlaceInTheStrip)
{
    auto view = Make();
    auto& strip = static_cast<VXDInstrumentSlice&> (view->GetStrip (4));
    // The layout gives a rectangle for some children and just a point for others, so the checks
    // compare bounds or position to match. Places are relative to the strip, and 35 is the strip's
    // width.
    EXPECT_EQ (strip.GetRoutingButton().getBounds(), MixerLayout::RoutingButton (35));
    EXPECT_EQ (strip.GetSendKnob (0).getPosition(), MixerLayout::SendKnob (0));
    EXPECT_EQ (strip.GetSendKnob (1).getPosition(), MixerLayout::SendKnob (1));
    EXPECT_EQ (strip.GetPanKnob()->getPosition(), MixerLayout::PanKnob());
    EXPECT_EQ (strip.GetEffectButton (1).getPosition(), MixerLayout::EffectButton (1));
    EXPECT_EQ (strip.GetMuteButton().getPosition(), MixerLayout::MuteButton());
    EXPECT_EQ (strip.GetFader().getBounds(), MixerLayout::Fader (35));
    EXPECT_EQ (strip.GetMeter (0).getBounds(), MixerLayout::Meter (0));
    EXPECT_EQ (strip.GetNameLabel().getBounds(), MixerLayout::NameLabel (35));
    EXPECT_EQ (view->GetStrip (18).GetEffectButton (1).getPosition(), MixerLayout::EffectButton (1));
}

TEST_F (MixerViewTest, TheTopPanelsMixerPageHoldsTheMixerAndShowsItOnlyOnItsKey)
{
    ContentServices services;
    services.gui = &gui;
    VXDTopPanel panel (services, ContentViewFactory::Get());
    panel.setSize (760, 420);
    panel.setVisible (true);
    // GetMixer returns the page under a more general type, so the cast both checks what the
    // factory made and opens the page's own methods to the test.
    auto* page = dynamic_cast<MixerPage*> (&panel.GetMixer());
    ASSERT_NE (page, nullptr) << "the editor's factory makes the mixer page";
    EXPECT_FALSE (page->isVisible());

    // The synchronous notification changes the page within this call, so the checks need no
    // message loop.
    panel.GetKey (VXDTopPanel::mixerKey).setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (page->isVisible());
    EXPECT_FALSE (panel.GetStudio().isVisible());
    EXPECT_EQ (page->GetMixer().getBounds(), page->getLocalBounds());
    EXPECT_FALSE (page->GetMixer().getBounds().isEmpty());
    // A click on the page reaches the mixer's own components, not the page.
    const auto centre = page->getBounds().getCentre();
    // getComponentAt returns the deepest component under the point, so the mixer or anything
    // inside it is right; the page itself or another view on top would fail.
    auto* hit = panel.getComponentAt (centre);
    ASSERT_NE (hit, nullptr);
    EXPECT_TRUE (hit == &page->GetMixer() || page->GetMixer().isParentOf (hit));

    VXDPreset kit (nullptr, juce::File (FreshTestFolder().string()));
    panel.SetKitPreset (&kit);
    EXPECT_EQ (page->GetKitPreset(), &kit);

    // Another key going on is enough to hide the mixer; its own key is not switched off here.
    panel.GetKey (VXDTopPanel::libraryKey).setToggleState (true, juce::sendNotificationSync);
    EXPECT_FALSE (page->isVisible());
}

TEST_F (MixerViewTest, RandomClicksDragsAndMessagesLeaveItWhole)
{
    auto view = Make();
    VXDPreset kit (nullptr, juce::File (FreshTestFolder().string()));
    // The seed is fixed, so a failing run can be repeated. Nothing is compared at the end: the
    // view just has to survive clicks, events, messages and painting in mixed order.
    std::mt19937 random (36);
    ScriptedDialogService dialogs;
    platform::ScopedDialogService scoped (dialogs);
    // The ranges match 19 strips of 35 by 375 pixels, while the values below reach half a unit
    // past both ends of 0 to 1, so controls also meet parameters out of range.
    std::uniform_int_distribution<int> what (0, 7), strip (0, 18), x (0, 34), y (0, 374);
    std::uniform_real_distribution<float> value (-0.5f, 1.5f);
    for (int step = 0; step < 3000; ++step)
    {
        VXDSlice& s = view->GetStrip (strip (random));
        juce::Component* target = s.getComponentAt (x (random), y (random));
        // getComponentAt returns null when the point hits nothing, and the strip itself then takes
        // the mouse events.
        if (target == nullptr)
            target = &s;
        MouseEvents mouse (*target);
        switch (what (random))
        {
            case 0: target->mouseDown (mouse.Press (3.0f, 3.0f)); target->mouseUp (mouse.Release (3.0f, 3.0f)); break;
            case 1:
                target->mouseDown (mouse.Press (5.0f, 5.0f));
                target->mouseDrag (mouse.Drag (5.0f, (float) y (random) - 180.0f));
                target->mouseUp (mouse.Release (5.0f, 5.0f));
                break;
            case 2:
            {
                std::map<int, std::pair<int8_t, int8_t>> entries;
                // The left level runs from -120 to 118. The right one wraps above 127, so y = 300
                // gives 172, stored as -84; together they reach far beyond the meter's range of
                // -90 to 24.
                entries[strip (random)] = { (int8_t) (x (random) * 7 - 120), (int8_t) (y (random) - 128) };
                SendMeters (entries);
                break;
            }
            case 3: view->MeterTimerTick(); break;
            case 4: gui.Echo (std::vector<int> { P::selectedDrum, P::selectedDrumVolume, P::selectedDrumPan, P::effectsBypass,
                                                 345 + 12 * strip (random) % 16 }[(size_t) (step % 5)], value (random));
                break;
            // The message holds two ints, where a full effect type message has three, and its
            // first runs from -2 to 16, so the handlers also meet short messages and strips that
            // do not exist.
            case 5: gui.messenger.DispatchGuiMessage (step % 2 ? T::mixerChanged : T::setEffectType, Message ({ strip (random) - 2, x (random) % 3 }));
                break;
            // Steps divisible by 3 take the kit away, so the strips have to refresh without one as
            // well.
            case 6: view->SetKitPreset (step % 3 ? &kit : nullptr); break;
            default: (void) view->createComponentSnapshot ({ 0, 0, 100, 100 }); break;
        }
    }
    SUCCEED();
}

TEST_F (MixerViewTest, TheEffectWindowsPanelsRecordTheirPresetsOnTheKitTheMixerShows)
{
    auto view = Make();
    VXDPreset kit (nullptr, juce::File (FreshTestFolder().string()));
    view->SetKitPreset (&kit);
    // The kit is given to the view before the window opens, so it has to travel from the view
    // through the window to the panel.
    view->OpenFxEditor (2, 0);
    VXDFxPanel* delay = view->GetEditWindow().GetPanel (0);
    ASSERT_NE (delay, nullptr);
    ASSERT_GE (delay->GetPresetCombo().getNumItems(), 2) << "the delay's factory presets";
    delay->GetPresetCombo().setSelectedItemIndex (1, juce::sendNotificationSync);
    // Strip and slot in the attribute's name count from zero, strip 2 and slot 0, but the preset's
    // number counts from 1: the item at index 1 is "2".
    EXPECT_EQ (kit.GetAttribute ("Track_2_FX_0_PresetNum"), "2");
    EXPECT_EQ (kit.GetAttribute ("Track_2_FX_0_PresetModified"), "False");
}
