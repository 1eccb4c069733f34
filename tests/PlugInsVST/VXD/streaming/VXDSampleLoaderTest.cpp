// The sample loader driven by direct calls of its loop body; only the read
// guard test uses a second thread.

#include "SampleFileFixtures.h"

#include "VXD/streaming/VXDSampleLoader.h"

#include <gtest/gtest.h>

#include <limits>

#include <atomic>
#include <cmath>
#include <numbers>
#include <set>
#include <thread>

using namespace NORVELL_VEXEL;
using namespace fixtures;

namespace
{
// Gives the rate it was built with, so each test fixes the engine rate the loader converts to.
class FixedRate : public EngineSampleRateSource
{
public:
    explicit FixedRate (double r) : rate (r) {}
    double GetEngineSampleRate() const override { return rate; }
    double rate;
};

// Counts both callbacks. The counters are plain ints, so a test whose callbacks come from another
// thread watches an atomic set in onLoaded instead.
class CountingListener : public SampleLoaderListener
{
public:
    void SampleLoaded() override
    {
        // The count goes up before the hook runs, so a hook sees 1 during the first report. The
        // stop test relies on this to act on the first file alone.
        ++loaded;
        if (onLoaded)
            onLoaded();
    }
    void LoadingStopped() override { ++stopped; }

    int loaded = 0, stopped = 0;
    std::function<void()> onLoaded;
};

// Returns null when the file can't be opened. A null stream is also a valid request to empty a
// cell, so such a failure shows up as missing data and not as a refused post.
std::unique_ptr<juce::FileInputStream> StreamOf (const std::string& path)
{
    auto stream = std::make_unique<juce::FileInputStream> (juce::File (path));
    return stream->openedOk() ? std::move (stream) : nullptr;
}

// Writes a 16-bit tone of 480 Hz to channel 0 and zeros to the other channels, so a mix-up of
// channels can be seen. The samples are interleaved: the inner loop adds one value per channel for
// each frame. At 48000 Hz one period is 100 frames.
std::string SineWav (const std::string& name, uint32_t rate, int frames, uint16_t channels)
{
    std::vector<int32_t> samples;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples.push_back (c == 0 ? (int32_t) std::lround (16000 * std::sin (2 * std::numbers::pi * 480.0 / rate * i)) : 0);
    WavSpec spec;
    spec.rate = rate;
    spec.channels = channels;
    spec.data = PackInt16 (samples);
    return WriteFile ("loader", name, MakeWav (spec));
}

// The loader is built from the rate source, so rate has to be declared before it. No test in this
// fixture starts the loader's own thread; requests wait until ProcessRequests is called.
class SampleLoaderTest : public ::testing::Test
{
protected:
    FixedRate rate { 44100.0 };
    VXDSampleLoader loader { rate };
    CountingListener listener;
};
} // namespace

TEST_F (SampleLoaderTest, AFileAtAnotherRateIsResampledToTheEngineRate)
{
    const std::string path = SineWav ("stereo48k.wav", 48000, 4800, 2);
    ASSERT_EQ (loader.PostRequest (StreamOf (path), &listener, 3, 2, 1, 4), 0);
    EXPECT_TRUE (loader.ProcessRequests());
    EXPECT_EQ (listener.loaded, 1);

    // Instrument 3, layer 2, column 1, row 4 is slot 648 + 72 + 6 + 4 = 730.
    const SampleSlot& slot = loader.GetSlot (VXDSampleLoader::SlotIndex (3, 2, 1, 4));
    EXPECT_EQ (VXDSampleLoader::SlotIndex (3, 2, 1, 4), 3 * 216 + 2 * 36 + 1 * 6 + 4);
    ASSERT_TRUE (slot.HasData());
    EXPECT_EQ (slot.GetChannelCount(), 2);
    // The length scales with the rates: 4800 frames at 48000 Hz become 4410 at 44100 Hz, still a
    // tenth of a second.
    EXPECT_EQ (slot.GetFrameCount(), (int) (4800 * 44100.0 / 48000.0));
    EXPECT_EQ (slot.GetSampleRate(), 44100.0f);
    EXPECT_EQ (slot.GetPath(), juce::File (path).getFullPathName());

    // Still a 480 Hz tone, now sampled at 44.1 kHz; the right channel stays silent.
    double error = 0, right = 0;
    // Compares frames 300 to 4109 only, since near the ends a resampling filter reaches past the
    // sample. The expected peak is 16000 / 32768, about 0.488, because 16-bit values are scaled by
    // 32768.
    for (int i = 300; i < slot.GetFrameCount() - 300; ++i)
    {
        error = std::max (error, std::fabs (slot.GetChannel (0)[i] - 16000.0 / 32768.0 * std::sin (2 * std::numbers::pi * 480.0 / 44100.0 * i)));
        right = std::max (right, (double) std::fabs (slot.GetChannel (1)[i]));
    }
    EXPECT_LT (error, 0.01);
    EXPECT_LT (right, 1e-6);
}

