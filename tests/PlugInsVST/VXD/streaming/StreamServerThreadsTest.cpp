// The process-wide server with its real worker thread, and the thread wrapper.
// Waits are for events (a condition or the worker's pass count), never sleeps.

#include "SampleFileFixtures.h"

#include "VXD/streaming/CAPThread.h"
#include "VXD/streaming/SampleFileHeaderParser.h"
#include "VXD/streaming/StreamFacade.h"
#include "VXD/streaming/StreamServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

using namespace StreamingService;
using namespace fixtures;

namespace
{
// Block size in frames; file lengths below are written in it, so a file of 3 * B frames runs well
// past the head block that a stream starts from.
constexpr int B = StreamServer::blockFrames;

// Lets a test thread block until the server has announced an object. The mutex guards the list of
// ids, since announcing and waiting happen on different threads.
class WaitingListener : public Listener
{
public:
    // The id is stored before the notification and under the lock, so a waiter that wakes finds it
    // in the list.
    void ObjectReady (int id) override
    {
        std::lock_guard<std::mutex> lock (mutex);
        ready.push_back (id);
        changed.notify_all();
    }

    // The predicate is tested before sleeping, so an id announced earlier returns true at once.
    // Gives false after ten seconds, which turns a lost announcement into a failed assertion
    // rather than a hang.
    bool WaitForReady (int id)
    {
        std::unique_lock<std::mutex> lock (mutex);
        return changed.wait_for (lock, std::chrono::seconds (10), [&] {
            return std::find (ready.begin(), ready.end(), id) != ready.end();
        });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    // Ids are added and not removed, so a second announcement of the same id can't be told from
    // the first.
    std::vector<int> ready;
};

// Builds a 32-bit float WAV whose frame i holds i on the left and, in stereo, -i on the right, so
// a played sample tells its own position. The open FILE belongs to the caller until an object open
// accepts it; a refused open leaves it to be closed by the caller.
std::FILE* CountingFile (int frames, int channels, SampleFileFormat& format)
{
    WavSpec spec;
    spec.tag = 3;
    spec.bits = 32;
    spec.channels = (uint16_t) channels;
    spec.data = CountingFloatFrames (frames, channels);
    std::FILE* file = OpenBytes (MakeWav (spec));
    // EXPECT and not ASSERT: the fatal form needs a function that returns void.
    EXPECT_EQ (StreamOpenSampleFile (file, format), 0);
    return file;
}

/** Spins until the worker has finished two more passes: whatever it had
    popped when we started waiting is then done. */
void WaitForWorker (const StreamServer& server)
{
    // Looks at the ring of client 0 and the main ring, so it suits a test whose one client is
    // number 0.
    while (! server.GetClientRing (0).IsEmpty() || ! server.GetMainRing().IsEmpty())
        std::this_thread::yield();
    // An empty ring only shows that a command was popped, not that it was carried out. With a
    // count of 7 the target is 9: the first step may end a pass already under way, the second
    // covers a whole one.
    const uint64_t target = server.GetWorkerPassCount() + 2;
    while (server.GetWorkerPassCount() < target)
        std::this_thread::yield();
}

// Deletes the server on every way out of a test, including the early return of a failed ASSERT. A
// server left behind would be handed to the next test, as CreateInstance returns an existing one.
struct InstanceGuard
{
    ~InstanceGuard() { StreamServer::DeleteInstance(); }
};
} // namespace

TEST (StreamServerInstance, CreatedOnceUsedThroughTheFacadeAndDeletedCleanly)
{
    InstanceGuard cleanup;
    // The last value is the worker's poll interval in nanoseconds: 1'000'000 is one millisecond,
    // against the ten minutes of 600'000'000'000 further down.
    const StreamServer::Config config { 16, true, 1'000'000 };
    StreamServer* server = StreamServer::CreateInstance (config);
    ASSERT_NE (server, nullptr);
    EXPECT_EQ (StreamServer::CreateInstance (config), server) << "a second create returns the one that exists";
    EXPECT_EQ (StreamServer::GetInstance(), server);
    EXPECT_TRUE (server->IsWorkerRunning());
    EXPECT_EQ (server->GetWorkerThread().GetPriority(), 31);
    EXPECT_FALSE (server->GetWorkerThread().IsTimeCritical());
    EXPECT_EQ (server->GetWorkerThread().GetPlatformPriority(), platform::ThreadPriority::highest);

    WaitingListener listener;
    const int client = StreamRegisterClient (&listener);
    ASSERT_EQ (client, 0);
    SampleFileFormat format;
    const uint16_t object = StreamOpenSampleObject (client, CountingFile (2 * B, 1, format), {}, format);
    ASSERT_NE (object, StreamServer::noSampleObject);
    // Opening returns an id before the file's first block is necessarily in memory, so the audio
    // below is requested after the announcement.
    ASSERT_TRUE (listener.WaitForReady (object));

    const int stream = StreamRequestStream (client, object);
    ASSERT_GE (stream, 0);
    std::vector<float> left (64), right (64);
    int channels = 0, prefetch = 0;
    EXPECT_EQ (StreamGetAudio (client, stream, left.data(), right.data(), 64, 1, &channels, &prefetch), 1);
    EXPECT_EQ (left[63], 63.0f);
    EXPECT_TRUE (StreamReleaseStream (client, stream));
    EXPECT_TRUE (StreamUpdateSampleRange (object, { 0, 0, 50 }));
    EXPECT_TRUE (StreamReleaseSampleObject (client, object));
    // The two sides of the upper edge of the id range: 575 passes, 576 doesn't.
    EXPECT_TRUE (StreamCheckSampleId (575));
    EXPECT_FALSE (StreamCheckSampleId (576));

    // From here to the next create there is no server, and each facade call has to answer with its
    // failure value instead of reaching for one.
    StreamServer::DeleteInstance();
    EXPECT_EQ (StreamServer::GetInstance(), nullptr);
    EXPECT_EQ (StreamRegisterClient (&listener), -1);
    EXPECT_EQ (StreamRequestStream (0, object), -1);
    EXPECT_FALSE (StreamReleaseStream (0, stream));
    EXPECT_FALSE (StreamReleaseSampleObject (0, object));
    // Filled with 5 so that the zeros checked after the call prove that it wrote silence itself,
    // even while returning -1.
    std::fill (left.begin(), left.end(), 5.0f);
    EXPECT_EQ (StreamGetAudio (0, stream, left.data(), right.data(), 64, 0, &channels, &prefetch), -1);
    EXPECT_EQ (left, std::vector<float> (64, 0.0f));
    std::FILE* orphan = CountingFile (10, 1, format);
    EXPECT_EQ (StreamOpenSampleObject (0, orphan, {}, format), StreamServer::noSampleObject);
    // The refused open didn't take the file, so it is closed here.
    std::fclose (orphan);

    StreamServer* again = StreamServer::CreateInstance (config);
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (StreamRegisterClient (&listener), 0) << "a new server starts with every client free";
}

TEST (StreamServerInstance, AVoiceOnItsOwnThreadGetsEveryFrameFromTheRunningWorker)
{
    InstanceGuard cleanup;
    StreamServer* server = StreamServer::CreateInstance ({ 24, true, 1'000'000 });
    ASSERT_NE (server, nullptr);
    WaitingListener listener;
    const int client = server->RegisterClient (&listener);
    SampleFileFormat format;
    // The extra 123 frames make the last block a partial one, so the end of the file is covered as
    // well as the block borders.
    const uint16_t object = server->OpenSampleObject (client, CountingFile (4 * B + 123, 2, format), {}, format);
    ASSERT_TRUE (listener.WaitForReady (object));

    SampleRange range;
    int32_t start = 0, end = 0;
    // A default range turned into frame positions for a file of this length; the difference is the
    // number of frames the voice plays.
    range.ToFrames (4 * B + 123, start, end);
    const int length = end - start;

    // Written by the voice thread alone and read after join, so it needs no atomic. -1 means that
    // no stream was given, a positive value counts wrong frames.
    int wrong = 0;
    std::thread voice ([&] {
        const int stream = server->RequestStream (client, object);
        if (stream < 0)
        {
            wrong = -1;
            return;
        }
        WaitForWorker (*server);
        std::vector<float> left (131), right (131);
        // 131 frames a call doesn't divide a power-of-two block evenly, so reads straddle block
        // borders. The inner loop stops at length, leaving what follows the end in the last buffer
        // unchecked.
        for (int position = 0; position < length; position += 131)
        {
            int channels = 0, prefetch = 0;
            server->GetAudio (client, stream, left.data(), right.data(), 131, position == 0, &channels, &prefetch);
            // At position 131, i = 5 must give 136 on the left and -136 on the right. A frame
            // wrong on both sides counts once.
            for (int i = 0; i < 131 && position + i < length; ++i)
                wrong += left[(size_t) i] != (float) (position + i) || right[(size_t) i] != -(float) (position + i);
            if (prefetch != 0)
                WaitForWorker (*server); // a real voice has 0.7 s for this
        }
        server->ReleaseStream (client, stream);
    });
    voice.join();
    EXPECT_EQ (wrong, 0);
}

TEST (StreamServerInstance, AnOfflineWaitWakesTheWorkerInsteadOfWaitingForItsPoll)
{
    // A poll of ten minutes: only a wake-up serves the stream's read ahead
    // before the wait's own limit of a minute.
    InstanceGuard cleanup;
    const StreamServer::Config config { 16, true, 600'000'000'000 };
    StreamServer* server = StreamServer::CreateInstance (config);
    ASSERT_NE (server, nullptr);
    WaitingListener listener;
    const int client = StreamRegisterClient (&listener);
    SampleFileFormat format;
    const uint16_t object = StreamOpenSampleObject (client, CountingFile (3 * B, 1, format), {}, format);
    ASSERT_NE (object, StreamServer::noSampleObject);
    // Requested without waiting for the object to be ready, so the open and the stream's read
    // ahead are both outstanding when the wait below begins.
    const int stream = StreamRequestStream (client, object);
    ASSERT_GE (stream, 0);
    // The limit is in milliseconds, so 60'000 is one minute, a tenth of the poll interval. True
    // therefore can't come from a regular poll.
    EXPECT_TRUE (StreamAwaitClientCommands (client, 60'000));
    EXPECT_TRUE (server->GetClientRing (client).IsEmpty());
    ASSERT_TRUE (listener.WaitForReady (object)) << "the object's open, served in the same turns";
    EXPECT_TRUE (StreamReleaseStream (client, stream));
    EXPECT_TRUE (StreamAwaitClientCommands (client, 60'000));
    EXPECT_TRUE (StreamReleaseSampleObject (client, object));
    StreamUnregisterClient (client);
}

TEST (StreamServerInstance, AnOfflineWaitAfterAnObjectIsOpenedFindsItsFirstBlockRead)
{
    // A sample loaded between two blocks of an offline render: the next
    // block's wait wakes the worker for the object's open too (a poll of ten
    // minutes would come long after), and its first stream plays the file.
    InstanceGuard cleanup;
    const StreamServer::Config config { 16, true, 600'000'000'000 };
    ASSERT_NE (StreamServer::CreateInstance (config), nullptr);
    WaitingListener listener;
    const int client = StreamRegisterClient (&listener);
    SampleFileFormat format;
    const uint16_t object = StreamOpenSampleObject (client, CountingFile (3 * B, 1, format), {}, format);
    ASSERT_NE (object, StreamServer::noSampleObject);
    // Stands in for WaitForReady: nothing else in this test waits for the open before audio is
    // read.
    ASSERT_TRUE (StreamAwaitClientCommands (client, 60'000));
    const int stream = StreamRequestStream (client, object);
    ASSERT_GE (stream, 0);
    // Filled with 7 because frame 0 of a counting file is 0: a zeroed buffer would pass the first
    // check without having been written.
    std::vector<float> left (64, 7.0f), right (64, 7.0f);
    int channels = 0, prefetch = 0;
    EXPECT_EQ (StreamGetAudio (client, stream, left.data(), right.data(), 64, 1, &channels, &prefetch), 1);
    EXPECT_EQ (left[0], 0.0f);
    EXPECT_EQ (left[63], 63.0f) << "the object's head block was read before the wait ended";
    EXPECT_TRUE (StreamReleaseStream (client, stream));
    EXPECT_TRUE (StreamAwaitClientCommands (client, 60'000));
    EXPECT_TRUE (StreamReleaseSampleObject (client, object));
    EXPECT_TRUE (StreamAwaitClientCommands (client, 60'000));
    StreamUnregisterClient (client);
}

TEST (CAPThread, RunsItsRoutineOnceAtATimeAndSurvivesAnException)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false, release = false;
    int runs = 0;
    std::thread::id where;

    // The first run blocks until release is set, which holds the thread alive for the checks.
    // release stays true, so the second run passes the wait at once and throws.
    CAPThread thread ([&] {
        std::unique_lock<std::mutex> lock (mutex);
        ++runs;
        where = std::this_thread::get_id();
        started = true;
        changed.notify_all();
        changed.wait (lock, [&] { return release; });
        if (runs == 2)
            throw std::runtime_error ("routine failed");
    }, 31, false);

    EXPECT_FALSE (thread.IsRunning());
    ASSERT_TRUE (thread.Start());
    {
        // Without this wait the checks could run before the routine has begun, and where would
        // still be empty.
        std::unique_lock<std::mutex> lock (mutex);
        changed.wait (lock, [&] { return started; });
    }
    EXPECT_TRUE (thread.IsRunning());
    EXPECT_NE (thread.GetThreadId(), 0u);
    EXPECT_FALSE (thread.Start()) << "one thread at a time";
    // Read without the lock: it was written before started was seen under the mutex, and the next
    // write comes with the second run.
    EXPECT_NE (where, std::this_thread::get_id());
    {
        std::lock_guard<std::mutex> lock (mutex);
        release = true;
    }
    changed.notify_all();
    thread.Join();
    EXPECT_FALSE (thread.IsRunning());
    EXPECT_EQ (thread.GetThreadId(), 0u);

    // The second run throws: the wrapper catches it, says so and ends the thread.
    testing::internal::CaptureStdout();
    // Capturing begins before the start and ends after the join, so the text printed on the other
    // thread falls wholly inside it.
    ASSERT_TRUE (thread.Start());
    thread.Join();
    EXPECT_EQ (testing::internal::GetCapturedStdout(), "aie aie aie\n");
    // Also shows that the refused Start above didn't run the routine.
    EXPECT_EQ (runs, 2);
    EXPECT_FALSE (thread.IsRunning());

    // Neither of these is started; the platform priority follows from the constructor's arguments.
    // Time-critical gives highest even with priority 0, as 31 does without it.
    CAPThread critical ([] {}, 0, true);
    EXPECT_EQ (critical.GetPlatformPriority(), platform::ThreadPriority::highest);
    CAPThread normal ([] {}, 0, false);
    EXPECT_EQ (normal.GetPlatformPriority(), platform::ThreadPriority::normal);
}

TEST (StreamServerInstance, SeveralAudioThreadsAndLoaderThreadsShareTheServerSafely)
{
    InstanceGuard guard;
    StreamServer* server = StreamServer::CreateInstance ({ 256, true, 1'000'000 });
    ASSERT_NE (server, nullptr);

    // Four instances: each registers, and each of its loader threads opens objects.
    constexpr int clients = 4;
    constexpr int objectsPerLoader = 6;
    WaitingListener listeners[clients];
    int client[clients];
    for (int c = 0; c < clients; ++c)
        ASSERT_EQ (client[c] = StreamRegisterClient (&listeners[c]), c);

    // Each loader appends to its own client's vector, and the vectors are read after the joins, so
    // no lock is needed.
    std::vector<uint16_t> objects[clients];
    std::vector<std::thread> loaders;
    for (int c = 0; c < clients; ++c)
        loaders.emplace_back ([&, c] {
            for (int i = 0; i < objectsPerLoader; ++i)
            {
                SampleFileFormat format;
                std::FILE* file = CountingFile (2 * B + 10, 1, format);
                const uint16_t id = StreamOpenSampleObject (client[c], file, {}, format);
                if (id == StreamServer::noSampleObject)
                    std::fclose (file);
                // A failed id is stored too, so that the main thread's assertion reports it.
                objects[c].push_back (id);
            }
        });
    for (auto& thread : loaders)
        thread.join();

    // One set for all clients: the 4 * 6 = 24 ids must differ across the whole server, not just
    // within a client.
    std::set<int> ids;
    for (int c = 0; c < clients; ++c)
        for (uint16_t id : objects[c])
        {
            ASSERT_NE (id, StreamServer::noSampleObject);
            EXPECT_TRUE (ids.insert (id).second) << "object " << id << " given twice";
            EXPECT_TRUE (listeners[c].WaitForReady (id)) << "its own client hears it is ready";
        }

    // Each instance's audio thread takes, reads and gives back streams on all
    // objects at once; a slot is never held by two of them.
    std::atomic<int> owner[StreamServer::streamSlotCount] {};
    std::atomic<int> clashes { 0 }, taken { 0 }, badFrames { 0 };
    std::vector<std::thread> voices;
    for (int c = 0; c < clients; ++c)
        voices.emplace_back ([&, c] {
            float left[64], right[64];
            for (int round = 0; round < 300; ++round)
            {
                // Client 1 in round 7 takes objects[0][1], so clients also play objects that
                // others opened. Each thread cycles through 12 of the 24; even and odd clients
                // together reach them all.
                const uint16_t object = objects[(c + round) % clients][(size_t) (round % objectsPerLoader)];
                const int stream = server->RequestStream (client[c], object);
                // A refused request isn't an error in itself; the count of taken streams at the
                // end limits how many there may be.
                if (stream < 0)
                    continue;
                ++taken;
                const int slot = stream & 0xffff;
                int expected = 0;
                // The exchange succeeds only on a free slot, so a slot handed to two threads at
                // once shows as a clash.
                if (! owner[slot].compare_exchange_strong (expected, c + 1))
                    ++clashes;
                int channels = 0, prefetch = 0;
                // The head block is there from the start: frame i of a counting file holds i.
                if (server->GetAudio (client[c], stream, left, right, 64, 1, &channels, &prefetch) != 1 || left[10] != 10.0f)
                    ++badFrames;
                // Cleared before the release: afterwards another thread may get the slot at once
                // and would count a false clash.
                owner[slot].store (0);
                server->ReleaseStream (client[c], stream);
            }
        });
    for (auto& thread : voices)
        thread.join();
    EXPECT_EQ (clashes.load(), 0);
    EXPECT_EQ (badFrames.load(), 0);
    // More than 800 of the 4 * 300 = 1200 requests must succeed, so the test can't pass with the
    // threads mostly refused.
    EXPECT_GT (taken.load(), 4 * 200);

    for (int c = 0; c < clients; ++c)
        StreamUnregisterClient (client[c]);
}
