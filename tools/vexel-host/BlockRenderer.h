#pragma once

#include "AudioDevice.h"
#include "BlockTimeline.h"
#include "HostEventLog.h"
#include "HostOptions.h"
#include "HostScript.h"
#include "HostSlot.h"
#include "HostTransport.h"
#include "InputSignal.h"
#include "ProcessUsage.h"
#include "RenderHandshake.h"
#include "RenderProbe.h"

#include "platform/rtas/PlugInHostInterface.h"

#include <atomic>
#include <memory>
#include <vector>

namespace vexel_host
{
/** The host's render thread: settles the slots, then walks the run's blocks,
    applying the script's render-thread events before each block, handing
    main-thread ones to the main thread, rendering every slot it holds and
    capturing their outputs. It never allocates once it has started. */
class BlockRenderer
{
public:
    struct Context
    {
        const HostOptions& options;
        const PlugInRoutines& routines;
        const BlockTimeline& timeline;
        const std::vector<ScriptEvent>& events;
        RenderHandshake& handshake;
        HostTransport& transport;
        const InputSignal& input;
        std::atomic<int32_t>& hardwareBufferNow;
        HostEventLog& log;
        RenderProbe* probe;
        /** Paces a real-time run and plays its main mix; null offline. */
        AudioDevice* device;
    };

    explicit BlockRenderer (const Context& context);

    /** Before the thread starts: it renders these slots, and has room for `opens` more. */
    void TakeSlots (const std::vector<std::unique_ptr<HostSlot>>& slots, size_t opens);

    /** The thread's body. */
    void Run();

    /** Any thread: frames of the run rendered so far. */
    int64_t GetFramesRendered() const noexcept { return framesRendered.load (std::memory_order_relaxed); }
    /** Any thread: the block being rendered (its script events applied), or the last one once the run
        has ended; -1 before block 0. */
    int64_t GetCurrentBlock() const noexcept { return currentBlock.load (std::memory_order_acquire); }
    /** After the run: the audio device failed and ended it. */
    bool DeviceFailed() const noexcept { return deviceFailed.load (std::memory_order_acquire); }

    /** With --usage: the process before block 0 and after the last block. */
    ProcessUsage atFirstBlock, atLastBlock;

private:
    void Settle();
    /** Renders `count` uncaptured blocks of the first size from `time` on, with zero inputs. */
    void RenderSettleBlocks (int count, int64_t& time);
    /** False when the plug-in refused one of them (all are applied). */
    bool ApplyRenderEvents (int64_t block);
    void ReleaseClosingSlots (int64_t block);
    /** With the handshake lock held: takes on the slots the main thread opened. True when there were any. */
    bool TakeOnOpenedSlots();
    void Render (HostSlot& slot, float* const* outputs, int frames);
    /** Plays the block's main pairs, summed, on the device, which returns when it wants the next. */
    bool Play (int frames) noexcept;

    Context c;
    /** The slots rendered, in order; the render thread's alone once it has
        started. Its room is reserved beforehand, so taking slots on and
        letting them go never allocates. */
    std::vector<HostSlot*> slots;
    std::atomic<int64_t> framesRendered { 0 };
    std::atomic<int64_t> currentBlock { -1 };
    std::atomic<bool> deviceFailed { false };
    /** Offline, after a layer's sample was loaded: the plug-in still sends it to its engine. */
    bool awaitingSends = false;
    /** The main mix handed to the device, made for the largest block. */
    std::vector<float> mixLeft, mixRight;
};

} // namespace vexel_host