TEST_F (SampleLoaderTest, AtTheEngineRateSamplesKeepTheirExactValues)
{
    WavSpec integer;
    integer.data = PackInt16 ({ -32768, 16384, 32767, 1 });
    WavSpec floating;
    // Format tag 3 marks IEEE float data in a WAV header. The value -1.5 checks that floats beyond
    // full scale are not clipped.
    floating.tag = 3;
    floating.bits = 32;
    floating.data = PackFloat ({ 0.25f, -1.5f, 3.0e-5f });
    WavSpec notNumbers = floating;
    notNumbers.data = PackFloat ({ 0.5f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity() });
    AiffSpec aiff;
    aiff.bits = 24;
    aiff.data = PackInt24 ({ -4194304, 8388607 }, true);

    struct Case { const char* name; std::string file; std::vector<float> expected; };
    // The integer values are divided by a power of two, 32768 or 8388608, and each result fits a
    // float exactly. That is why the results can be compared for equality: -4194304 / 8388608 is
    // -0.5 with no rounding.
    const Case cases[] = {
        { "16-bit wav", WriteFile ("loader", "int16.wav", MakeWav (integer)), { -1.0f, 0.5f, 32767.0f / 32768.0f, 1.0f / 32768.0f } },
        { "float wav, read as floats, not as their bits", WriteFile ("loader", "float.wav", MakeWav (floating)), { 0.25f, -1.5f, 3.0e-5f } },
        { "float wav values that are not numbers, read as silence", WriteFile ("loader", "nan.wav", MakeWav (notNumbers)), { 0.5f, 0.0f, 0.0f } },
        { "24-bit aiff", WriteFile ("loader", "int24.aif", MakeAiff (aiff)), { -0.5f, 8388607.0f / 8388608.0f } },
    };
    // Serves as the row in the request and as the slot index: with instrument, layer and column 0
    // the two are the same number. A row must stay below 6, so this holds for up to six cases.
    int cell = 0;
    for (const auto& c : cases)
    {
        ASSERT_EQ (loader.PostRequest (StreamOf (c.file), nullptr, 0, 0, 0, cell), 0);
        loader.ProcessRequests();
        const SampleSlot& slot = loader.GetSlot (cell++);
        ASSERT_TRUE (slot.HasData()) << c.name;
        ASSERT_EQ (slot.GetFrameCount(), (int) c.expected.size()) << c.name;
        EXPECT_EQ (std::vector<float> (slot.GetChannel (0), slot.GetChannel (0) + slot.GetFrameCount()), c.expected) << c.name;
        // A mono file leaves the second channel null, so a reader has to check the pointer or the
        // channel count first.
        EXPECT_EQ (slot.GetChannel (1), nullptr) << c.name;
    }
}

TEST_F (SampleLoaderTest, ARequestWithoutAStreamOrWithABadFileEmptiesTheCellAndStillReports)
{
    const std::string good = SineWav ("good.wav", 44100, 100, 1);
    // Fills the cell first; otherwise the first case could not tell a cell that was emptied from
    // one that never held a sample.
    ASSERT_EQ (loader.PostRequest (StreamOf (good), nullptr, 5, 0, 0, 0), 0);
    loader.ProcessRequests();
    ASSERT_TRUE (loader.GetSlot (5 * 216).HasData());

    WavSpec lying;
    // The file really holds 50 frames, 100 bytes after a 44-byte header, while the size field
    // claims 4294967280 bytes.
    lying.data = PackInt16 (std::vector<int32_t> (50, 9));
    lying.dataSize = 0xfffffff0u; // promises 2 G frames
    const std::string lyingPath = WriteFile ("loader", "lying.wav", MakeWav (lying));

    struct Case { const char* name; std::unique_ptr<juce::FileInputStream> stream; bool hasData; int maxFrames; };
    // The cases share one cell and run in order. The text file has the same bytes as the last
    // case, which does load, so its name alone is what gets it refused.
    Case cases[] = {
        { "no stream", nullptr, false, 0 },
        { "not a sample extension", StreamOf (WriteFile ("loader", "notes.txt", MakeWav (lying))), false, 0 },
        { "sample extension, not sample bytes", StreamOf (WriteFile ("loader", "noise.wav", Bytes (200, 'x'))), false, 0 },
        // No more frames than the file's bytes could hold (144 bytes, 2 a frame).
        { "header promising more than the file", StreamOf (lyingPath), true, 72 },
    };
    for (auto& c : cases)
    {
        // The listener is shared by the cases, so each one checks for exactly one more report than
        // before.
        const int before = listener.loaded;
        ASSERT_EQ (loader.PostRequest (std::move (c.stream), &listener, 5, 0, 0, 0), 0) << c.name;
        loader.ProcessRequests();
        const SampleSlot& slot = loader.GetSlot (5 * 216);
        EXPECT_EQ (slot.HasData(), c.hasData) << c.name;
        EXPECT_LE (slot.GetFrameCount(), c.maxFrames) << c.name;
        EXPECT_EQ (listener.loaded, before + 1) << c.name;
    }
}

