/*
 * Runs the REX import from end to end against a fake library and a scripted dialog service, then
 * reads back what it leaves behind: the pattern's header and steps, the list of slice paths and
 * the WAV files on disk. A fixture holds the loop file, the fake and the path list, so settings
 * made on the fake carry over from one import to the next within a test. Most tests shape the fake
 * first, import into a freshly marked pattern, and then compare. The WAV writer is also tested by
 * itself, down to single bytes.
 */
#include "VXD/commands/RexSliceWavWriter.h"
#include "VXD/commands/VXDRexImporter.h"
#include "VXD/formats/Pattern.h"
#include "platform/dialogs/DialogService.h"
#include "platform/rex/MissingRexLibrary.h"
#include "tests/support/FakeRexLibrary.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>

using namespace NORVELL_VEXEL;
using vexel_test::FakeRexLibrary;

namespace
{
// The single velocity of 99 is a marker. After an import, 0 at [3][3] shows that the pattern was
// cleared, while 99 shows that the import stopped before touching it. The steps are reset first,
// or the marker would be wiped again.
std::unique_ptr<Pattern> MarkedPattern()
{
    auto pattern = std::make_unique<Pattern>();
    for (auto& track : pattern->steps)
        for (auto& step : track)
            step.Reset();
    pattern->header.SetDefaults();
    pattern->steps[3][3].velocity = 99;
    return pattern;
}

juce::MemoryBlock FileBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

// Reads four bytes, low byte first, as RIFF headers store them. Each byte is widened to unsigned
// before the shift, so a high top byte cannot overflow a signed int. The offset is not checked:
// the block must hold at least offset + 4 bytes.
uint32_t Le32 (const juce::MemoryBlock& block, size_t offset)
{
    const auto* b = static_cast<const uint8_t*> (block.getData()) + offset;
    return (uint32_t) b[0] | (uint32_t) b[1] << 8 | (uint32_t) b[2] << 16 | (uint32_t) b[3] << 24;
}

class RexImporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File (vexel_test::FreshTestFolder().string());
        loop = folder.getChildFile ("Break.rx2");
        // The text only has to be non-empty, because an empty file ends the import with
        // notReadWhole. The slices come from the fake, not from these bytes.
        ASSERT_TRUE (loop.replaceWithText ("loop bytes"));
    }

    // The importer lives for this one call and gives up its use of the library on return. Tests
    // that need its state afterwards, such as the length in bars, build their own.
    int Import (Pattern& pattern)
    {
        VXDRexImporter importer (&rex);
        return importer.RenderSlicesToWav (loop, sliceFiles, pattern);
    }

    juce::File folder, loop;
    FakeRexLibrary rex;
    juce::StringArray sliceFiles;
    // Must stay declared before scopedDialogs, which is built from it and, since members are
    // destroyed in reverse order, goes away first.
    vexel_test::ScriptedDialogService dialogs;
    platform::ScopedDialogService scopedDialogs { dialogs };
};
} // namespace

