/*
 * Runs one pthread at a time for its owner. Start stores the body and priority in the object and
 * hands the object to Run, which names the thread, applies the priority, calls the body and clears
 * the running flag. The started flag tells whether a handle is still to be joined, so even a
 * finished thread blocks a new Start until Join.
 */
#include "PlatformThread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <time.h>

#include <cerrno>

namespace platform
{
PlatformThread::PlatformThread (std::string threadName) : name (std::move (threadName)) {}

PlatformThread::~PlatformThread()
{
    Join();
}

bool PlatformThread::Start (std::function<void()> threadBody, ThreadPriority threadPriority)
{
    if (started)
        return false;

    body = std::move (threadBody);
    priority = threadPriority;
    // Set before the thread exists; set afterwards, it could overwrite the false that a very short
    // body has already stored.
    running.store (true, std::memory_order_release);

    pthread_t thread {};
    if (pthread_create (&thread, nullptr, &PlatformThread::Run, this) != 0)
    {
        running.store (false, std::memory_order_release);
        return false;
    }

    handle = (unsigned long) thread;
    started = true;
    return true;
}

void PlatformThread::Join()
{
    if (! started)
        return;

    pthread_join ((pthread_t) handle, nullptr);
    started = false;
    handle = 0;
}

void* PlatformThread::Run (void* context)
{
    auto& self = *static_cast<PlatformThread*> (context);
    // Linux limits thread names to 15 characters.
    pthread_setname_np (pthread_self(), self.name.substr (0, 15).c_str());
    SetCurrentThreadPriority (self.priority);
    self.body();
    self.running.store (false, std::memory_order_release);
    return nullptr;
}

bool PlatformThread::SetCurrentThreadPriority (ThreadPriority threadPriority)
{
    if (threadPriority == ThreadPriority::highest)
    {
        sched_param param {};
        // Ten above the lowest level: where the minimum is 1, as on Linux, this gives 11.
        param.sched_priority = sched_get_priority_min (SCHED_FIFO) + 10;
        if (pthread_setschedparam (pthread_self(), SCHED_FIFO, &param) == 0)
            return true;
        // Without real-time rights fall back to the best ordinary class.
    }

    sched_param param {};
    // A thread that was real-time must leave SCHED_FIFO first, as nice values have no effect
    // there.
    pthread_setschedparam (pthread_self(), SCHED_OTHER, &param);

    int niceValue = 0;
    switch (threadPriority)
    {
        case ThreadPriority::background: niceValue = 10; break;
        case ThreadPriority::low:        niceValue = 5; break;
        case ThreadPriority::normal:     niceValue = 0; break;
        case ThreadPriority::high:       niceValue = -5; break;
        case ThreadPriority::highest:    niceValue = -10; break;
    }
    // Per-thread nice on Linux; raising needs privileges, so this may fail.
    return setpriority (PRIO_PROCESS, 0, niceValue) == 0;
}

void PlatformThread::Sleep (int milliseconds)
{
    if (milliseconds <= 0)
    {
        sched_yield();
        return;
    }
    // For example, 1500 ms becomes 1 s and 500000000 ns.
    timespec ts { milliseconds / 1000, (long) (milliseconds % 1000) * 1000000L };
    // An interrupted nanosleep writes the time left back into ts, so the next round sleeps just
    // the remainder.
    while (nanosleep (&ts, &ts) != 0 && errno == EINTR) {}
}

} // namespace platform
