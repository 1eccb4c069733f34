#pragma once

#include "AudioFileHelper.h"
#include "CAPThread.h"
#include "Listener.h"
#include "RingCommandTally.h"
#include "platform/lockfree/SPSCLockFreeFIFO.h"
#include "SampleFileFormat.h"
#include "SampleObjectManager.h"
#include "SampleRange.h"
#include "StreamBlockPool.h"
#include "StreamSlot.h"
#include "WorkerThreadCommand.h"

#include "platform/coreaudio/CAGuard.h"
#include "platform/win/AlignedMemory.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>

namespace StreamingService
{
/** How a stream server is built: the process-wide one uses the defaults. */
struct StreamServerConfig
{
    int blockCount = 3200;                  // 400 MB of 128 KB blocks
    bool startWorker = true;                // tests drive the worker by hand
    uint64_t pollNanoseconds = 100'000'000; // the worker's wait when all rings are empty
};

/** Streams sample files from disk to the voices of every plug-in instance of
    the process. One per process (see CreateInstance); each instance registers
    as one of at most four clients.

    A sample file is opened as a sample object (its file bound to a helper and
    its first block loaded into head blocks). A voice takes a stream slot on
    it and pulls frames on its audio thread; one worker thread reads the later
    blocks ahead into the slot's two block sets.

    Threads:
    - RequestStream, GetAudio and ReleaseStream run on the audio thread of the
      client they name; they never lock, wait or allocate. Each client's audio
      thread is the only writer of that client's ring.
    - Register/UnregisterClient, OpenSampleObject, OpenAudioHelper,
      UpdateSampleRange and ReleaseSampleObject run on GUI and loader threads;
      they are serialised with a lock, so the main ring has one writer at a time.
    - The worker serves the rings and calls the listeners. */
class StreamServer
{
public:
    static constexpr int maxClients = 4;
    static constexpr int streamSlotCount = 1024;
    static constexpr int blockFrames = 32768;
    static constexpr int defaultBlockCount = StreamServerConfig{}.blockCount;
    static constexpr int ringCapacity = 1152;
    static constexpr uint16_t noSampleObject = 65535;
    static constexpr int workerPriority = 31;
    static constexpr uint64_t defaultPollNanoseconds = StreamServerConfig{}.pollNanoseconds;
    static constexpr size_t readBufferBytes = 256 * 1024;
    static constexpr const char* creationMutexName = "StreamServer Creation Mutex";
    static constexpr const char* guardName = "StreamServer Guard";

    using CommandRing = SPSCLockFreeFIFO<WorkerThreadCommand, ringCapacity>;

    using Config = StreamServerConfig;

    /** Allocates everything up front; throws std::bad_alloc when it cannot. */
    explicit StreamServer (const Config& config = {});
    ~StreamServer();

    StreamServer (const StreamServer&) = delete;
    StreamServer& operator= (const StreamServer&) = delete;

    //==========================================================================
    // The process-wide instance. Create and delete take the named mutex
    // "StreamServer Creation Mutex", so instances that come and go on
    // different threads never make two servers or delete one twice.

    static StreamServer* GetInstance() noexcept { return instance.load (std::memory_order_acquire); }
    /** Creates the server unless one exists; returns it, or nullptr when it
        could not be allocated. */
    static StreamServer* CreateInstance (const Config& config = {});
    /** Deletes the server, if any. Every client must have stopped calling it. */
    static void DeleteInstance();

    //==========================================================================
    // GUI side.

    /** The first free client entry (0 to 3), or -1. */
    int RegisterClient (Listener* listener);
    /** Frees a client entry; once it returns, the listener is never called again. */
    void UnregisterClient (int client);

    /** Opens a sample object on an open file whose header was read. Returns the
        object id, or noSampleObject when no object or helper is free, the client
        is not registered, the format cannot be streamed or the main ring is full.
        On success the server owns the file; on failure the caller still does. */
    uint16_t OpenSampleObject (int client, std::FILE* file, const SampleRange& range, const SampleFileFormat& format);

    /** Binds another file to an open object (the worker switches over and calls
        HelperReplaced). With a range, the range is converted with the new
        file's frame count and applied after the switch. Returns the helper id
        or -1; on failure the caller still owns the file. */
    int OpenAudioHelper (int client, int objectId, std::FILE* file, const SampleRange* range, const SampleFileFormat& format);

    bool UpdateSampleRange (int objectId, const SampleRange& range);
    bool ReleaseSampleObject (int client, int objectId);

    //==========================================================================
    // Audio thread of `client`.

    /** A stream id ((object id x 65536) + slot index) or -1. */
    int RequestStream (int client, int objectId) noexcept;

    /** Delivers up to 32768 frames (more are silence) into `left` and, for
        stereo objects, `right`. Returns 1, 0 past the end of the range, -1 for
        an invalid stream or an object without a file (silence in both buffers
        then). `outChannels` gets the object's channel count; `outPrefetch` is
        set to 1 when a block was asked for. */
    int GetAudio (int client, int streamId, float* left, float* right, int frames, int restart,
                  int* outChannels, int* outPrefetch) noexcept;

