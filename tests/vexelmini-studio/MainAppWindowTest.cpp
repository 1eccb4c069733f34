/*
 * Checks the small editor's main window against a simulated controller on a loopback bus, then its
 * look and feel alone. The window test is one long sequence whose state carries over: menus while
 * unconnected, the connection, file commands, the about panel, a store and the closing. A scripted
 * service records dialog requests for the test to inspect, and a counter stands in for quitting.
 * The second test compares colours, button outlines and a snapshot without any main window.
 */
#include "MiniTestSupport.h"

#include "vexelmini-studio/MainAppWindow.h"
#include "vexelmini-studio/NLookAndFeel.h"

#include "tests/support/MouseEvents.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/TestDisplay.h"

#include <gtest/gtest.h>

using namespace NORVELL_MINI;
using namespace mini_test;

namespace
{
// Flattens a menu's top level into its texts, with "-" for each separator, so order and grouping
// can be compared at once.
juce::StringArray ItemTexts (const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        texts.add (it.getItem().isSeparator ? "-" : it.getItem().text);
    return texts;
}
} // namespace

TEST (MiniMainAppWindowTest, MenusCommandsAndClosingAreThePrograms)
{
    // Comes before JUCE is started; without a display the test is skipped, not failed.
    if (! vexel_test::PrepareTestDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::ScriptedDialogService dialogs;
    platform::ScopedDialogService useDialogs (dialogs);
    MiniRig rig ({}, true);
    // Set before the window exists, so the menus below can be read while nothing is connected.
    rig.controller->SetAnswersIdentity (false); // found only when it announces itself below
    int quits = 0;
    MainAppWindow window (rig.bus, [&quits] { ++quits; });
    EXPECT_EQ (window.getName(), "VexelMini Controller Studio");
    EXPECT_FALSE (window.isResizable());
    EXPECT_EQ (window.getMenuBarNames(), (juce::StringArray { "File", "Action" }));
    EXPECT_EQ (ItemTexts (window.getMenuForIndex (0, "File")).joinIntoString ("|"), "Open|Save|-|About VexelMini Controller Studio");
    EXPECT_EQ (ItemTexts (window.getMenuForIndex (1, "Action")), (juce::StringArray { "Store", "Reset", "-", "Connect" }));

    // Connected: no "Connect".
    auto& view = window.GetContent().GetView();
    rig.bus.WaitUntilIdle();
    rig.controller->SendIdentityReply();
    // The window has a link of its own, built on the bus alone, so the rig's Tick would not
    // advance it. Each round ticks that link, lets the answers arrive and runs the message loop.
    // The limit of 400 rounds turns an endless search into a failed assertion instead of a hang.
    for (int step = 0; step < 400 && view.GetLink().IsSearching(); ++step)
    {
        juce::Thread::sleep (1);
        view.GetLink().TickSearch();
        rig.bus.WaitUntilIdle();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    ASSERT_TRUE (view.IsConnected());
    // Only the "Connect" item goes; the separator before it stays as the last entry.
    EXPECT_EQ (ItemTexts (window.getMenuForIndex (1, "Action")), (juce::StringArray { "Store", "Reset", "-" }));

    // Ctrl+O and Ctrl+S are the file commands; the about command has no key.
    auto& keys = *window.GetCommandManager().getKeyMappings();
    EXPECT_TRUE (keys.containsMapping (MainAppWindow::openCommand, juce::KeyPress ('o', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_TRUE (keys.containsMapping (MainAppWindow::saveCommand, juce::KeyPress ('s', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_TRUE (keys.getKeyPressesAssignedToCommand (MainAppWindow::aboutCommand).isEmpty());
    // The false makes the call synchronous, so both requests are recorded before they are counted.
    window.GetCommandManager().invokeDirectly (MainAppWindow::openCommand, false);
    window.GetCommandManager().invokeDirectly (MainAppWindow::saveCommand, false);
    ASSERT_EQ (dialogs.fileChoosers.size(), 2u);
    EXPECT_EQ (dialogs.fileChoosers[0].kind, platform::FileChooserRequest::Kind::openFile);
    EXPECT_EQ (dialogs.fileChoosers[1].kind, platform::FileChooserRequest::Kind::saveFile);

    // The about panel covers the content and a click hides it.
    window.menuItemSelected (MainAppWindow::aboutCommand, MainAppWindow::fileMenu);
    auto& about = window.GetContent().GetAbout();
    EXPECT_TRUE (about.isVisible());
    EXPECT_EQ (about.getBounds(), window.GetContent().getLocalBounds());
    vexel_test::MouseEvents mouse (about);
    // The press alone hides the panel; no release is sent.
    about.mouseDown (mouse.Press (10, 10));
    EXPECT_FALSE (about.isVisible());

    window.menuItemSelected (MainAppWindow::storeItem, MainAppWindow::actionMenu);
    // The store command travels over the bus, so the controller's count is read only once the
    // traffic has settled.
    rig.bus.WaitUntilIdle();
    EXPECT_EQ (rig.controller->GetStoreCount(), 1);

    window.closeButtonPressed();
    EXPECT_EQ (quits, 1) << "nothing is asked";
    // Covers the whole test, not just the closing: no step above may have raised a message box.
    EXPECT_TRUE (dialogs.messageBoxes.empty());
}

TEST (MiniLookAndFeelTest, ButtonsAreRoundedWhereNothingJoinsAndLightenUnderTheMouse)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    NLookAndFeel look;
    EXPECT_EQ (look.findColour (juce::ComboBox::outlineColourId).getARGB(), 0xFF959595u);
    EXPECT_EQ (look.findColour (juce::ComboBox::buttonColourId).getARGB(), 0xFFD7D7D7u);
    EXPECT_EQ (look.findColour (juce::ComboBox::arrowColourId).getARGB(), 0xFF595959u);

    const juce::Rectangle<float> area (0.5f, 0.5f, 99.0f, 29.0f);
    const auto rounded = NLookAndFeel::CreateRoundedButtonPath (area, 9.0f, false, false, false, false);
    const auto square = NLookAndFeel::CreateRoundedButtonPath (area, 9.0f, true, true, false, false);
    // With a radius of 9 the corner's centre is (9.5, 9.5); the point (1, 1) is about 12 away from
    // it and so outside the curve.
    EXPECT_FALSE (rounded.contains (1.0f, 1.0f)) << "a curved corner leaves the corner out";
    EXPECT_TRUE (square.contains (1.0f, 1.0f)) << "joined on the left: square";
    EXPECT_EQ (rounded.getBounds(), area);

    // One colour for each direction: the dark one lightens under the mouse and the bright one
    // darkens. Both lose 0.2 of alpha, from 1.0 to 0.8 and from about 0.75 to 0.55.
    const juce::Colour dark (0xff203040), bright (0xc0e0e0e0);
    EXPECT_EQ (NLookAndFeel::FillColour (dark, false), dark);
    EXPECT_GT (NLookAndFeel::FillColour (dark, true).getBrightness(), dark.getBrightness());
    EXPECT_NEAR (NLookAndFeel::FillColour (dark, true).getFloatAlpha(), 0.8f, 0.01f);
    EXPECT_LT (NLookAndFeel::FillColour (bright, true).getBrightness(), bright.getBrightness());
    EXPECT_NEAR (NLookAndFeel::FillColour (bright, true).getFloatAlpha(), bright.getFloatAlpha() - 0.2f, 0.01f);

    juce::TextButton button ("Store");
    button.setLookAndFeel (&look);
    button.setSize (100, 30);
    // The button is never toggled on, yet this colour has to fill it. Dark blue has a blue of 139,
    // hence the threshold of 100 below.
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::darkblue);
    const auto shot = button.createComponentSnapshot (button.getLocalBounds());
    EXPECT_GT (shot.getPixelAt (50, 5).getBlue(), 100) << "filled with its on colour";
    EXPECT_LT (shot.getPixelAt (0, 0).getAlpha(), 128) << "outside the curved corner";
    button.setLookAndFeel (nullptr);
}
