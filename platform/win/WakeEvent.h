#pragma once

#include <cstdint>

#include <semaphore.h>

namespace platform
{
/** An auto-reset wake-up for a worker thread that a real-time thread may
    signal: Signal takes no lock and never waits, so the audio thread can call
    it after every block. Any number of signals before a wait wake it once. */
class WakeEvent
{
public:
    WakeEvent() noexcept;
    ~WakeEvent();

    WakeEvent (const WakeEvent&) = delete;
    WakeEvent& operator= (const WakeEvent&) = delete;

    /** Real-time safe. */
    void Signal() noexcept;

    /** Waits until signalled or `timeoutMs` have passed; true when signalled. */
    bool Wait (int timeoutMs) noexcept;

private:
    sem_t semaphore;
};

} // namespace platform
