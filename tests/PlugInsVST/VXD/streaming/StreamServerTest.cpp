// The stream server driven by hand: the worker is not started, and each test
// serves the rings itself, so every step of the block protocol is visible.

#include "SampleFileFixtures.h"

#include "VXD/streaming/SampleFileHeaderParser.h"
#include "VXD/streaming/StreamServer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <utility>

using namespace StreamingService;
using namespace fixtures;

namespace
{
// The frames in one block, 32768: the one-block test below gets exactly this length from a file of
// 32769 frames, because a range leaves out the file's last frame.
constexpr int B = StreamServer::blockFrames;

// Notes the server's callbacks in the order they come: R for ready, H for a replaced file, X for
// released. Take empties the list, so a check sees just what happened since the one before. The
// mutex covers both ends, as the listener interface may be called from another thread than the one
// that checks.
class RecordingListener : public Listener
{
public:
    void ObjectReady (int id) override { Add ('R', id); }
    void HelperReplaced (int id) override { Add ('H', id); }
    void ObjectReleased (int id) override { Add ('X', id); }

    std::vector<std::pair<char, int>> Take()
    {
        std::lock_guard<std::mutex> lock (mutex);
        return std::exchange (events, {});
    }

private:
    void Add (char kind, int id)
    {
        std::lock_guard<std::mutex> lock (mutex);
        events.emplace_back (kind, id);
    }

    std::mutex mutex;
    std::vector<std::pair<char, int>> events;
};

using Events = std::vector<std::pair<char, int>>;

/** A float WAV whose left sample is its frame index and right sample minus it. */
std::FILE* CountingFile (int frames, int channels, SampleFileFormat& format)
{
    WavSpec spec;
    spec.tag = 3;
    spec.bits = 32;
    spec.channels = (uint16_t) channels;
    spec.data = CountingFloatFrames (frames, channels);
    std::FILE* file = OpenBytes (MakeWav (spec));
    EXPECT_EQ (SampleFileHeaderParser::Parse (file, format), SampleFileError::none);
    std::rewind (file);
    return file;
}

// Asks the system about the descriptor number itself. The answer holds only until another open
// reuses the number, so call it before opening further files.
bool IsClosed (int descriptor)
{
    errno = 0;
    return fcntl (descriptor, F_GETFD) == -1 && errno == EBADF;
}

// Gives each test a fresh server with one registered client, number 0. Calls on the server queue
// commands on rings, and nothing is carried out until Drain, so a test chooses exactly when a
// request is served and can look at the state in between.
class StreamServerTest : public ::testing::Test
{
protected:
    explicit StreamServerTest (int blocks = 40) : server (std::make_unique<StreamServer> (StreamServer::Config { blocks, false, 0 }))
    {
        client = server->RegisterClient (&listener);
    }

    // ServeRound returns false once it finds nothing left to serve, so afterwards the rings are
    // empty, including commands that were added while serving.
    void Drain()
    {
        while (server->ServeRound()) {}
    }

    // Opens a counting file and serves the command, so on return the head is loaded and the
    // listener has been told. An accepted file belongs to the server; a refused one is still ours
    // and is closed here.
    uint16_t Open (int frames, int channels = 1, SampleRange range = {})
    {
        SampleFileFormat format;
        std::FILE* file = CountingFile (frames, channels, format);
        const uint16_t id = server->OpenSampleObject (client, file, range, format);
        if (id == StreamServer::noSampleObject)
            std::fclose (file);
        Drain();
        return id;
    }

    // Turns a range into frames with the server's own conversion, end exclusive. Some tests also
    // check the result against fixed numbers, so that an error in it cannot hide on both sides.
    static std::pair<int32_t, int32_t> Frames (int frames, SampleRange range)
    {
        int32_t start = 0, end = 0;
        range.ToFrames (frames, start, end);
        return { start, end };
    }

    struct Read
    {
        std::vector<float> left, right;
        int result = 0, channels = 0, prefetch = 0;
    };

    // The buffers start at 7, a value the tests do not expect as output, so silence written by the
    // server can be told from a buffer it left alone.
    Read Get (int streamId, int frames, int restart = 0)
    {
        Read r;
        r.left.assign ((size_t) frames, 7.0f);
        r.right.assign ((size_t) frames, 7.0f);
        r.result = server->GetAudio (client, streamId, r.left.data(), r.right.data(), frames, restart, &r.channels, &r.prefetch);
        return r;
    }

