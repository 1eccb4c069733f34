// The kernel's samples driven through the kernel: its sample commands
// (stop loading, sample request, preview source) arrive in queue B as the GUI
// side sends them, and tracks whose programs hold a sample oscillator or a
// sample player play what was loaded or streamed.

#include "DrumKernelRig.h"

#include "tests/support/AudioThreadAllocationCounter.h"
#include "tests/support/SampleTestFiles.h"
#include "tests/support/SampleTrackPrograms.h"
#include "tests/support/TestFolder.h"

#include "VXD/kernel/PreviewSource.h"
#include "VXD/kernel/PreviewSourceRegistry.h"
#include "VXD/kernel/VXDKernelSamples.h"
#include "VXD/streaming/ResampledSampleCopy.h"
#include "VXD/streaming/StreamFacade.h"
#include "VXD/streaming/StreamServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
/** A 16-bit mono WAV of a sine, written into the test's folder. */
std::string SineWav (const std::string& name, int rate, double frequency, double seconds, double level = 0.5)
{
    return WriteSineWav (TestFolder ("samples") / name, rate, frequency, seconds, level).string();
}

std::unique_ptr<juce::FileInputStream> StreamOf (const std::string& path)
{
    return std::make_unique<juce::FileInputStream> (juce::File (path));
}

class CountingListener : public SampleLoaderListener
{
public:
    void SampleLoaded() override { ++loaded; }
    void LoadingStopped() override { ++stopped; }
    int loaded = 0, stopped = 0;
};

SampleLayerRecord WholeSample()
{
    SampleLayerRecord record;
    record.gain = 0.5f;
    return record;
}

/** The left main output over `blocks` blocks. */
std::vector<float> Record (DrumKernelRig& rig, int blocks)
{
    std::vector<float> left;
    for (int b = 0; b < blocks; ++b)
    {
        rig.RunBlock();
        left.insert (left.end(), rig.output[0], rig.output[0] + DrumKernelRig::frames);
    }
    return left;
}

float Peak (const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (float v : samples)
        peak = std::max (peak, std::fabs (v));
    return peak;
}

bool Post (DrumKernelRig& rig, const KernelMessage& message) { return rig.kernel->GetProxy().PostPreparedCommand (message); }

class FakePreview : public PreviewSource
{
public:
    bool IsPlaying() const noexcept override { return playing; }
    int64_t GetTotalLength() const noexcept override { return total; }
    int64_t GetNextReadPosition() const noexcept override { return position; }
    void SetNextReadPosition (int64_t p) noexcept override { position = p; }
    void ReadNextBlock (float* mono, int frames) noexcept override
    {
        for (int i = 0; i < frames; ++i)
            mono[i] = 0.25f;
        position += frames;
    }
    void SetInUse (bool use) noexcept override { inUse = use; }

    bool playing = true, inUse = false;
    int64_t total = 44100, position = 1000;
};
} // namespace

