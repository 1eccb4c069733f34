#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace vexel_test
{
/** Runs the message loop until `done` holds or about `maxMs` have passed; whether it held. */
inline bool PumpUntil (const std::function<bool()>& done, int maxMs = 2000)
{
    for (int waited = 0; waited < maxMs; waited += 5)
    {
        if (done())
            return true;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return done();
}

/** Runs the message loop for a little while, long enough for what is posted now to arrive. */
inline void PumpMessages (int ms = 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}
} // namespace vexel_test
