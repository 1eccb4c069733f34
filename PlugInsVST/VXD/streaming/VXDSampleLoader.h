#pragma once

#include "EngineSampleRateSource.h"
#include "platform/lockfree/SPSCLockFreeFIFO.h"
#include "SampleLoadRequest.h"
#include "SampleLoaderListener.h"
#include "SampleSlot.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace NORVELL_VEXEL
{
/** The kernel's background loader of in-memory samples: reads whole WAV and
    AIFF files through the toolkit's readers, converts them to float channels
    at the engine's rate (resampling when the file's rate differs) and keeps
    them in 3456 slots, one per cell of the sample instruments.

    Requests come through a lock-free ring with one producer; PostRequest
    neither locks nor allocates, so it may be called from the audio thread.

    Readers of the slots (the sample renderers, on the audio thread) bracket
    every block's reads with BeginSlotRead / EndSlotRead and skip an
    instrument while GetBusyTag() names it:

        loader.BeginSlotRead();
        if (loader.GetBusyTag() != instrument) { ...read slots... }
        loader.EndSlotRead();

    The loader announces the instrument before it touches a slot and then
    waits for a read already under way to end, so a slot is never freed or
    rewritten under a renderer. Both calls are wait-free. */
class VXDSampleLoader : private juce::Thread
{
public:
    static constexpr int instrumentCount = 16;
    static constexpr int cellsPerSide = 6; // layers, columns and rows
    static constexpr int slotCount = instrumentCount * cellsPerSide * cellsPerSide * cellsPerSide; // 3456
    static constexpr int requestCapacity = slotCount - 1; // one ring entry always stays free
    static constexpr uint8_t idleTag = 255;
    static constexpr int waitMilliseconds = 200;
    /** No slot holds more float data than this, whatever a header claims. */
    static constexpr int64_t maxSlotBytes = int64_t (1) << 30;

    explicit VXDSampleLoader (const EngineSampleRateSource& engineRate);
    ~VXDSampleLoader() override;

    /** Starts the loader's thread ("SampleLoaderThread"). */
    void StartLoading();

    /** Queues a load of `stream` (none: empty the cell) into the cell. The loader
        takes the stream over in every case; it is deleted when the request is
        refused. -1 when the ring is full or the cell does not exist. */
    int PostRequest (std::unique_ptr<juce::FileInputStream> stream, SampleLoaderListener* listener,
                     int instrument, int layer, int column, int row) noexcept;

    /** Ends the loader's current wait at once, for requesters that may block
        briefly (never the audio thread); otherwise requests are seen within
        one 200 ms wait. */
    void WakeUp() { notify(); }

    /** The instrument of the request being worked on, or 255 between batches. */
    uint8_t GetBusyTag() const noexcept { return busyTag.load (std::memory_order_seq_cst); }
    bool IsBusy() const noexcept { return busy.load (std::memory_order_acquire); }

    /** Drops every queued request after the current one (each still reported
        as loaded), then reports LoadingStopped. */
    void StopLoading() noexcept { stopFlag.store (true, std::memory_order_release); }
    bool IsStopRequested() const noexcept { return stopFlag.load (std::memory_order_acquire); }

    static int SlotIndex (int instrument, int layer, int column, int row) noexcept
    {
        return instrument * 216 + layer * 36 + column * 6 + row;
    }
    const SampleSlot& GetSlot (int index) const noexcept { return slots[(size_t) index]; }

    void BeginSlotRead() noexcept { readEpoch.fetch_add (1, std::memory_order_seq_cst); }
    void EndSlotRead() noexcept { readEpoch.fetch_add (1, std::memory_order_release); }

    /** Works through the queued requests (the thread's loop body after each
        wait). False when there was none. Tests call it directly. */
    bool ProcessRequests();

private:
    void run() override;
    bool TakeRequest (SampleLoadRequest& request) noexcept;
    void Load (const SampleLoadRequest& request);
    void DropQueued (SampleLoaderListener* current);
    void WaitForSlotReaders() const noexcept;

    const EngineSampleRateSource& engineRate;
    std::unique_ptr<SampleSlot[]> slots;
    StreamingService::SPSCLockFreeFIFO<SampleLoadRequest, requestCapacity> requests;
    std::atomic<bool> busy { false };
    std::atomic<uint8_t> busyTag { idleTag };
    std::atomic<bool> stopFlag { false };
    std::atomic<uint32_t> readEpoch { 0 };
};

} // namespace NORVELL_VEXEL
