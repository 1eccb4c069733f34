/*
 * Draws the name label under an assignable knob, with a plate behind it when pressed, when its
 * menu is open or when help is shown. The owner sets the text, selection and menu state, while
 * skin and help changes arrive through parameterChanged. Painting reads the help state and skin
 * afresh and reuses the text layout until the text or size changes.
 */
#include "VXDParameterNameButton.h"

#include "PanelPictures.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/shell/VXDLookAndFeel.h"
#include "VXD/gui/widgets/WidgetFonts.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
// Track 0 starts selected; a later SetTrack() changes only the name, not the selection.
VXDParameterNameButton::VXDParameterNameButton (NJGuiInterface* guiInterface, int track, int knobIndex)
    : gui (guiInterface), knob (knobIndex), selected (track == 0)
{
    SetTrack (track);
    setTooltip ({});
    LoadPlates();
    registrations.Parameter (gui, ParameterIds::skin, this);
    registrations.Parameter (gui, ParameterIds::panelHelp, this);
}

void VXDParameterNameButton::SetTrack (int track)
{
    // Both numbers count from 1 in the name: track 0 and knob 2 give "Parameter 13".
    setName ("Parameter " + juce::String (track + 1) + juce::String (knob + 1));
}

void VXDParameterNameButton::LoadPlates()
{
    // Plates follow each other by knob, so knob 2 uses 337. Knob 3 would reach 338, the overlay
    // plate, so the index must stay within 0 to 2.
    plate = PanelPictures::Get (gui, firstPlate + knob);
    overlay = PanelPictures::Get (gui, overlayPlate);
    if (plate.isValid())
        setSize (plate.getWidth(), plate.getHeight());
}

void VXDParameterNameButton::parameterChanged (int id, float)
{
    if (id == ParameterIds::skin)
        LoadPlates();
    repaint();
}

void VXDParameterNameButton::SetSelected (bool on)
{
    if (selected != on)
    {
        selected = on;
        repaint();
    }
}

void VXDParameterNameButton::SetMenuOpen (bool on)
{
    if (menuOpen != on)
    {
        menuOpen = on;
        repaint();
    }
}

void VXDParameterNameButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const bool withOverlay = gui != nullptr && gui->GetParameter (ParameterIds::panelHelp) == 1.0f;
    const juce::Image& shown = withOverlay ? overlay : plate;
    if ((down || menuOpen || withOverlay) && shown.isValid())
        g.drawImage (shown, getLocalBounds().toFloat());
    juce::Colour colour (122, 172, 222);
    GetSectionLabelColour (gui != nullptr ? gui->GetSkin() : 0, selected, withOverlay, colour);
    g.setColour (colour);
    // The glyphs hold no colour and take the one just set, so a new selection or skin needs no new
    // layout.
    LayOut();
    glyphs.draw (g);
}

void VXDParameterNameButton::LayOut()
{
    if (laidOutText == getButtonText() && laidOutBounds == getLocalBounds())
        return;
    laidOutText = getButtonText();
    laidOutBounds = getLocalBounds();
    glyphs.clear();
    // The text gets one line with 14 pixels free on each side, so a button 80 wide leaves 52.
    // Longer names are squeezed to at most 0.7 of their width before being shortened.
    glyphs.addFittedText (WidgetFonts::Plain (11.0f), laidOutText, 14.0f, 1.0f, (float) getWidth() - 28.0f, (float) getHeight() - 6.0f,
                          juce::Justification::centred, 1, 0.7f);
}

} // namespace NORVELL_VEXEL