TEST_F (RexImporterTest, FortySlicesOfTwoBarsFillThreeLayers)
{
    rex.MakeLoop (8, 40, 100);
    auto pattern = MarkedPattern();
    {
        // The inner scope ends the importer's life, so that the use count and the unload can be
        // checked after it.
        VXDRexImporter importer (&rex);
        EXPECT_EQ (importer.IsLibraryMissing(), 0);
        EXPECT_EQ (rex.GetUseCount(), 1);
        ASSERT_EQ (importer.RenderSlicesToWav (loop, sliceFiles, *pattern), VXDRexImporter::success);
        EXPECT_DOUBLE_EQ (importer.GetLengthInBars(), 2.0);
    }
    EXPECT_EQ (rex.GetUseCount(), 0) << "the last user unloads the library";
    EXPECT_EQ (rex.unloads, 1);
    EXPECT_EQ (rex.openHandles, 0);
    EXPECT_EQ (rex.outputRate, 44100);
    EXPECT_EQ (rex.lastBytes.size(), (size_t) loop.getSize()) << "the whole file reaches the library";

    EXPECT_EQ (pattern->header.resolution, 5);
    EXPECT_EQ (pattern->header.length, 32);
    EXPECT_EQ (pattern->steps[3][3].velocity, 0) << "the pattern was cleared first";
    // One entry for each of 16 tracks times 6 layers, whether filled or empty.
    ASSERT_EQ (sliceFiles.size(), 96);

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const juce::File sliceFolder = folder.getChildFile ("VXD_Temp");
    for (int i = 0; i < 40; ++i)
    {
        // Slices fill layer 0 of all 16 tracks before layer 1 begins. Slice 37 lands on track 5,
        // layer 2, which is entry 2 + 5 * 6 = 32 of the list.
        const int track = i % 16, layer = i / 16;
        const juce::File expected = sliceFolder.getChildFile ("Break_Slice_" + juce::String (i) + ".wav");
        EXPECT_EQ (sliceFiles[layer + track * 6], expected.getFullPathName()) << i;
        // Slice i lies at 8 x i / 40 quarters: on step 0.8 i of 4 per quarter.
        const double position = 0.8 * i;
        // The nearest step is taken, so the shift can point either way from its centre of 128.
        // Slice 37 lies at 29.6: step 30, shift -0.4 * 255 + 128 = 26. The tolerance of 1 below
        // leaves room for the cut to a whole number.
        const int step = (int) std::lround (position);
        const PatternStep& trig = pattern->steps[track][step];
        EXPECT_EQ (trig.velocity, layer == 0 ? 1 : layer == 1 ? 63 : 126) << i;
        EXPECT_NEAR (trig.shift, (position - step) * 255.0 + 128.0, 1.0) << i;

        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (expected));
        ASSERT_NE (reader, nullptr) << i;
        EXPECT_EQ (reader->numChannels, 2u);
        EXPECT_EQ (reader->sampleRate, 44100.0);
        EXPECT_EQ (reader->bitsPerSample, 16u);
        EXPECT_EQ (reader->lengthInSamples, 100);
        int samples[2][100] {};
        int* channels[2] = { samples[0], samples[1] };
        ASSERT_TRUE (reader->read (channels, 2, 0, 100, false));
        // The reader delivers integer samples left-justified in 32 bits, so the 16-bit value sits
        // in the upper half.
        EXPECT_EQ (samples[0][50] >> 16, 16383) << "0.5 is written as 16383";
        EXPECT_EQ (samples[1][99] >> 16, 16383);
    }
    EXPECT_TRUE (sliceFiles[3].isEmpty()) << "no fourth layer";
    const auto bytes = FileBytes (sliceFolder.getChildFile ("Break_Slice_0.wav"));
    // 100 frames of 2 channels at 2 bytes each make 400 data bytes. Offset 4 holds the RIFF size
    // and offset 40 the data size.
    EXPECT_EQ (Le32 (bytes, 4), 36u + 400u) << "the RIFF size is 36 + the data bytes";
    EXPECT_EQ (Le32 (bytes, 40), 400u);
}

TEST_F (RexImporterTest, TheLoopLengthChoosesResolutionAndLength)
{
    struct Case
    {
        const char* name;
        int pulses;
        int result, resolution, length;
    };
    // A quarter is 15360 pulses and a pattern holds at most 64 steps, so longer loops get fewer
    // steps per quarter. 8 quarters at 4 steps give 32; 20 would need 80 and get 3 steps each, 60
    // in all; 40 and 64 get one step each.
    const Case cases[] = {
        { "2 bars of 4/4", 8 * 15360, VXDRexImporter::success, 5, 32 },
        { "20 quarters", 20 * 15360, VXDRexImporter::success, 4, 60 },
        { "40 quarters stay on whole steps", 40 * 15360, VXDRexImporter::success, 1, 40 },
        { "64 quarters", 64 * 15360, VXDRexImporter::success, 1, 64 },
        { "shorter than a quarter", 15360 / 2, VXDRexImporter::success, 5, 1 },
        { "65 quarters", 65 * 15360, VXDRexImporter::tooLong, 5, 64 },
    };
    for (const auto& c : cases)
    {
        rex.info.ppqLength = c.pulses;
        rex.info.sliceCount = 2;
        // The slice list is set by hand here, so its size has to agree with sliceCount. The second
        // slice starts on the loop's last pulse.
        rex.slices = { { 0, 10 }, { c.pulses - 1, 10 } };
        auto pattern = MarkedPattern();
        EXPECT_EQ (Import (*pattern), c.result) << c.name;
        EXPECT_EQ (pattern->header.resolution, c.resolution) << c.name;
        EXPECT_EQ (pattern->header.length, c.length) << c.name;
    }
}

