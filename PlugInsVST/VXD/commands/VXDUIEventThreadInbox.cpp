/*
 * Turns calls from loader threads into JUCE messages, with each Post method wrapping its argument
 * in a message type of its own. JUCE later delivers them to handleMessage on the message thread,
 * which tells the types apart by dynamic_cast and calls the matching manager method.
 */
#include "VXDUIEventThreadInbox.h"
#include "VXDUIEventManager.h"
#include "VXDUndoableAction.h"

namespace NORVELL_VEXEL
{
namespace
{
struct ActionMessage : juce::Message
{
    // Mutable because handleMessage receives the message as const yet has to move the action out
    // of it; an action still inside is deleted with its message.
    mutable std::unique_ptr<VXDUndoableAction> action;
};
struct LoadFinishedMessage : juce::Message
{
    int kind = 0;
};
struct LoaderWorkEndedMessage : juce::Message
{
};
struct PreviewMessage : juce::Message
{
    int track = -1;
};
} // namespace

bool VXDUIEventThreadInbox::IsMessageThread()
{
    // Asking only for an existing instance keeps this query from creating a message manager on
    // whatever thread happens to call it.
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager != nullptr && messageManager->isThisTheMessageThread();
}

void VXDUIEventThreadInbox::PostAction (std::unique_ptr<VXDUndoableAction> action)
{
    auto* message = new ActionMessage();
    message->action = std::move (action);
    postMessage (message);
}

void VXDUIEventThreadInbox::PostLoadFinished (int kind)
{
    auto* message = new LoadFinishedMessage();
    message->kind = kind;
    postMessage (message);
}

void VXDUIEventThreadInbox::PostLoaderWorkEnded() { postMessage (new LoaderWorkEndedMessage()); }

void VXDUIEventThreadInbox::PostPreview (int track)
{
    auto* message = new PreviewMessage();
    message->track = track;
    postMessage (message);
}

void VXDUIEventThreadInbox::handleMessage (const juce::Message& message)
{
    if (const auto* a = dynamic_cast<const ActionMessage*> (&message))
        manager.PerformUndoableAction (std::move (a->action));
    else if (const auto* f = dynamic_cast<const LoadFinishedMessage*> (&message))
        manager.SendLoadFinished (f->kind);
    else if (dynamic_cast<const LoaderWorkEndedMessage*> (&message) != nullptr)
        manager.LoaderWorkEnded();
    else if (const auto* p = dynamic_cast<const PreviewMessage*> (&message))
        manager.PreviewLoadedInstrument (p->track);
}

} // namespace NORVELL_VEXEL
