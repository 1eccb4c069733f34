#pragma once

#include "DialogService.h"

namespace platform
{
/** Dialogs asked for by code that may run on any thread (the loaders read
    projects on threads of their own): modal boxes belong to the message
    thread, so elsewhere they are posted to it, never run where they were
    asked for. */
class MessageThreadDialogs
{
public:
    /** On the message thread: the box through the dialog service, and its
        result. On another thread: the box is posted to the message thread and
        this thread waits for its answer; `unanswered` is returned when there is
        no message thread to show it, or when the waiting thread is asked to
        exit first. */
    static int Ask (const MessageBoxRequest& request, int unanswered);

    /** A chooser the same way: nothing when it was cancelled, could not be
        shown or the waiting thread is asked to exit first. */
    static std::optional<juce::File> Choose (const FileChooserRequest& request);

    /** A notice nobody waits for: shown at once on the message thread,
        posted to it from anywhere else (dropped when there is none). */
    static void Notify (const MessageBoxRequest& request);

    /** The way a refusal or a failure tells the user why: a warning box
        with an OK button, as Notify shows it (in runs nobody watches the
        dismissing service prints its text). */
    static void Warn (const juce::String& title, const juce::String& message);

    MessageThreadDialogs() = delete;
};

} // namespace platform