TEST_F (RexImporterTest, SlicesArePlacedOnTheirStepsAndLateOnesSkipped)
{
    // 65 quarters: one step per quarter; slice 1 on step 1 half a step late,
    // slice 2 past step 63 (no trig, no file), slice 3 takes its track.
    rex.info.ppqLength = 65 * 15360;
    rex.info.sliceCount = 4;
    rex.info.channels = 1;
    // Slice 1 lies at 1.25 quarters, giving step 1 and a shift of 191.75, cut to 191. Slice 2
    // falls on step 64, one past the last index. Slice 3 lies earlier in time than slice 2, so one
    // skipped slice must not end the loop over the rest.
    rex.slices = { { 0, 10 }, { 15360 + 15360 / 4, 10 }, { 64 * 15360, 10 }, { 10 * 15360, 10 } };
    auto pattern = MarkedPattern();
    EXPECT_EQ (Import (*pattern), VXDRexImporter::tooLong);
    EXPECT_EQ (pattern->steps[0][0].velocity, 127) << "one layer: full velocity";
    EXPECT_EQ (pattern->steps[1][1].velocity, 127);
    EXPECT_EQ (pattern->steps[1][1].shift, (int) (0.25 * 255 + 128));
    EXPECT_EQ (pattern->steps[2][10].velocity, 127) << "slice 3 on the track slice 2 did not take";
    // The place in the list follows the number of slices placed, while the file name follows the
    // slice's own number, so the two drift apart after a skip.
    EXPECT_TRUE (sliceFiles[2 * 6].endsWith ("Break_Slice_3.wav")) << "file names count every slice";
    EXPECT_FALSE (folder.getChildFile ("VXD_Temp/Break_Slice_2.wav").exists());
    EXPECT_TRUE (sliceFiles[3 * 6].isEmpty());

    // Four steps per quarter: a slice on quarter 1 is step 4, on the grid.
    rex.MakeLoop (8, 2, 10);
    // At 4 steps per quarter this is exactly step 4, so the shift stays at its centre, 128.
    rex.slices[1].ppqPosition = 15360;
    pattern = MarkedPattern();
    EXPECT_EQ (Import (*pattern), VXDRexImporter::success);
    EXPECT_EQ (pattern->steps[1][4].velocity, 127);
    EXPECT_EQ (pattern->steps[1][4].shift, 128);
}

TEST_F (RexImporterTest, OnlyTheFirst96SlicesAreUsed)
{
    // 16 quarters at 4 steps fill exactly 64 steps, and even slice 99, at 63.36, still rounds to
    // step 63. Only the slice count is over the limit, and the first 96 are still imported.
    rex.MakeLoop (16, 100, 4);
    auto pattern = MarkedPattern();
    EXPECT_EQ (Import (*pattern), VXDRexImporter::tooManySlices);
    int filled = 0;
    for (const auto& path : sliceFiles)
        filled += path.isNotEmpty() ? 1 : 0;
    EXPECT_EQ (filled, 96);
    EXPECT_FALSE (folder.getChildFile ("VXD_Temp/Break_Slice_96.wav").exists());
    EXPECT_EQ (juce::String (VXDRexImporter::DescribeResult (VXDRexImporter::tooManySlices)), "Import Rex Error\nFile not Supported...");
}

