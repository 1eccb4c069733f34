/*
 * Stores the running message manager's thread id once, and leaves it null when none exists.
 */
#include "MessageThreadIdentity.h"

#include <juce_events/juce_events.h>

namespace NORVELL_VEXEL
{
MessageThreadIdentity::MessageThreadIdentity() noexcept
{
    if (auto* messages = juce::MessageManager::getInstanceWithoutCreating())
        messageThread.store (messages->getCurrentMessageThread());
}

} // namespace NORVELL_VEXEL
