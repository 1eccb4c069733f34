/*
 * Covers the smaller widgets: mute and solo strips with their owner, the close button, the
 * background panel, text fields and the LCD text button. The strips read and follow parameters
 * through the recording interface, and setting them from code must not write back. Appearance is
 * judged from snapshots with some tolerance for scaling and font rendering. The text field test
 * differs from the rest in needing a real display with keyboard focus, and it skips itself where
 * there is none.
 */
#include "VXD/gui/widgets/HackedTextEditor1.h"
#include "VXD/gui/widgets/NJPanel.h"
#include "VXD/gui/widgets/TextEditorFactory.h"
#include "VXD/gui/widgets/VXDCloseButton.h"
#include "VXD/gui/widgets/VXDLcdTextButton.h"
#include "VXD/gui/widgets/VXDMuteSoloButtonHandler.h"
#include "VXD/gui/widgets/VXDMuteSoloButtonHandlerOwner.h"

#include "VXD/gui/shell/VXDLookAndFeel.h"

#include "tests/support/RecordingGuiInterface.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

namespace
{
class SmallWidgetsTest : public ::testing::Test
{
protected:
    static juce::Colour PixelAt (juce::Component& c, int x, int y)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f).getPixelAt (x, y);
    }

    // Comes before the interface so that JUCE is running for the whole life of the fixture's other
    // member and of the widgets in each test.
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::RecordingGuiInterface gui;
};
} // namespace

TEST_F (SmallWidgetsTest, AStripBindsMuteAndSoloToItsTrackAndOnlyTrackStripsShowThem)
{
    // The mute id is 7 + strip and the solo id is 23 + strip. From strip 16 on the ids run past
    // their blocks: its mute id of 23 is the solo id of strip 0. Such strips keep both buttons
    // hidden.
    const struct
    {
        int strip;
        int mute, solo;
        bool shown;
    } strips[] = { { 0, 7, 23, true }, { 15, 22, 38, true }, { 16, 23, 39, false }, { 18, 25, 41, false } };
    for (const auto& s : strips)
    {
        VXDMuteSoloButtonHandler handler (&gui, s.strip);
        EXPECT_EQ (handler.GetMuteButton().GetParameterId(), s.mute) << s.strip;
        EXPECT_EQ (handler.GetSoloButton().GetParameterId(), s.solo) << s.strip;
        EXPECT_EQ (handler.GetMuteButton().isVisible(), s.shown) << s.strip;
        EXPECT_EQ (handler.GetSoloButton().isVisible(), s.shown) << s.strip;
        EXPECT_EQ (handler.GetMuteButton().getButtonText(), "M");
        EXPECT_EQ (handler.GetSoloButton().getButtonText(), "S");
        EXPECT_EQ (handler.GetMuteButton().getParentComponent(), &handler);
    }
}

TEST_F (SmallWidgetsTest, TheOwnerSetsEveryHandlerFromItsParametersAndSkipsEmptySlots)
{
    VXDMuteSoloButtonHandlerOwner owner (&gui);
    std::vector<std::unique_ptr<VXDMuteSoloButtonHandler>> handlers;
    for (int t = 0; t < 16; ++t)
    {
        handlers.push_back (std::make_unique<VXDMuteSoloButtonHandler> (&gui, t));
        // The owner receives bare pointers while the vector keeps the ownership. Slot 5 stays
        // empty, so the update has to pass over a null entry.
        if (t != 5)
            owner.SetHandler (t, handlers.back().get());
        // The values are stored without an echo, so the buttons do not follow them until the owner
        // reads them in UpdateMuteSoloButtons.
        gui.values[7 + t] = t % 2 == 0 ? 1.0f : 0.0f;
        gui.values[23 + t] = t % 3 == 0 ? 1.0f : 0.0f;
    }
    owner.UpdateMuteSoloButtons (9);
    EXPECT_EQ (owner.GetUpdateValue(), 9);
    for (int t = 0; t < 16; ++t)
    {
        const bool updated = t != 5;
        // The patterns differ so that a swapped mute and solo would show: track 2 is muted only,
        // track 3 is solo only, and track 6 is both.
        EXPECT_EQ (handlers[(size_t) t]->GetMuteButton().getToggleState(), updated && t % 2 == 0) << t;
        EXPECT_EQ (handlers[(size_t) t]->GetSoloButton().getToggleState(), updated && t % 3 == 0) << t;
    }
    EXPECT_TRUE (gui.writes.empty()) << "setting a button writes nothing";
    // Track 2 was muted by the update, so this is a real change of state.
    handlers[2]->SetMuted (false);
    EXPECT_FALSE (handlers[2]->GetMuteButton().getToggleState());
    EXPECT_EQ (owner.GetHandler (5), nullptr);
    // Index 16 is one past the last track and gives null, just like an empty slot.
    EXPECT_EQ (owner.GetHandler (16), nullptr);
}