    /** Reads `total` frames in reads of `chunk`, serving the rings after each. */
    Read Play (int streamId, int total, int chunk, int restart = 1, bool serve = true)
    {
        // Samples are joined over the reads and prefetch counts are added up, while result and
        // channels are those of the last read. Restart applies to the first read alone. With serve
        // off the requests pile up as if the worker were late.
        Read all;
        for (int done = 0; done < total; done += chunk)
        {
            const int n = std::min (chunk, total - done);
            Read r = Get (streamId, n, done == 0 ? restart : 0);
            all.left.insert (all.left.end(), r.left.begin(), r.left.end());
            all.right.insert (all.right.end(), r.right.begin(), r.right.end());
            all.result = r.result;
            all.channels = r.channels;
            all.prefetch += r.prefetch;
            if (serve)
                Drain();
        }
        return all;
    }

    std::unique_ptr<StreamServer> server;
    RecordingListener listener;
    int client = -1;
};

// Two blocks: one becomes the silence block, which leaves a single one for an object's head.
class SmallPoolTest : public StreamServerTest
{
protected:
    SmallPoolTest() : StreamServerTest (2) {}
};
} // namespace

TEST_F (StreamServerTest, AnObjectLoadsItsHeadTellsItsClientAndStreamsItsRange)
{
    const int freeAtStart = server->GetFreeBlockCount();
    EXPECT_EQ (freeAtStart, 39) << "one block is the silence block";

    const uint16_t object = Open (1000);
    ASSERT_NE (object, StreamServer::noSampleObject);
    EXPECT_EQ (listener.Take(), (Events { { 'R', object } }));
    EXPECT_EQ (server->GetFreeBlockCount(), freeAtStart - 1) << "one head block for a mono file";

    const int stream = server->RequestStream (client, object);
    // A stream id is the object id in the upper 16 bits and the slot in the lower ones; the first
    // stream gets slot 0.
    ASSERT_EQ (stream, object * 65536 + 0);
    Drain();
    // One block for the head and two for the stream: a stream has two sets of blocks, which take
    // turns, and a mono file needs one block in each.
    EXPECT_EQ (server->GetFreeBlockCount(), freeAtStart - 3) << "and one block per set for the stream";

    const auto [start, end] = Frames (1000, {});
    const Read first = Get (stream, 131, 1);
    EXPECT_EQ (first.result, 1);
    EXPECT_EQ (first.channels, 1);
    EXPECT_EQ (first.right, std::vector<float> (131, 7.0f)) << "a mono object leaves the right buffer alone";

    // The range has 999 frames, so the eighth read, which starts at 917, has the end inside it:
    // its first 82 frames are audio and the rest must be zero.
    const Read r = Play (stream, 1100, 131);
    for (int i = 0; i < 1100; ++i)
        ASSERT_EQ (r.left[(size_t) i], i < end - start ? (float) (start + i) : 0.0f) << i;
    const Read past = Get (stream, 32);
    // Zero means that the stream is valid but has finished; an invalid stream gives -1.
    EXPECT_EQ (past.result, 0) << "past the end of the range";
    EXPECT_EQ (past.right, std::vector<float> (32, 0.0f)) << "silence in both buffers";
}

TEST_F (StreamServerTest, AForwardStreamCrossesBlocksWithEveryFrameInItsPlace)
{
    // Mode 0 plays forward, and the other two numbers are percent of the length less one frame: 1
    // percent of 100000 is 1000. The assertions fix the conversion by hand.
    const SampleRange range { 0, 1, 100 };
    const auto [start, end] = Frames (100001, range);
    ASSERT_EQ (start, 1000);
    ASSERT_EQ (end, 100000);

    const uint16_t object = Open (100001, 2, range);
    const int stream = server->RequestStream (client, object);
    Drain();
    // 131 does not divide the block size (250 reads make 32750 frames), so the next read takes 18
    // frames from one block and 113 from the following. The last 500 frames lie past the end of
    // the range.
    const Read r = Play (stream, 99500, 131);

    for (int i = 0; i < 99500; ++i)
    {
        const float expected = i < end - start ? (float) (start + i) : 0.0f;
        ASSERT_EQ (r.left[(size_t) i], expected) << i;
        ASSERT_EQ (r.right[(size_t) i], -expected) << i;
    }
    EXPECT_EQ (r.channels, 2);
    // 99000 frames reach into a fourth block. Block 0 is the object's head and needs no request.
    EXPECT_EQ (r.prefetch, 3) << "blocks 1, 2 and 3 were asked for";
}

