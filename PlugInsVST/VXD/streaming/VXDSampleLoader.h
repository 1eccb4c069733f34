#pragma once

#include "EngineSampleRateSource.h"
#include "platform/lockfree/SPSCLockFreeFIFO.h"
#include "SampleLoadRequest.h"
#include "SampleLoaderListener.h"
#include "SampleSlot.h"

#include "VXD/modules/samples/SampleSlotStore.h"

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

    Requests come through a lock-free ring with one producer.

    Readers of the slots (the sample renderers, on the audio thread) bracket
    every block's reads with BeginSlotRead / EndSlotRead and skip an
    instrument while GetBusyTag() names it:

        loader.BeginSlotRead();
        if (loader.GetBusyTag() != instrument) { ...read slots... }
        loader.EndSlotRead();

    The loader announces the instrument before it touches a slot and then
    waits for a read already under way to end, so a slot is never freed or
    rewritten under a renderer. Both calls are wait-free.

    The kernel queues loads on its audio thread, which may neither open files
    nor free memory: the GUI side first stages a load (its open stream, who to
    tell and the layer record) with StageRequest, from any number of threads
    at once, and hands the ticket to the kernel, which queues it with the
    ticket form of PostRequest. The ring has that one producer. */
class VXDSampleLoader : public SampleSlotStore, private juce::Thread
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
    /** Loads staged and not yet queued, at most. */
    static constexpr int stagingCapacity = 64;

    explicit VXDSampleLoader (const EngineSampleRateSource& engineRate);
    ~VXDSampleLoader() override;

    /** Starts the loader's thread ("SampleLoaderThread"). */
    void StartLoading();

    /** Queues a load of `stream` (none: empty the cell) into the cell, for a
        requester that is the ring's only producer (a loader without a kernel).
        The loader takes the stream over in every case; it is deleted when the
        request is refused. -1 when the ring is full or the cell does not exist. */
    int PostRequest (std::unique_ptr<juce::FileInputStream> stream, SampleLoaderListener* listener,
                     int instrument, int layer, int column, int row) noexcept;

    /** Any thread: keeps a load of `stream` with its requester and the
        layer record for the kernel to queue. The ticket (0 to 63), or -1 when
        every staging place is taken (the stream is then deleted). A ticket
        the kernel never queues keeps its stream until the loader goes. */
    int StageRequest (std::unique_ptr<juce::FileInputStream> stream, SampleLoaderListener* listener,
                      const SampleLayerRecord& record);

    // SampleSlotStore: the audio thread's side.
    int PostRequest (int ticket, int instrument, int layer, int column, int row, bool& hasFile,
                     SampleLayerRecord& record) noexcept override;
    bool GetSlotData (int index, SlotData& data) const noexcept override;

    /** Ends the loader's current wait at once, for requesters that may block
        briefly (never the audio thread); otherwise requests are seen within
        one 200 ms wait. */
    void WakeUp() { notify(); }

    /** The instrument of the request being worked on, or 255 between batches. */
    uint8_t GetBusyTag() const noexcept override { return busyTag.load (std::memory_order_seq_cst); }
    bool IsBusy() const noexcept { return busy.load (std::memory_order_acquire); }

    /** Drops every queued request after the current one (each still reported
        as loaded), then reports LoadingStopped. */
    void StopLoading() noexcept override { stopFlag.store (true, std::memory_order_release); }
    bool IsStopRequested() const noexcept { return stopFlag.load (std::memory_order_acquire); }

    static int SlotIndex (int instrument, int layer, int column, int row) noexcept
    {
        return instrument * 216 + layer * 36 + column * 6 + row;
    }
    const SampleSlot& GetSlot (int index) const noexcept { return slots[(size_t) index]; }

    void BeginSlotRead() noexcept override { readEpoch.fetch_add (1, std::memory_order_seq_cst); }
    void EndSlotRead() noexcept override { readEpoch.fetch_add (1, std::memory_order_release); }

    /** Works through the queued requests (the thread's loop body after each
        wait). False when there was none. Tests call it directly. */
    bool ProcessRequests();

private:
    void run() override;
    bool ProcessBatch();
    bool TakeRequest (SampleLoadRequest& request) noexcept;
    void Load (const SampleLoadRequest& request);
    void DropQueued (SampleLoaderListener* current);
    void WaitForSlotReaders() const noexcept;
    /** Loader thread: staged loads the kernel could not queue are given up
        here, where freeing is allowed; their requesters are told. */
    void ReclaimRefused();

    struct StagedRequest
    {
        enum State : uint8_t { free, filling, ready, taking, refused };
        std::atomic<uint8_t> state { free };
        juce::FileInputStream* stream = nullptr;
        SampleLoaderListener* listener = nullptr;
        SampleLayerRecord record;
    };

    const EngineSampleRateSource& engineRate;
    std::unique_ptr<SampleSlot[]> slots;
    StreamingService::SPSCLockFreeFIFO<SampleLoadRequest, requestCapacity> requests;
    std::atomic<bool> busy { false };
    std::atomic<uint8_t> busyTag { idleTag };
    std::atomic<bool> stopFlag { false };
    std::atomic<uint32_t> readEpoch { 0 };
    StagedRequest staging[stagingCapacity];
};

} // namespace NORVELL_VEXEL
