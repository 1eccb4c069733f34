/*
 * Checks the sequencer's timing, the metronome and its click files, the transport and the
 * recording snapshot. Most tests build a rig, set up patterns or clicks before play, then run
 * blocks and compare the sound with the processor's logs; the tests of malformed files call the
 * metronome's loader directly. The block counts follow from 120 BPM at 44.1 kHz with 32-frame
 * blocks: a sixteenth is 0.125 s, 5512.5 frames or about 172.27 blocks, and a beat about 689
 * blocks. Tests that write click files delete their folder at the end.
 */
#include "DrumKernelRig.h"

#include "tests/support/DrumVoiceRecipes.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/kernel/VXDMetronome.h"
#include "VXD/kernel/VXDPatternInfoCopier.h"

#include "tests/support/TestFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
/** Writes a click file of `frames` frames holding `level` throughout. */
void WriteClick (const juce::File& file, float level, int frames)
{
    // Callers pass a path inside an Audio folder that may not exist yet.
    file.getParentDirectory().createDirectory();
    // JUCE opens an existing file for output at its end, so old contents would stay in front of
    // the new ones.
    file.deleteFile();
    juce::AiffAudioFormat format;
    // The writer takes over the stream and finishes the file when it is destroyed, so the click is
    // complete once this function returns.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (file.createOutputStream().release(), 44100.0, 1, 24, {}, 0));
    // A failed ASSERT leaves just this helper; the calling test carries on.
    ASSERT_NE (writer, nullptr);
    juce::AudioBuffer<float> buffer (1, frames);
    // A constant level lets a test recognise the click from any one of its samples.
    for (int i = 0; i < frames; ++i)
        buffer.setSample (0, i, level);
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, frames));
}

juce::File ClickFolder()
{
    return juce::File (vexel_test::FreshTestFolder ("clicks").string());
}
} // namespace

TEST (DrumKernelSequencer, ThePatternsNotesReachTheVoicesInTheBlocksTheSequencerPlaysThem)
{
    DrumKernelRig rig;
    // The builder's track 1 is slot 0, the same track the trigs below are written for.
    ASSERT_TRUE (rig.Load (DrumVoiceRecipes::Kick (1)));
    for (int step : { 0, 4, 8, 12 })
        rig.patterns->SetStepTrig (0, 0, (uint8_t) step, 0, 100, 128);
    rig.Set (P::play, 1.0f);
    ASSERT_TRUE (rig.kernel->IsPlaying());

    std::vector<int> onsets;
    float previous = 0.0f;
    float loudest = 0.0f;
    for (int block = 0; block < 6000; ++block)
    {
        rig.RunBlock();
        // The note level on track 0 serves as a gate: going from zero to above zero marks an
        // onset, so it must fall back to zero before the next note can count.
        const float gate = rig.kernel->GetProgram (0).GetNoteLevel (VXDSoftwareKernel::firstPadNote);
        // RunBlock has already advanced the counter, hence the minus 1.
        if (gate > 0.0f && previous <= 0.0f)
            onsets.push_back (rig.blocks - 1);
        previous = gate;
        for (float v : rig.output[0])
            loudest = std::max (loudest, std::fabs (v));
    }

    std::vector<int> played;
    // Source 0 marks the sequencer's own notes, and the stamp is the block in which they were
    // played.
    for (const auto& control : rig.processor.controls)
        if (control.source == 0 && control.id == P::pad && (control.status & 0xf0) == 0x90)
            played.push_back (control.block);
    // 6000 blocks last about 4.35 s. With a note every 0.5 s from time 0 that makes nine, so eight
    // leaves room for one.
    ASSERT_GE (played.size(), 8u) << "two bars at 120 BPM";
    EXPECT_EQ (onsets, played) << "each note sounds in the block it was played";

    // One note every 4 steps (4 x 172 blocks at 120 BPM, 16ths).
    for (size_t i = 1; i < played.size(); ++i)
        EXPECT_NEAR (played[i] - played[i - 1], 4 * 44100.0 * 0.125 / 32.0, 1.5);
    // -40 dB is an amplitude of 0.01, enough to show that the voice is heard and not just gated.
    EXPECT_GT (DrumKernelRig::Decibels (loudest), -40.0f);

    // Each note is played at the step's grid point, which the kernel reports as the play position.
    const auto positions = rig.processor.WritesOf (P::playPosition);
    // About 34 steps pass in this time, so 16 asks for one bar of reports.
    EXPECT_GE (positions.size(), 16u);
}

