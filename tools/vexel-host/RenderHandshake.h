#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vexel_host
{
class HostSlot;

/** The render thread's requests to the main thread, and the slots the main
    thread opened for the render thread to take on. */
struct RenderHandshake
{
    enum class Request { none, mainEvents, waitPrepared, settle, awaitSends };

    std::mutex lock;
    std::condition_variable changed;
    Request request = Request::none;
    int64_t block = 0;
    bool renderFinished = false;
    /** The main thread's answer to a settle or awaitSends request: every slot is ready. */
    bool settled = false;
    /** Filled by the main thread while the render thread waits; room for
        every open-slot is reserved before rendering starts. */
    std::vector<HostSlot*> opened;
    /** Set by the main thread when the run must end: the render thread
        renders no block after it has seen it. */
    std::atomic<bool> stop { false };

    /** Render thread: asks the main thread for `what` and waits for its answer. */
    void Ask (Request what, int64_t atBlock = 0)
    {
        std::unique_lock<std::mutex> guard (lock);
        request = what;
        block = atBlock;
        changed.wait (guard, [this] { return request == Request::none; });
    }
};

} // namespace vexel_host
