/*
 * Exports patterns, a bank and the song to WAV files in a test folder and compares their frame
 * counts with lengths worked out from steps, resolution and tempo. The fixture's tests go through
 * the processor's own ExportAudio, or through a VXDAudioExport built with a stop callback when
 * they need to look inside a running export. Either way the outcome is read back from parameters:
 * exportProgress ends at 1 after success and at -1 after a failure or a stop, and the play and
 * pattern settings must be as they were. The thread that wraps an export is tested apart, against
 * a fake target and with no processor.
 */
#include "ProcessorTestSupport.h"

#include "VXD/commands/AudioExportTarget.h"
#include "VXD/commands/VXDAudioExporter.h"
#include "VXD/formats/PatternInfoReader.h"
#include "VXD/host/VXDAudioExport.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "platform/dialogs/DialogService.h"
#include "tests/support/ScriptedDialogService.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <atomic>

using namespace NORVELL_VEXEL;
namespace P = ParameterIds;
using namespace vexel_test;

namespace
{
// Gives -1 when no WAV reader can be made, so a missing or broken file is told apart from a valid
// file with 0 frames. The channels and rate are written only on success.
int64_t WavFrames (const juce::File& file, int* channels = nullptr, double* rate = nullptr)
{
    juce::WavAudioFormat wav;
    // The reader owns the stream once it exists; the true flag makes the format delete the stream
    // when opening fails, so neither path leaks it.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (file), true));
    if (reader == nullptr)
        return -1;
    if (channels != nullptr)
        *channels = (int) reader->numChannels;
    if (rate != nullptr)
        *rate = reader->sampleRate;
    return reader->lengthInSamples;
}

class AudioExportTest : public ProcessorTest
{
protected:
    void SetUp() override
    {
        processor = OpenPrepared (64);
        ASSERT_NE (processor, nullptr);
        folder = DataFolder().getChildFile ("exports");
        ASSERT_TRUE (folder.createDirectory());
    }

    // Reads the project tempo at the moment of the call, so call it after the export, which may
    // have waited for a project with another tempo. It uses the exporter's own PatternFrames; that
    // formula is checked against literal numbers in AudioExportFramesTest.
    int64_t ExpectedFrames (int bank, int pattern)
    {
        const auto* store = processor->GetPatternStore();
        return VXDAudioExport::PatternFrames (44100.0, store->GetPatternLength ((uint8_t) bank, (uint8_t) pattern),
                                              store->GetPatternResolution ((uint8_t) bank, (uint8_t) pattern),
                                              processor->Kernel().GetProjectTempo());
    }

    std::unique_ptr<TestProcessor> processor;
    juce::File folder;
    // Must stay declared before scopedDialogs, which is built from it and has to be destroyed
    // first.
    ScriptedDialogService dialogs;
    platform::ScopedDialogService scopedDialogs { dialogs };
};
} // namespace

