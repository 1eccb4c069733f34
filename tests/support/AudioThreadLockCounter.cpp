#include "AudioThreadLockCounter.h"
#include "AudioThreadAllocationCounter.h"

#include <atomic>

#include <pthread.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  #define VEXEL_COUNT_LOCKS 0
#else
  #define VEXEL_COUNT_LOCKS 1
#endif

namespace
{
std::atomic<uint64_t> locks { 0 };
}

namespace vexel_test
{
uint64_t AudioThreadLockCounter::GetLocks() noexcept { return locks.load(); }
bool AudioThreadLockCounter::CountsLocks() noexcept { return VEXEL_COUNT_LOCKS != 0; }
} // namespace vexel_test

#if VEXEL_COUNT_LOCKS
// The C library's own entry point under its other name, bound to its version
// at link time, so the replacement needs no symbol look-up (which could itself
// lock) before it forwards.
__asm__ (".symver __pthread_mutex_lock,__pthread_mutex_lock@GLIBC_2.2.5");
extern "C" {
int __pthread_mutex_lock (pthread_mutex_t*);

int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    if (vexel_test::AudioThreadAllocationCounter::IsCurrentThreadMarked())
        locks.fetch_add (1, std::memory_order_relaxed);
    return __pthread_mutex_lock (mutex);
}
} // extern "C"
#endif
