/*
 * Draws a cached letter over the switch picture, so that painting usually lays out nothing.
 */
#include "VXDMuteSoloButton.h"

#include "WidgetColours.h"
#include "WidgetFonts.h"

#include "VXD/gui/shell/EmbeddedPictures.h"

namespace NORVELL_VEXEL
{
namespace
{
SwitchButtonPictures MuteSoloPictures()
{
    using vexel_resources::LoosePicture;
    using State = SwitchButtonPictures::State;
    // The on picture stands for every on look; the toolkit falls back to it.
    return SwitchButtonPictures::Of ({ { State::normal, EmbeddedPictures::Load (LoosePicture::muteSoloNormal) },
                                       { State::onNormal, EmbeddedPictures::Load (LoosePicture::muteSoloOn) } });
}
} // namespace

VXDMuteSoloButton::VXDMuteSoloButton (NJGuiInterface* gui, int parameterId, const juce::String& letter)
    : VXDSwitchButton (gui, parameterId, MuteSoloPictures())
{
    setButtonText (letter);
    // The toolkit itself flips the toggle state on a click.
    setClickingTogglesState (true);
    LayOutLetter();
}

void VXDMuteSoloButton::LayOutLetter()
{
    laidOutText = getButtonText();
    letter.clear();
    // One line at most, squeezed to no less than 0.7 of its width to make it fit.
    letter.addFittedText (WidgetFonts::Plain (letterHeight), laidOutText, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(),
                          juce::Justification::centred, 1, minimumScale);
}

void VXDMuteSoloButton::resized()
{
    // The letter is centred in the button's bounds, so a new size makes the old layout wrong.
    VXDSwitchButton::resized();
    LayOutLetter();
}

void VXDMuteSoloButton::paintOverChildren (juce::Graphics& g)
{
    // Catches a text set after the last layout; a new colour needs none, being looked up on each
    // paint.
    if (getButtonText() != laidOutText)
        LayOutLetter();
    g.setColour (WidgetColours::Find (*this, WidgetColours::muteSoloTextColourId));
    letter.draw (g);
}

} // namespace NORVELL_VEXEL