TEST_F (SampleLoaderTest, StopFinishesTheCurrentFileReportsTheRestAndThenStopsOnce)
{
    const std::string path = SineWav ("stop.wav", 44100, 200, 1);
    // Asks for the stop from inside the first report, while ProcessRequests is still working
    // through the ring. The requests behind it must then be dropped by that same call.
    listener.onLoaded = [&] {
        if (listener.loaded == 1)
            loader.StopLoading();
    };
    // Rows 0 to 4 of instrument 1 are slots 216 to 220.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ (loader.PostRequest (StreamOf (path), &listener, 1, 0, 0, i), 0);

    EXPECT_TRUE (loader.ProcessRequests());
    EXPECT_TRUE (loader.GetSlot (216).HasData()) << "the first request was loaded";
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE (loader.GetSlot (216 + i).HasData()) << "request " << i << " was dropped";
    // One report comes from the file that was loaded and four from the dropped requests. A
    // requester counting its pending loads therefore still reaches zero.
    EXPECT_EQ (listener.loaded, 5) << "every request is reported";
    EXPECT_EQ (listener.stopped, 1);
    EXPECT_FALSE (loader.IsStopRequested()) << "the stop flag is cleared";

    EXPECT_FALSE (loader.ProcessRequests()) << "nothing left";
    ASSERT_EQ (loader.PostRequest (StreamOf (path), &listener, 1, 0, 0, 4), 0);
    loader.ProcessRequests();
    // Slot 220 belonged to a dropped request, so data in it can only come from the new one.
    EXPECT_TRUE (loader.GetSlot (220).HasData()) << "loading goes on after a stop";
    EXPECT_EQ (listener.stopped, 1);
}

TEST_F (SampleLoaderTest, TheBusyTagNamesTheInstrumentBeingLoaded)
{
    EXPECT_EQ (loader.GetBusyTag(), VXDSampleLoader::idleTag);
    const std::string path = SineWav ("busy.wav", 44100, 50, 1);
    std::vector<int> seen;
    // Reads the tag from within the report, so the tag has to keep naming the instrument until the
    // listener has been told. The request without a stream for instrument 14 must set it as well.
    listener.onLoaded = [&] { seen.push_back (loader.GetBusyTag()); };
    loader.PostRequest (StreamOf (path), &listener, 9, 1, 2, 3);
    loader.PostRequest (nullptr, &listener, 14, 0, 0, 0);
    loader.ProcessRequests();
    EXPECT_EQ (seen, (std::vector<int> { 9, 14 }));
}

TEST_F (SampleLoaderTest, TheRingHolds3455RequestsAndRefusesBadCells)
{
    // Requests without streams fill the ring without opening thousands of files, and i % 16 keeps
    // the instrument in its valid range of 0 to 15.
    for (int i = 0; i < VXDSampleLoader::requestCapacity; ++i)
        ASSERT_EQ (loader.PostRequest (nullptr, nullptr, i % 16, 0, 0, 0), 0) << i;
    // The refused request's stream is deleted, not leaked (the sanitizer build checks).
    EXPECT_EQ (loader.PostRequest (StreamOf (SineWav ("full.wav", 44100, 10, 1)), nullptr, 0, 0, 0, 0), -1);
    // Empties the ring first, so that the refusals below come from the bad cell numbers and not
    // from a lack of room.
    loader.ProcessRequests();

    struct Case { int instrument, layer, column, row; };
    // Each case puts one number just outside its range: instruments run from 0 to 15, the other
    // three from 0 to 5.
    for (const Case c : { Case { 16, 0, 0, 0 }, Case { -1, 0, 0, 0 }, Case { 0, 6, 0, 0 }, Case { 0, 0, 6, 0 }, Case { 0, 0, 0, 6 } })
        EXPECT_EQ (loader.PostRequest (nullptr, nullptr, c.instrument, c.layer, c.column, c.row), -1);
}

