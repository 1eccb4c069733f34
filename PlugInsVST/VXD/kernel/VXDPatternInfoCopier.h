#pragma once

#include "platform/win/PlatformThread.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace NORVELL_VEXEL
{
/** The snapshot of the pattern store taken when live recording starts: the
    before-state of an undoable recording. The audio thread hands the address of
    the live store; the copier's own thread ("VXDPatternInfoCopier"), which
    sleeps until then, copies the whole store into its buffer. Handing over is
    one atomic store and a wake: the audio thread never locks or waits. The
    buffer (a whole store, 38.5 MB) is made by the copier's thread for the first
    copy, so an instance that never records live never holds it. */
class VXDPatternInfoCopier
{
public:
    static constexpr const char* threadName = "VXDPatternInfoCopier";
    static constexpr int toolkitPriority = 6;
    static constexpr size_t storeBytes = 38535553;

    /** Starts the thread; the buffer waits for the first copy. */
    VXDPatternInfoCopier();
    /** Stops the thread and waits for it. */
    ~VXDPatternInfoCopier();

    VXDPatternInfoCopier (const VXDPatternInfoCopier&) = delete;
    VXDPatternInfoCopier& operator= (const VXDPatternInfoCopier&) = delete;

    /** Audio thread: copy the store at `store` (storeBytes long). False, with
        nothing handed over, while the previous copy is still running. */
    bool RequestCopy (const uint8_t* store) noexcept;

    /** True while a handed-over store has not been copied yet. */
    bool IsCopying() const noexcept { return state.load (std::memory_order_acquire) == requested; }
    /** Not for the audio thread: returns once no handed-over store waits to be copied. */
    void WaitForCopy() const noexcept;
    /** Copies finished so far. */
    int GetCopyCount() const noexcept { return copies.load (std::memory_order_acquire); }
    /** The last copy (valid once GetCopyCount has grown since the request); null before the first. */
    const uint8_t* GetSnapshot() const noexcept { return snapshot.load (std::memory_order_acquire); }

private:
    void Run() noexcept;

    // The thread sleeps on the state word (a futex-sized integer, so the wake
    // takes no lock): idle, a store is handed over, or the thread is to end.
    static constexpr int idle = 0;
    static constexpr int requested = 1;
    static constexpr int exiting = 2;

    /** Made and written by the copier's thread only. */
    std::unique_ptr<uint8_t[]> buffer;
    std::atomic<const uint8_t*> snapshot { nullptr };
    std::atomic<const uint8_t*> source { nullptr };
    std::atomic<int> state { idle };
    std::atomic<int> copies { 0 };
    platform::PlatformThread thread { threadName };
};

} // namespace NORVELL_VEXEL
