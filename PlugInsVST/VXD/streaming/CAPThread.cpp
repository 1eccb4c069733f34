#include "CAPThread.h"

#include <cstdio>

namespace StreamingService
{
std::atomic<uint64_t> CAPThread::nextThreadId { 1 };

CAPThread::CAPThread (Routine threadRoutine, int threadPriority, bool critical)
    : routine (std::move (threadRoutine)), priority (threadPriority), timeCritical (critical), thread ("StreamServer")
{
}

CAPThread::~CAPThread()
{
    Join();
}

platform::ThreadPriority CAPThread::GetPlatformPriority() const noexcept
{
    return timeCritical ? platform::ThreadPriority::highest : platform::PriorityFromPlatformLevel (priority);
}

bool CAPThread::Start()
{
    if (IsRunning())
        return false;
    // A thread that ended on its own is joined before a new one starts.
    thread.Join();

    threadId.store (nextThreadId.fetch_add (1, std::memory_order_relaxed), std::memory_order_release);
    if (! thread.Start ([this] { Body(); }, GetPlatformPriority()))
    {
        threadId.store (0, std::memory_order_release);
        return false;
    }
    return true;
}

void CAPThread::Join()
{
    thread.Join();
}

void CAPThread::Body()
{
    try
    {
        if (routine)
            routine();
    }
    catch (...)
    {
        std::printf ("aie aie aie\n");
        std::fflush (stdout);
    }
    threadId.store (0, std::memory_order_release);
}

} // namespace StreamingService
