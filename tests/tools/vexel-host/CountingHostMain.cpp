// vexel-host with the allocation counter linked in: counts the heap
// allocations and releases made on the render thread inside the plug-in's
// render calls, the dlopen'ed plug-in's included.

#include "HostProgram.h"

#include "tests/support/AudioThreadAllocationCounter.h"

#include <atomic>

namespace
{
class AllocationProbe : public vexel_host::RenderProbe
{
public:
    void BeginRender() noexcept override
    {
        vexel_test::AudioThreadAllocationCounter::MarkCurrentThread (true);
    }

    void EndRender() noexcept override
    {
        vexel_test::AudioThreadAllocationCounter::MarkCurrentThread (false);
        renders.fetch_add (1, std::memory_order_relaxed);
    }

    void Report (std::ostream& out) override
    {
        using Counter = vexel_test::AudioThreadAllocationCounter;
        out << "render-allocations allocations=" << Counter::GetAllocations() << " releases=" << Counter::GetReleases()
            << " render-calls=" << renders.load() << " counts-malloc=" << (Counter::CountsMalloc() ? 1 : 0) << std::endl;
    }

private:
    std::atomic<long long> renders { 0 };
};
} // namespace

int main (int argc, char** argv)
{
    AllocationProbe probe;
    return vexel_host::RunHost (argc, argv, &probe);
}
