#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
/** Holds a lock file so that a program runs once per user: the first
    process that takes it keeps it until it ends (or the lock is destroyed);
    another process finds it taken. The file lies in the user's own folders,
    never in a folder shared with other users or with tests run side by side. */
class SingleInstanceLock
{
public:
    /** Tries to take the lock on `file` (its folder is made when missing). */
    explicit SingleInstanceLock (const juce::File& file);
    ~SingleInstanceLock();

    SingleInstanceLock (const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator= (const SingleInstanceLock&) = delete;

    /** True when this process holds the lock. */
    bool IsHeld() const noexcept { return descriptor >= 0; }

private:
    int descriptor = -1;
};

} // namespace platform