TEST_F (StreamServerTest, ARangeOfOneBlockPlaysFromTheHeadAndNeverAsksForABlock)
{
    const auto [start, end] = Frames (32769, {});
    ASSERT_EQ (end - start, B);
    const uint16_t object = Open (32769);
    const int stream = server->RequestStream (client, object);
    Drain();

    // 1024 reads of 32 frames end exactly on the block's last frame. Even that last read must not
    // ask for a block, as the range has none after the first.
    for (int position = 0; position < B; position += 32)
    {
        const Read r = Get (stream, 32, position == 0);
        ASSERT_EQ (r.prefetch, 0) << position;
        ASSERT_TRUE (server->GetClientRing (client).IsEmpty()) << position;
        ASSERT_EQ (r.left[0], (float) position);
        ASSERT_EQ (r.left[31], (float) (position + 31));
    }
}

TEST_F (StreamServerTest, AReadEndingExactlyOnABoundaryAlreadyAsksForTheBlockAfterTheNext)
{
    const uint16_t object = Open (5 * B + 1);
    const int stream = server->RequestStream (client, object);
    Drain();
    // Stops 32 frames short of the boundary. Block 1 was asked for earlier in this play and has
    // been served, so the ring is empty and a request seen next can only come from the read below.
    Play (stream, B - 32, 32);
    ASSERT_TRUE (server->GetClientRing (client).IsEmpty());

    const Read r = Get (stream, 32);
    // Reaching the boundary already moves the stream to block 1, which frees the other set for
    // block 2. Waiting for the first read inside block 1 would cost one read's time of the lead.
    EXPECT_EQ (r.prefetch, 1);
    EXPECT_EQ (r.left.front(), (float) (B - 32));
    EXPECT_EQ (r.left.back(), (float) (B - 1)) << "all 32 frames come from the old block";

    ASSERT_EQ (server->GetClientRing (client).GetCount(), 1);
    Drain();
    const Read next = Get (stream, 32);
    EXPECT_EQ (next.left.front(), (float) B) << "block 1 was already there";
    // Block 2 was asked for by the read before; asking again would fill the same set twice.
    EXPECT_EQ (next.prefetch, 0);
}

TEST_F (StreamServerTest, RestartPlaysFromTheHeadAgainEvenAfterSeveralSwaps)
{
    const uint16_t object = Open (5 * B + 1, 2);
    const int stream = server->RequestStream (client, object);
    Drain();
    // Ends inside block 3, so both sets hold later blocks by now and neither has block 1 any more.
    Play (stream, 3 * B + 1000, 500);

    // Runs over two boundaries after the restart, because a set that still held its old block
    // would be heard there and not in the head.
    const Read again = Play (stream, 2 * B + 10, 131, 1);
    for (int i = 0; i < 2 * B + 10; ++i)
    {
        ASSERT_EQ (again.left[(size_t) i], (float) i) << i;
        ASSERT_EQ (again.right[(size_t) i], -(float) i) << i;
    }
}

TEST_F (StreamServerTest, ReversePlayStartsAtTheRangesLastFrameAndEndsOnItsStartFrame)
{
    struct Case { const char* name; int frames; SampleRange range; };
    // In frames the first range is 1000 to 100000, 99000 long: three whole blocks and 696 frames.
    // The second is exactly two blocks, and the third fits into the head.
    const Case cases[] = {
        { "start frame 1000, a partial last block", 100001, { SampleRange::reverse, 1, 100 } },
        { "a whole number of blocks", 65537, { SampleRange::reverse, 0, 100 } },
        { "shorter than one block", 20001, { SampleRange::reverse, 10, 60 } },
    };
    for (const auto& c : cases)
    {
        const auto [start, end] = Frames (c.frames, c.range);
        const uint16_t object = Open (c.frames, 2, c.range);
        const int stream = server->RequestStream (client, object);
        Drain();
        const int length = end - start;
        const Read r = Play (stream, length + 50, 131);

        EXPECT_EQ (r.left.front(), (float) (end - 1)) << c.name;
        EXPECT_EQ (r.left[(size_t) length - 1], (float) start) << c.name;
        for (int i = 0; i < length + 50; ++i)
        {
            // The end is exclusive, so reverse play starts at end - 1, and the last frame before
            // the silence is start itself.
            const float expected = i < length ? (float) (end - 1 - i) : 0.0f;
            ASSERT_EQ (r.left[(size_t) i], expected) << c.name << " frame " << i;
            ASSERT_EQ (r.right[(size_t) i], -expected) << c.name << " frame " << i;
        }
        // Stream and object go before the next case, so each case starts with the same free
        // blocks.
        server->ReleaseStream (client, stream);
        server->ReleaseSampleObject (client, object);
        Drain();
    }
}

