/*
 * Turns a label into a button for the browser: hovering changes its text colour, releasing the
 * mouse sends an open message, and destruction sends a close message. Both messages carry the
 * instrument last given to SetInstrument.
 */
#include "VXDClickableLabel.h"

#include "InstrumentLook.h"
#include "InstrumentParameterIds.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/shell/NJGuiInterface.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int diskPage = 3;
const juce::Colour restingText = InstrumentLook::sampleGrey.withAlpha (0.5f);
} // namespace

VXDClickableLabel::VXDClickableLabel (NJGuiInterface* gui, int n, int i) : gui (gui), instrument (n), layer (i)
{
    setColour (juce::Label::textColourId, restingText);
}

VXDClickableLabel::~VXDClickableLabel()
{
    // Sent whether or not this label ever opened the browser. The gui pointer is used here, so the
    // interface must outlive the label.
    auto message = std::make_unique<NJGuiMessage> (1, 0);
    message->SetInt (0, instrument);
    gui->SendGuiMessage (NJGuiMessageType::closeBrowser, std::move (message), true);
}

void VXDClickableLabel::mouseEnter (const juce::MouseEvent&) { setColour (juce::Label::textColourId, juce::Colours::white); }

void VXDClickableLabel::mouseExit (const juce::MouseEvent&) { setColour (juce::Label::textColourId, restingText); }

void VXDClickableLabel::mouseUp (const juce::MouseEvent&)
{
    // The flag is cleared before the open message goes out, so it is already 0 when that message
    // is handled.
    gui->SetParameter (NJGuiInterface::set, InstrumentParameterIds::browserSampleFlag, 0.0f, false, 0, 0);
    auto message = std::make_unique<NJGuiMessage> (2, 0);
    message->SetInt (0, instrument);
    message->SetInt (1, diskPage);
    gui->SendGuiMessage (NJGuiMessageType::openBrowser, std::move (message), false);
}

} // namespace NORVELL_VEXEL