TEST_F (SmallWidgetsTest, AMuteButtonPaintsItsLetterOverItsPicture)
{
    VXDMuteSoloButton button (&gui, 7, "M");
    EXPECT_EQ (button.getWidth(), 18);
    EXPECT_EQ (button.getHeight(), 16);
    const juce::Image snapshot = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
    int dark = 0;
    // The 8 by 8 area in the middle of the 18 by 16 button is where the letter falls. A few nearly
    // black pixels are enough, so the check does not depend on the exact font.
    for (int y = 4; y < 12; ++y)
        for (int x = 5; x < 13; ++x)
            dark += snapshot.getPixelAt (x, y).getBrightness() < 0.15f ? 1 : 0;
    EXPECT_GT (dark, 4) << "the black letter";
    gui.Echo (7, 1.0f);
    const juce::Image on = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
    // Column 2 lies left of the area searched for the letter, so a difference here comes from the
    // picture.
    EXPECT_NE (on.getPixelAt (2, 8), snapshot.getPixelAt (2, 8)) << "the on picture";
}

TEST_F (SmallWidgetsTest, TheCloseButtonBrightensItsColourWhenHoveredAndPressedAndTakesEscape)
{
    const juce::Colour grey (100, 100, 100);
    VXDCloseButton close (grey);
    EXPECT_EQ (close.getName(), "CloseButton");
    EXPECT_EQ (close.getWidth(), 10);
    EXPECT_EQ (close.getHeight(), 10);
    EXPECT_TRUE (close.isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)));
    // The cross in each look: 255 - (255 - c) / (1 + a) for each channel, the fraction dropped.
    const struct
    {
        juce::Button::ButtonState state;
        // For a channel of 100, a = 0.2 gives 255 - 155 / 1.2 = 125.8, so 125, and a = 0.4 gives
        // 144.3, so 144.
        int level;
    } looks[] = { { juce::Button::buttonNormal, 100 }, { juce::Button::buttonOver, 125 }, { juce::Button::buttonDown, 144 } };
    for (const auto& look : looks)
    {
        close.setState (look.state);
        const juce::Colour centre = PixelAt (close, 5, 5);
        EXPECT_EQ (centre.getAlpha(), 255) << (int) look.state;
        EXPECT_NEAR (centre.getRed(), look.level, 1) << (int) look.state;
        EXPECT_NEAR (centre.getBlue(), look.level, 1) << (int) look.state;
    }
    // Escape is registered from construction, so an owner that needs the key for something else
    // has to switch it off.
    close.SetEscapeShortcut (false);
    EXPECT_FALSE (close.isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)));
}

TEST_F (SmallWidgetsTest, APanelStretchesItsBackgroundOverItself)
{
    const juce::Colour blue (20, 40, 200);
    NJPanel panel;
    panel.setSize (100, 50);
    panel.SetBackgroundImage (vexel_test::TestPicture (10, 10, blue), false);
    EXPECT_EQ (panel.getWidth(), 100) << "without resize the panel keeps its size";
    // The picture is only 10 by 10, so blue near the far corner at (97, 47) shows that it was
    // stretched and not drawn once at the top left.
    for (const juce::Point<int> p : { juce::Point<int> (50, 25), juce::Point<int> (2, 2), juce::Point<int> (97, 47) })
    {
        const juce::Colour pixel = PixelAt (panel, p.x, p.y);
        EXPECT_NEAR (pixel.getBlue(), blue.getBlue(), 3) << p.toString();
        EXPECT_GT (pixel.getAlpha(), 240) << p.toString();
    }
    // The second argument makes the panel take the picture's size, replacing the 100 by 50 set
    // before.
    panel.SetBackgroundImage (vexel_test::TestPicture (30, 20, blue), true);
    EXPECT_EQ (panel.getBounds().getWidth(), 30);
    EXPECT_EQ (panel.getBounds().getHeight(), 20);
    NJPanel bare;
    bare.setSize (10, 10);
    EXPECT_EQ (PixelAt (bare, 5, 5).getAlpha(), 0);
}

