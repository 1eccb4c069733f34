/*
 * Drives a JUCE window by way of the X server: the pointer, button and key events that
 * XServerInput sends come back to the window as ordinary toolkit events, and its pixels are read
 * off the screen. The toolkit handles such events only while its message loop runs, so presses and
 * keys are followed by a Pump before their effects are checked. Without a display the test is
 * skipped.
 */
#include "platform/uidriver/XServerInput.h"

#include "tests/support/TestDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
/** A window painted one colour that counts the presses and keys it is given. */
class Target : public juce::Component
{
public:
    Target() { setWantsKeyboardFocus (true); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff20a040)); }
    void mouseDown (const juce::MouseEvent& e) override
    {
        ++presses;
        at = e.getPosition();
    }
    void mouseUp (const juce::MouseEvent&) override { ++releases; }
    bool keyPressed (const juce::KeyPress& key) override
    {
        keys.add (key.getTextDescription());
        return true;
    }

    int presses = 0, releases = 0;
    juce::Point<int> at;
    juce::StringArray keys;
};

void Pump (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}
} // namespace

TEST (XServerInputTest, PressesKeysAndPixelsGoThroughTheXServer)
{
    if (! vexel_test::PrepareTestDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    juce::ScopedJuceInitialiser_GUI toolkit;
    platform::XServerInput input;
    ASSERT_TRUE (input.IsValid()) << "the X server has XTest";

    Target target;
    target.setBounds (100, 120, 200, 150);
    target.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    target.setVisible (true);
    // Lets the window be mapped and painted before the pointer is aimed at it.
    Pump (300);

    const auto origin = target.getScreenPosition();
    // The pointer takes screen coordinates: with the window at (100, 120) this is (140, 150),
    // which the window must report as its own (40, 30).
    input.MoveTo (origin + juce::Point<int> (40, 30));
    input.Press (1);
    Pump (80);
    input.Release (1);
    Pump (200);
    EXPECT_EQ (target.presses, 1);
    EXPECT_EQ (target.releases, 1);
    EXPECT_EQ (target.at, juce::Point<int> (40, 30)) << "where the pointer was";

    // The press gave the window the focus, as a window manager would: keys reach it.
    target.grabKeyboardFocus();
    EXPECT_TRUE (input.Key ("a", false, true, false));
    EXPECT_FALSE (input.Key ("NoSuchKeyAnywhere", false, false, false));
    Pump (200);
    ASSERT_FALSE (target.keys.isEmpty());
    EXPECT_EQ (target.keys[0], "ctrl + A");

    const juce::Image shot = input.Capture (target.getScreenBounds());
    ASSERT_EQ (shot.getWidth(), 200);
    ASSERT_EQ (shot.getHeight(), 150);
    // The middle of the 200 by 150 window, in the colour paint fills it with.
    EXPECT_EQ (shot.getPixelAt (100, 75).getARGB(), 0xff20a040u);
    EXPECT_FALSE (input.Capture ({ -500, -500, 100, 100 }).isValid()) << "off the screen";
}
