#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace NORVELL_VEXEL
{
/** Tells the toolkit's message thread from every other thread without the
    toolkit's own check, which takes a mutex and so may never run on the
    render thread. The message thread is read once, when the object is made
    (on the message thread, as the processor is). */
class MessageThreadIdentity
{
public:
    MessageThreadIdentity() noexcept;

    /** True on the message thread; false elsewhere, and everywhere when no
        message manager existed at construction. Takes no lock. */
    bool IsCurrentThread() const noexcept
    {
        const auto id = messageThread.load (std::memory_order_relaxed);
        return id != nullptr && id == juce::Thread::getCurrentThreadId();
    }

private:
    std::atomic<juce::Thread::ThreadID> messageThread { nullptr };
};

} // namespace NORVELL_VEXEL