TEST (VXDKernelSamples, ASampleRequestLoadsTheCellThatATrackOfSampleOscillatorsPlays)
{
    DrumKernelRig rig (44100.0, {}, false);
    VXDKernelSamples& samples = rig.kernel->GetSamples();
    // The program first: holding a track for its new program clears its instrument's cells.
    ASSERT_TRUE (rig.Load (SampleTrackPrograms::MemorySample (1)));
    CountingListener listener;
    const int ticket = samples.GetLoader().StageRequest (StreamOf (SineWav ("tone.wav", 44100, 441.0, 1.0)), &listener, WholeSample());
    ASSERT_GE (ticket, 0);

    ASSERT_TRUE (Post (rig, VXDKernelSamples::MakeSampleRequest (0, 0, 0, 0, ticket)));
    rig.RunBlock();
    EXPECT_TRUE (samples.IsSampleRequested (1));
    EXPECT_FALSE (samples.IsSampleRequested (2));
    EXPECT_EQ (samples.GetRequestCount(), 1);
    EXPECT_GE (samples.GetBank().GetCellRecord (0), 0) << "the cell is served from its slot";

    samples.GetLoader().ProcessRequests();
    EXPECT_EQ (listener.loaded, 1);

    rig.Pad (0, 127);
    const std::vector<float> hit = Record (rig, 200);
    EXPECT_GT (Peak (hit), 0.05f);
    EXPECT_NEAR (Frequency (std::vector<float> (hit.begin() + 2000, hit.end()), 44100.0), 441.0, 1.0);

    rig.Pad (0, 0);
    rig.RunBlocks (100);

    // Reloading the program (an octave up) empties the cells; a new request fills them again.
    ASSERT_TRUE (rig.Load (SampleTrackPrograms::MemorySample (1, 0, 0, 0, 12)));
    EXPECT_EQ (samples.GetBank().GetCellRecord (0), -1);
    const int again = samples.GetLoader().StageRequest (StreamOf (SineWav ("tone.wav", 44100, 441.0, 1.0)), &listener, WholeSample());
    ASSERT_TRUE (Post (rig, VXDKernelSamples::MakeSampleRequest (0, 0, 0, 0, again)));
    rig.RunBlock();
    samples.GetLoader().ProcessRequests();
    rig.Pad (0, 127);
    const std::vector<float> high = Record (rig, 150);
    EXPECT_NEAR (Frequency (std::vector<float> (high.begin() + 2000, high.end()), 44100.0), 882.0, 2.0);
    rig.Pad (0, 0);
    rig.RunBlocks (100);

    // A request without a file empties the cell: the pad is silent.
    ASSERT_TRUE (Post (rig, VXDKernelSamples::MakeSampleRequest (0, 0, 0, 0, SampleSlotStore::noFile)));
    rig.RunBlock();
    EXPECT_EQ (samples.GetBank().GetCellRecord (0), -1);
    EXPECT_EQ (samples.GetRequestCount(), 3);
    rig.Pad (0, 127);
    EXPECT_EQ (Peak (Record (rig, 50)), 0.0f);

    // Words outside their range change nothing and are not counted.
    ASSERT_TRUE (Post (rig, VXDKernelSamples::MakeSampleRequest (16, 0, 0, 0, SampleSlotStore::noFile)));
    ASSERT_TRUE (Post (rig, VXDKernelSamples::MakeSampleRequest (0, 0, 6, 0, SampleSlotStore::noFile)));
    rig.RunBlock();
    EXPECT_EQ (samples.GetRequestCount(), 3);
}

