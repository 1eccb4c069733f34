/*
 * Extends the shared sequencer block with page lamps, a copy key and page key captions. The
 * constructor sets the captions, places the base's keys, adds its own children and only then
 * listens for the shown page. From then on parameterChanged moves the light from lamp to lamp.
 */
#include "VXDVexelMiniSequencerSection.h"

#include "PanelPictures.h"
#include "VXDPressShiftButton.h"

#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;
using Placement = ShortcutLabelPlacement;
using Layout = SequencerSectionLayout;

VXDVexelMiniSequencerSection::VXDVexelMiniSequencerSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance,
                                                            VXDPatternRecallInfoReader* reader)
    : VXDSequencerSection (gui, blinkTimer, instance, reader), copy (gui)
{
    // Captions first: a key places its caption when it is moved into place.
    GetPageBackKey().SetShortcutLabel ("Pattern", this, P::panelHelp, Placement::centred, Placement::above);
    GetPageForwardKey().SetShortcutLabel ("Length", this, P::panelHelp, Placement::centred, Placement::above);
    Place (1);
    for (int i = 0; i < Layout::lampCount; ++i)
    {
        // normal 79, down and on 78
        auto lamp = std::make_unique<NJSwitchButton> (gui, NJSwitchButton::noParameter,
                                                      PanelPictures::Button (gui, { 79, PanelPictures::none, 78, 78 }));
        // Keeps a click from toggling a lamp, whose state belongs to the shown page.
        lamp->setClickingTogglesState (false);
        lamp->setBounds (Layout::Lamp (i));
        addAndMakeVisible (*lamp);
        lamps[(size_t) i] = std::move (lamp);
    }
    // The first page counts as shown until a value arrives.
    lamps[0]->setToggleState (true, juce::dontSendNotification);
    copy.setTopLeftPosition (Layout::At (1, Layout::copy));
    addAndMakeVisible (copy);
    // Registered last because parameterChanged dereferences all the lamps, which must exist by
    // then.
    pageRegistration.Parameter (gui, P::shownStepPage, this);
}

VXDVexelMiniSequencerSection::~VXDVexelMiniSequencerSection() { pageRegistration.Clear(); }

void VXDVexelMiniSequencerSection::parameterChanged (int id, float value)
{
    VXDSequencerSection::parameterChanged (id, value);
    if (id != P::shownStepPage)
        return;
    // Each lamp is compared with the page, so value 2 lights lamps[2] and puts out the rest; a
    // page past the last lamp leaves them all dark.
    for (int i = 0; i < Layout::lampCount; ++i)
        lamps[(size_t) i]->setToggleState (i == (int) value, juce::dontSendNotification);
}

} // namespace NORVELL_VEXEL