TEST (DrumKernelSequencer, TheMetronomeClicksHighOnTheFirstStepAndLowOnTheOtherBeats)
{
    const juce::File resources = ClickFolder();
    // 64 frames fill two blocks, and the two levels tell the clicks apart.
    WriteClick (resources.getChildFile ("Audio/ClickHigh.aif"), 0.5f, 64);
    WriteClick (resources.getChildFile ("Audio/ClickLow.aif"), 0.25f, 64);
    for (bool metronome : { true, false })
    {
        SCOPED_TRACE (metronome ? "metronome on" : "metronome off");
        DrumKernelRig rig (44100.0, resources);
        // The built-in clicks are longer than 1000 frames, so 64 proves that the test's own file
        // was read.
        ASSERT_EQ (rig.kernel->GetMetronome().GetFrameCount (VXDMetronome::highClick), 64);
        rig.Set (P::metronome, metronome ? 1.0f : 0.0f);
        rig.Set (P::clickVolume, 0.5f);
        rig.Set (P::play, 1.0f);

        std::vector<float> clicks;
        for (int block = 0; block < 6000; ++block)
        {
            rig.RunBlock();
            // No program is loaded, so a non-zero sample can come just from a click. Looking at
            // one sample per block gives two entries per click.
            if (rig.output[0][0] != 0.0f)
                clicks.push_back (rig.output[0][0]);
        }
        // Nine beats fall into the run whether or not the clicks are switched on.
        EXPECT_GE (rig.processor.beats, 6) << "the beat notice reaches the processor either way";
        if (! metronome)
        {
            EXPECT_TRUE (clicks.empty());
            continue;
        }
        // Each click spans two blocks; the pattern of 16 steps has four beats.
        ASSERT_GE (clicks.size(), 12u);
        EXPECT_NEAR (clicks[0], 0.25f, 1e-4f) << "high click at step 0, at half volume";
        EXPECT_NEAR (clicks[2], 0.125f, 1e-4f) << "low click on the next beat";
        EXPECT_NEAR (clicks[8], 0.25f, 1e-4f) << "high again at the next bar";
    }
    resources.deleteRecursively();
}

TEST (DrumKernelSequencer, AtEveryResolutionOnlyThePatternsFirstBeatClicksHigh)
{
    // Patterns of one bar of 4/4 at 120 BPM, whatever the steps per beat: at half a step per
    // beat the bar has two steps and every other beat falls between them. H: high click, L: low.
    const juce::File resources = juce::File (juce::SystemStats::getEnvironmentVariable ("VEXEL_TEST_ROOT", {}))
                                     .getChildFile ("metronome-resolutions");
    // Makes sure the root is a real folder before anything is written, and later deleted, below
    // it.
    ASSERT_TRUE (resources.getParentDirectory().isDirectory());
    WriteClick (resources.getChildFile ("Audio/ClickHigh.aif"), 0.5f, 64);
    WriteClick (resources.getChildFile ("Audio/ClickLow.aif"), 0.25f, 64);
    struct Case
    {
        uint8_t resolution;
        uint8_t length;   // one bar
    };
    // A bar has four beats, so the length is four times the steps per beat: 0.5 gives 2 steps, 1
    // gives 4, 2 gives 8 and 4 gives 16.
    for (const Case& c : { Case { 0, 2 }, Case { 1, 4 }, Case { 3, 8 }, Case { 5, 16 } })
    {
        SCOPED_TRACE (testing::Message() << StepsPerQuarterTable[c.resolution] << " steps per beat");
        DrumKernelRig rig (44100.0, resources);
        // The header is changed in the store itself, with no parameter write, and before play so
        // that the first bar already uses it.
        PatternHeader& header = rig.patterns->GetPatternStore().GetPattern (0, 0).header;
        header.resolution = c.resolution;
        header.length = c.length;
        rig.Set (P::metronome, 1.0f);
        rig.Set (P::clickVolume, 0.5f);
        rig.Set (P::play, 1.0f);

        std::string clicks;
        float previous = 0.0f;
        // 12 * 689 - 50 is 8218 blocks. The twelfth beat falls near block 7580 and the thirteenth
        // near 8269, so exactly three bars of beats are heard.
        for (int block = 0; block < 12 * 689 - 50; ++block)   // three bars
        {
            rig.RunBlock();
            const float level = rig.output[0][0];
            // Adds a letter only on the change from silence to sound, as a click lasts longer than
            // one block. At half volume the levels are 0.25 and 0.125, and a question mark shows
            // any other level in the compared string.
            if (level != 0.0f && previous == 0.0f)
                clicks += std::fabs (level - 0.25f) < 1e-4f ? 'H' : std::fabs (level - 0.125f) < 1e-4f ? 'L' : '?';
            previous = level;
        }
        EXPECT_EQ (clicks, "HLLLHLLLHLLL");
    }
    resources.deleteRecursively();
}