TEST_F (SmallWidgetsTest, FieldsStayInTheirParentOnlyUnderTheHostsThatPassTheKeysOn)
{
    using H = juce::PluginHostType;
    // Hosts are matched by exact type and not by family: CakewalkByBandlab and TracktionWaveform
    // get the field with its own window although other Cakewalk and Tracktion entries do not.
    const struct
    {
        H::HostType host;
        bool embedded;
    } hosts[] = { { H::CakewalkSonar8, true }, { H::CakewalkSonarGeneric, true }, { H::Tracktion3, true },
                  { H::TracktionGeneric, true }, { H::CakewalkByBandlab, false }, { H::TracktionWaveform, false },
                  { H::AbletonLive10, false }, { H::UnknownHost, false } };
    for (const auto& h : hosts)
    {
        EXPECT_EQ (TextEditorFactory::KeepsFieldsEmbedded (h.host), h.embedded) << (int) h.host;
        const auto field = TextEditorFactory::CreateTextEditorFor (h.host, "name", '*');
        // A null cast means a plain editor, which is what an embedding host must get.
        EXPECT_EQ (dynamic_cast<HackedTextEditor1*> (field.get()) == nullptr, h.embedded) << (int) h.host;
        EXPECT_EQ (field->getName(), "name");
        EXPECT_EQ (field->getPasswordCharacter(), (juce::juce_wchar) '*');
    }
    // The temporary that owns the editor lives until the end of the whole expression, so the
    // pointer is still valid when it is compared.
    EXPECT_NE (dynamic_cast<HackedTextEditor1*> (TextEditorFactory::CreateTextEditor ("x").get()), nullptr)
        << "the test program is no host that passes keys on";
}

TEST_F (SmallWidgetsTest, AFieldBecomesItsOwnWindowWhileItHasTheFocus)
{
    if (! vexel_test::PrepareTestDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    juce::Component window;
    // Without this the window could not take the focus back further down, and the field would
    // never be told to return.
    window.setWantsKeyboardFocus (true);
    window.setBounds (100, 100, 300, 200);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    HackedTextEditor1 field;
    window.addAndMakeVisible (field);
    field.setBounds (20, 30, 150, 20);
    // Taken while the field is still a child; once it is a window of its own, its bounds are no
    // longer relative to the parent.
    const juce::Rectangle<int> onScreen = field.getScreenBounds();

    field.grabKeyboardFocus();
    // Focus changes arrive through the message loop, so the field gets time to move before it is
    // examined.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    if (! field.isOnDesktop())
        GTEST_SKIP() << "the display gave the window no keyboard focus";
    EXPECT_EQ (field.getParentComponent(), nullptr);
    EXPECT_EQ (field.getScreenBounds(), onScreen) << "at the same place on the screen";

    // Losing the focus sends the field home, where it must regain its old parent, its bounds in
    // that parent and its visibility.
    window.grabKeyboardFocus();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_FALSE (field.isOnDesktop());
    EXPECT_EQ (field.getParentComponent(), &window);
    EXPECT_EQ (field.getBounds(), juce::Rectangle<int> (20, 30, 150, 20)) << "back where it was";
    EXPECT_TRUE (field.isVisible());
}

TEST_F (SmallWidgetsTest, TheLcdButtonTakesTheSmallFontOrTheLookAndFeelsTextHeight)
{
    // The second argument selects the font: 1 gives the small one of height 10, and 0 asks the
    // look and feel for its text height.
    VXDLcdTextButton small ("Edit", 1), normal ("Edit", 0);
    EXPECT_EQ (small.GetFontHeight(), 10.0f);
    EXPECT_EQ (normal.GetFontHeight(), 11.0f) << "no editor look and feel: the framework's 11";
    EXPECT_EQ (small.getButtonText(), "Edit");
    normal.setSize (60, 16);
    normal.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    const juce::Image snapshot = normal.createComponentSnapshot (normal.getLocalBounds(), true, 1.0f);
    int lit = 0;
    // Row 8 is the middle of the 16-pixel height and so crosses the letters. The transparent pixel
    // at x = 2 also shows that the button fills in no background.
    for (int x = 0; x < 60; ++x)
        lit += snapshot.getPixelAt (x, 8).getAlpha() > 100 ? 1 : 0;
    EXPECT_GT (lit, 3) << "the text is drawn";
    EXPECT_EQ (snapshot.getPixelAt (2, 8).getAlpha(), 0) << "centred, away from the edge";
}
