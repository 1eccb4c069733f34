#pragma once

#include <juce_events/juce_events.h>

#include <memory>

namespace NORVELL_VEXEL
{
class VXDUIEventManager;
class VXDUndoableAction;

/** Carries the requests other threads (the loaders) make of the GUI event
    manager to the message thread: an undoable action to perform, the
    load-finished command, the end of a loader's work and the note of a just
    loaded instrument. What is still on its way when the manager goes is
    freed with the message, never run. */
class VXDUIEventThreadInbox : public juce::MessageListener
{
public:
    explicit VXDUIEventThreadInbox (VXDUIEventManager& m) : manager (m) {}

    void PostAction (std::unique_ptr<VXDUndoableAction> action);
    void PostLoadFinished (int kind);
    void PostLoaderWorkEnded();
    void PostPreview (int track);

    void handleMessage (const juce::Message& message) override;

    /** True on the message thread (false while there is none). */
    static bool IsMessageThread();

private:
    VXDUIEventManager& manager;
};

} // namespace NORVELL_VEXEL