TEST_F (SampleLoaderTest, ASlotIsNotTouchedWhileARenderThatBeganEarlierStillReadsIt)
{
    // The old sample has 100 frames and the new one 300, so the frame count tells which of them
    // the slot holds.
    loader.PostRequest (StreamOf (SineWav ("old.wav", 44100, 100, 1)), nullptr, 2, 0, 0, 0);
    loader.ProcessRequests();
    const SampleSlot& slot = loader.GetSlot (2 * 216);
    ASSERT_EQ (slot.GetFrameCount(), 100);

    loader.BeginSlotRead(); // a renderer that checked the busy tag before the load began
    loader.PostRequest (StreamOf (SineWav ("new.wav", 44100, 300, 1)), nullptr, 2, 0, 0, 0);
    std::atomic<bool> done { false };
    std::thread loading ([&] {
        loader.ProcessRequests();
        done = true;
    });
    // Waits until the other thread has begun the load and raised the tag. Without this the checks
    // below could pass merely because that thread had not started yet.
    while (loader.GetBusyTag() != 2)
        std::this_thread::yield();
    // Yields many times to give the loading thread every chance to go ahead wrongly; the old
    // sample must stay readable throughout.
    for (int i = 0; i < 2000; ++i)
    {
        ASSERT_FALSE (done.load()) << "the load waits for the read";
        ASSERT_EQ (slot.GetFrameCount(), 100);
        std::this_thread::yield();
    }
    // Has to come before the join: the load waits for the read to end, so joining first would wait
    // forever.
    loader.EndSlotRead();
    loading.join();
    EXPECT_EQ (slot.GetFrameCount(), 300);
}

// Uses no fixture, because the loader must be destroyed in the middle of the test while the
// listener and the counter it reports to still exist.
TEST (SampleLoaderThread, LoadsOnItsOwnThreadAndStopsWhenDestroyed)
{
    FixedRate rate (44100.0);
    CountingListener listener;
    // Raised on the loader's thread and polled on this one. The slot is read only after it
    // changes, which also makes the loader's earlier writes visible here.
    std::atomic<int> loaded { 0 };
    listener.onLoaded = [&] { ++loaded; };
    const std::string path = SineWav ("threaded.wav", 44100, 1000, 2);
    {
        VXDSampleLoader loader (rate);
        loader.StartLoading();
        ASSERT_EQ (loader.PostRequest (StreamOf (path), &listener, 7, 0, 0, 0), 0);
        // Tells the sleeping thread that the ring has work; posting is a separate step.
        loader.WakeUp();
        while (loaded.load() == 0)
            std::this_thread::yield();
        EXPECT_EQ (loader.GetSlot (7 * 216).GetFrameCount(), 1000);
        // Requests still queued when the loader goes are dropped with their streams.
        loader.PostRequest (StreamOf (path), nullptr, 7, 0, 0, 1);
    }
}

// Unlike the earlier stop test, each request has its own listener, so a requester that was skipped
// can't hide behind another one's count.
TEST_F (SampleLoaderTest, StopWithFiveQueuedRequestersTellsEachOfThem)
{
    const std::string path = SineWav ("five.wav", 44100, 200, 1);
    CountingListener current;
    CountingListener queued[5];
    // The hook stays in place, so the last load in this test asks for a stop again, but by then
    // its cell is already filled.
    current.onLoaded = [&] { loader.StopLoading(); };
    ASSERT_EQ (loader.PostRequest (StreamOf (path), &current, 2, 0, 0, 0), 0);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ (loader.PostRequest (StreamOf (path), &queued[i], 2, 0, 0, i + 1), 0);

    EXPECT_TRUE (loader.ProcessRequests());
    EXPECT_EQ (current.loaded, 1);
    EXPECT_EQ (current.stopped, 1) << "the requester being served hears of the stop";
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (queued[i].loaded, 1) << "requester " << i << " is not left waiting";
        // The dropped requests were meant for slots 433 to 437.
        EXPECT_FALSE (loader.GetSlot (2 * 216 + i + 1).HasData()) << i;
    }

    // A stop that finds nothing queued drops nothing later.
    loader.StopLoading();
    // With the ring empty there is no work to report, yet this call still has to use up the
    // pending stop, or the next request would be dropped.
    EXPECT_FALSE (loader.ProcessRequests());
    ASSERT_EQ (loader.PostRequest (StreamOf (path), &current, 2, 0, 0, 5), 0);
    loader.ProcessRequests();
    EXPECT_TRUE (loader.GetSlot (2 * 216 + 5).HasData()) << "an old stop does not drop the next load";
}