TEST_F (StreamServerTest, ALateBlockIsSilentNeverAnotherBlocksAudioAndItsRequestWaitsItsTurn)
{
    const uint16_t object = Open (5 * B + 1);
    const int stream = server->RequestStream (client, object);
    Drain(); // the stream is open; block 1 is not asked for yet

    // Into block 1 with nobody serving: block 1 is not there yet.
    const Read early = Play (stream, B + 1000, 1000, 1, false);
    EXPECT_EQ (early.left[(size_t) B - 1], (float) (B - 1));
    for (int i = B; i < B + 1000; ++i)
        ASSERT_EQ (early.left[(size_t) i], 0.0f) << i;
    EXPECT_EQ (server->GetClientRing (client).GetCount(), 2) << "block 1 and, at the crossing, block 2";

    // Into block 2, still unserved: block 3 belongs to the set whose fill of
    // block 1 is still on its way, so it is not asked for yet.
    Play (stream, B, 1000, 0, false);
    EXPECT_EQ (server->GetClientRing (client).GetCount(), 2);

    Drain();
    const Read caughtUp = Get (stream, 100);
    // The position moved on through the silence, so sound comes back at the right place in time:
    // frame 2B + 1000, not the frame where the gap began.
    const int64_t position = 2 * B + 1000;
    EXPECT_EQ (caughtUp.left[0], (float) position) << "block 2 landed";
    EXPECT_EQ (caughtUp.prefetch, 1) << "now block 3 is asked for";
    Drain();

    const Read later = Play (stream, B, 1000, 0);
    // 100 frames were read before this play of B frames, so its last one is 3B + 1099.
    EXPECT_EQ (later.left.back(), (float) (position + 100 + B - 1)) << "block 3 plays";
}

TEST_F (StreamServerTest, The1025thStreamIsRefusedAndReleasedSlotsComeBack)
{
    const uint16_t object = Open (2 * B);
    const int freeBlocks = server->GetFreeBlockCount();

    std::vector<int> streams;
    // Slots are handed out in order from 0, and the refusal after the loop shows that none is
    // left.
    for (int i = 0; i < StreamServer::streamSlotCount; ++i)
    {
        streams.push_back (server->RequestStream (client, object));
        ASSERT_EQ (streams.back(), object * 65536 + i);
    }
    EXPECT_EQ (server->RequestStream (client, object), -1);
    // 38 blocks are left after the head and a mono stream takes two, so 19 streams use them up.
    // The others still open, but on the shared silence block.
    Drain(); // the pool runs dry long before: the later streams get the silence block

    ASSERT_TRUE (server->ReleaseStream (client, streams[5]));
    // ReleaseStream only queues the release. The worker may still be filling the slot's blocks, so
    // the slot cannot be given out before the command is served.
    EXPECT_EQ (server->RequestStream (client, object), -1) << "free only once the worker has released it";
    Drain();
    // The new stream gets slot 5 and with it the same id as the released one, so the list of ids
    // is right again for the loop below.
    EXPECT_EQ (server->RequestStream (client, object), object * 65536 + 5);

    for (int id : streams)
        ASSERT_TRUE (server->ReleaseStream (client, id));
    Drain();
    // Many streams point to the silence block. Giving it back with each of them would make the
    // free count too high and let it be handed out as a normal block.
    EXPECT_EQ (server->GetFreeBlockCount(), freeBlocks) << "every block came back, the silence block none too often";
}