TEST_F (RexImporterTest, FailuresEndTheImportCleanly)
{
    struct Case
    {
        const char* name;
        const char* failing;
        int result;
    };
    // Each entry names the one library call that fails. The marker must survive all five, so the
    // pattern may be cleared only after the last slice info has been read, and a handle that was
    // opened must be closed on every path.
    const Case cases[] = {
        { "create", "Create", VXDRexImporter::unusable },
        { "sample rate", "SetOutputSampleRate", VXDRexImporter::unusable },
        { "info", "GetInfo", VXDRexImporter::unusable },
        { "creator info", "GetCreatorInfo", VXDRexImporter::unusable },
        { "slice info", "GetSliceInfo", VXDRexImporter::unusable },
    };
    for (const auto& c : cases)
    {
        rex.MakeLoop (8, 4, 10);
        rex.failing = { c.failing };
        auto pattern = MarkedPattern();
        EXPECT_EQ (Import (*pattern), c.result) << c.name;
        EXPECT_EQ (rex.openHandles, 0) << c.name;
        EXPECT_EQ (pattern->steps[3][3].velocity, 99) << c.name << ": the pattern is left alone";
    }

    rex.failing.clear();
    rex.creatorResult = platform::RexLibrary::noCreatorInfo;
    rex.MakeLoop (8, 4, 10);
    auto pattern = MarkedPattern();
    EXPECT_EQ (Import (*pattern), VXDRexImporter::success) << "no creator information counts as success";

    rex.info.timeSignNumerator = 0;
    EXPECT_EQ (Import (*pattern), VXDRexImporter::unusable) << "a loop without beats";
    rex.info.timeSignNumerator = 4;

    // A slice that cannot be rendered keeps its path; the others are written.
    rex.failing = { "RenderSlice" };
    pattern = MarkedPattern();
    EXPECT_EQ (Import (*pattern), VXDRexImporter::success);
    EXPECT_TRUE (sliceFiles[0].isNotEmpty());
    // The successful import above used the same folder and file names, so this also requires that
    // an earlier Break_Slice_0.wav does not linger.
    EXPECT_FALSE (juce::File (sliceFiles[0]).exists());

    // Files that are not there or are empty are not read whole.
    rex.failing.clear();
    VXDRexImporter importer (&rex);
    EXPECT_EQ (importer.RenderSlicesToWav (folder.getChildFile ("missing.rx2"), sliceFiles, *pattern), VXDRexImporter::notReadWhole);
    const juce::File empty = folder.getChildFile ("empty.rex");
    ASSERT_TRUE (empty.create());
    EXPECT_EQ (importer.RenderSlicesToWav (empty, sliceFiles, *pattern), VXDRexImporter::notReadWhole);
}

TEST_F (RexImporterTest, WithoutTheLibraryTheImportSaysSo)
{
    platform::MissingRexLibrary missing;
    auto pattern = MarkedPattern();
    VXDRexImporter importer (&missing);
    EXPECT_EQ (importer.IsLibraryMissing(), VXDRexImporter::libraryNotLoaded) << "tried twice";
    EXPECT_EQ (importer.RenderSlicesToWav (loop, sliceFiles, *pattern), VXDRexImporter::libraryNotLoaded);
    EXPECT_EQ (pattern->steps[3][3].velocity, 99);
    EXPECT_TRUE (dialogs.messageBoxes.empty()) << "a missing library asks nothing";
    EXPECT_EQ (juce::String (VXDRexImporter::DescribeResult (VXDRexImporter::libraryNotLoaded)), "Import Rex Error\nRex Lib not loaded");

    // The library is loaded on the second try.
    rex.loadResults = { platform::RexLibrary::notFound };
    {
        // The script holds a single notFound; once it is used up, the next load succeeds. The
        // scope releases the library again before the next case.
        VXDRexImporter second (&rex);
        EXPECT_EQ (second.IsLibraryMissing(), 0);
    }

    // Another failure.
    rex.loadResults = { 55 };
    // A retry would find the script used up and succeed, so the unusable state shows that this
    // code is not tried a second time.
    VXDRexImporter other (&rex);
    EXPECT_EQ (other.IsLibraryMissing(), VXDRexImporter::unusable);
    EXPECT_EQ (rex.GetUseCount(), 0) << "a failed load counts no user";
}