TEST (VXDKernelSamples, StopLoadingDropsTheQueuedLoadsAndTellsEachRequester)
{
    DrumKernelRig rig (44100.0, {}, false);
    VXDSampleLoader& loader = rig.kernel->GetSamples().GetLoader();
    const std::string path = SineWav ("stop.wav", 44100, 441.0, 0.1);
    CountingListener current;
    CountingListener queued[5];
    ASSERT_TRUE (Post (rig, VXDKernelSamples::MakeSampleRequest (2, 0, 0, 0, loader.StageRequest (StreamOf (path), &current, WholeSample()))));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE (Post (rig, VXDKernelSamples::MakeSampleRequest (2, i + 1, 0, 0, loader.StageRequest (StreamOf (path), &queued[i], WholeSample()))));
    ASSERT_TRUE (Post (rig, VXDKernelSamples::MakeStopLoading()));
    rig.RunBlock();
    EXPECT_TRUE (loader.IsStopRequested());

    loader.ProcessRequests();
    EXPECT_EQ (current.stopped, 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (queued[i].loaded, 1) << "queued requester " << i;
    for (int layer = 0; layer < 6; ++layer)
        EXPECT_FALSE (loader.GetSlot (VXDSampleLoader::SlotIndex (2, layer, 0, 0)).HasData()) << layer;
    EXPECT_FALSE (loader.IsStopRequested());
}

TEST (VXDKernelSamples, APreviewSourceIsMixedWhileItPlaysAndLetGoWhenItStops)
{
    DrumKernelRig rig (44100.0, {}, false);
    FakePreview preview;
    const uint32_t handle = PreviewSourceRegistry::Register (&preview);
    ASSERT_NE (handle, PreviewSourceRegistry::none);
    EXPECT_EQ (PreviewSourceRegistry::Register (&preview), handle) << "one handle per source";

    ASSERT_TRUE (Post (rig, VXDKernelSamples::MakePreviewCommand (handle)));
    rig.RunBlock();
    EXPECT_TRUE (preview.inUse);
    EXPECT_EQ (preview.position, 0) << "taken from the start";
    rig.RunBlocks (20);
    EXPECT_EQ (preview.position, 20 * 32);
    // The master stage sends the main pair at twice its level.
    EXPECT_NEAR (rig.output[0][5], 0.5f, 0.02f);
    EXPECT_EQ (rig.output[0][5], rig.output[1][5]) << "one channel on both sides";

    // At its end it is no longer read.
    preview.position = preview.total;
    rig.RunBlocks (5);
    EXPECT_EQ (preview.position, preview.total);

    preview.playing = false;
    ASSERT_TRUE (Post (rig, VXDKernelSamples::MakePreviewCommand (handle)));
    rig.RunBlock();
    EXPECT_FALSE (preview.inUse) << "the GUI may free it now";
    EXPECT_EQ (rig.kernel->GetSamples().GetPreview().GetSource(), nullptr);

    // A stale or unknown handle is ignored.
    PreviewSourceRegistry::Unregister (handle);
    ASSERT_TRUE (Post (rig, VXDKernelSamples::MakePreviewCommand (handle)));
    ASSERT_TRUE (Post (rig, VXDKernelSamples::MakePreviewCommand (999)));
    rig.RunBlock();
    EXPECT_EQ (rig.kernel->GetSamples().GetPreview().GetSource(), nullptr);
}

namespace
{
class ReadyListener : public StreamingService::Listener
{
public:
    void ObjectReady (int) override { ready = true; }
    std::atomic<bool> ready { false };
};

/** Waits (at most two seconds) until the server's worker has carried out every
    command queued so far: nothing is left in its rings and a whole pass has run
    since. A host renders in real time, which gives the worker that time; the
    tests render faster and would otherwise count blocks mid-way. */
bool WaitForTheWorker (const StreamingService::StreamServer& server)
{
    for (int wait = 0; wait < 2000; ++wait)
    {
        if (! server.HasPendingCommands())
        {
            const uint64_t passes = server.GetWorkerPassCount();
            while (server.GetWorkerPassCount() < passes + 2 && wait++ < 2000)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            if (! server.HasPendingCommands())
                return true;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return false;
}

/** A sample object on a file at the engine's rate (its resampled copy when the rates differ). */
int OpenObject (int client, const std::string& path, double engineRate, ReadyListener& listener)
{
    auto opened = StreamingService::ResampledSampleCopy::Open (path, engineRate);
    if (! opened.IsOpen())
        return -1;
    const int object = StreamingService::StreamOpenSampleObject (client, opened.file, {}, opened.format);
    for (int wait = 0; wait < 2000 && ! listener.ready; ++wait)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    return listener.ready ? object : -1;
}
} // namespace

TEST (VXDKernelSamples, ATrackOfSamplePlayersStreamsItsSampleAtTheRightPitchAtEitherRate)
{
    struct Case { double rate; float root; double frequency; };
    const Case cases[] = {
        { 44100.0, 60.0f, 441.0 },
        { 44100.0, 48.0f, 882.0 },  // the pad's note 60 an octave above the root
        { 44100.0, 72.0f, 220.5 },
        { 48000.0, 60.0f, 441.0 },  // streamed from the copy made at 48 kHz
    };
    const std::string path = SineWav ("stream.wav", 44100, 441.0, 1.5);
    for (const Case& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.rate) + " root " + std::to_string (c.root));
        StreamServerScope scope;
        ASSERT_NE (scope.server, nullptr);
        ReadyListener listener;
        const int client = StreamingService::StreamRegisterClient (&listener);
        ASSERT_GE (client, 0);

        DrumKernelRig rig (c.rate, {}, false);
        rig.kernel->GetEngineData().streamClient = client;
        const int object = OpenObject (client, path, c.rate, listener);
        ASSERT_GE (object, 0);

        ASSERT_TRUE (rig.Load (SampleTrackPrograms::StreamedSample (1, object, c.root)));
        rig.Pad (0, 127);
        const std::vector<float> hit = Record (rig, 250);
        EXPECT_GT (Peak (hit), 0.05f);
        EXPECT_NEAR (Frequency (std::vector<float> (hit.begin() + 1000, hit.end()), c.rate), c.frequency, c.frequency * 0.003);

        // A finished voice keeps its stream until the voice plays again: then
        // the old one goes back and a new one starts from the top.
        rig.Pad (0, 0);
        rig.RunBlocks (200);
        ASSERT_TRUE (WaitForTheWorker (*scope.server));
        const int held = scope.server->GetFreeBlockCount();
        EXPECT_EQ (held, 64 - 1 - 1 - 2) << "the object's head and the stream's two blocks";
        rig.Pad (0, 127);
        const std::vector<float> again = Record (rig, 100);
        EXPECT_NEAR (Frequency (std::vector<float> (again.begin() + 1000, again.end()), c.rate), c.frequency, c.frequency * 0.003);
        ASSERT_TRUE (WaitForTheWorker (*scope.server));
        EXPECT_EQ (scope.server->GetFreeBlockCount(), held) << "the old stream was given back";
        StreamingService::StreamUnregisterClient (client);
    }
}

TEST (VXDKernelSamples, SampleTracksAndTheirCommandsAllocateNothingOnTheAudioThread)
{
    StreamServerScope scope;
    ASSERT_NE (scope.server, nullptr);
    ReadyListener listener;
    const int client = StreamingService::StreamRegisterClient (&listener);
    DrumKernelRig rig (44100.0, {}, false);
    rig.kernel->GetEngineData().streamClient = client;
    const std::string path = SineWav ("quiet.wav", 44100, 441.0, 3.0);
    const int object = OpenObject (client, path, 44100.0, listener);
    ASSERT_GE (object, 0);
    ASSERT_TRUE (rig.Load (SampleTrackPrograms::StreamedSample (1, object, 60.0f)));
    ASSERT_TRUE (rig.Load (SampleTrackPrograms::MemorySample (2, 1)));

    VXDSampleLoader& loader = rig.kernel->GetSamples().GetLoader();
    int tickets[4];
    for (int& ticket : tickets)
        ticket = loader.StageRequest (StreamOf (path), nullptr, WholeSample());
    FakePreview preview;
    const uint32_t handle = PreviewSourceRegistry::Register (&preview);

    vexel_test::ScopedAllocationCounter counter;
    for (int block = 0; block < 1200; ++block)
    {
        if (block % 100 == 0)
        {
            rig.Pad (0, 100);
            rig.Pad (1, 100);
        }
        if (block % 100 == 60)
        {
            rig.Pad (0, 0);
            rig.Pad (1, 0);
        }
        if (block % 300 == 10)
            Post (rig, VXDKernelSamples::MakeSampleRequest (1, block / 300, 0, 0, tickets[block / 300]));
        if (block == 500)
            Post (rig, VXDKernelSamples::MakePreviewCommand (handle));
        if (block == 900)
            Post (rig, VXDKernelSamples::MakeStopLoading());
        rig.RunBlock();
    }
    EXPECT_EQ (counter.GetCount(), 0);
    EXPECT_TRUE (preview.inUse);
    preview.playing = false;
    Post (rig, VXDKernelSamples::MakePreviewCommand (handle));
    rig.RunBlock();
    PreviewSourceRegistry::Unregister (handle);
    loader.ProcessRequests();
    StreamingService::StreamUnregisterClient (client);
}
