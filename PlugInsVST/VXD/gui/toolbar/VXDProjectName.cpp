/*
 * Styles a label and makes it a button for the browser: releasing the mouse resets
 * browserPrepared, then sends openBrowser.
 */
#include "VXDProjectName.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/shell/VXDLookAndFeel.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
VXDProjectName::VXDProjectName (NJGuiInterface* editor) : juce::Label ("ProjectName", {}), gui (editor)
{
    setJustificationType (juce::Justification::centred);
    // Without a look and feel instance the label keeps JUCE's default font and colour.
    if (VXDLookAndFeel* lookAndFeel = VXDLookAndFeel::GetInstance())
    {
        setFont (lookAndFeel->GetMainFont().withHeight (14.0f));
        setColour (juce::Label::textColourId, lookAndFeel->GetHighlightColour());
    }
}

void VXDProjectName::mouseUp (const juce::MouseEvent&)
{
    if (gui == nullptr)
        return;
    // Written before the message goes out, so the flag is already 0 when openBrowser is sent.
    gui->SetParameter (NJGuiInterface::set, ParameterIds::browserPrepared, 0.0f, false, 0, 0);
    auto message = std::make_unique<NJGuiMessage> (2, 0);
    message->SetInt (0, 0);
    message->SetInt (1, 0);
    gui->SendGuiMessage (NJGuiMessageType::openBrowser, std::move (message), false);
}

} // namespace NORVELL_VEXEL