TEST_F (SmallPoolTest, AnExhaustedPoolLeavesLaterBlocksSilentAndTheHeadPlaying)
{
    const uint16_t object = Open (3 * B);
    EXPECT_EQ (server->GetFreeBlockCount(), 0) << "the head took the only block";
    const int stream = server->RequestStream (client, object);
    Drain();

    // The range has 3B - 1 frames, so this play stays inside it: the zeros after the head come
    // from blocks that could not be had, not from the end of the sample.
    const Read r = Play (stream, 3 * B - 10, 4096);
    for (int i = 0; i < B; i += 997)
        ASSERT_EQ (r.left[(size_t) i], (float) i);
    for (int i = B; i < 3 * B - 10; i += 997)
        ASSERT_EQ (r.left[(size_t) i], 0.0f);
}

TEST_F (StreamServerTest, InvalidStreamsGiveSilenceAndMinusOne)
{
    RecordingListener other;
    const int otherClient = server->RegisterClient (&other);
    const uint16_t object = Open (1000);
    const int stream = server->RequestStream (client, object);
    const int released = server->RequestStream (client, object);
    server->ReleaseStream (client, released);
    Drain();

    struct Case { const char* name; int client, stream; };
    // The ids are object x 65536 + slot, so each part is wrong in turn: a slot beyond the 1024, an
    // object beyond the table, and a live slot paired with an object it does not belong to. The
    // last must be refused although the slot itself is in use.
    const Case cases[] = {
        { "no stream", client, -1 },
        { "slot past the table", client, object * 65536 + 2000 },
        { "object past the table", client, 600 * 65536 },
        { "another client's stream", otherClient, stream },
        { "client out of range", 7, stream },
        { "released stream", client, released },
        { "right slot, wrong object", client, (object + 1) * 65536 },
    };
    for (const auto& c : cases)
    {
        std::vector<float> left (64, 7.0f), right (64, 7.0f);
        int channels = -5;
        EXPECT_EQ (server->GetAudio (c.client, c.stream, left.data(), right.data(), 64, 0, &channels, nullptr), -1) << c.name;
        // The sevens must be gone even on failure, so a caller that mixes the buffers without
        // looking at the result adds silence and not old data.
        EXPECT_EQ (left, std::vector<float> (64, 0.0f)) << c.name;
        EXPECT_EQ (right, std::vector<float> (64, 0.0f)) << c.name;
        // The channel count is not written for an invalid stream; a caller must not read it after
        // -1.
        EXPECT_EQ (channels, -5) << c.name;
        EXPECT_FALSE (server->ReleaseStream (c.client, c.stream)) << c.name;
    }

    EXPECT_EQ (server->RequestStream (client, StreamServer::noSampleObject), -1);
    EXPECT_EQ (server->RequestStream (client, object + 1), -1) << "an object that is not open";
    EXPECT_EQ (server->RequestStream (3, object), -1) << "a client that is not registered";
    EXPECT_EQ (Get (stream, 16).result, 1) << "the valid stream still plays";
}

TEST_F (StreamServerTest, FourClientsAtMostAndAnUnregisteredListenerHearsNothing)
{
    RecordingListener second, third, fourth, fifth;
    // The fixture has already registered client 0, so three more fill the table of four.
    EXPECT_EQ (server->RegisterClient (&second), 1);
    EXPECT_EQ (server->RegisterClient (&third), 2);
    EXPECT_EQ (server->RegisterClient (&fourth), 3);
    EXPECT_EQ (server->RegisterClient (&fifth), -1);

    SampleFileFormat format;
    std::FILE* file = CountingFile (100, 1, format);
    const uint16_t object = server->OpenSampleObject (2, file, {}, format);
    ASSERT_NE (object, StreamServer::noSampleObject);
    // The client leaves while its open command is still queued. The worker must find the entry
    // empty when it comes to report the object, as the listener may no longer exist by then.
    server->UnregisterClient (2);
    Drain();
    EXPECT_TRUE (third.Take().empty()) << "the open command was served after the client left";

    EXPECT_EQ (server->RegisterClient (&fifth), 2) << "its entry is free again";
    std::FILE* unregistered = CountingFile (100, 1, format);
    server->UnregisterClient (3);
    // The refusal leaves the file with the caller, who closes it below.
    EXPECT_EQ (server->OpenSampleObject (3, unregistered, {}, format), StreamServer::noSampleObject);
    std::fclose (unregistered);
}

