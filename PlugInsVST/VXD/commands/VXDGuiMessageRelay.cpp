/*
 * Passes GUI messages, parameter changes and preset refreshes to whichever editor is attached at
 * that moment. Posted messages cross to the message thread inside a RelayedMessage; the other two
 * calls go straight to the editor.
 */
#include "VXDGuiMessageRelay.h"

#include "NJParameterMessenger.h"
#include "VXDEditorLink.h"

namespace NORVELL_VEXEL
{
namespace
{
struct RelayedMessage : public juce::Message
{
    int type = 0;
    // Mutable because handleMessage gets the record as const and still has to move the message out
    // to the editor.
    mutable std::unique_ptr<NJGuiMessage> message;
};
} // namespace

VXDGuiMessageRelay::VXDGuiMessageRelay() = default;
VXDGuiMessageRelay::~VXDGuiMessageRelay() = default;

void VXDGuiMessageRelay::PostGuiMessage (int type, std::unique_ptr<NJGuiMessage> message)
{
    // Not deleted here: postMessage takes ownership and JUCE frees the record after delivery.
    auto* relayed = new RelayedMessage();
    relayed->type = type;
    relayed->message = std::move (message);
    postMessage (relayed);
}

void VXDGuiMessageRelay::NotifyParameterChange (int id, float value)
{
    if (openEditor != nullptr)
        openEditor->GetMessenger().DispatchParameterChange (id, value);
}

void VXDGuiMessageRelay::RefreshCurrentPreset (int track)
{
    if (openEditor != nullptr)
        openEditor->RefreshCurrentPreset (track);
}

void VXDGuiMessageRelay::handleMessage (const juce::Message& message)
{
    const auto* relayed = dynamic_cast<const RelayedMessage*> (&message);
    if (relayed == nullptr || openEditor == nullptr)
        return; // the message goes with the posted record
    openEditor->GetMessenger().DispatchGuiMessage (relayed->type, std::move (relayed->message));
}

} // namespace NORVELL_VEXEL
