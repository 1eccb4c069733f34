#include "MessageThreadDialogs.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace platform
{
namespace
{
/** What the waiting thread and the posted call share; it lives as long as either holds it. */
template <typename Answer>
struct PendingAnswer
{
    juce::WaitableEvent answered;
    Answer result {};
};

constexpr int waitSliceMs = 50;

/** Runs `show` on the message thread and waits for its answer (see Ask). */
template <typename Answer, typename Show>
Answer AskOnMessageThread (Show show, Answer unanswered)
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages == nullptr)
        return unanswered;
    if (messages->isThisTheMessageThread())
        return show();

    auto pending = std::make_shared<PendingAnswer<Answer>>();
    pending->result = unanswered;
    const bool posted = juce::MessageManager::callAsync ([show, pending] {
        pending->result = show();
        pending->answered.signal();
    });
    if (! posted)
        return unanswered;

    // A person may take a while to answer; the thread stops waiting only when it is told to stop.
    auto* thread = juce::Thread::getCurrentThread();
    while (! pending->answered.wait (waitSliceMs))
        if ((thread != nullptr && thread->threadShouldExit()) || juce::MessageManager::getInstanceWithoutCreating() == nullptr)
            return unanswered;
    // The answer was written before the signal.
    return pending->result;
}
} // namespace

int MessageThreadDialogs::Ask (const MessageBoxRequest& request, int unanswered)
{
    return AskOnMessageThread<int> ([request] { return DialogService::Get().ShowMessageBox (request); }, unanswered);
}

std::optional<juce::File> MessageThreadDialogs::Choose (const FileChooserRequest& request)
{
    return AskOnMessageThread<std::optional<juce::File>> ([request] { return DialogService::Get().ChooseFile (request); },
                                                          std::nullopt);
}

void MessageThreadDialogs::Notify (const MessageBoxRequest& request)
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages == nullptr)
        return;
    if (messages->isThisTheMessageThread())
    {
        DialogService::Get().ShowMessageBox (request);
        return;
    }
    juce::MessageManager::callAsync ([request] { DialogService::Get().ShowMessageBox (request); });
}

void MessageThreadDialogs::Warn (const juce::String& title, const juce::String& message)
{
    MessageBoxRequest box;
    box.icon = juce::MessageBoxIconType::WarningIcon;
    box.title = title;
    box.message = message;
    box.buttons = { { "OK", 1 } };
    Notify (box);
}

} // namespace platform