TEST (DrumKernelSequencer, AnUnreadableClickFileStaysSilentAndAMissingOneIsInstalled)
{
    const juce::File resources = ClickFolder();
    resources.getChildFile ("Audio").createDirectory();
    // Only the high click gets a file, so one rig covers both the unreadable and the missing case.
    resources.getChildFile ("Audio/ClickHigh.aif").replaceWithText ("not a sound");
    DrumKernelRig rig (44100.0, resources);
    EXPECT_EQ (rig.kernel->GetMetronome().GetFrameCount (VXDMetronome::highClick), 0);
    EXPECT_EQ (resources.getChildFile ("Audio/ClickHigh.aif").loadFileAsString(), "not a sound") << "a file that is there is kept";
    // More than 1000 frames tells the built-in click from a short or empty one.
    EXPECT_GT (rig.kernel->GetMetronome().GetFrameCount (VXDMetronome::lowClick), 1000) << "the plug-in's own low click";
    EXPECT_TRUE (resources.getChildFile ("Audio/ClickLow.aif").existsAsFile()) << "written where it was missing";
    rig.Set (P::metronome, 1.0f);
    rig.Set (P::clickVolume, 1.0f);
    rig.Set (P::play, 1.0f);
    // 600 blocks end before the second beat at about block 689, so only the high click could sound
    // here.
    EXPECT_LT (rig.PeakOver (0, 600), 1e-9f) << "the first beat's click cannot be read";
    // Continues from block 600 to 800 and so takes in the second beat, which uses the low click.
    EXPECT_GT (rig.PeakOver (0, 200), 0.1f) << "the second beat's can";
    resources.deleteRecursively();
}

/** An AIFF file of one COMM chunk (`channels`, `frames`, `bits` as stored, 44.1 kHz)
    and an SSND chunk of `dataBytes` zero bytes. */
juce::MemoryBlock AiffWithHeader (uint16_t channels, uint32_t frames, uint16_t bits, uint32_t dataBytes)
{
    juce::MemoryOutputStream out;
    // Writes just the name and size of a chunk; the caller writes the contents. The size leaves
    // out these eight bytes.
    const auto chunk = [&out] (const char* name, uint32_t size) {
        out.write (name, 4);
        out.writeIntBigEndian ((int) size);
    };
    // Counts the AIFF tag, the COMM chunk with its header, and the SSND chunk with its header and
    // two leading fields. For 4000 data bytes that is 4 + 26 + 16 + 4000 = 4046.
    chunk ("FORM", 4 + 8 + 18 + 8 + 8 + dataBytes);
    out.write ("AIFF", 4);
    chunk ("COMM", 18);
    // The casts keep the bits, so a sample size of 0x8010 is stored unchanged and reads back as
    // -32752 in a signed short.
    out.writeShortBigEndian ((short) channels);
    out.writeIntBigEndian ((int) frames);
    out.writeShortBigEndian ((short) bits);
    // AIFF stores the rate as an extended-precision number of ten bytes, which brings COMM to 2 +
    // 4 + 2 + 10 = 18 bytes.
    const uint8_t rate44100[10] = { 0x40, 0x0e, 0xac, 0x44, 0, 0, 0, 0, 0, 0 };
    out.write (rate44100, sizeof (rate44100));
    // The offset and block size fields belong to the chunk, hence the extra 8.
    chunk ("SSND", 8 + dataBytes);
    out.writeIntBigEndian (0); // offset
    out.writeIntBigEndian (0); // block size
    out.writeRepeatedByte (0, dataBytes);
    return out.getMemoryBlock();
}