TEST_F (StreamServerTest, ARangeUpdateRereadsTheHeadFromTheNewStart)
{
    const uint16_t object = Open (100001);
    ASSERT_TRUE (server->UpdateSampleRange (object, { 0, 1, 100 }));
    Drain();
    const int stream = server->RequestStream (client, object);
    Drain();
    // Goes 100 frames past the head, so block 1 must have been read from the new start as well:
    // the last frame is 1000 + B + 99.
    const Read r = Play (stream, B + 100, 131);
    EXPECT_EQ (r.left.front(), 1000.0f);
    EXPECT_EQ (r.left.back(), (float) (1000 + B + 99));

    // The percentages are the same as before and only the direction differs, so the server cannot
    // skip the reread by comparing start and end alone.
    ASSERT_TRUE (server->UpdateSampleRange (object, { SampleRange::reverse, 1, 100 }));
    Drain();
    EXPECT_EQ (Get (stream, 4, 1).left.front(), 99999.0f) << "a change of mode alone rereads too";
    EXPECT_FALSE (server->UpdateSampleRange (object + 1, {})) << "not an open object";
}

TEST_F (StreamServerTest, AnotherFileTakesOverAnObjectWithItsChannelsAndTheRangeInItsLength)
{
    const uint16_t object = Open (50000);
    // Drops the ready event of the open, so the next check sees just the replacement.
    listener.Take();
    const int freeBefore = server->GetFreeBlockCount();
    SampleFileFormat monoFormat;

    SampleFileFormat stereoFormat;
    std::FILE* stereo = CountingFile (100001, 2, stereoFormat);
    // One percent of the new file's 100001 frames is frame 1000; taken from the old 50000 it would
    // be about 500. The first sample played tells which length was used.
    const SampleRange range { 0, 1, 100 };
    const int helper = server->OpenAudioHelper (client, object, stereo, &range, stereoFormat);
    ASSERT_GE (helper, 0);
    Drain();
    EXPECT_EQ (listener.Take(), (Events { { 'H', object } }));
    EXPECT_EQ (server->GetFreeBlockCount(), freeBefore - 1) << "a second head block for the right channel";

    const int stream = server->RequestStream (client, object);
    Drain();
    const int withStream = server->GetFreeBlockCount();
    const Read r = Play (stream, B + 10, 131);
    EXPECT_EQ (r.channels, 2);
    EXPECT_EQ (r.left.front(), 1000.0f) << "the range was converted with the new file's length";
    EXPECT_EQ (r.right.front(), -1000.0f);
    EXPECT_EQ (r.left.back(), (float) (1000 + B + 9));

    // And back to mono: the right head block is given back.
    std::FILE* mono = CountingFile (70000, 1, monoFormat);
    const int monoDescriptor = fileno (mono);
    ASSERT_GE (server->OpenAudioHelper (client, object, mono, nullptr, monoFormat), 0);
    Drain();
    // The stream was opened while the object was stereo and is still valid; a restart plays the
    // new file with its single channel.
    EXPECT_EQ (Get (stream, 8, 1).channels, 1);
    // One block comes back, the head's right channel. The stream keeps its own blocks until it is
    // released.
    EXPECT_EQ (server->GetFreeBlockCount(), withStream + 1);

    std::FILE* refused = CountingFile (10, 1, monoFormat);
    EXPECT_EQ (server->OpenAudioHelper (client, object + 1, refused, nullptr, monoFormat), -1);
    // Object + 1 is not open, so the call fails and does not take over the file.
    std::fclose (refused); // still the caller's

    server->ReleaseStream (client, stream);
    server->ReleaseSampleObject (client, object);
    Drain();
    EXPECT_TRUE (IsClosed (monoDescriptor)) << "releasing the object closed its file";
}

TEST_F (StreamServerTest, ReleasingAnObjectGivesEverythingBackOnce)
{
    const int freeAtStart = server->GetFreeBlockCount();
    SampleFileFormat format;
    std::FILE* file = CountingFile (3 * B, 2, format);
    const int descriptor = fileno (file);
    const uint16_t object = server->OpenSampleObject (client, file, {}, format);
    Drain();
    const int stream = server->RequestStream (client, object);
    Drain();
    Play (stream, B + 100, 1000);

    EXPECT_TRUE (server->ReleaseStream (client, stream));
    EXPECT_TRUE (server->ReleaseSampleObject (client, object));
    // The first release is still queued, yet the object already counts as going. A second command
    // would give its blocks and its file back twice.
    EXPECT_FALSE (server->ReleaseSampleObject (client, object)) << "a second release before the first is served";
    Drain();
    // A single X although release was called twice, and the free count below is back where it
    // began.
    EXPECT_EQ (listener.Take(), (Events { { 'R', object }, { 'X', object } }));
    EXPECT_EQ (server->GetFreeBlockCount(), freeAtStart);
    EXPECT_TRUE (IsClosed (descriptor));
    EXPECT_FALSE (server->ReleaseSampleObject (client, object));
    EXPECT_EQ (server->RequestStream (client, object), -1);
    EXPECT_FALSE (server->ReleaseSampleObject (client, 576)) << "an id past the table";
}

