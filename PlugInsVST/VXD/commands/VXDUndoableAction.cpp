/*
 * Gives undoable actions their feedback: ShowStatus sends the text through the manager, then uses
 * SendRefresh to make the editor redraw.
 */
#include "VXDUndoableAction.h"

#include "NJGuiMessageType.h"
#include "VXDUIEventManager.h"

namespace NORVELL_VEXEL
{
void VXDUndoableAction::ShowStatus (const juce::String& text, bool stepEdit)
{
    eventManager.ShowStatus (text, true, stepEdit, 0, 0);
    SendRefresh (NJGuiMessageType::allTracks);
}

void VXDUndoableAction::SendRefresh (int track)
{
    VXDGuiMessageRelay& relay = eventManager.GetGuiMessageRelay();
    // Without an open editor there is nothing to redraw, so no message is built.
    if (! relay.IsEditorOpen())
        return;
    auto message = std::make_unique<NJGuiMessage> (1, 0);
    message->SetInt (0, track);
    relay.PostGuiMessage (NJGuiMessageType::refresh, std::move (message));
}

} // namespace NORVELL_VEXEL