TEST (DrumKernelSequencer, AClickFileOfASampleSizeOrChannelCountNoClickHasIsRefusedAtOnce)
{
    // The reader would loop for ever on a frame wider than its buffer (a sample
    // size stored as a negative short, thousands of channels) and convert
    // nothing of an odd size: such a click stays silent, and the start goes on.
    struct Case
    {
        const char* what;
        uint16_t channels;
        uint16_t bits;
        bool read;
    };
    const Case cases[] = {
        { "16-bit mono", 1, 16, true },
        { "24-bit stereo", 2, 24, true },
        { "a sample size stored negative", 1, 0x8010, false },
        { "12-bit samples", 1, 12, false },
        { "no channels", 0, 16, false },
        { "two thousand channels", 2000, 32, false },
    };
    const juce::File folder = ClickFolder();
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        const juce::File file = folder.getChildFile ("click.aif");
        // The frame count promises more than the data holds: 3969 frames of 16-bit mono need 7938
        // bytes, not 4000. The valid formats load all the same, so a refusal comes from the format
        // and not from the short data.
        const juce::MemoryBlock bytes = AiffWithHeader (c.channels, 3969, c.bits, 4000);
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        // A new metronome for each case, so no frames of an earlier click can be counted.
        VXDMetronome metronome;
        EXPECT_EQ (metronome.LoadClick (VXDMetronome::highClick, file), c.read);
        if (c.read)
            EXPECT_GT (metronome.GetFrameCount (VXDMetronome::highClick), 0);
        else
            EXPECT_EQ (metronome.GetFrameCount (VXDMetronome::highClick), 0);
    }
    folder.deleteRecursively();
}

TEST (DrumKernelSequencer, AClickFileWithACategoryChunkIsRefusedBeforeTheReaderSeesIt)
{
    // The toolkit's reader of a category chunk reads past its buffer when the
    // chunk's length runs past the file (a fuzzed click did): a click has no
    // use for categories, so a file that carries one stays silent.
    const juce::File folder = ClickFolder();
    const juce::File file = folder.getChildFile ("click.aif");
    // Here the data is long enough, 7938 of 8000 bytes, which leaves the added chunk as the one
    // thing out of the ordinary.
    const juce::MemoryBlock plain = AiffWithHeader (1, 3969, 16, 8000);
    // The first length stays inside the file; the second, more than a thousand million, runs far
    // past its end. Both must be refused, so the chunk's presence decides and not its length.
    for (const uint32_t categoryLength : { 8u, 0x53534e44u })
    {
        SCOPED_TRACE (categoryLength);
        // The category chunk goes after the COMM chunk (12 + 8 + 18 bytes in).
        juce::MemoryOutputStream out;
        // The FORM size stays that of the plain file, 8 bytes less than the new contents.
        out.write (plain.getData(), 38);
        out.write ("cate", 4);
        out.writeIntBigEndian ((int) categoryLength);
        out.write (static_cast<const char*> (plain.getData()) + 38, plain.getSize() - 38);
        ASSERT_TRUE (file.replaceWithData (out.getData(), out.getDataSize()));
        VXDMetronome metronome;
        EXPECT_FALSE (metronome.LoadClick (VXDMetronome::highClick, file));
        EXPECT_EQ (metronome.GetFrameCount (VXDMetronome::highClick), 0);
    }
    // The control case: the same bytes without the chunk must load, or the refusals above would
    // prove nothing.
    ASSERT_TRUE (file.replaceWithData (plain.getData(), plain.getSize()));
    VXDMetronome metronome;
    EXPECT_TRUE (metronome.LoadClick (VXDMetronome::highClick, file)) << "the same click without one";
    folder.deleteRecursively();
}

