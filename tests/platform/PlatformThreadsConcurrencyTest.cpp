// Threads, the named mutex and the guard, each crossed by two threads.

#include "platform/coreaudio/CAGuard.h"
#include "platform/win/NamedMutex.h"
#include "platform/win/PlatformThread.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace platform;

TEST (PlatformThreadConcurrency, RunsItsBodyAndJoins)
{
    // The two bodies add 1 and 100, so the sum tells which of them ran: 1 for the first alone, 101
    // for both.
    std::atomic<int> runs { 0 };
    PlatformThread thread ("VexelTestThread");
    ASSERT_TRUE (thread.Start ([&] { runs.fetch_add (1); }, ThreadPriority::low));
    // Refused until Join, even if the first body has already finished by now.
    EXPECT_FALSE (thread.Start ([&] { runs.fetch_add (100); })) << "one thread per object";
    thread.Join();
    EXPECT_EQ (runs.load(), 1);
    EXPECT_FALSE (thread.IsRunning());
}

TEST (PlatformThreadConcurrency, HighestPriorityFallsBackWithoutRights)
{
    PlatformThread thread ("VexelRealtime");
    std::atomic<bool> ran { false };
    // Real-time priority often needs special rights, so the test asks only that the body runs, not
    // which priority it got.
    ASSERT_TRUE (thread.Start ([&] { ran = true; }, ThreadPriority::highest));
    thread.Join();
    EXPECT_TRUE (ran.load());
}

TEST (NamedMutexConcurrency, OneNameIsOneMutexAcrossObjects)
{
    NamedMutex first ("StreamServer Creation Mutex");
    NamedMutex second ("StreamServer Creation Mutex");
    NamedMutex other ("Another Mutex");

    first.Lock();
    std::atomic<int> result { -1 };
    PlatformThread thread ("VexelMutexTest");
    ASSERT_TRUE (thread.Start ([&] {
        // TryLock does not wait, so the thread ends although the main thread holds the name
        // throughout, and Join cannot hang.
        const bool sameTaken = second.TryLock();
        const bool otherTaken = other.TryLock();
        if (otherTaken) other.Unlock();
        if (sameTaken) second.Unlock();
        // 1 stands for the same name and 2 for the other, so 2 means only the other was free; -1
        // would mean that the body never ran.
        result = (sameTaken ? 1 : 0) + (otherTaken ? 2 : 0);
    }));
    thread.Join();
    first.Unlock();
    EXPECT_EQ (result.load(), 2) << "the same name is held, another name is free";
}

TEST (NamedMutexConcurrency, SerialisesTwoThreads)
{
    // Not atomic, so only the lock keeps the additions apart; a lost one would leave the sum below
    // 20000.
    int counter = 0;
    auto work = [&] {
        // Each thread makes its own object, so the name is all that the two share.
        NamedMutex mutex ("Vexel Counter Mutex");
        for (int i = 0; i < 10000; ++i)
        {
            ScopedNamedLock lock (mutex);
            ++counter;
        }
    };
    PlatformThread a ("VexelA"), b ("VexelB");
    a.Start (work);
    b.Start (work);
    a.Join();
    b.Join();
    EXPECT_EQ (counter, 20000);
}

TEST (CAGuardConcurrency, TimedWaitTimesOutWhenNothingSignals)
{
    CAGuard guard ("StreamServer Guard");
    CAGuardLocker locker (guard);
    // The time is in nanoseconds, and true means that it ran out.
    EXPECT_TRUE (locker.WaitFor (1000000)) << "1 ms with no notify times out";
}

TEST (CAGuardConcurrency, NotifyWakesTheWaiter)
{
    CAGuard guard ("StreamServer Guard");
    std::atomic<bool> waiting { false };
    // Starts as true so that the test cannot pass unless the wait really returned false.
    std::atomic<bool> timedOut { true };

    PlatformThread waiter ("VexelWaiter");
    ASSERT_TRUE (waiter.Start ([&] {
        CAGuardLocker locker (guard);
        // Set while the lock is held. Once the main thread sees it, its own Lock succeeds only
        // after WaitFor has released the lock, so the notify cannot come too early.
        waiting = true;
        // Long enough never to time out in a healthy run.
        timedOut = locker.WaitFor (60ull * 1000000000ull);
    }));

    while (! waiting.load())
        PlatformThread::Sleep (0);
    // Taking the lock proves the waiter has released it inside its wait.
    guard.Lock();
    guard.Notify();
    guard.Unlock();
    waiter.Join();
    EXPECT_FALSE (timedOut.load());
}

TEST (CAGuardConcurrency, LockIsNotTakenTwiceByItsOwner)
{
    CAGuard guard ("StreamServer Guard");
    EXPECT_TRUE (guard.Lock());
    EXPECT_TRUE (guard.IsOwnedByCurrentThread());
    EXPECT_FALSE (guard.Lock()) << "the owner already holds it";
    guard.Notify(); // allowed while holding the lock
    // One Unlock is enough, because the refused second Lock did not add a level.
    guard.Unlock();
    EXPECT_FALSE (guard.IsOwnedByCurrentThread());
}