TEST (AudioExportFramesTest, ThePatternLengthInFrames)
{
    struct Case
    {
        double rate;
        int steps, resolution;
        double tempo;
        int64_t frames;
    };
    // The resolution is an index, not a rate: 5 means four steps per beat, so 16 steps are 4
    // beats, 2 seconds at tempo 120, and 2 * 44100 = 88200 frames. The last three rows fix the
    // rule for unusable input: no tempo, no steps or a resolution of 11 gives 0 frames.
    const Case cases[] = {
        { 44100, 16, 5, 120, 88200 },   // four steps per beat: two seconds
        { 48000, 16, 5, 120, 96000 },
        { 44100, 64, 9, 120, 88200 },   // sixteen per beat
        { 44100, 3, 0, 60, 264600 },    // half a step per beat: six beats
        { 44100, 16, 5, 0, 0 },
        { 44100, 0, 5, 120, 0 },
        { 44100, 16, 11, 120, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (VXDAudioExport::PatternFrames (c.rate, c.steps, c.resolution, c.tempo), c.frames)
            << c.rate << " " << c.steps << " " << c.resolution << " " << c.tempo;
}

TEST_F (AudioExportTest, APatternIsRenderedOnceAndTheStateRestored)
{
    auto* handler = processor->GetParameterHandler();
    // Bank 1 and pattern 7 differ from the exported 0 and 0, so the checks after the export can
    // tell restored values from ones the export left behind.
    handler->SetValue (P::currentBank, 1.0f);
    handler->SetValue (P::currentPattern, 7.0f);
    handler->SetValue (P::switchPatternInstantly, 0.0f);
    handler->SetValue (P::renderDecay, 0.0f);
    processor->SetPatternLength (0, 0, 16);
    // The literal 88200 below holds only for 16 steps at resolution 5 and tempo 120, so both are
    // checked first.
    ASSERT_EQ (processor->GetPatternStore()->GetPatternResolution (0, 0), 5);
    ASSERT_EQ (processor->Kernel().GetTempo(), 120.0f);

    const juce::File file = folder.getChildFile ("one.wav");
    // The target already exists with other content, so the export has to replace it; WAV data
    // added after this text would not open as a WAV.
    ASSERT_TRUE (file.replaceWithText ("an older file"));
    ASSERT_TRUE (processor->ExportAudio (file, 0, 0));
    int channels = 0;
    double rate = 0;
    EXPECT_EQ (WavFrames (file, &channels, &rate), 88200);
    EXPECT_EQ (channels, 2);
    EXPECT_EQ (rate, 44100.0);

    EXPECT_EQ (processor->GetParameter (P::exportProgress), 1.0f);
    EXPECT_EQ (processor->GetParameter (P::currentBank), 1.0f);
    EXPECT_EQ (processor->GetParameter (P::currentPattern), 7.0f);
    EXPECT_EQ (processor->GetParameter (P::switchPatternInstantly), 0.0f);
    EXPECT_EQ (processor->GetParameter (P::play), 0.0f);
    EXPECT_FALSE (processor->IsExportRunning());
    // A processor left suspended would give the host no more sound after the export.
    EXPECT_FALSE (processor->isSuspended());

    // With the decay setting the tail doubles the file.
    handler->SetValue (P::renderDecay, 1.0f);
    ASSERT_TRUE (processor->ExportAudio (file, 0, 0));
    EXPECT_EQ (WavFrames (file), 2 * 88200);
}

TEST_F (AudioExportTest, ABankIsRenderedPatternByPattern)
{
    auto* handler = processor->GetParameterHandler();
    handler->SetValue (P::renderDecay, 0.0f);
    handler->SetValue (P::currentBank, 3.0f);
    handler->SetValue (P::currentPattern, 2.0f);
    // Lengths run from 1 to 16 steps, so a pattern left out or rendered twice changes the total.
    for (int p = 0; p < 16; ++p)
        processor->SetPatternLength (2, p, p + 1);
    const juce::File file = folder.getChildFile ("bank.wav");
    ASSERT_TRUE (processor->ExportAudio (file, 2, VXDAudioExport::allPatterns));
    // At the tempo of the project that the export waited for.
    int64_t total = 0;
    for (int p = 0; p < 16; ++p)
        total += ExpectedFrames (2, p);
    EXPECT_EQ (WavFrames (file), total);
    EXPECT_EQ (processor->GetParameter (P::currentBank), 3.0f);
    EXPECT_EQ (processor->GetParameter (P::currentPattern), 2.0f);
    EXPECT_EQ (processor->GetParameter (P::exportProgress), 1.0f);
}

TEST_F (AudioExportTest, TheSongRendersItsChainInOrder)
{
    processor->GetParameterHandler()->SetValue (P::renderDecay, 0.0f);
    // The store is the processor's; the test writes the chain the song editor would.
    auto* store = const_cast<PatternInfoReader*> (processor->GetPatternStore());
    processor->SetPatternLength (0, 1, 4);
    processor->SetPatternLength (2, 3, 8);
    store->SetSongChainLength (4);
    // An entry packs bank * 16 + pattern: 1 is bank 0, pattern 1, and 2 * 16 + 3 = 35 is bank 2,
    // pattern 3.
    store->SetSongChainEntry (0, 1);
    store->SetSongChainEntry (1, 0xFF); // an empty entry
    store->SetSongChainEntry (2, 2 * 16 + 3);
    store->SetSongChainEntry (3, 1);
    const juce::File file = folder.getChildFile ("song.wav");
    ASSERT_TRUE (processor->ExportAudio (file, VXDAudioExport::songBank, 0));
    // Entries 0 and 3 both name bank 0, pattern 1, hence the factor 2; the empty entry adds no
    // frames.
    EXPECT_EQ (WavFrames (file), 2 * ExpectedFrames (0, 1) + ExpectedFrames (2, 3));

    store->SetSongChainLength (0);
    EXPECT_FALSE (processor->ExportAudio (folder.getChildFile ("empty-song.wav"), VXDAudioExport::songBank, 0))
        << "an empty song has nothing to render";
}

TEST_F (AudioExportTest, AFileThatCannotBeWrittenIsAReportedFailure)
{
    // A plain file in the place of the parent folder makes opening the output fail without relying
    // on file permissions.
    const juce::File blocker = folder.getChildFile ("not-a-folder");
    ASSERT_TRUE (blocker.replaceWithText ("keep me"));
    EXPECT_FALSE (processor->ExportAudio (blocker.getChildFile ("out.wav"), 0, 0));
    EXPECT_EQ (processor->GetParameter (P::exportProgress), -1.0f);
    EXPECT_EQ (blocker.loadFileAsString(), "keep me");
    EXPECT_FALSE (processor->IsExportRunning());
    // Searches afresh on each call, because the box arrives later through the message loop. Only
    // the start of the message is compared, since more text may follow the line break.
    auto openBox = [&]() -> const platform::MessageBoxRequest*
    {
        for (const auto& box : dialogs.messageBoxes)
            if (box.message.startsWith ("Can not open file:\n"))
                return &box;
        return nullptr;
    };
    ASSERT_TRUE (PumpUntil ([&] { return openBox() != nullptr; })) << "the box is shown on the message thread";
    EXPECT_EQ (openBox()->title, "Error");

    EXPECT_FALSE (processor->ExportAudio (folder.getChildFile ("x.wav"), 4, 0)) << "there is no bank 5";
    EXPECT_FALSE (folder.getChildFile ("x.wav").exists());
}

TEST_F (AudioExportTest, ProgressIsReportedWhileTheExportRuns)
{
    // The stop test runs before every block: it sees each progress value sent so far.
    processor->GetParameterHandler()->SetValue (P::renderDecay, 1.0f);
    std::vector<float> seen;
    // The callback serves as a probe: it records progress whenever the value has changed and
    // returns false so the export goes on.
    VXDAudioExport exporter (*processor, [&]
    {
        const float progress = processor->GetParameter (P::exportProgress);
        if (seen.empty() || seen.back() != progress)
            seen.push_back (progress);
        return false;
    });
    ASSERT_TRUE (exporter.ExportAudio (folder.getChildFile ("progress.wav"), 0, 0));
    ASSERT_GT (seen.size(), 20u);
    EXPECT_EQ (seen.front(), 0.0f);
    for (size_t i = 1; i < seen.size(); ++i)
    {
        EXPECT_GT (seen[i], seen[i - 1]) << i;
        // The value 0.5 marks the start of the pattern and may follow the previous value closely,
        // so it is exempt from the minimum step.
        if (seen[i] != 0.5f)
        {
            EXPECT_GT (seen[i] - seen[i - 1], 0.02f) << "only steps a bar can show are sent";
        }
    }
    EXPECT_NE (std::find (seen.begin(), seen.end(), 0.5f), seen.end()) << "the pattern starts at one half";
    EXPECT_GT (seen.back(), 0.8f) << "the decay runs from 0.8";
    // The final 1.0 is sent after the last stop check, so the callback does not see it; the
    // parameter does hold it afterwards.
    EXPECT_LT (seen.back(), 1.0f);
    EXPECT_EQ (processor->GetParameter (P::exportProgress), 1.0f);
}

TEST_F (AudioExportTest, AStopDuringSettlingStillStartsAndStopsThePlay)
{
    std::atomic<int> checks { 0 };
    int stopAfter = 10;
    // The first ten checks let the export go on and the eleventh stops it, which is still before
    // any pattern audio is written.
    VXDAudioExport exporter (*processor, [&] { return ++checks > stopAfter; });
    const juce::File file = folder.getChildFile ("stopped.wav");
    EXPECT_FALSE (exporter.ExportAudio (file, 0, 0));
    EXPECT_EQ (processor->GetParameter (P::exportProgress), -1.0f);
    EXPECT_EQ (processor->GetParameter (P::play), 0.0f);
    // A count of 0 rather than -1 also shows that the stopped export leaves a readable WAV file.
    EXPECT_EQ (WavFrames (file), 0) << "what was rendered before the stop is kept: nothing";
    EXPECT_FALSE (processor->isSuspended());
}

namespace
{
// Holds the exporter's thread inside the render until finish is set or the thread is asked to
// exit, and reports success only if no exit was asked for. The exit test works on the calling
// juce::Thread, so the call has to come from one. The seen fields are not atomic; read them after
// the thread has ended.
class BlockingTarget : public AudioExportTarget
{
public:
    bool ExportAudio (const juce::File& file, int bank, int pattern) override
    {
        seen = { bank, pattern };
        seenFile = file;
        while (! juce::Thread::currentThreadShouldExit() && ! finish.load())
            juce::Thread::sleep (1);
        return ! juce::Thread::currentThreadShouldExit();
    }
    std::atomic<bool> finish { false };
    std::pair<int, int> seen { -9, -9 };
    juce::File seenFile;
};
} // namespace

TEST (AudioExporterTest, TheThreadRendersThroughItsTargetAndStopsOnRequest)
{
    BlockingTarget target;
    const juce::File file ("/nowhere/export.wav");
    {
        VXDAudioExporter exporter (&target, file, 2, -1);
        EXPECT_EQ (exporter.getThreadName(), "Audio Exporter");
        // Set before the thread starts, so the render returns at once and the wait does not depend
        // on timing.
        target.finish = true;
        exporter.startThread();
        EXPECT_TRUE (exporter.waitForThreadToExit (5000));
        EXPECT_TRUE (exporter.HasRendered());
        EXPECT_TRUE (exporter.Succeeded());
        EXPECT_EQ (target.seen, (std::pair<int, int> { 2, -1 }));
        EXPECT_EQ (target.seenFile, file);
    }
    // With finish cleared, only the stop request can end the next render.
    target.finish = false;
    {
        VXDAudioExporter exporter (&target, file, 0, 3);
        exporter.startThread();
        EXPECT_TRUE (exporter.Stop()) << "the render watches the stop request";
        EXPECT_FALSE (exporter.Succeeded());
    }
    {
        VXDAudioExporter exporter (nullptr, file, 0, 0);
        exporter.startThread();
        EXPECT_TRUE (exporter.waitForThreadToExit (5000));
        EXPECT_FALSE (exporter.HasRendered()) << "no editor attached: nothing is rendered";
    }
}