TEST (DrumKernelSequencer, AFreshDataFolderGetsTheBuiltInClicks)
{
    // A data folder that can be written gets both files; one that cannot (its place is a
    // file) still has both clicks, read from the plug-in itself.
    const juce::File root = juce::File (juce::SystemStats::getEnvironmentVariable ("VEXEL_TEST_ROOT", {})).getChildFile ("fresh-clicks");
    ASSERT_TRUE (root.getParentDirectory().isDirectory());
    // Clears what an interrupted run may have left, since old click files would pass for freshly
    // installed ones.
    root.deleteRecursively();
    ASSERT_TRUE (root.createDirectory());
    // A file under this name keeps blocked/Resources from being created as a folder.
    ASSERT_TRUE (root.getChildFile ("blocked").replaceWithText ("a file where the folder would be"));
    struct Case
    {
        const char* what;
        juce::File resources;
        bool written;
    };
    for (const Case& c : { Case { "a fresh folder", root.getChildFile ("data/Resources"), true },
                           Case { "a folder that cannot be made", root.getChildFile ("blocked/Resources"), false } })
    {
        SCOPED_TRACE (c.what);
        // Building the rig is enough to install and load the clicks; the checks need no block.
        DrumKernelRig rig (44100.0, c.resources);
        for (int click : { VXDMetronome::highClick, VXDMetronome::lowClick })
            EXPECT_GT (rig.kernel->GetMetronome().GetFrameCount (click), 1000) << "click " << click;
        const juce::File audio = c.resources.getChildFile (VXDMetronome::audioFolderName);
        for (const char* name : { VXDMetronome::highClickFileName, VXDMetronome::lowClickFileName })
            EXPECT_EQ (audio.getChildFile (name).existsAsFile(), c.written) << name;
        if (c.written)
        {
            // A temporary file left beside the two clicks would raise the count.
            EXPECT_EQ (audio.getNumberOfChildFiles (juce::File::findFiles), 2) << "no file half written";
        }
        rig.Set (P::metronome, 1.0f);
        rig.Set (P::clickVolume, 1.0f);
        rig.Set (P::play, 1.0f);
        // 20 blocks are 640 frames, about 15 ms, so the click has to start with the play.
        EXPECT_GT (rig.PeakOver (0, 20), 0.3f) << "the first beat clicks";
    }
    root.deleteRecursively();
}

TEST (DrumKernelSequencer, PlayStopAndLocateSetTheTransportParameter)
{
    DrumKernelRig rig;
    struct Case { const char* what; int expected; };
    // Called on a stopped kernel: the position waits as a pending locate until the play it
    // requests takes it.
    rig.kernel->Locate (2.0);
    EXPECT_EQ (rig.processor.GetParameter (P::play), 1.0f) << "locate requests play";
    EXPECT_TRUE (rig.kernel->IsPlaying());
    EXPECT_EQ (rig.kernel->GetPendingLocate(), VXDParameterApplication::noPendingLocate) << "taken by the play";
    // Pause is value 2 and stop is 0, so the argument decides which of the two the parameter
    // shows.
    rig.kernel->PlayStop (false);
    EXPECT_EQ (rig.processor.GetParameter (P::play), 2.0f) << "false pauses";
    rig.kernel->PlayStop (true);
    EXPECT_EQ (rig.processor.GetParameter (P::play), 0.0f) << "true stops";
    EXPECT_FALSE (rig.kernel->IsPlaying());
}