TEST_F (StreamServerTest, AWorkerPassServesOneCommandPerRingAndWaitsWhenAllAreEmpty)
{
    RecordingListener second, third;
    ASSERT_EQ (server->RegisterClient (&second), 1);
    ASSERT_EQ (server->RegisterClient (&third), 2);
    const uint16_t object = Open (1000);
    EXPECT_EQ (server->RunWorkerPass(), StreamServer::WorkerPass::idle) << "all rings empty: one wait, nothing served";

    // Queues two commands on client 0's ring, one on client 2's and one on the main ring.
    server->RequestStream (0, object);
    server->RequestStream (0, object);
    server->RequestStream (2, object);
    server->UpdateSampleRange (object, { 0, 5, 50 });
    EXPECT_TRUE (server->HasPendingCommands());

    // A pass takes one command from each ring, so a client with a long queue cannot hold up the
    // others: client 0 has one left, the other rings none.
    EXPECT_EQ (server->RunWorkerPass(), StreamServer::WorkerPass::served);
    EXPECT_EQ (server->GetClientRing (0).GetCount(), 1);
    EXPECT_EQ (server->GetClientRing (2).GetCount(), 0);
    EXPECT_EQ (server->GetMainRing().GetCount(), 0);

    EXPECT_EQ (server->RunWorkerPass(), StreamServer::WorkerPass::served);
    EXPECT_FALSE (server->HasPendingCommands());
    EXPECT_EQ (server->RunWorkerPass(), StreamServer::WorkerPass::idle);

    const uint64_t passes = server->GetWorkerPassCount();
    server->RequestExit();
    EXPECT_EQ (server->RunWorkerPass(), StreamServer::WorkerPass::exit);
    // The pass that finds the exit request is counted too.
    EXPECT_EQ (server->GetWorkerPassCount(), passes + 1);
}

TEST_F (StreamServerTest, AFullMainRingRefusesAnOpenAndTakesNothing)
{
    const uint16_t first = Open (1000);
    // Nothing is served in this loop, so the main ring fills to its last entry, and the next
    // command must be refused without overwriting one that is waiting.
    for (int i = 0; i < StreamServer::ringCapacity; ++i)
        ASSERT_TRUE (server->UpdateSampleRange (first, { 0, 0, 100 })) << i;
    EXPECT_FALSE (server->UpdateSampleRange (first, { 0, 0, 100 }));

    SampleFileFormat format;
    std::FILE* file = CountingFile (100, 1, format);
    EXPECT_EQ (server->OpenSampleObject (client, file, {}, format), StreamServer::noSampleObject);
    Drain();

    // Uses the same file again, which works because the refused open neither closed nor kept it.
    const uint16_t second = server->OpenSampleObject (client, file, {}, format);
    EXPECT_EQ (second, first + 1) << "the refused open gave its object back";
    Drain();
    EXPECT_EQ (listener.Take(), (Events { { 'R', first }, { 'R', second } }));
}

