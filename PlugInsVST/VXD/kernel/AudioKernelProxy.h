#pragma once

#include "VXD/formats/KernelMessage.h"
#include "platform/lockfree/MessageQueueT.h"

#include <atomic>
#include <cstdint>

namespace NORVELL_VEXEL
{
/** The ring type of the kernel queues: 67-word records, marker 0xFAFAFAFA. */
using KernelMessageQueue = MessageQueueT<KernelMessage::wordCount, 0xFAFAFAFAu>;

/** The three queues of one kernel and the builders of every message that
    travels through them. Queue A: commands made on the audio thread; queue B:
    commands from the GUI side; queue C: events for the GUI. Each queue has one
    producer thread and one consumer thread. */
class AudioKernelProxy
{
public:
    /** Takes the GUI side's commands in place of queue B, e.g. to keep in
        order what the ring refuses and hand it on once the kernel has made
        room. Called on the one thread that produces into queue B. */
    class QueueBSink
    {
    public:
        virtual ~QueueBSink() = default;
        /** False only for a command that can never be queued. */
        virtual bool Push (const KernelMessage& message) = 0;
    };

    /** Work for the GUI side's consumer whenever it finds queue C empty: memory
        the audio thread will want is made resident ahead of it there. */
    class IdleUpkeep
    {
    public:
        virtual ~IdleUpkeep() = default;
        virtual void KeepReady() noexcept = 0;
    };

    static constexpr int defaultQueueASlots = 1024;
    static constexpr int defaultQueueBSlots = 1024;
    static constexpr int defaultQueueCSlots = 4096;
    /** Module records travel in chunks of at most this many 16-bit words. */
    static constexpr int sampleDataChunkWords = 128;
    /** A chunk index is one byte. */
    static constexpr int maxSampleDataChunks = 256;
    static constexpr int maxWordListEntries = 4;

    AudioKernelProxy (int queueASlots = defaultQueueASlots,
                      int queueBSlots = defaultQueueBSlots,
                      int queueCSlots = defaultQueueCSlots);
    virtual ~AudioKernelProxy() = default;

    AudioKernelProxy (const AudioKernelProxy&) = delete;
    AudioKernelProxy& operator= (const AudioKernelProxy&) = delete;

    // Queue A, audio thread.
    bool SendMidiEvent (int status, int data1, int data2);
    bool SendControlEvent91 (int a, int b, int c);
    bool SendControlEvent92 (int a, int b, int c);
    /** Any command: word 1 = header, then `byteCount` (0 to 260) payload bytes. */
    bool PostAudioCommand (uint32_t header, int byteCount, const void* bytes);

    // Queue B, GUI side.
    bool SendGuiControlEvent91 (int a, int b, int c);
    bool SendModuleCommand16 (int track, int connectionIndex);
    /** Command 34 for the module instance (level, kind, number within kind).
        Numbers the short form cannot carry go in the 5-byte long form. */
    bool SendModuleInstance (int track, int level, int kind, int number);
    bool SendTrackHold (int track);
    bool SendTrackRelease (int track);
    /** False, without pushing, when the id does not fit in 16 bits. */
    bool SendParameter (int parameterId, float value, bool f0, bool f1, bool f2, bool f3, bool f4);
    /** The same command for the value the store holds when the kernel takes it. */
    bool SendStoredParameter (int parameterId, bool f0, bool f1, bool f2, bool f3, bool f4);
    bool SendConnectionAmount (int track, int connectionIndex, int value);
    bool SendConnectionMode (int track, int connectionIndex, int value);
    bool SendConnectionBlock (int track, int connectionIndex, const uint16_t values[8]);
    /** `valueBytes` is the typed value as serialised (its type fixes the length).
        Returns the push result as 0 or 1. */
    int SendTypedValue (int track, int instance, int parameter, const uint8_t* valueBytes, int valueByteCount);
    /** `indexes`: up to four word indexes ended by a 0 entry; `values` one per index. */
    bool SendWordList (int track, int instance, const int* indexes, int indexCapacity, const uint32_t* values);
    /** Sends a module engine record (or, for kind 50 with replace, a connection
        list) in chunks of 128 words. Without a sink, refused chunks are lost and the call still
        succeeds; only a record too large for the chunk numbering is refused. */
    bool SendSampleData (int kind, int level, int track, int number, const int16_t* data, int byteCount, bool replace);
    bool PostPreparedCommand (const KernelMessage& message);

    /** Every queue B builder above pushes through `sink` while one is set
        (none: straight into the ring). The sink must outlive its use. */
    void SetQueueBSink (QueueBSink* sink) noexcept { queueBSink.store (sink, std::memory_order_release); }

    // Queue C, audio thread.
    bool PostEvent (uint32_t eventId, int byteCount, const void* bytes);
    bool PostGuiMidiEvent (int status, int data1, int data2);
    bool PostControllerAction (int a, int b, int c);
    bool PostStagedMessage (const KernelMessage& message);

    // Consumers.
    bool PopAudioCommand (KernelMessage& out) { return queueA.Pop (out.words); }
    bool PopGuiCommand (KernelMessage& out) { return queueB.Pop (out.words); }
    bool PopGuiMessage (KernelMessage& out)
    {
        if (queueC.Pop (out.words))
            return true;
        if (IdleUpkeep* upkeep = idleUpkeep.load (std::memory_order_acquire))
            upkeep->KeepReady();
        return false;
    }
    /** The upkeep run by PopGuiMessage (none: nothing); it must outlive the proxy's use. */
    void SetIdleUpkeep (IdleUpkeep* upkeep) noexcept { idleUpkeep.store (upkeep, std::memory_order_release); }

    KernelMessageQueue& GetQueueA() noexcept { return queueA; }
    KernelMessageQueue& GetQueueB() noexcept { return queueB; }
    KernelMessageQueue& GetQueueC() noexcept { return queueC; }

private:
    static bool PushTo (KernelMessageQueue& queue, const KernelMessage& message) { return queue.Push (message.words); }
    static bool PushShort (KernelMessageQueue& queue, uint8_t opcode, int b1, int b2, int b3);
    static bool PushBytes (KernelMessageQueue& queue, uint32_t header, int byteCount, const void* bytes);
    bool PushB (const KernelMessage& message);
    bool PushShortB (uint8_t opcode, int b1, int b2, int b3);

    std::atomic<QueueBSink*> queueBSink { nullptr };
    std::atomic<IdleUpkeep*> idleUpkeep { nullptr };

    // Declared in the order A, B, C so that they are destroyed C, B, A.
    KernelMessageQueue queueA;
    KernelMessageQueue queueB;
    KernelMessageQueue queueC;
};

} // namespace NORVELL_VEXEL