TEST (DrumKernelSequencer, RecordingWhilePlayingSnapshotsThePatternStore)
{
    DrumKernelRig rig;
    // Edits a pattern other than the one that plays, so a copy of the current pattern alone would
    // not match.
    rig.patterns->SetStepTrig (2, 5, 7, 3, 99, 128);
    const VXDPatternInfoCopier& copier = rig.kernel->GetPatternInfoCopier();
    // Taken as a base, so the check counts just the copies made by this recording.
    const int copiesBefore = copier.GetCopyCount();
    EXPECT_EQ (copier.GetSnapshot(), nullptr) << "no snapshot memory before the first recording";

    rig.Set (P::record, 1.0f);
    // Events reach the list only when a block has run, so checking right after the Set would prove
    // nothing.
    rig.RunBlock();
    EXPECT_EQ (rig.CountEvents (VXDParameterApplication::recordingStartedEvent), 0) << "not while stopped";

    rig.Set (P::play, 1.0f);
    rig.RunBlock();
    EXPECT_EQ (rig.CountEvents (VXDParameterApplication::recordingStartedEvent), 1) << "play while armed starts it";
    // The copy need not be finished when the block returns, so wait before reading the count and
    // the snapshot.
    copier.WaitForCopy();
    ASSERT_EQ (copier.GetCopyCount(), copiesBefore + 1);
    // No step is edited after the recording starts, so the live store still equals the snapshot
    // over its whole size.
    EXPECT_EQ (std::memcmp (copier.GetSnapshot(), rig.patterns->GetData(), VXDPatternInfoCopier::storeBytes), 0);

    rig.Set (P::play, 0.0f);
    EXPECT_EQ (rig.processor.GetParameter (P::record), 0.0f) << "stopping ends the recording";
}

TEST (DrumKernelSequencer, SixteenStepsAt120BpmSoundWithinTheSubBlockOfTheirGridPoints)
{
    DrumKernelRig rig;
    ASSERT_TRUE (rig.Load (DrumVoiceRecipes::Kick (1)));
    for (int step = 0; step < 16; ++step)
        rig.patterns->SetStepTrig (0, 0, (uint8_t) step, 0, 100, 128);
    // Loading has already run some blocks. Subtracting this makes the played blocks count from the
    // play, like the indices of `peaks`.
    const int start = rig.blocks;
    rig.Set (P::play, 1.0f);

    std::vector<float> peaks;  // per block from the play on
    // 17 * 173 is 2941 blocks. The seventeenth note is due near block 2756, so the run reaches it
    // with a step to spare.
    for (int block = 0; block < 17 * 173; ++block)
    {
        rig.RunBlock();
        float peak = 0.0f;
        for (float v : rig.output[0])
            peak = std::max (peak, std::fabs (v));
        peaks.push_back (peak);
    }

    std::vector<int> played;
    for (const auto& control : rig.processor.controls)
        if (control.source == 0 && control.id == P::pad && (control.status & 0xf0) == 0x90)
            played.push_back (control.block - start);
    ASSERT_GE (played.size(), 17u) << "a bar of sixteen steps and the next bar's first";

    // A step is 0.125 s = 5512.5 frames: each note falls in the sub-block of its
    // grid point or the one before (the step's notes sit in the middle of its block period).
    for (size_t k = 0; k < 17; ++k)
    {
        // For step 1 the grid point is frame 5512.5. Block 172 starts at 5504 and passes, and so
        // does 171; block 173 starts at 5536, too late, and 170 ends its two-block window at 5504,
        // too early.
        const double gridFrame = (double) k * 0.125 * 44100.0;
        const double playedFrame = played[k] * 32.0;
        EXPECT_LE (playedFrame, gridFrame) << "step " << k;
        EXPECT_GT (playedFrame + 64.0, gridFrame) << "step " << k;
    }

    // The rendered sound: nothing before the first note, then a fresh attack
    // in every played block itself, not in the one after it.
    for (int b = 0; b < played[0]; ++b)
        EXPECT_EQ (peaks[(size_t) b], 0.0f) << "block " << b;
    for (size_t k = 0; k < 17; ++k)
    {
        const auto b = (size_t) played[k];
        // Stops the test before an index past the recorded peaks is read.
        ASSERT_LT (b, peaks.size());
        const float before = b == 0 ? 0.0f : peaks[b - 1];
        // The previous kick may still be ringing, so the new attack must rise clearly above it:
        // after a peak of 0.2 it has to exceed 0.26. The added 0.01 asks for audible sound even
        // after silence.
        EXPECT_GT (peaks[b], 1.25f * before + 0.01f) << "step " << k << " at block " << b;
    }
}