// Loading by ticket has two steps. StageRequest takes the stream and listener on any thread and
// returns a ticket; PostRequest then ties that ticket to a cell and queues it.
TEST_F (SampleLoaderTest, LoadsStagedFromSeveralThreadsAreQueuedByTicketAndEachIsReported)
{
    const std::string path = SineWav ("staged.wav", 44100, 100, 1);
    constexpr int threadCount = 4;
    constexpr int perThread = 16;
    CountingListener listeners[threadCount];
    // Each thread appends only to its own list, so the lists need no lock and may be read once the
    // threads are joined.
    std::vector<int> tickets[threadCount];
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back ([&, t] {
            for (int i = 0; i < perThread; ++i)
                tickets[t].push_back (loader.StageRequest (StreamOf (path), &listeners[t], SampleLayerRecord {}));
        });
    for (auto& thread : threads)
        thread.join();

    std::set<int> all;
    for (auto& list : tickets)
        for (int ticket : list)
        {
            ASSERT_GE (ticket, 0);
            all.insert (ticket);
        }
    // The set merges duplicates, so 4 x 16 = 64 different numbers mean that no two threads were
    // given the same place.
    EXPECT_EQ (all.size(), (size_t) VXDSampleLoader::stagingCapacity) << "no place given twice";
    EXPECT_EQ (loader.StageRequest (StreamOf (path), nullptr, {}), -1) << "all places taken";

    // The kernel's side: each ticket once; a second use or an unknown one is refused.
    SampleLayerRecord record;
    bool hasFile = false;
    int cell = 0;
    for (int t = 0; t < threadCount; ++t)
        for (int ticket : tickets[t])
        {
            // Splits the running number into layer, column and row: 17 becomes 0, 2, 5. The number
            // keeps counting across instruments, so instrument 1 starts at cell 16, which is slot
            // 232.
            ASSERT_EQ (loader.PostRequest (ticket, t, cell / 36, (cell / 6) % 6, cell % 6, hasFile, record), 0);
            EXPECT_TRUE (hasFile);
            ++cell;
        }
    EXPECT_EQ (loader.PostRequest (tickets[0][0], 0, 0, 0, 0, hasFile, record), -1) << "a ticket queues once";
    EXPECT_EQ (loader.PostRequest (99, 0, 0, 0, 0, hasFile, record), -1);
    // Asking for no file is a valid request and not a bad ticket: it is accepted, and it empties
    // cell 0 after the staged load for that cell has run.
    EXPECT_EQ (loader.PostRequest (SampleSlotStore::noFile, 0, 0, 0, 0, hasFile, record), 0);
    EXPECT_FALSE (hasFile);

    loader.ProcessRequests();
    for (int t = 0; t < threadCount; ++t)
        EXPECT_EQ (listeners[t].loaded, perThread) << t;
    SampleSlotStore::SlotData data;
    // Cell 0 was emptied again by the request without a file; cell 1 holds its sample.
    EXPECT_FALSE (loader.GetSlotData (0, data));
    EXPECT_TRUE (loader.GetSlotData (1, data));
    EXPECT_EQ (data.frames, 100);
    EXPECT_EQ (data.rate, 44100.0f);
}

TEST_F (SampleLoaderTest, ALoadTheFullQueueRefusesIsGivenUpOnTheLoadersThreadAndReported)
{
    for (int i = 0; i < VXDSampleLoader::requestCapacity; ++i)
        ASSERT_EQ (loader.PostRequest (nullptr, nullptr, i % 16, 0, 0, 0), 0) << i;
    CountingListener refused;
    // Staged loads have places of their own, so staging succeeds even though the ring is full. The
    // ticket is kept to see later whether its place is given out again.
    const int ticket = loader.StageRequest (StreamOf (SineWav ("lost.wav", 44100, 10, 1)), &refused, {});
    // Starts as true, so that finding false afterwards proves the refused call wrote it.
    bool hasFile = true;
    SampleLayerRecord record;
    EXPECT_EQ (loader.PostRequest (ticket, 0, 0, 0, 0, hasFile, record), -1);
    EXPECT_FALSE (hasFile);
    EXPECT_EQ (refused.loaded, 0) << "nothing is called on the audio thread";
    // Works off the full ring, whose requests have no listeners, and also the staged load that was
    // given up, so the one report must come from that load.
    loader.ProcessRequests();
    EXPECT_EQ (refused.loaded, 1);
    // Its place is free again (the sanitizer build checks that the stream went).
    EXPECT_EQ (loader.StageRequest (nullptr, nullptr, {}), ticket);
}
