/*
 * Paints a picture centred in the panel with a translucent heading over it, and places a credits
 * child from the same centring. The constructor sizes the panel to the picture, which runs resized
 * and so gives the credits their bounds before the panel is shown. Showing and hiding go through
 * setVisible, which passes the state on to the credits.
 */
#include "VXDAboutPanel.h"

namespace NORVELL_STUDIO
{
VXDAboutPanel::VXDAboutPanel (const juce::Image& aboutPicture, juce::String headingText, juce::Font textFont)
    : picture (aboutPicture), heading (std::move (headingText)), font (textFont), credits (GetCreditLines(), textFont)
{
    addChildComponent (credits);
    // A null image measures 0 by 0, so the panel is kept at least 1 by 1.
    setSize (juce::jmax (1, picture.getWidth()), juce::jmax (1, picture.getHeight()));
}

VXDAboutPanel::~VXDAboutPanel() = default;

juce::StringArray VXDAboutPanel::GetCreditLines()
{
    return { "Design and sound",  "Mira Okonkwo",     "Tomas Lindqvist", "",           "Engine",
             "Anouk Verbeek",     "Paolo Ferrante",   "",                "Controllers", "Ines Marchetti",
             "Kenji Arakawa",     "",                 "Studio programs", "Lena Brandt", "Sami Haddad",
             "",                  "Thanks to",        "every drummer",   "who asked for", "one more pad" };
}

juce::Rectangle<int> VXDAboutPanel::GetPictureArea() const
{
    return juce::Rectangle<int> (picture.getWidth(), picture.getHeight()).withCentre (getLocalBounds().getCentre());
}

void VXDAboutPanel::paint (juce::Graphics& g)
{
    const auto area = GetPictureArea();
    if (picture.isValid())
        g.drawImageAt (picture, area.getX(), area.getY());
    g.setColour (juce::Colours::white.withAlpha (headingAlpha));
    g.setFont (font.withHeight (headingHeight));
    g.drawFittedText (heading, area.getX() + 10, area.getY() + 75, 450, 50, juce::Justification::centredLeft, 2, 0.7f);
}

void VXDAboutPanel::resized()
{
    // With a panel 600 wide and a picture 542 wide, the credits start at x = 29, the picture's
    // left edge.
    credits.setBounds ((getWidth() - picture.getWidth()) / 2, (getHeight() - picture.getHeight()) / 2 + creditsTop, creditsWidth,
                       creditsHeight);
}

void VXDAboutPanel::setVisible (bool shouldBeVisible)
{
    NJPanel::setVisible (shouldBeVisible);
    credits.setVisible (shouldBeVisible);
}

void VXDAboutPanel::mouseDown (const juce::MouseEvent&)
{
    setVisible (false);
}

} // namespace NORVELL_STUDIO
