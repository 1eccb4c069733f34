#pragma once

#include "platform/win/ThreadPriority.h"

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** The toolkit thread priority for a level of the old toolkit's scale (0 to
    10, 5 normal, 10 highest): the one place the scale meets JUCE's classes. */
inline juce::Thread::Priority ToolkitThreadPriority (int level)
{
    switch (platform::PriorityFromToolkitLevel (level))
    {
        case platform::ThreadPriority::background: return juce::Thread::Priority::background;
        case platform::ThreadPriority::low:        return juce::Thread::Priority::low;
        case platform::ThreadPriority::normal:     return juce::Thread::Priority::normal;
        case platform::ThreadPriority::high:       return juce::Thread::Priority::high;
        case platform::ThreadPriority::highest:    return juce::Thread::Priority::highest;
    }
    return juce::Thread::Priority::normal;
}

} // namespace NORVELL_VEXEL
