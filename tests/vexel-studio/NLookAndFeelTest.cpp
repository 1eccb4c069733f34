/*
 * Checks the look and feel's colours and measures, then renders components into images and
 * examines pixels. The look is installed as JUCE's default for each test and removed afterwards.
 * Because text and picture edges vary with the rendering, the image tests count pixels within a
 * tolerance or compare two places, and do not expect exact pictures.
 */
#include "vexel-studio/ControlKind.h"
#include "vexel-studio/EditorColours.h"
#include "vexel-studio/FileBasedMidiControlTemplate.h"
#include "vexel-studio/KnobParametersTabbedComponent.h"
#include "vexel-studio/MIDIControlSlider.h"
#include "vexel-studio/NLookAndFeel.h"

#include <gtest/gtest.h>

using namespace NORVELL_STUDIO;

namespace
{
// Compares channel by channel and leaves alpha out. The 8-bit channels are promoted to int before
// the subtraction, so a negative difference does not wrap around.
bool Near (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

class NLookAndFeelTest : public ::testing::Test
{
protected:
    NLookAndFeelTest() { juce::LookAndFeel::setDefaultLookAndFeel (NLookAndFeel::CreateInstance()); }
    ~NLookAndFeelTest() override
    {
        // JUCE must let go of the instance before it is deleted, or components would be left with
        // a dangling default.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        NLookAndFeel::DeleteInstance();
    }

    juce::ScopedJuceInitialiser_GUI toolkit;
};
} // namespace

TEST_F (NLookAndFeelTest, ItsColoursAndMeasures)
{
    auto& lookAndFeel = *NLookAndFeel::GetInstance();
    EXPECT_EQ (NLookAndFeel::CreateInstance(), &lookAndFeel) << "one per process";
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::backgroundColourId), juce::Colours::white);
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::highlightedTextColourId), juce::Colour (122, 172, 222));
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colours::black.withAlpha (0.5f));
    EXPECT_EQ (lookAndFeel.findColour (juce::ProgressBar::foregroundColourId), juce::Colour (0xffff9900));
    EXPECT_EQ (lookAndFeel.getAlertBoxWindowFlags(), juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow
                                                         | juce::ComponentPeer::windowIsSemiTransparent);
    EXPECT_EQ (lookAndFeel.getAlertWindowButtonHeight(), 31);
    EXPECT_EQ (lookAndFeel.getAlertWindowFont().getHeight(), 11.0f);
    EXPECT_EQ (lookAndFeel.getTabButtonOverlap (25), 0);
    EXPECT_EQ (lookAndFeel.getTabButtonSpaceAroundImage(), 0);
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.addTab ("A much longer name than fits", juce::Colours::transparentBlack, -1);
    // The name is far too long on purpose: a width taken from the text would not come to 116.
    EXPECT_EQ (lookAndFeel.getTabButtonBestWidth (*bar.getTabButton (0), 25), 116) << "whatever the text";
}

TEST_F (NLookAndFeelTest, AButtonOfAnyHeightBecomes31HighOnItsPicture)
{
    juce::TextButton button ("Save");
    button.setSize (120, 50);
    // Taken for its effect: painting the button, set to 50 high above, brings it to 31. Only the
    // second snapshot has the final size and is examined.
    const juce::Image first = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (button.getHeight(), 31);
    const juce::Image shot = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
    // The picture's ends at the edges, its middle column stretched between, the text in light.
    EXPECT_GT (shot.getPixelAt (60, 3).getAlpha(), 0);
    // Counts bright pixels in a 40 by 16 area around the middle, where the label lies. More than
    // 10 of 640 is enough to show text without relying on the shape of its letters.
    int light = 0;
    for (int x = 40; x < 80; ++x)
        for (int y = 6; y < 22; ++y)
            light += shot.getPixelAt (x, y).getBrightness() > 0.7f ? 1 : 0;
    EXPECT_GT (light, 10) << "the text";
    EXPECT_EQ (NLookAndFeel::GetInstance()->getTextButtonFont (button, 31).getHeight(), 15.0f);
}

TEST_F (NLookAndFeelTest, AnEditorPaintsItsRowsTabsAndKnob)
{
    FileBasedMidiControlTemplate document;
    auto& record = *document.GetKnob (26).GetRecord (0);
    record.messageType = 2;
    record.SetMinimum (0);
    record.SetMaximum (127);
    KnobParametersTabbedComponent editor (document);
    editor.SetControl (&document.GetKnob (26));
    // Tabs are 116 wide and the bar is 25 high. So x = 58 is the middle of the first tab, 58 + 116
    // the middle of the second, and the name row starts at y = 25.
    editor.setBounds (0, 0, 640, 105);
    const juce::Image shot = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);

    // The front tab "Track 1" on its picture, its orange mark on top; the other tabs darker.
    const juce::Colour front = shot.getPixelAt (58, 14), other = shot.getPixelAt (58 + 116, 14);
    EXPECT_GT (front.getBrightness(), other.getBrightness());
    EXPECT_TRUE (Near (shot.getPixelAt (58, 2), juce::Colour (EditorColours::value), 40));
    // The name row's band (pale blue, translucent) under "Name" and the orange value beside it.
    const juce::Colour band = shot.getPixelAt (8, 25 + 12);
    EXPECT_GT (band.getAlpha(), 20);
    EXPECT_GT (band.getBlue(), band.getRed());
    // Searches the value's part of the name row, to the right of its title, for pixels near the
    // orange used for values.
    int orange = 0;
    for (int x = 110; x < 220; ++x)
        for (int y = 25 + 4; y < 25 + 22; ++y)
            orange += Near (shot.getPixelAt (x, y), juce::Colour (EditorColours::value), 30) ? 1 : 0;
    EXPECT_GT (orange, 20) << "the knob's name in orange";
}

TEST_F (NLookAndFeelTest, TheRangeKnobDrawsTheFrameOfItsValue)
{
    MIDIControlSlider knob;
    // No size has been set, so 35 by 35 is the knob's own, and the loops below rely on it.
    ASSERT_EQ (knob.getWidth(), 35);
    ASSERT_EQ (knob.getHeight(), 35);
    // No notification is needed: the picture must follow the value itself, not a listener.
    knob.setValue (0, juce::dontSendNotification);
    const juce::Image low = knob.createComponentSnapshot (knob.getLocalBounds(), true, 1.0f);
    knob.setValue (127, juce::dontSendNotification);
    const juce::Image high = knob.createComponentSnapshot (knob.getLocalBounds(), true, 1.0f);
    // The two ends of the range should give clearly different pictures; more than 20 of 1225
    // pixels is beyond a stray edge.
    int differing = 0;
    for (int y = 0; y < 35; ++y)
        for (int x = 0; x < 35; ++x)
            differing += low.getPixelAt (x, y) != high.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 20) << "another frame of the strip";
    // Two frames could differ and still be nearly blank, so the second count asks for more than
    // 300 fairly opaque pixels.
    int ink = 0;
    for (int y = 0; y < 35; ++y)
        for (int x = 0; x < 35; ++x)
            ink += high.getPixelAt (x, y).getAlpha() > 100 ? 1 : 0;
    EXPECT_GT (ink, 300) << "a knob, not nothing";
}
