/*
 * Shows the state of the controller's connection as a title, a text for the mode and a turning
 * spinner. Show puts the state in a mode and starts the timer; Tick then gives the state the
 * current time and does what it answers: repaint, go over to the failed mode, or hide. The texts
 * are laid out ahead as glyphs, so paint only draws them.
 */
#include "HWConnectPopUp.h"

#include "EmbeddedPictures.h"
#include "VXDLookAndFeel.h"

namespace NORVELL_VEXEL
{
namespace
{
// This counter has no fixed calendar origin, so only the difference between two readings has a
// meaning.
int64_t SystemMilliseconds() { return (int64_t) juce::Time::getMillisecondCounterHiRes(); }

juce::Font MainFont (float height)
{
    // Without a look and feel the default font is used at the same height.
    if (VXDLookAndFeel* lookAndFeel = VXDLookAndFeel::GetInstance())
        return lookAndFeel->GetMainFont().withHeight (height);
    return juce::Font (height);
}
} // namespace

HWConnectPopUp::HWConnectPopUp()
    : now (SystemMilliseconds), background (EmbeddedPictures::Load (vexel_resources::LoosePicture::connectPopupBackground)),
      spinner (EmbeddedPictures::Load (vexel_resources::LoosePicture::connectPopupSpinner))
{
    // Clicks pass through to whatever lies beneath the popup.
    setInterceptsMouseClicks (false, false);
}

HWConnectPopUp::~HWConnectPopUp() { stopTimer(); }

void HWConnectPopUp::Show (int mode)
{
    JUCE_ASSERT_MESSAGE_THREAD
    setVisible (true);
    // The state takes the mode first, because the layout below reads its text from there.
    state.Show (mode, now());
    LayOutTexts();
    // Starting a timer that already runs gives it the new mode's interval.
    startTimer (ConnectPopupState::IntervalOf (mode));
    repaint();
}

void HWConnectPopUp::Tick()
{
    switch (state.Tick (now()))
    {
        case ConnectPopupState::Step::repaint: repaint(); break;
        case ConnectPopupState::Step::timedOut:
            stopTimer();
            // Show starts the timer again, so the failed mode runs on its own interval until the
            // state asks to hide it.
            Show (ConnectPopupState::failed);
            break;
        case ConnectPopupState::Step::hide:
            stopTimer();
            setVisible (false);
            if (warnAfterHide)
            {
                // Cleared before the call, so one request gives one warning even if the callback
                // leads back here.
                warnAfterHide = false;
                if (showWarning)
                    showWarning();
            }
            break;
    }
}

void HWConnectPopUp::LayOutTexts()
{
    // The two texts are placed around a block centred in the height. With a height of 200 and a
    // block of 60, the title starts at 70 - 5 = 65 and the mode text at 130 - 30 = 100.
    const float w = (float) getWidth(), h = (float) getHeight(), block = (float) textBlockHeight;
    titleGlyphs.clear();
    titleGlyphs.addFittedText (MainFont (30.0f), "Vexel Controller", 0.0f, std::floor ((h - block) / 2.0f) - 5.0f, w, 30.0f,
                               juce::Justification::centred, 1);
    modeGlyphs.clear();
    modeGlyphs.addFittedText (MainFont (20.0f), ConnectPopupState::TextOf (state.GetMode()), 0.0f, std::floor ((h + block) / 2.0f) - 30.0f, w,
                              30.0f, juce::Justification::centred, 1);
    repaint();
}

void HWConnectPopUp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.1f));
    const int w = getWidth(), h = getHeight();
    g.setOpacity (1.0f);
    if (background.isValid())
        g.drawImageAt (background, (w - background.getWidth()) / 2, (h - background.getHeight()) / 2);
    if (spinner.isValid())
    {
        // The order matters: the spinner's centre is moved to the origin, turned there, then moved
        // to the popup's centre. Turned first, it would swing around its corner.
        const float cx = (float) w / 2.0f, cy = (float) h / 2.0f;
        g.drawImageTransformed (spinner, juce::AffineTransform::translation (-(float) spinner.getWidth() / 2.0f, -(float) spinner.getHeight() / 2.0f)
                                             .rotated (state.GetSpinnerAngle())
                                             .translated (cx, cy));
    }
    g.setColour (juce::Colours::white);
    titleGlyphs.draw (g);
    modeGlyphs.draw (g);
}

} // namespace NORVELL_VEXEL
