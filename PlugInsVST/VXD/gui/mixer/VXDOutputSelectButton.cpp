/*
 * Shows a track's output routing and lets the user change it from a menu. A click reads the
 * current routing, builds the menu and passes the chosen id to Choose, which writes the parameter
 * and calls Refresh to read it back. Text and light are set in Refresh alone, so a change made
 * elsewhere appears only after the next call to it.
 */
#include "VXDOutputSelectButton.h"

#include "MixerStripParameters.h"
#include "MixerStripTexts.h"

#include "VXD/gui/shell/EmbeddedPictures.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/shell/VXDLookAndFeel.h"
#include "VXD/gui/widgets/WidgetFonts.h"
#include "VXD/parameters/ParameterId.h"
#include "platform/dialogs/DialogService.h"

namespace NORVELL_VEXEL
{
namespace
{
using vexel_resources::LoosePicture;
using State = SwitchButtonPictures::State;

// Two pictures serve all eight states: pressed looks the same as lit, and hovering changes
// nothing.
SwitchButtonPictures RoutingPictures()
{
    const juce::Image off = EmbeddedPictures::Load (LoosePicture::mixerStripButtonNormal);
    const juce::Image on = EmbeddedPictures::Load (LoosePicture::mixerStripButtonOn);
    return SwitchButtonPictures::Of ({ { State::normal, off }, { State::hover, off }, { State::pressed, on }, { State::disabled, off },
                                       { State::onNormal, on }, { State::onHover, on }, { State::onPressed, on }, { State::onDisabled, on } });
}
} // namespace

VXDOutputSelectButton::VXDOutputSelectButton (NJGuiInterface* gui, int stripIndex)
    : VXDSwitchButton (gui, NJSwitchButton::noParameter, RoutingPictures()), strip (stripIndex)
{
    // The light follows the routing, not the click; toggling by itself would flip it even when the
    // menu is dismissed.
    setClickingTogglesState (false);
    setEnabled (gui == nullptr || gui->GetParameter (ParameterIds::syncMode) != routingDisabledValue);
    Refresh();
}

void VXDOutputSelectButton::Refresh()
{
    const int routing = GetGui() != nullptr ? MixerStripTexts::RoutingOf (GetGui()->GetParameter (MixerStripParameters::Routing (strip))) : 0;
    setButtonText (MixerStripTexts::RoutingText (routing));
    // Routing 0 is the unlit one, also used without an interface.
    setToggleState (routing >= 1, juce::dontSendNotification);
    repaint();
}

juce::PopupMenu VXDOutputSelectButton::BuildMenu (int current)
{
    juce::PopupMenu menu;
    // Ids start at 1 because JUCE returns 0 for a dismissed menu. Routing 3 is thus item 4, and
    // Choose (4) writes 3.
    for (int i = 0; i < MixerStripTexts::routingChoices; ++i)
        menu.addItem (i + 1, MixerStripTexts::RoutingText (i), true, i == current);
    return menu;
}

void VXDOutputSelectButton::Choose (int itemId)
{
    if (itemId < 1 || itemId > MixerStripTexts::routingChoices || GetGui() == nullptr)
        return;
    GetGui()->SetParameter (NJGuiInterface::set, MixerStripParameters::Routing (strip), (float) (itemId - 1), false, 0, 0);
    Refresh();
}

void VXDOutputSelectButton::clicked()
{
    if (GetGui() == nullptr)
        return;
    const int current = MixerStripTexts::RoutingOf (GetGui()->GetParameter (MixerStripParameters::Routing (strip)));
    juce::PopupMenu menu = BuildMenu (current);
    Choose (platform::DialogService::Get().ShowPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (this)));
}

void VXDOutputSelectButton::paintOverChildren (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    g.setFont (VXDLookAndFeel::GetInstance() != nullptr ? VXDLookAndFeel::GetInstance()->GetMainFont() : WidgetFonts::Plain (11.0f));
    // Long text is squeezed to at least 70 percent of its width to stay on one line.
    g.drawFittedText (getButtonText(), 0, -1, getWidth(), getHeight(), juce::Justification::centred, 1, 0.7f);
}

} // namespace NORVELL_VEXEL
