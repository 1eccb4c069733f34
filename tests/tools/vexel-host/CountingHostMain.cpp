// vexel-host with the allocation and lock counters linked in: counts the heap
// allocations and releases and the mutex locks made on the render thread
// inside the plug-in's render calls (the dlopen'ed plug-in's included) and
// the audio device's plays of a real-time run, and the page faults the render
// calls take (the system's count for the render thread).

#include "HostProgram.h"

#include "tests/support/AudioThreadAllocationCounter.h"
#include "tests/support/AudioThreadLockCounter.h"

#include <algorithm>
#include <array>
#include <atomic>

#include <sys/resource.h>

namespace
{
class AllocationProbe : public vexel_host::RenderProbe
{
public:
    void BeginRender() noexcept override
    {
        faultsBefore = ThreadFaults();
        vexel_test::AudioThreadAllocationCounter::MarkCurrentThread (true);
    }

    void EndRender() noexcept override
    {
        vexel_test::AudioThreadAllocationCounter::MarkCurrentThread (false);
        const long long render = renders.fetch_add (1, std::memory_order_relaxed) + 1;
        const long long taken = ThreadFaults() - faultsBefore;
        if (taken > 0)
        {
            faults.fetch_add (taken, std::memory_order_relaxed);
            lastFaultingRender.store (render, std::memory_order_relaxed);
            // The latest faulting renders, kept in place (no allocation here).
            latest[(size_t) (faultingRenders % latest.size())] = { render, taken };
            ++faultingRenders;
        }
    }

    void BeginDevice() noexcept override { vexel_test::AudioThreadAllocationCounter::MarkCurrentThread (true); }
    void EndDevice() noexcept override
    {
        vexel_test::AudioThreadAllocationCounter::MarkCurrentThread (false);
        devicePlays.fetch_add (1, std::memory_order_relaxed);
    }

    void Report (std::ostream& out) override
    {
        using Counter = vexel_test::AudioThreadAllocationCounter;
        out << "render-allocations allocations=" << Counter::GetAllocations() << " releases=" << Counter::GetReleases()
            << " render-calls=" << renders.load() << " device-plays=" << devicePlays.load()
            << " counts-malloc=" << (Counter::CountsMalloc() ? 1 : 0) << std::endl;
        using Locks = vexel_test::AudioThreadLockCounter;
        out << "render-locks locks=" << Locks::GetLocks() << " counts-locks=" << (Locks::CountsLocks() ? 1 : 0) << std::endl;
        out << "render-faults faults=" << faults.load() << " last-faulting-render=" << lastFaultingRender.load()
            << " faulting-renders=" << faultingRenders << " latest=";
        // render:faults pairs, oldest first.
        const long long kept = std::min<long long> (faultingRenders, (long long) latest.size());
        for (long long i = faultingRenders - kept; i < faultingRenders; ++i)
        {
            const Fault& f = latest[(size_t) (i % (long long) latest.size())];
            out << (i > faultingRenders - kept ? "," : "") << f.render << ":" << f.faults;
        }
        out << std::endl;
    }

private:
    /** Page faults (minor and major) the calling thread has taken. */
    static long long ThreadFaults() noexcept
    {
        rusage usage {};
        return getrusage (RUSAGE_THREAD, &usage) == 0 ? (long long) usage.ru_minflt + (long long) usage.ru_majflt : 0;
    }

    std::atomic<long long> renders { 0 };
    std::atomic<long long> devicePlays { 0 };
    std::atomic<long long> faults { 0 };
    std::atomic<long long> lastFaultingRender { 0 };
    struct Fault
    {
        long long render = 0;
        long long faults = 0;
    };
    std::array<Fault, 64> latest {};
    long long faultingRenders = 0; // the render thread's alone, read after it ended
    long long faultsBefore = 0; // the render thread's alone
};
} // namespace

int main (int argc, char** argv)
{
    AllocationProbe probe;
    return vexel_host::RunHost (argc, argv, &probe);
}
