/*
 * Pairs two buttons bound to a strip's mute and solo parameters, and lets the owner set their
 * looks without sending a change.
 */
#include "VXDMuteSoloButtonHandler.h"

#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
// The index is narrowed to eight bits, so a strip of -1 counts as 255 and its buttons stay hidden.
VXDMuteSoloButtonHandler::VXDMuteSoloButtonHandler (NJGuiInterface* gui, int strip, int valueA, int valueB)
    : UIEventSender (gui), ownerValueA (valueA), ownerValueB (valueB),
      muteButton (std::make_unique<VXDMuteSoloButton> (gui, ParameterIds::trackMute + (uint8_t) strip, "M")),
      soloButton (std::make_unique<VXDMuteSoloButton> (gui, ParameterIds::trackSolo + (uint8_t) strip, "S")),
      stripIndex ((uint8_t) strip)
{
    // Children are added hidden, so a strip that fails the test below leaves them so.
    addChildComponent (*muteButton);
    addChildComponent (*soloButton);
    if (stripIndex < shownStripCount)
    {
        muteButton->setVisible (true);
        soloButton->setVisible (true);
    }
}

VXDMuteSoloButtonHandler::~VXDMuteSoloButtonHandler() = default;

void VXDMuteSoloButtonHandler::SetMuted (bool on) { muteButton->setToggleState (on, juce::dontSendNotification); }
void VXDMuteSoloButtonHandler::SetSoloed (bool on) { soloButton->setToggleState (on, juce::dontSendNotification); }

} // namespace NORVELL_VEXEL
