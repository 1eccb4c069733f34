// Sample instruments edited as the editor edits them, then played by the
// kernel as the plug-in plays them: the records the sample-instrument editor
// writes go to a drum-machine kernel whose track streams the edited samples
// from the stream server, and the pads are heard.

#include "DrumKernelRig.h"

#include "tests/PlugInsVST/VXD/commands/UIEventManagerRig.h"
#include "tests/support/SampleTestFiles.h"
#include "tests/support/SampleTrackPrograms.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/TestFolder.h"

#include "VXD/commands/StoredTrackProgram.h"
#include "VXD/commands/VXDSampleInstrumentEditor.h"
#include "VXD/streaming/StreamFacade.h"
#include "VXD/streaming/StreamServer.h"


#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
using Editor = VXDSampleInstrumentEditor;

/** A one-second 16-bit mono sine at 44.1 kHz in the test's own folder. */
juce::File SineWav (const juce::String& name, double frequency)
{
    return juce::File (WriteSineWav (TestFolder ("edited") / name.toStdString(), 44100, frequency, 1.0).string());
}

/** The amplitude of the component at `frequency` (a Goertzel filter over the whole signal). */
double Amplitude (const std::vector<float>& samples, double frequency, double rate)
{
    const double w = 2.0 * std::numbers::pi * frequency / rate;
    double s1 = 0.0, s2 = 0.0;
    for (float x : samples)
    {
        const double s0 = x + 2.0 * std::cos (w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - 2.0 * std::cos (w) * s1 * s2;
    return 2.0 * std::sqrt (std::max (power, 0.0)) / (double) samples.size();
}

float Peak (const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (float v : samples)
        peak = std::max (peak, std::fabs (v));
    return peak;
}

/** The editing side (an event manager over the project's programs) and a kernel that plays what it edits. */
class EditedSampleTrack
{
public:
    EditedSampleTrack()
    {
        // Track 1 starts as a sample player whose one zone takes every note and velocity, with no sample yet.
        StoredTrackProgram::Store (SampleTrackPrograms::StreamedSample (1, Editor::noStreamHandle, 0.0f, 1),
                                   *editing.chunks.GetTrackProgram (1));
        editing.events->SetProgramAccess (&editing.chunks);
        Edit().RemoveSample (1, Editor::firstZone, Editor::firstSample, 0, false);
        playing.kernel->GetEngineData().streamClient = editing.events->GetStreamClient();
    }

    Editor& Edit() { return editing.events->GetSampleInstrumentEditor(); }

    /** Waits for the server's worker to read the head of `objects` new sample objects. */
    bool AwaitObjects (int freeBefore, int objects)
    {
        for (int wait = 0; wait < 4000; ++wait)
        {
            if (server.server->GetFreeBlockCount() <= freeBefore - objects)
                return true;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        return false;
    }

    /** The kernel takes track 1's program as the editor left it. */
    bool Send() { return playing.Load (StoredTrackProgram::ToBuilder (*editing.chunks.GetTrackProgram (1), 1)); }

    /** The left main output of a pad hit at `velocity`, 100 blocks long. */
    std::vector<float> Hit (int velocity)
    {
        playing.Pad (0, velocity);
        std::vector<float> left;
        for (int b = 0; b < 100; ++b)
        {
            playing.RunBlock();
            left.insert (left.end(), playing.output[0], playing.output[0] + DrumKernelRig::frames);
        }
        playing.Pad (0, 0);
        playing.RunBlocks (100);
        return std::vector<float> (left.begin() + 512, left.end());
    }

    StreamServerScope server;
    ScriptedDialogService dialogs;
    platform::ScopedDialogService quiet { dialogs };
    UIEventManagerRig editing;
    DrumKernelRig playing { 44100.0, {}, false };
};
} // namespace

TEST (SampleInstrumentEditingPlayback, DroppedFilesPlayByVelocityAtTheirOwnPitchAndLevel)
{
    EditedSampleTrack track;
    ASSERT_NE (track.server.server, nullptr);
    ASSERT_GE (track.editing.events->GetStreamClient(), 0);
    const double frequencies[3] = { 220.5, 441.0, 882.0 };
    const int freeBefore = track.server.server->GetFreeBlockCount();
    ASSERT_EQ (track.Edit().LoadSampleFiles ({ SineWav ("low.wav", frequencies[0]), SineWav ("mid.wav", frequencies[1]),
                                               SineWav ("high.wav", frequencies[2]) }),
               3);
    ASSERT_TRUE (track.AwaitObjects (freeBefore, 3));
    ASSERT_TRUE (track.Send());

    // Three layers split the velocities at 42 and 84; each plays at its own pitch.
    struct Case { int velocity, layer; };
    const Case cases[] = { { 1, 0 }, { 41, 0 }, { 42, 1 }, { 83, 1 }, { 84, 2 }, { 127, 2 } };
    float peaks[3] {};
    for (const Case& c : cases)
    {
        SCOPED_TRACE ("velocity " + std::to_string (c.velocity));
        const std::vector<float> hit = track.Hit (c.velocity);
        EXPECT_NEAR (Frequency (hit, 44100.0), frequencies[c.layer], frequencies[c.layer] * 0.005);
        peaks[c.layer] = Peak (hit);
    }
    EXPECT_GT (peaks[2], 0.05f);

    // Half the gain on the top layer halves what it plays: the one field the
    // editor sends reaches the kernel's record of the sample.
    SampleInstrumentItem item;
    item.track = 0;
    item.sample = Editor::firstSample + 2;
    track.editing.Drain();
    ASSERT_TRUE (track.Edit().SetSampleInstrumentItemField (Editor::sampleLevel, item, 10, 0.5));
    const std::vector<Sent> sent = track.editing.Drain();
    ASSERT_EQ (sent.size(), 1u);
    ASSERT_TRUE (track.playing.kernel->GetProxy().PostPreparedCommand (sent[0].message));
    EXPECT_NEAR (Peak (track.Hit (127)) / peaks[2], 0.5f, 0.03f);
    EXPECT_NEAR (Peak (track.Hit (83)) / peaks[1], 1.0f, 0.03f) << "the other layers keep theirs";
}

TEST (SampleInstrumentEditingPlayback, AZoneAddedToTheGroupPlaysTheNotesTheFirstZoneNoLongerTakes)
{
    EditedSampleTrack track;
    const int freeBefore = track.server.server->GetFreeBlockCount();
    ASSERT_GE (track.Edit().AddSample (SineWav ("first.wav", 441.0), 1, Editor::firstZone, 0, true), 0);
    SampleInstrumentItem item;
    item.track = 0;
    item.group = Editor::firstGroup;
    item.zone = track.Edit().AddSampleInstrumentItem (Editor::groupLevel, item, 1);
    ASSERT_EQ (item.zone, Editor::firstZone + 1);
    ASSERT_GE (track.Edit().AddSample (SineWav ("second.wav", 661.5), 1, item.zone, 0, true), 0);
    ASSERT_TRUE (track.AwaitObjects (freeBefore, 2));
    ASSERT_TRUE (track.Send());
    const std::vector<float> both = track.Hit (100);
    const double level = Amplitude (both, 441.0, 44100.0);
    EXPECT_GT (level, 0.05) << "every zone that takes the note sounds";
    EXPECT_NEAR (Amplitude (both, 661.5, 44100.0), level, level * 0.1);

    // The pad's note (60) above the first zone's highest note: only the second zone plays it.
    SampleInstrumentItem first = item;
    first.zone = Editor::firstZone;
    ASSERT_TRUE (track.Edit().SetSampleInstrumentItemField (Editor::zoneLevel, first, 1, 59));
    ASSERT_TRUE (track.Send());
    const std::vector<float> second = track.Hit (100);
    EXPECT_NEAR (Frequency (second, 44100.0), 661.5, 3.5);
    EXPECT_LT (Amplitude (second, 441.0, 44100.0), level * 0.05) << "no more than the other tone's leakage";

    // Without the second zone nothing takes the note.
    track.Edit().RemoveSampleInstrumentItem (Editor::zoneLevel, item);
    ASSERT_TRUE (track.Send());
    EXPECT_EQ (Peak (track.Hit (100)), 0.0f);
}

TEST (SampleInstrumentEditingPlayback, ASampleAddedAndRemovedLiveIsHeardAndThenNoLonger)
{
    EditedSampleTrack track;
    ASSERT_TRUE (track.Send());
    EXPECT_EQ (Peak (track.Hit (100)), 0.0f) << "nothing in the zone yet";

    // What the editor sends goes to the kernel as it is, with no new program.
    auto forward = [&track] {
        for (const Sent& s : track.editing.Drain())
        {
            ASSERT_TRUE (track.playing.kernel->GetProxy().PostPreparedCommand (s.message));
        }
        track.playing.RunBlock(); // the kernel takes them at its next block
    };
    const int freeBefore = track.server.server->GetFreeBlockCount();
    track.editing.Drain();
    const int sample = track.Edit().AddSample (SineWav ("live.wav", 551.25), 1, Editor::firstZone, 0, false);
    ASSERT_EQ (sample, Editor::firstSample);
    ASSERT_TRUE (track.AwaitObjects (freeBefore, 1));
    forward();
    const std::vector<float> hit = track.Hit (100);
    EXPECT_GT (Peak (hit), 0.05f);
    EXPECT_NEAR (Frequency (hit, 44100.0), 551.25, 3.0);

    track.Edit().RemoveSample (1, Editor::firstZone, sample, 0, false);
    forward();
    EXPECT_EQ (Peak (track.Hit (100)), 0.0f);
}
