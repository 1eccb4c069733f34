#include "WakeEvent.h"

#include <cerrno>
#include <ctime>

namespace platform
{
WakeEvent::WakeEvent() noexcept
{
    sem_init (&semaphore, 0, 0);
}

WakeEvent::~WakeEvent()
{
    sem_destroy (&semaphore);
}

void WakeEvent::Signal() noexcept
{
    // Keep the count at one at most, so that a burst of signals wakes one wait.
    int value = 0;
    if (sem_getvalue (&semaphore, &value) == 0 && value > 0)
        return;
    sem_post (&semaphore);
}

bool WakeEvent::Wait (int timeoutMs) noexcept
{
    timespec deadline {};
    clock_gettime (CLOCK_REALTIME, &deadline);
    const int64_t nanoseconds = (int64_t) deadline.tv_nsec + (int64_t) (timeoutMs > 0 ? timeoutMs : 0) * 1000000;
    deadline.tv_sec += (time_t) (nanoseconds / 1000000000);
    deadline.tv_nsec = (long) (nanoseconds % 1000000000);

    for (;;)
    {
        if (sem_timedwait (&semaphore, &deadline) == 0)
        {
            // Swallow signals that arrived meanwhile: one wake per wait.
            while (sem_trywait (&semaphore) == 0) {}
            return true;
        }
        if (errno != EINTR)
            return false;
    }
}

} // namespace platform
