/*
 * Answers from any thread whether a send is pending, while the manager is read on the message
 * thread alone. Ask reads it directly there; elsewhere it posts a question and returns the last
 * stored reply without waiting. The state is shared with the posted callback, which can therefore
 * outlive the probe.
 */
#include "VXDSendStateProbe.h"

#include "VXDUIEventManager.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <mutex>

namespace NORVELL_VEXEL
{
struct VXDSendStateProbe::Shared
{
    std::mutex lock;
    VXDUIEventManager* manager = nullptr; // null once the probe is gone
    std::atomic<bool> asking { false };
    std::atomic<Answer> answer { Answer::unknown };
};

VXDSendStateProbe::VXDSendStateProbe (VXDUIEventManager& manager) : shared (std::make_shared<Shared>())
{
    shared->manager = &manager;
}

VXDSendStateProbe::~VXDSendStateProbe()
{
    // Waits for a callback that is reading the manager; one that runs later finds null and leaves
    // the answer as it was.
    const std::lock_guard<std::mutex> guard (shared->lock);
    shared->manager = nullptr;
}

namespace
{
VXDSendStateProbe::Answer AnswerOf (const VXDUIEventManager& manager)
{
    return manager.IsSendPending() ? VXDSendStateProbe::Answer::sending : VXDSendStateProbe::Answer::settled;
}
} // namespace

VXDSendStateProbe::Answer VXDSendStateProbe::Ask()
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages != nullptr && messages->isThisTheMessageThread())
    {
        shared->answer = AnswerOf (*shared->manager);
        return shared->answer;
    }
    // The exchange lets one caller through until the reply is in, so frequent polling does not
    // flood the message queue.
    if (messages != nullptr && ! shared->asking.exchange (true))
    {
        const bool posted = juce::MessageManager::callAsync ([state = shared]
        {
            const std::lock_guard<std::mutex> guard (state->lock);
            if (state->manager != nullptr)
                state->answer = AnswerOf (*state->manager);
            state->asking = false;
        });
        // With no callback to clear the flag, leaving it set would block every later question.
        if (! posted)
            shared->asking = false;
    }
    return shared->answer;
}

} // namespace NORVELL_VEXEL