TEST_F (StreamServerTest, AnOfflineWaitAlsoLastsUntilTheMainRingsCommandsAreDone)
{
    // What a GUI or loader thread queues on the main ring between two blocks
    // of an offline render: the next block's wait lasts until it is carried
    // out, so that block plays the object as it now is (an object just opened
    // has its first block, not the silence block).
    const struct
    {
        const char* what;
        // queue leaves one command on the main ring and returns the object it concerns; check runs
        // once that command has been carried out.
        std::function<uint16_t()> queue;
        std::function<void (uint16_t)> check;
    } cases[] = {
        { "an object opened",
          [this] {
              SampleFileFormat format;
              std::FILE* file = CountingFile (3 * B, 1, format);
              // Calls the server directly, since the fixture's Open would serve the command at
              // once and leave nothing to wait for.
              return server->OpenSampleObject (client, file, {}, format);
          },
          [this] (uint16_t object) {
              const int stream = server->RequestStream (client, object);
              // The stream's own open command is still queued here, so this read can come only
              // from the object's head block.
              EXPECT_EQ (Get (stream, 64, 1).left[10], 10.0f) << "the head block, read";
          } },
        { "a range changed",
          [this] {
              const uint16_t object = Open (100001);
              EXPECT_TRUE (server->UpdateSampleRange (object, { 0, 1, 100 }));
              return object;
          },
          [this] (uint16_t object) {
              const int stream = server->RequestStream (client, object);
              EXPECT_EQ (Get (stream, 64, 1).left[10], 1010.0f) << "the head read again from the new start";
          } },
        { "a file replaced",
          [this] {
              const uint16_t object = Open (100);
              SampleFileFormat format;
              std::FILE* stereo = CountingFile (100, 2, format);
              EXPECT_GE (server->OpenAudioHelper (client, object, stereo, nullptr, format), 0);
              return object;
          },
          [this] (uint16_t object) {
              const int stream = server->RequestStream (client, object);
              const Read r = Get (stream, 64, 1);
              EXPECT_EQ (r.channels, 2);
              EXPECT_EQ (r.right[10], -10.0f) << "the new file's head";
          } },
        { "an object released",
          [this] {
              const uint16_t object = Open (100);
              EXPECT_TRUE (server->ReleaseSampleObject (client, object));
              return object;
          },
          [this] (uint16_t object) { EXPECT_EQ (server->RequestStream (client, object), -1); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (server->AwaitClientCommands (client, 0)) << "nothing queued before";
        const uint16_t object = c.queue();
        ASSERT_NE (object, StreamServer::noSampleObject);
        // Nothing serves the ring, so the wait runs out. A wait that watched the client's own ring
        // alone would succeed here, as that ring is empty.
        EXPECT_FALSE (server->AwaitClientCommands (client, 20)) << "the main ring's command is still queued";
        Drain();
        EXPECT_TRUE (server->AwaitClientCommands (client, 0));
        c.check (object);
        // The check queued commands of its own; they are served so that the next case starts with
        // nothing pending.
        Drain();
    }
}

TEST_F (StreamServerTest, FormatsThatCannotStreamAreRefused)
{
    SampleFileFormat format;
    std::FILE* file = CountingFile (100, 1, format);
    SampleFileFormat wide = format;
    wide.channels = 6;
    SampleFileFormat odd = format;
    // The format is refused for contradicting itself: float samples with a size of three bytes
    // would put each later frame in the wrong place.
    odd.bytesPerSample = 3; // float samples are four bytes
    EXPECT_EQ (server->OpenSampleObject (client, file, {}, wide), StreamServer::noSampleObject);
    EXPECT_EQ (server->OpenSampleObject (client, file, {}, odd), StreamServer::noSampleObject);
    EXPECT_EQ (server->OpenSampleObject (client, nullptr, {}, format), StreamServer::noSampleObject);
    std::fclose (file);
}

TEST_F (StreamServerTest, AnOfflineWaitEndsOnceTheClientsQueuedCommandsAreDoneAndOnlyThen)
{
    // Nothing queued: no wait at all. A voice's first read asks for block 1
    // and no worker serves it: the wait gives up after its time. Served: the
    // wait ends, and block 1 is there when the play reaches it, with nothing
    // served meanwhile.
    EXPECT_TRUE (server->AwaitClientCommands (client, 0));
    const uint16_t object = Open (3 * B);
    const int stream = server->RequestStream (client, object);
    ASSERT_GE (stream, 0);
    // The stream has not been served yet, and still this read plays, because the head belongs to
    // the object. It also queues the request for block 1.
    const Read first = Get (stream, 64, 1);
    ASSERT_EQ (first.left[10], 10.0f);
    EXPECT_FALSE (server->AwaitClientCommands (client, 20)) << "the read ahead is still queued";
    Drain();
    EXPECT_TRUE (server->AwaitClientCommands (client, 0));
    const Read rest = Play (stream, B, 64, 0, false);
    // This play starts at frame 64, so index B - 54 is frame B + 10, the eleventh of block 1.
    // Nothing is served during it, so the block must have come with the Drain above.
    EXPECT_EQ (rest.left[(size_t) B - 54], (float) (B + 10)) << "block 1, read before it was needed";
    EXPECT_TRUE (server->AwaitClientCommands (-1, 0)) << "no such client: nothing to wait for";
}
