/*
 * Draws a picture key with one letter on top. The base button paints the picture for its state,
 * resized lays the letter out as glyphs, and paintOverChildren draws them in the colour of the
 * moment. Laying out only on a size change keeps text fitting out of each paint.
 */
#include "VXDSwitchButtonLetter.h"

#include "VXD/gui/views/common/ViewColours.h"
#include "VXD/gui/views/common/ViewPictures.h"
#include "VXD/gui/widgets/WidgetFonts.h"

namespace NORVELL_VEXEL
{
namespace
{
SwitchButtonPictures LetterPictures()
{
    using S = SwitchButtonPictures::State;
    using L = vexel_resources::LoosePicture;
    const juce::Image key = ViewPictures::Get (L::songLetterKey);
    const juce::Image pressed = ViewPictures::Get (L::songLetterPressed);
    // Disabled states share the pressed picture, so a key that cannot be used looks pushed in. The
    // on states repeat the off ones.
    return SwitchButtonPictures::Of ({ { S::normal, key }, { S::hover, key }, { S::onNormal, key }, { S::onHover, key },
                                       { S::pressed, pressed }, { S::disabled, pressed }, { S::onPressed, pressed }, { S::onDisabled, pressed } });
}
} // namespace

VXDSwitchButtonLetter::VXDSwitchButtonLetter (NJGuiInterface* gui, const juce::String& text, const juce::String& tooltip)
    : VXDSwitchButton (gui, noParameter, LetterPictures()), letter (text)
{
    setTooltip (tooltip);
    // A command key: a click acts once, it does not stay down.
    setClickingTogglesState (false);
}

juce::Colour VXDSwitchButtonLetter::LetterColour() const
{
    const bool lit = isOver() || isDown();
    return ViewColours::Find (*this, lit ? ViewColours::highlightColourId : ViewColours::inkColourId);
}

void VXDSwitchButtonLetter::resized()
{
    VXDSwitchButton::resized();
    // Adding text appends to the arrangement, so without the clear each resize would leave another
    // letter behind.
    glyphs.clear();
    glyphs.addFittedText (WidgetFonts::Bold (letterHeight), letter, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(),
                          juce::Justification::centred, 1, 0.7f);
}

// Runs after the button's own paint, which keeps the letter above the picture.
void VXDSwitchButtonLetter::paintOverChildren (juce::Graphics& g)
{
    g.setColour (LetterColour());
    glyphs.draw (g);
}

} // namespace NORVELL_VEXEL