TEST_F (RexImporterTest, AnIncompatibleLibraryIsOfferedAnInstall)
{
    struct Case
    {
        const char* name;
        int answer;
        // Results handed out one per load: the first meets the importer's first attempt, the
        // second the attempt after the install was accepted.
        std::deque<int> loads;
        int state;
        bool installedText;
    };
    const Case cases[] = {
        { "declined", 0, { platform::RexLibrary::tooOld }, VXDRexImporter::libraryNotCompatible, false },
        { "installed", 1, { platform::RexLibrary::tooNew, platform::RexLibrary::ok }, 0, true },
        { "still incompatible", 1, { platform::RexLibrary::osNotSupported, platform::RexLibrary::tooOld },
          VXDRexImporter::libraryNotCompatible, false },
    };
    for (const auto& c : cases)
    {
        dialogs.messageBoxes.clear();
        dialogs.messageBoxAnswers = { c.answer };
        rex.loadResults = c.loads;
        // Built anew in each pass, so the previous importer has let go of the library and the
        // scripted results are really used.
        VXDRexImporter importer (&rex);
        EXPECT_EQ (importer.IsLibraryMissing(), c.state) << c.name;
        ASSERT_FALSE (dialogs.messageBoxes.empty()) << c.name;
        EXPECT_EQ (dialogs.messageBoxes[0].title, "Error while loading Rex Library") << c.name;
        bool said = false;
        for (const auto& box : dialogs.messageBoxes)
            said = said || box.message.startsWith ("Rex Library is now installed.");
        EXPECT_EQ (said, c.installedText) << c.name;
    }
}

TEST (RexSliceWavWriterTest, SamplesAreClippedAndTruncated)
{
    struct Case
    {
        float in;
        int out;
    };
    // Halves are cut toward zero: 0.5 * 32767 = 16383.5 becomes 16383, and the negative one
    // -16383. Values beyond full scale stop at the 16-bit limits, and NaN gives silence.
    const Case cases[] = { { 1.0f, 32767 }, { 3.0f, 32767 }, { -1.0f, -32768 }, { -7.0f, -32768 }, { 0.5f, 16383 },
                           { -0.5f, -16383 }, { 0.0f, 0 }, { NAN, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (RexSliceWavWriter::ToSample (c.in), c.out) << c.in;

    const juce::File folder (vexel_test::FreshTestFolder().string());
    const float mono[3] = { 0.5f, -1.0f, 1.0f };
    const juce::File file = folder.getChildFile ("mono.wav");
    ASSERT_TRUE (RexSliceWavWriter::Write (file, mono, nullptr, 3, 1, 44100));
    const auto bytes = FileBytes (file);
    // A 44-byte header plus 3 mono samples of 2 bytes. It is an ASSERT because the checks below
    // index into these bytes.
    ASSERT_EQ (bytes.getSize(), 44u + 6u);
    EXPECT_EQ (Le32 (bytes, 4), 42u);
    EXPECT_EQ (Le32 (bytes, 24), 44100u);
    EXPECT_EQ (Le32 (bytes, 28), 88200u) << "byte rate";
    const auto* b = static_cast<const uint8_t*> (bytes.getData());
    EXPECT_EQ ((int16_t) (b[44] | b[45] << 8), 16383);
    // The cast to 16 bits restores the sign: bytes 00 and 80 hex join to 32768, which reads as
    // -32768.
    EXPECT_EQ ((int16_t) (b[46] | b[47] << 8), -32768);

    // A missing parent folder makes the write fail, and so does a channel count of three.
    EXPECT_FALSE (RexSliceWavWriter::Write (folder.getChildFile ("no/such/folder.wav"), mono, nullptr, 3, 1, 44100));
    EXPECT_FALSE (RexSliceWavWriter::Write (folder.getChildFile ("three.wav"), mono, nullptr, 3, 3, 44100));
}