    bool ReleaseStream (int client, int streamId) noexcept;

    /** Off real time only (an offline render, an audio export): waits until
        the worker has carried out every command the client had queued when
        the call began (its blocks read ahead are then there) and every one
        on the main ring (the objects just opened then have their first
        blocks), waking the worker rather than leaving it to its poll.
        Returns at once when nothing is queued; false when `timeoutMs` went
        by first. */
    bool AwaitClientCommands (int client, int timeoutMs) noexcept;

    //==========================================================================
    // Worker.

    enum class WorkerPass { served, idle, exit };

    /** One turn of the worker loop: takes the guard; when every ring is empty
        waits on it once (at most the poll time); releases it; then either
        reports the exit flag, reports idle, or serves one round. */
    WorkerPass RunWorkerPass();

    /** At most one command from each client ring in client order, then at most
        one from the main ring. True when something was served. */
    bool ServeRound();

    bool HasPendingCommands() const noexcept;
    void RequestExit() noexcept;

    //==========================================================================
    // Inspection.

    const CommandRing& GetClientRing (int client) const noexcept { return clientRings[(size_t) client]; }
    const CommandRing& GetMainRing() const noexcept { return mainRing; }
    int GetFreeBlockCount() const noexcept { return pool.GetFreeCount(); }
    int GetSilenceBlock() const noexcept { return silenceBlock; }
    bool IsWorkerRunning() const noexcept { return worker.IsRunning(); }
    const CAPThread& GetWorkerThread() const noexcept { return worker; }
    bool IsClientRegistered (int client) const noexcept;
    int64_t GetStartTicks() const noexcept { return startTicks; }
    /** Worker passes finished so far: a command popped in pass k is done once
        the count has reached k + 1. */
    uint64_t GetWorkerPassCount() const noexcept { return workerPasses.load (std::memory_order_acquire); }

private:
    struct ClientEntry
    {
        std::atomic<uint8_t> freeFlag { 1 };
        Listener* listener = nullptr;
    };

    struct BlockPlan
    {
        int64_t firstFrame = 0;
        int frames = 0; // 0: nothing to read
    };

    static BlockPlan PlanBlock (int mode, int32_t startFrame, int32_t endFrame, int block) noexcept;

    StreamSlot* FindOwnedSlot (int client, int streamId) noexcept;
    void PostWantedFills (int client, int streamId, StreamSlot& slot, int* outPrefetch) noexcept;
    const float* BlockChannel (const StreamSlot& slot, const SampleObject& object, int block, int channel) const noexcept;

    void ExecuteClientCommand (const WorkerThreadCommand& command);
    void ExecuteMainCommand (const WorkerThreadCommand& command);
    void OpenStream (int streamId);
    void FillBlock (int streamId, int block);
    void CloseStream (int streamId);
    void OpenObject (int client, int objectId);
    void ReplaceHelper (int client, int objectId, int helperId);
    void ReleaseObject (int client, int objectId);
    void UpdateRange (int objectId, int mode, int32_t startFrame, int32_t endFrame);

    /** Reads one block of a range through `helper` into the given blocks
        (silence entries get nothing), zeroing what the range does not cover. */
    void ReadBlock (AudioFileHelper* helper, int mode, int32_t startFrame, int32_t endFrame, int block, const int32_t* targets);
    void ClearBlock (int block) noexcept;
    int TakeBlock() noexcept;
    void GiveBlock (int block) noexcept;

    template <typename Method>
    void NotifyClient (int client, Method method, int objectId);

    bool IsUsableFormat (const SampleFileFormat& format) const noexcept;
    /** Under mainRingWriters. */
    bool PushMain (const WorkerThreadCommand& command) noexcept;
    bool PushClient (int client, const WorkerThreadCommand& command) noexcept;
    void WorkerLoop();

    static std::atomic<StreamServer*> instance;

    const Config config;
    std::array<CommandRing, maxClients> clientRings;
    RingCommandTally<maxClients> clientTally;
    CommandRing mainRing;
    RingCommandTally<1> mainTally;
    StreamBlockPool pool;
    int silenceBlock = StreamBlockPool::none;
    SampleObjectManager manager;
    platform::AlignedArray<uint8_t> readBuffer;
    platform::AlignedArray<float> discardChannel; // target for channels that got no block
    std::unique_ptr<StreamSlot[]> slots;
    std::array<ClientEntry, maxClients> clients;
    std::recursive_mutex clientsLock;   // registration against listener calls
    std::mutex mainRingWriters;         // one main-ring writer at a time
    platform::CAGuard guard { guardName };
    std::atomic<bool> exitFlag { false };
    std::atomic<uint64_t> workerPasses { 0 };
    int64_t startTicks = 0;
    int64_t tickFrequency = 0;
    CAPThread worker;
};

} // namespace StreamingService
