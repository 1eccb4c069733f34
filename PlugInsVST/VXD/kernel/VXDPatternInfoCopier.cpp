#include "VXDPatternInfoCopier.h"

#include "VXD/formats/PatternStore.h"

#include <cstring>
#include <new>

namespace NORVELL_VEXEL
{
static_assert (VXDPatternInfoCopier::storeBytes == PatternStore::byteCount, "the snapshot holds one pattern store");

VXDPatternInfoCopier::VXDPatternInfoCopier()
{
    thread.Start ([this] { Run(); }, platform::PriorityFromToolkitLevel (toolkitPriority));
}

VXDPatternInfoCopier::~VXDPatternInfoCopier()
{
    // A copy in progress finishes first; the thread then sees the exit.
    state.store (exiting, std::memory_order_release);
    state.notify_all();
    thread.Join();
}

bool VXDPatternInfoCopier::RequestCopy (const uint8_t* store) noexcept
{
    if (store == nullptr)
        return false;
    // The thread reads the address only while a request stands, so while the
    // state is idle the audio thread (the only writer) may set it.
    if (state.load (std::memory_order_acquire) != idle)
        return false;
    source.store (store, std::memory_order_relaxed);
    int expected = idle;
    if (! state.compare_exchange_strong (expected, requested, std::memory_order_acq_rel))
        return false;
    state.notify_all();
    return true;
}

void VXDPatternInfoCopier::WaitForCopy() const noexcept
{
    for (int current = state.load (std::memory_order_acquire); current == requested; current = state.load (std::memory_order_acquire))
        state.wait (current, std::memory_order_acquire);
}

void VXDPatternInfoCopier::Run() noexcept
{
    for (;;)
    {
        state.wait (idle, std::memory_order_acquire);
        int current = state.load (std::memory_order_acquire);
        if (current == exiting)
            return;
        if (current != requested)
            continue;
        if (const uint8_t* from = source.load (std::memory_order_acquire))
        {
            if (buffer == nullptr)
                buffer.reset (new (std::nothrow) uint8_t[storeBytes]);
            // Without memory for the snapshot the recording still goes on; it cannot be undone.
            if (buffer != nullptr)
            {
                std::memcpy (buffer.get(), from, storeBytes);
                snapshot.store (buffer.get(), std::memory_order_release);
                copies.fetch_add (1, std::memory_order_acq_rel);
            }
        }
        // Back to idle unless the owner asked the thread to end meanwhile.
        state.compare_exchange_strong (current, idle, std::memory_order_acq_rel);
        state.notify_all();
    }
}

} // namespace NORVELL_VEXEL
