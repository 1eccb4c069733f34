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
    setClickingTogglesState (true);
}

void VXDMuteSoloButton::paintOverChildren (juce::Graphics& g)
{
    g.setColour (WidgetColours::Find (*this, WidgetColours::muteSoloTextColourId));
    g.setFont (WidgetFonts::Plain (letterHeight));
    g.drawFittedText (getButtonText(), getLocalBounds(), juce::Justification::centred, 1, minimumScale);
}

} // namespace NORVELL_VEXEL
