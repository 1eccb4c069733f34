/*
 * Streams sample files from disk to the audio threads through blocks that one worker thread fills
 * ahead of time. GUI calls queue commands on the main ring under a lock, and each client's audio
 * thread queues its own on its client ring. The worker serves the rings, reads the files and
 * publishes finished blocks through atomics, which GetAudio checks before it copies. Block 0 of a
 * range lives in the object's head, and later blocks alternate between a slot's two sets. Where a
 * block is missing, silence takes its place.
 */
#include "StreamServer.h"

#include "platform/win/NamedMutex.h"
#include "platform/win/PerformanceCounter.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>

namespace StreamingService
{
std::atomic<StreamServer*> StreamServer::instance { nullptr };

namespace
{
constexpr int kMaxSampleObjectNb = SampleObjectManager::kMaxSampleObjectNb;

// The end is exclusive: 100 to 350 is 250 frames. Unset ends (-1), an empty range and a reversed
// one count as 0, which also means no blocks.
int64_t RangeLength (int32_t startFrame, int32_t endFrame) noexcept
{
    return startFrame >= 0 && endFrame > startFrame ? (int64_t) endFrame - startFrame : 0;
}

// Rounds up: a length of 0 gives no block, exactly blockFrames gives one and a single frame more
// gives two.
int64_t BlockCountOf (int64_t length) noexcept
{
    return (length + StreamServer::blockFrames - 1) / StreamServer::blockFrames;
}
} // namespace

//==============================================================================
StreamServer::StreamServer (const Config& serverConfig)
    : config (serverConfig),
      pool (serverConfig.blockCount, blockFrames),
      readBuffer (platform::MakeAlignedArray<uint8_t> (readBufferBytes, 4096)),
      discardChannel (platform::MakeAlignedArray<float> (blockFrames)),
      slots (new StreamSlot[streamSlotCount]),
      worker ([this] { WorkerLoop(); }, workerPriority, false)
{
    if (readBuffer == nullptr || discardChannel == nullptr)
        throw std::bad_alloc();

    // The first block stands for every missing block and is never given back.
    silenceBlock = pool.Take();

    // Slots and heads start on the silence block, so they hold a valid index even before the
    // worker has assigned real blocks.
    for (int i = 0; i < streamSlotCount; ++i)
    {
        StreamSlot& slot = slots[i];
        slot.index = (uint16_t) i;
        for (auto& set : slot.blocks)
            set[0] = set[1] = silenceBlock;
    }
    for (int i = 0; i < kMaxSampleObjectNb; ++i)
    {
        SampleObject* object = manager.FindSampleObject (i);
        object->headBlock[0].store (silenceBlock, std::memory_order_relaxed);
        object->headBlock[1].store (silenceBlock, std::memory_order_relaxed);
    }

    startTicks = platform::PerformanceCounter::QueryCounter();
    tickFrequency = platform::PerformanceCounter::QueryFrequency();

    // Started last, because the loop uses the slots and objects set up above.
    if (config.startWorker)
        worker.Start();
}

// The worker must be gone before the members it uses are destroyed. Commands still queued are not
// carried out, since RunWorkerPass puts an exit request before them.
StreamServer::~StreamServer()
{
    RequestExit();
    worker.Join();
}

// Looks up and creates under one named lock, so two callers at once get the same server. If one
// exists already it is returned as it is, and the given config is ignored.
StreamServer* StreamServer::CreateInstance (const Config& serverConfig)
{
    platform::NamedMutex mutex (creationMutexName);
    platform::ScopedNamedLock lock (mutex);

    if (StreamServer* existing = instance.load (std::memory_order_acquire))
        return existing;

    StreamServer* server = nullptr;
    try
    {
        server = new StreamServer (serverConfig);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    instance.store (server, std::memory_order_release);
    return server;
}

// The pointer is swapped out before the destructor runs, so new lookups find no server. Callers
// that fetched it earlier must have finished with it.
void StreamServer::DeleteInstance()
{
    platform::NamedMutex mutex (creationMutexName);
    platform::ScopedNamedLock lock (mutex);
    delete instance.exchange (nullptr, std::memory_order_acq_rel);
}

//==============================================================================
bool StreamServer::IsClientRegistered (int client) const noexcept
{
    return client >= 0 && client < maxClients && clients[(size_t) client].freeFlag.load (std::memory_order_acquire) == 0;
}

// The listener goes in first and the flag is cleared last, because audio threads test the flag
// without this lock.
int StreamServer::RegisterClient (Listener* listener)
{
    std::lock_guard<std::recursive_mutex> lock (clientsLock);
    for (int i = 0; i < maxClients; ++i)
    {
        ClientEntry& entry = clients[(size_t) i];
        if (entry.freeFlag.load (std::memory_order_relaxed) != 0)
        {
            entry.listener = listener;
            entry.freeFlag.store (0, std::memory_order_release);
            return i;
        }
    }
    return -1;
}

// Clears the client entry only. ReleaseStream still accepts the client's streams afterwards, since
// ownership is checked in the slot. The lock is recursive, so a listener may unregister from
// inside its own callback.
void StreamServer::UnregisterClient (int client)
{
    if (client < 0 || client >= maxClients)
        return;
    // The worker holds this lock while it calls a listener, so once we have it
    // no call to the old listener is running or can start.
    std::lock_guard<std::recursive_mutex> lock (clientsLock);
    ClientEntry& entry = clients[(size_t) client];
    entry.listener = nullptr;
    entry.freeFlag.store (1, std::memory_order_release);
}

// Runs on the worker once a command's work is done. The client may have unregistered since it
// queued the command, in which case nobody is called.
template <typename Method>
void StreamServer::NotifyClient (int client, Method method, int objectId)
{
    std::lock_guard<std::recursive_mutex> lock (clientsLock);
    if (! IsClientRegistered (client))
        return;
    if (Listener* listener = clients[(size_t) client].listener)
        (listener->*method) (objectId);
}

// Blocks come in pairs, so only mono and stereo pass. For integer data the format code itself has
// to equal the bytes per sample.
bool StreamServer::IsUsableFormat (const SampleFileFormat& format) const noexcept
{
    const bool integer = format.sampleFormat >= SampleFileFormat::int16 && format.sampleFormat <= SampleFileFormat::int32
                         && format.bytesPerSample == format.sampleFormat;
    const bool floating = format.sampleFormat == SampleFileFormat::float32 && format.bytesPerSample == 4;
    return (format.channels == 1 || format.channels == 2) && (integer || floating)
           && format.frameCount >= 0 && format.dataOffset >= 0;
}

//==============================================================================
uint16_t StreamServer::OpenSampleObject (int client, std::FILE* file, const SampleRange& range, const SampleFileFormat& format)
{
    // Prepares an object and a helper on the calling thread and leaves the file reading to the
    // worker. The id is valid at once, but the first block plays as silence until OpenObject has
    // run.
    if (! IsClientRegistered (client) || file == nullptr || ! IsUsableFormat (format))
        return noSampleObject;

    // Held from the search to the push: the searches reserve nothing, and the main ring may have
    // one writer at a time.
    std::lock_guard<std::mutex> lock (mainRingWriters);
    const int objectId = manager.FindFreeSampleObject();
    const int helperId = manager.FindFreeAudioHelper();
    if (objectId < 0 || helperId < 0)
        return noSampleObject;

    SampleObject* object = manager.FindSampleObject (objectId);
    AudioFileHelper* helper = manager.FindAudioHelper (helperId);
    if (! helper->TryTake())
        return noSampleObject;
    helper->Bind (file, format);

    int32_t startFrame = 0, endFrame = 0;
    range.ToFrames (format.frameCount, startFrame, endFrame);

    // All fields are written before freeFlag is cleared with release, so an audio thread that
    // finds the object in use sees them complete.
    object->frameCount = format.frameCount;
    object->releasePosted = false;
    object->playMode.store ((uint8_t) range.mode, std::memory_order_relaxed);
    object->startFrame.store (startFrame, std::memory_order_relaxed);
    object->endFrame.store (endFrame, std::memory_order_relaxed);
    object->channels.store (format.channels, std::memory_order_relaxed);
    object->headBlock[0].store (silenceBlock, std::memory_order_relaxed);
    object->headBlock[1].store (silenceBlock, std::memory_order_relaxed);
    object->helperId.store (helperId, std::memory_order_relaxed);
    object->freeFlag.store (0, std::memory_order_release);

    if (! PushMain (WorkerThreadCommand::OpenObject (client, objectId)))
    {
        // A full ring would leave an object that never loads: give it all back.
        object->helperId.store (-1, std::memory_order_relaxed);
        object->freeFlag.store (1, std::memory_order_release);
        helper->Detach();
        helper->GiveBack();
        return noSampleObject;
    }
    return (uint16_t) objectId;
}

// Binds the new file to a second helper while the object goes on playing from the old one; the
// worker makes the switch in ReplaceHelper. The returned id names a helper that is queued, not yet
// in use.
int StreamServer::OpenAudioHelper (int client, int objectId, std::FILE* file, const SampleRange* range,
                                   const SampleFileFormat& format)
{
    if (! IsClientRegistered (client) || file == nullptr || ! IsUsableFormat (format))
        return -1;

    std::lock_guard<std::mutex> lock (mainRingWriters);
    SampleObject* object = manager.GetSampleObject (objectId);
    if (object == nullptr || object->IsFree() || object->releasePosted)
        return -1;

    const int helperId = manager.FindFreeAudioHelper();
    AudioFileHelper* helper = manager.FindAudioHelper (helperId);
    if (helper == nullptr || ! helper->TryTake())
        return -1;
    helper->Bind (file, format);

    if (! PushMain (WorkerThreadCommand::ReplaceHelper (client, objectId, helperId)))
    {
        helper->Detach();
        helper->GiveBack();
        return -1;
    }

    // Set here and not by the worker, so that a range update posted next is worked out with the
    // new file's length.
    object->frameCount = format.frameCount;
    // Queued behind the replacement on the same ring, so the worker applies the range after the
    // new file is in place.
    if (range != nullptr)
    {
        int32_t startFrame = 0, endFrame = 0;
        range->ToFrames (format.frameCount, startFrame, endFrame);
        PushMain (WorkerThreadCommand::UpdateRange (objectId, range->mode, startFrame, endFrame));
    }
    return helperId;
}

// True means that the new range is queued; what plays changes when the worker gets to it.
bool StreamServer::UpdateSampleRange (int objectId, const SampleRange& range)
{
    std::lock_guard<std::mutex> lock (mainRingWriters);
    SampleObject* object = manager.GetSampleObject (objectId);
    if (object == nullptr || object->IsFree() || object->releasePosted)
        return false;

    int32_t startFrame = 0, endFrame = 0;
    range.ToFrames (object->frameCount, startFrame, endFrame);
    return PushMain (WorkerThreadCommand::UpdateRange (objectId, range.mode, startFrame, endFrame));
}

bool StreamServer::ReleaseSampleObject (int client, int objectId)
{
    std::lock_guard<std::mutex> lock (mainRingWriters);
    SampleObject* object = manager.CheckReleaseSampleObject (objectId);
    // A second release before the worker ran could free the object's next user.
    if (object == nullptr || object->IsFree() || object->releasePosted)
        return false;
    // The mark below is set only once the command is in the ring, so a release refused by a full
    // ring can be tried again.
    if (! PushMain (WorkerThreadCommand::ReleaseObject (client, objectId)))
        return false;
    object->releasePosted = true;
    return true;
}

//==============================================================================
StreamSlot* StreamServer::FindOwnedSlot (int client, int streamId) noexcept
{
    // A stream id holds the object in its upper 16 bits and the slot in the lower 16: 327683 is
    // object 5, slot 3. Negative ids are refused before the shift.
    if (client < 0 || client >= maxClients || streamId < 0)
        return nullptr;
    const int objectId = streamId >> 16;
    const int slotIndex = streamId & 0xffff;
    if (objectId >= kMaxSampleObjectNb || slotIndex >= streamSlotCount)
        return nullptr;

    StreamSlot& slot = slots[slotIndex];
    if (slot.IsFree() || slot.ownerClient.load (std::memory_order_relaxed) != client
        || slot.objectId.load (std::memory_order_relaxed) != objectId)
        return nullptr;
    return &slot;
}

int StreamServer::RequestStream (int client, int objectId) noexcept
{
    if (! IsClientRegistered (client))
        return -1;
    SampleObject* object = manager.FindSampleObject (objectId);
    if (object == nullptr || object->IsFree())
        return -1;

    for (int i = 0; i < streamSlotCount; ++i)
    {
        StreamSlot& slot = slots[i];
        uint8_t expected = 1;
        // Clients share the slots and each runs on its own audio thread.
        if (slot.freeFlag.load (std::memory_order_relaxed) == 0
            || ! slot.freeFlag.compare_exchange_strong (expected, 0, std::memory_order_acq_rel))
            continue;

        const int streamId = objectId * 65536 + i;
        const int64_t blocks = BlockCountOf (RangeLength (object->startFrame.load (std::memory_order_relaxed),
                                                          object->endFrame.load (std::memory_order_relaxed)));
        slot.ownerClient.store (client, std::memory_order_relaxed);
        slot.objectId.store (objectId, std::memory_order_relaxed);
        slot.position = 0;
        // Block 0 comes from the object's head, so the even set wants nothing yet. Block 1 belongs
        // to the odd set and is wanted at once if the range reaches it; the first GetAudio posts
        // the fill.
        slot.requestedBlock[0] = slot.requestedBlock[1] = -1;
        slot.wantedBlock[0] = -1;
        slot.wantedBlock[1] = blocks > 1 ? 1 : -1;

        if (! PushClient (client, WorkerThreadCommand::OpenStream (client, streamId)))
        {
            slot.ownerClient.store (-1, std::memory_order_relaxed);
            slot.objectId.store (-1, std::memory_order_relaxed);
            slot.freeFlag.store (1, std::memory_order_release);
            return -1;
        }
        return streamId;
    }
    return -1;
}

// The slot is not free yet when this returns. The worker closes it after the commands this client
// queued earlier, so a fill still in the ring does not land in a slot with a new user.
bool StreamServer::ReleaseStream (int client, int streamId) noexcept
{
    if (FindOwnedSlot (client, streamId) == nullptr)
        return false;
    return PushClient (client, WorkerThreadCommand::ReleaseStream (client, streamId));
}

// Counts a command only when the ring took it; otherwise AwaitClientCommands would wait for one
// that is never served.
bool StreamServer::PushClient (int client, const WorkerThreadCommand& command) noexcept
{
    if (! clientRings[(size_t) client].Push (command))
        return false;
    clientTally.CountQueued (client);
    return true;
}

// The caller must hold mainRingWriters. The main ring has a single tally, hence index 0.
bool StreamServer::PushMain (const WorkerThreadCommand& command) noexcept
{
    if (! mainRing.Push (command))
        return false;
    mainTally.CountQueued (0);
    return true;
}

bool StreamServer::AwaitClientCommands (int client, int timeoutMs) noexcept
{
    if (client < 0 || client >= maxClients)
        return true;
    // The main ring too: a sample opened since the last block would otherwise
    // be played from its head block before the worker has read it.
    const uint64_t mark = clientTally.GetQueued (client);
    // Both marks are read once, so commands queued later do not prolong the wait.
    const uint64_t mainMark = mainTally.GetQueued (0);
    const auto served = [&] { return clientTally.IsServedUpTo (client, mark) && mainTally.IsServedUpTo (0, mainMark); };
    if (served())
        return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (! served())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // The worker may be asleep between polls, and a push does not wake it.
        guard.Notify();
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }
    return true;
}

// Turns what a slot wants into fill commands. Even blocks use set 0 and odd ones set 1, so one set
// can play while the other loads. When the ring is full or a fill is still under way, wantedBlock
// is kept and the next GetAudio tries again.
void StreamServer::PostWantedFills (int client, int streamId, StreamSlot& slot, int* outPrefetch) noexcept
{
    for (int set = 0; set < 2; ++set)
    {
        const int32_t wanted = slot.wantedBlock[set];
        const int32_t requested = slot.requestedBlock[set];
        if (wanted < 1 || wanted == requested)
            continue;
        // One fill per set at a time: the next waits until the last has landed.
        if (requested >= 0 && slot.readyBlock[set].load (std::memory_order_acquire) != requested)
            continue;
        if (PushClient (client, WorkerThreadCommand::FillBlock (client, streamId, wanted, WorkerThreadCommand::nextPair)))
        {
            slot.requestedBlock[set] = wanted;
            if (outPrefetch != nullptr)
                *outPrefetch = 1;
        }
    }
}

// Null means that the block is not there and the caller plays silence. The acquire on readyBlock
// pairs with the release in FillBlock, so a matching number means finished samples. requestedBlock
// is compared too, because the set may already be promised to another block.
const float* StreamServer::BlockChannel (const StreamSlot& slot, const SampleObject& object, int block, int channel) const noexcept
{
    int reference = StreamBlockPool::none;
    if (block == 0)
        reference = object.headBlock[channel].load (std::memory_order_acquire);
    else
    {
        const int set = block & 1;
        if (slot.requestedBlock[set] != block || slot.readyBlock[set].load (std::memory_order_acquire) != block)
            return nullptr; // late or dropped: silence rather than another block's audio
        reference = slot.blocks[set][channel];
    }
    return pool.IsValid (reference) ? pool.GetData (reference) : nullptr;
}

// Copies a stream's next frames without waiting for the disk. 1 means that the stream is playing,
// even if a late block came out as silence; 0 that the range has ended; -1 that the stream or its
// file is missing.
int StreamServer::GetAudio (int client, int streamId, float* left, float* right, int frames, int restart,
                            int* outChannels, int* outPrefetch) noexcept
{
    const int total = std::max (frames, 0);
    auto silence = [&] (float* buffer, int from) {
        if (buffer != nullptr && from < total)
            std::fill (buffer + from, buffer + total, 0.0f);
    };

    StreamSlot* slot = FindOwnedSlot (client, streamId);
    SampleObject* object = slot != nullptr ? manager.FindSampleObject (streamId >> 16) : nullptr;
    if (object == nullptr)
    {
        silence (left, 0);
        silence (right, 0);
        return -1;
    }

    const int32_t startFrame = object->startFrame.load (std::memory_order_relaxed);
    const int32_t endFrame = object->endFrame.load (std::memory_order_relaxed);
    const int64_t length = RangeLength (startFrame, endFrame);
    const int64_t blocks = BlockCountOf (length);

    if (restart != 0)
    {
        // Done before the helper check, so a restart is not lost while the object has no file.
        slot->position = 0;
        if (blocks > 1)
            slot->wantedBlock[1] = 1;
    }

    if (object->helperId.load (std::memory_order_acquire) < 0)
    {
        silence (left, 0);
        silence (right, 0);
        return -1;
    }

    const int channels = object->channels.load (std::memory_order_relaxed) >= 2 ? 2 : 1;
    // For a mono sample the playing path leaves the right buffer as it was, so the caller must go
    // by this count.
    if (outChannels != nullptr)
        *outChannels = channels;

    const int64_t position = slot->position;
    if (position >= length)
    {
        silence (left, 0);
        silence (right, 0);
        return 0;
    }

    // One block's worth at most, so a read touches no more than two blocks.
    const int n = std::min (total, blockFrames);
    const int64_t firstBlock = position / blockFrames;
    // Taken from the position after the read: 64 frames from blockFrames - 64 give first block 0
    // and last block 1, so block 2 is wanted just as block 1 is about to play.
    const int64_t lastBlock = (position + n) / blockFrames;
    const bool reverse = object->playMode.load (std::memory_order_relaxed) == SampleRange::reverse;
    float* outputs[2] = { left, channels == 2 ? right : nullptr };

    int done = 0;
    while (done < n && position + done < length)
    {
        const int64_t at = position + done;
        const int block = (int) (at / blockFrames);
        const int offset = (int) (at % blockFrames);
        // Stops at the nearest of three ends: the request, the block and the range. With 100
        // frames left in the block, a read of 512 takes 100 now and 412 from the next block, if
        // the range goes that far.
        const int count = (int) std::min<int64_t> ({ (int64_t) (n - done), (int64_t) (blockFrames - offset), length - at });
        const int blockSize = block == blocks - 1 ? (int) (length - (int64_t) block * blockFrames) : blockFrames;

        for (int c = 0; c < channels; ++c)
        {
            float* out = outputs[c];
            if (out == nullptr)
                continue;
            out += done;
            const float* source = BlockChannel (*slot, *object, block, c);
            if (source == nullptr)
                std::fill (out, out + count, 0.0f);
            else if (! reverse)
                std::memcpy (out, source + offset, (size_t) count * sizeof (float));
            else
                // A reverse block holds its frames in file order: read it backwards.
                for (int i = 0; i < count; ++i)
                {
                    // In a last block of 10 frames, offset 0 reads index 9 and offset 9 reads
                    // index 0.
                    const int index = blockSize - 1 - (offset + i);
                    out[i] = index >= 0 ? source[index] : 0.0f;
                }
        }
        done += count;
    }

    // Past the end of the range, and beyond one block's worth, is silence.
    silence (outputs[0], done);
    silence (outputs[1], done);
    // Advances by what was asked for, not by what was found, so late blocks do not shift the
    // timing.
    slot->position = position + n;

    // Reaching a boundary, even exactly, asks for the block after the next one.
    // That block goes into the set this read may just have left, so it is
    // asked for only now, after the last frame was copied out of it.
    if (lastBlock > firstBlock && lastBlock + 1 < blocks)
        slot->wantedBlock[(lastBlock + 1) & 1] = (int32_t) (lastBlock + 1);
    PostWantedFills (client, streamId, *slot, outPrefetch);
    return 1;
}

//==============================================================================
bool StreamServer::HasPendingCommands() const noexcept
{
    if (! mainRing.IsEmpty())
        return true;
    for (const auto& ring : clientRings)
        if (! ring.IsEmpty())
            return true;
    return false;
}

void StreamServer::RequestExit() noexcept
{
    exitFlag.store (true, std::memory_order_release);
    // Nothing else signals the guard: this only spares the exit a full poll.
    guard.Notify();
}

// One step of the worker: it waits or serves, never both. A pass that slept without an exit
// request reports idle even if a command arrived meanwhile; the next pass serves it. The guard is
// released before ServeRound, so it is not held during file reads.
StreamServer::WorkerPass StreamServer::RunWorkerPass()
{
    bool pending = false;
    {
        platform::CAGuardLocker locker (guard);
        pending = HasPendingCommands();
        if (! pending && ! exitFlag.load (std::memory_order_acquire))
            locker.WaitFor (config.pollNanoseconds);
    }

    WorkerPass result = WorkerPass::served;
    if (exitFlag.load (std::memory_order_acquire))
        result = WorkerPass::exit;
    else if (! pending)
        result = WorkerPass::idle;
    else
        ServeRound();

    workerPasses.fetch_add (1, std::memory_order_acq_rel);
    return result;
}

void StreamServer::WorkerLoop()
{
    while (RunWorkerPass() != WorkerPass::exit) {}
}

// Takes at most one command from each ring, so a client with a long queue cannot hold up the
// others. With two fills from client 0 and an open on the main ring, the first round runs one fill
// and the open, the second the other fill.
bool StreamServer::ServeRound()
{
    bool served = false;
    WorkerThreadCommand command;
    for (int client = 0; client < maxClients; ++client)
        if (clientRings[(size_t) client].Pop (command))
        {
            ExecuteClientCommand (command);
            // Counted after the work, so AwaitClientCommands sees a command as served only when
            // its effects are in place.
            clientTally.CountServed (client);
            served = true;
        }
    if (mainRing.Pop (command))
    {
        ExecuteMainCommand (command);
        mainTally.CountServed (0);
        served = true;
    }
    return served;
}

void StreamServer::ExecuteClientCommand (const WorkerThreadCommand& command)
{
    switch (command.GetCode())
    {
        case WorkerThreadCommand::openStream:    OpenStream (command.words[2]); break;
        case WorkerThreadCommand::fillBlock:     FillBlock (command.words[2], command.words[3]); break;
        case WorkerThreadCommand::releaseStream: CloseStream (command.words[2]); break;
        default: break; // 2 does nothing; object commands never travel here
    }
}

void StreamServer::ExecuteMainCommand (const WorkerThreadCommand& command)
{
    // Object commands carry the client in word 1 and the object in the low half of word 2; a range
    // update has no client and starts with the object.
    const int32_t* w = command.words;
    switch (command.GetCode())
    {
        case WorkerThreadCommand::openObject:    OpenObject (w[1], w[2] & 0xffff); break;
        case WorkerThreadCommand::replaceHelper: ReplaceHelper (w[1], w[2] & 0xffff, w[3]); break;
        case WorkerThreadCommand::releaseObject: ReleaseObject (w[1], w[2] & 0xffff); break;
        case WorkerThreadCommand::updateRange:   UpdateRange (w[1], w[2], w[3], w[4]); break;
        default: break;
    }
}

//==============================================================================
int StreamServer::TakeBlock() noexcept
{
    // An exhausted pool yields the silence block, so a stream or head goes on without sound and no
    // caller has to handle a failure.
    const int block = pool.Take();
    return block == StreamBlockPool::none ? silenceBlock : block;
}

void StreamServer::GiveBlock (int block) noexcept
{
    // The pool counts the silence block as taken, so without this test it would be accepted,
    // handed out again and overwritten with audio.
    if (block != silenceBlock)
        pool.Give (block);
}

void StreamServer::ClearBlock (int block) noexcept
{
    if (block != silenceBlock && pool.IsValid (block))
        std::fill (pool.GetData (block), pool.GetData (block) + blockFrames, 0.0f);
}

// Works out which frames of the file a block holds. A forward range from 0 to 2 * blockFrames + 10
// has blocks of blockFrames, blockFrames and 10 frames, starting at 0, blockFrames and 2 *
// blockFrames. In reverse the same sizes start at blockFrames + 10, 10 and 0.
StreamServer::BlockPlan StreamServer::PlanBlock (int mode, int32_t startFrame, int32_t endFrame, int block) noexcept
{
    const int64_t length = RangeLength (startFrame, endFrame);
    const int64_t blocks = BlockCountOf (length);
    if (block < 0 || block >= blocks)
        return {};

    const bool last = block == blocks - 1;
    BlockPlan plan;
    plan.frames = last ? (int) (length - (blocks - 1) * blockFrames) : blockFrames;
    // Reverse blocks count down from the range's end; the last one, at the
    // range's start, holds what is left.
    if ((mode & 0xff) == SampleRange::reverse)
        plan.firstFrame = last ? startFrame : (int64_t) endFrame - (int64_t) (block + 1) * blockFrames;
    else
        plan.firstFrame = (int64_t) startFrame + (int64_t) block * blockFrames;
    return plan;
}

// Reads one block for both channels and zeroes what lies beyond the planned frames, so no audio of
// a block's earlier user is left there. Without a helper or an open file the whole pair is zeroed.
void StreamServer::ReadBlock (AudioFileHelper* helper, int mode, int32_t startFrame, int32_t endFrame, int block,
                              const int32_t* targets)
{
    float* destinations[2] {};
    bool anyTarget = false;
    for (int c = 0; c < 2; ++c)
    {
        const bool real = targets[c] != silenceBlock && pool.IsValid (targets[c]);
        // A channel without a block of its own gets the discard buffer, so ReadFrames has two
        // destinations in every case.
        destinations[c] = real ? pool.GetData (targets[c]) : discardChannel.get();
        anyTarget = anyTarget || real;
    }
    // The silence block is never written: a missing block stays silent.
    if (! anyTarget)
        return;

    const BlockPlan plan = PlanBlock (mode, startFrame, endFrame, block);
    const int helperChannels = helper != nullptr && helper->GetFile() != nullptr ? std::min<int> (helper->GetFormat().channels, 2) : 0;
    const int framesRead = helperChannels > 0 ? plan.frames : 0;
    if (framesRead > 0)
        helper->ReadFrames (destinations, readBuffer.get(), readBufferBytes, framesRead, plan.firstFrame);

    for (int c = 0; c < 2; ++c)
    {
        if (destinations[c] == discardChannel.get())
            continue;
        const int from = c < helperChannels ? framesRead : 0;
        std::fill (destinations[c] + from, destinations[c] + blockFrames, 0.0f);
    }
}

// Gives the slot its buffers but reads nothing; the fills follow as commands. A stereo object
// takes four blocks, two sets of two, and a mono one takes two.
void StreamServer::OpenStream (int streamId)
{
    const int slotIndex = streamId & 0xffff;
    if (streamId < 0 || slotIndex >= streamSlotCount || slots[slotIndex].IsFree())
        return;

    StreamSlot& slot = slots[slotIndex];
    SampleObject* object = manager.FindSampleObject (streamId >> 16);
    const int channels = object != nullptr && object->helperId.load (std::memory_order_acquire) >= 0
                             ? std::min<int> (object->channels.load (std::memory_order_relaxed), 2)
                             : 0;
    for (auto& set : slot.blocks)
        for (int c = 0; c < 2; ++c)
            set[c] = c < channels ? TakeBlock() : silenceBlock;
}

// Block 0 is refused, as it lives in the object's head. File, mode and range are taken from the
// object at the time of the read, so changes the worker has made since the fill was queued already
// count.
void StreamServer::FillBlock (int streamId, int block)
{
    const int slotIndex = streamId & 0xffff;
    if (streamId < 0 || slotIndex >= streamSlotCount || slots[slotIndex].IsFree() || block < 1)
        return;

    StreamSlot& slot = slots[slotIndex];
    SampleObject* object = manager.FindSampleObject (streamId >> 16);
    const int set = block & 1;

    // While its blocks are being overwritten the set must not claim to hold any block.
    slot.readyBlock[set].store (-1, std::memory_order_relaxed);
    if (object != nullptr)
        ReadBlock (manager.FindAudioHelper (object->helperId.load (std::memory_order_acquire)),
                   object->playMode.load (std::memory_order_relaxed),
                   object->startFrame.load (std::memory_order_relaxed),
                   object->endFrame.load (std::memory_order_relaxed), block, slot.blocks[set]);
    // Every fill ends by naming its block, so the voice's next request for
    // this set is never held up.
    slot.readyBlock[set].store (block, std::memory_order_release);
}

// Each reference is reset to silence as its block is given back, and the flag is set last, because
// any client may claim the slot from then on.
void StreamServer::CloseStream (int streamId)
{
    const int slotIndex = streamId & 0xffff;
    if (streamId < 0 || slotIndex >= streamSlotCount || slots[slotIndex].IsFree())
        return;

    StreamSlot& slot = slots[slotIndex];
    for (auto& set : slot.blocks)
        for (auto& block : set)
        {
            GiveBlock (block);
            block = silenceBlock;
        }
    slot.readyBlock[0].store (-1, std::memory_order_relaxed);
    slot.readyBlock[1].store (-1, std::memory_order_relaxed);
    slot.ownerClient.store (-1, std::memory_order_relaxed);
    slot.objectId.store (-1, std::memory_order_relaxed);
    slot.freeFlag.store (1, std::memory_order_release);
}

// Loads the first block of the range into the head, then tells the client. ObjectReady is sent
// even when the pool had no block left; the head is then silent.
void StreamServer::OpenObject (int client, int objectId)
{
    SampleObject* object = manager.GetSampleObject (objectId);
    if (object == nullptr || object->IsFree())
        return;

    AudioFileHelper* helper = manager.GetAudioHelper (object->helperId.load (std::memory_order_acquire));
    const int channels = helper != nullptr ? std::min<int> (helper->GetFormat().channels, 2) : 0;

    int32_t heads[2] = { object->headBlock[0].load (std::memory_order_relaxed),
                         object->headBlock[1].load (std::memory_order_relaxed) };
    for (int c = 0; c < channels; ++c)
        if (heads[c] == silenceBlock)
            heads[c] = TakeBlock();

    ReadBlock (helper, object->playMode.load (std::memory_order_relaxed), object->startFrame.load (std::memory_order_relaxed),
               object->endFrame.load (std::memory_order_relaxed), 0, heads);
    object->headBlock[0].store (heads[0], std::memory_order_release);
    object->headBlock[1].store (heads[1], std::memory_order_release);

    NotifyClient (client, &Listener::ObjectReady, objectId);
}

// Switches an object to another file: the new head is read first, the new helper id is published
// after it, and the old file is closed last.
void StreamServer::ReplaceHelper (int client, int objectId, int helperId)
{
    SampleObject* object = manager.GetSampleObject (objectId);
    AudioFileHelper* helper = manager.GetAudioHelper (helperId);
    if (helper == nullptr || helper->IsFree())
        return;
    if (object == nullptr || object->IsFree())
    {
        helper->Release(); // nothing will ever use it: close its file
        return;
    }

    const int channels = std::min<int> (helper->GetFormat().channels, 2);
    int32_t heads[2] = { object->headBlock[0].load (std::memory_order_relaxed),
                         object->headBlock[1].load (std::memory_order_relaxed) };
    if (heads[0] == silenceBlock)
        heads[0] = TakeBlock();
    if (channels >= 2 && heads[1] == silenceBlock)
        heads[1] = TakeBlock();
    if (channels < 2 && heads[1] != silenceBlock)
    {
        // Stereo has become mono: the object lets go of the right block before the pool gets it
        // back.
        object->headBlock[1].store (silenceBlock, std::memory_order_release);
        GiveBlock (heads[1]);
        heads[1] = silenceBlock;
    }

    // The range's first block from the new file, so that the head and the
    // blocks after it come from the same place.
    ReadBlock (helper, object->playMode.load (std::memory_order_relaxed), object->startFrame.load (std::memory_order_relaxed),
               object->endFrame.load (std::memory_order_relaxed), 0, heads);

    const int oldHelper = object->helperId.load (std::memory_order_relaxed);
    object->channels.store ((uint8_t) channels, std::memory_order_relaxed);
    object->headBlock[0].store (heads[0], std::memory_order_release);
    object->headBlock[1].store (heads[1], std::memory_order_release);
    // Stored last with release: GetAudio loads the helper id before the channel count, so a reader
    // that sees the new id sees the new count too.
    object->helperId.store (helperId, std::memory_order_release);

    // Fills run on this same thread, so none can be reading the old file as it is closed.
    if (oldHelper != helperId)
        if (AudioFileHelper* old = manager.CheckReleaseAudioHelper (oldHelper))
            old->Release();

    NotifyClient (client, &Listener::HelperReplaced, objectId);
}

// The order matters to readers: each head goes silent before its block is cleared and given back,
// and the helper id becomes -1, which makes GetAudio return -1, before the file is released.
void StreamServer::ReleaseObject (int client, int objectId)
{
    SampleObject* object = manager.CheckReleaseSampleObject (objectId);
    if (object == nullptr || object->IsFree())
        return;

    for (auto& head : object->headBlock)
    {
        const int block = head.exchange (silenceBlock, std::memory_order_acq_rel);
        ClearBlock (block);
        GiveBlock (block);
    }

    const int helperId = object->helperId.exchange (-1, std::memory_order_acq_rel);
    if (AudioFileHelper* helper = manager.CheckReleaseAudioHelper (helperId))
        helper->Release();

    object->playMode.store (0, std::memory_order_relaxed);
    object->startFrame.store (-1, std::memory_order_relaxed);
    object->endFrame.store (-1, std::memory_order_relaxed);
    object->channels.store (0, std::memory_order_relaxed);
    // From here on OpenSampleObject may take the object again, so none of its fields may be
    // written after this.
    object->freeFlag.store (1, std::memory_order_release);

    NotifyClient (client, &Listener::ObjectReleased, objectId);
}

// Fills run on this thread too, so each one sees either the whole old range or the whole new one.
// An unchanged range costs no file read.
void StreamServer::UpdateRange (int objectId, int mode, int32_t startFrame, int32_t endFrame)
{
    SampleObject* object = manager.GetSampleObject (objectId);
    if (object == nullptr || object->IsFree())
        return;

    // The head is reread in place: a stream reading it at this very moment may
    // get one read that mixes the old and the new range's first frames.
    const uint8_t newMode = (uint8_t) mode;
    if (newMode != object->playMode.load (std::memory_order_relaxed)
        || startFrame != object->startFrame.load (std::memory_order_relaxed)
        || endFrame != object->endFrame.load (std::memory_order_relaxed))
    {
        const int32_t heads[2] = { object->headBlock[0].load (std::memory_order_relaxed),
                                   object->headBlock[1].load (std::memory_order_relaxed) };
        ReadBlock (manager.FindAudioHelper (object->helperId.load (std::memory_order_acquire)), newMode,
                   startFrame, endFrame, 0, heads);
    }
    object->playMode.store (newMode, std::memory_order_relaxed);
    object->startFrame.store (startFrame, std::memory_order_relaxed);
    object->endFrame.store (endFrame, std::memory_order_relaxed);
}

} // namespace StreamingService
