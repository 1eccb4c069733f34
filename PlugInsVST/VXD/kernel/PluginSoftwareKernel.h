#pragma once

#include "VXD/modules/runtime/EngineBlock.h"
#include "AudioKernelProxy.h"
#include "VXD/modules/runtime/DelayMemoryPool.h"
#include "VXD/modules/runtime/EngineBlockAllocator.h"
#include "KernelBase.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/formats/KernelMessage.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "ModulePortTable.h"
#include "VXD/modules/runtime/ModuleStatePools.h"
#include "VXD/modules/runtime/PortBufferPool.h"
#include "Voice.h"
#include "VoiceBatch.h"
#include "VoiceSlotList.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace NORVELL_VEXEL
{
class ModuleCatalogue;

/** The kernel a plug-in instance owns: the kernel base with its command queues,
    its 16 voices, the engine memory pools, the staging area for messages to the
    GUI and the fixed order of one 32-frame block. The drum-machine kernel
    derives from it and supplies the render stages.

    Use: construct (all engine memory is made here), register the module kinds
    in GetModuleDispatchTable(), Start() once, then Process() once per 32-frame
    block on the audio thread. Other threads reach it only through GetProxy()'s
    queues (and SetGuiEcho). After a fatal engine error Process writes silence. */
class PluginSoftwareKernel : public KernelBase
{
public:
    static constexpr int plugInKernelId = 1;
    static constexpr int maxStagedMessages = 1024;
    static constexpr int blockFrames = EngineBlock::frames;
    static constexpr int sendBufferCount = trackCount * sendsPerTrack;

    /** `globals` may be a derived kind of globals (null: plain ones); `catalogue`
        gives the module library's tables (null: none, so no instance resolves). */
    explicit PluginSoftwareKernel (std::unique_ptr<KernelGlobals> globals = nullptr,
                                   const ModuleCatalogue* catalogue = nullptr);
    ~PluginSoftwareKernel() override;

    // Virtual operations, in slot order.
    /** A zeroed staging slot for a message of `bytes` bytes (at most 268), or null
        when 1024 messages are staged already; the caller fills word 0 (byte
        count), word 1 (event id) and the payload. */
    KernelMessage* AllocOutgoing (int bytes) override;
    /** Pushes the staged messages to queue C in order; those the queue refuses
        because it is full stay staged, in order, for the next flush. */
    void FlushOutgoing() override;
    void Start() override;
    virtual void SetSampleRate (double rate);
    /** One 32-frame block. The inputs are not read. */
    virtual void Process (const float* const* inputs, int inputCount, int outputChannelCount, float* const* outputs, int frameCount);
    virtual void WriteOutputs (int channelCount, float* const* outputs, int frameCount) = 0;
    virtual void ApplyParameter (int id, float value, bool suspend) = 0;
    virtual void ProcessTrackFilters() = 0;
    virtual void GetBusBuffers (int bus, PortBuffer*& left, PortBuffer*& right) = 0;
    virtual void Locate (double position) {}
    virtual void PlayStop (bool stop) {}
    virtual void SetPosition (double position, bool quarterFlag) {}
    /** Runs the sounding voices into their tracks' send entries. */
    virtual void RenderFilterInputs();
    /** The program process of one playable track before the render stages (phase 1
        with the track's output area and sends). A kernel whose programs run after
        its own render stages instead overrides it to do nothing. */
    virtual void ProcessTrackProgram (int trackSlot);

    /** Set by the processor while its editor is open (message thread). */
    void SetGuiEcho (bool on) noexcept { guiEcho.store (on ? 1 : 0, std::memory_order_relaxed); }
    bool GetGuiEcho() const noexcept { return guiEcho.load (std::memory_order_relaxed) != 0; }

    AudioKernelProxy& GetProxy() noexcept { return *proxy; }
    ModuleDispatchTable& GetModuleDispatchTable() noexcept { return dispatchTable; }
    int GetStagedCount() const noexcept { return stagedCount; }
    const KernelMessage& GetStagedMessage (int index) const noexcept { return staging[index]; }

    PortBufferPool& GetPortBufferPool() noexcept { return portPool; }
    ModuleStatePools& GetModuleStatePools() noexcept { return statePools; }
    DelayMemoryPool& GetDelayMemory() noexcept { return delayMemory; }
    EngineBlockAllocator& GetBlockAllocator() noexcept { return blockAllocator; }
    ModulePortTable& GetPortTable() noexcept { return ports; }
    Voice* GetVoices() noexcept { return voiceRecords; }
    VoiceSlotList& GetVoiceSlotList() noexcept { return slotList; }
    /** The voices of a block, run side by side (audio thread only). */
    VoiceBatch& GetVoiceBatch() noexcept { return voiceBatch; }

    /** True for a voice that renders this block: gate on up to releasing, on a
        running program of a track. A fast release asked for is rendered too
        (its fade ends the old note). */
    static bool IsRenderingVoice (const Voice& voice) noexcept;

protected:
    /** Drains one queue into the parser until it is empty or the event stream is full. */
    void DrainQueue (KernelMessageQueue& queue, CommandSource source) noexcept;

private:
    static void ZeroOutputs (int channelCount, float* const* outputs, int frameCount) noexcept;

    /** Keeps the delay arena's spare rings resident from the GUI side's consumer thread. */
    struct DelayRingUpkeep final : AudioKernelProxy::IdleUpkeep
    {
        explicit DelayRingUpkeep (DelayMemoryPool& memory) noexcept : pool (memory) {}
        void KeepReady() noexcept override { pool.KeepSpareRingsResident(); }
        DelayMemoryPool& pool;
    };

    std::unique_ptr<KernelGlobals> ownedGlobals;
    ModulePortTable ports;
    PortBufferPool portPool;
    ModuleStatePools statePools;
    DelayMemoryPool delayMemory;
    DelayRingUpkeep delayRingUpkeep { delayMemory };
    EngineBlockAllocator blockAllocator;
    ModuleDispatchTable dispatchTable;
    std::unique_ptr<KernelMessage[]> staging;
    int stagedCount = 0;
    std::unique_ptr<AudioKernelProxy> proxy;
    Voice voiceRecords[voiceCount];
    VoiceSlotList slotList;
    VoiceBatch voiceBatch;
    float currentPressure[voiceCount] {};
    float targetPressure[voiceCount] {};
    std::atomic<uint8_t> guiEcho { 0 };
    KernelMessage scratchMessage;
};

} // namespace NORVELL_VEXEL
