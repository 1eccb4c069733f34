/*
 * Pins down when a track's program lets sound through, how its image of module records is laid
 * out, and how a held program fades. The fixture joins a VXDProgram to the voices, globals and
 * state pools of a test kernel, and Block() sends constant input through it and reads one output
 * frame. SetUp() has to succeed before the insert chain is used, and Unload() gives the nested
 * effects back and resets the records. The image and fade tests need no kernel: one builds a
 * ProgramImage alone, the other a Program subclass that supplies its own output buffers.
 */
#include "VoiceTestKernel.h"

#include "VXD/modules/effects/EffectSlot.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/ModuleStatePools.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/kernel/ProgramImage.h"
#include "VXD/kernel/VXDProgram.h"

#include "VXD/modules/connections/ConnectionEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
// Copies the bytes out with memcpy because dspValues is addressed by byte: reading through a cast
// float pointer would break the aliasing rules and could be misaligned. The offset counts from the
// start of the DSP values, not from the start of the record.
float FloatAt (const ModuleInstance& record, size_t offset)
{
    float value;
    std::memcpy (&value, record.dspValues + offset, sizeof (value));
    return value;
}

int16_t ShortAt (const ModuleInstance& record, size_t offset)
{
    int16_t value;
    std::memcpy (&value, record.dspValues + offset, sizeof (value));
    return value;
}

class VXDProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program->Init (4, kernel->GetVoices(), KernelBase::voiceCount, &kernel->GetGlobals(), &kernel->GetModuleStatePools());
        for (int channel = 0; channel < 2; ++channel)
        {
            input[channel] = PortBuffer (PortBuffer::layoutBlock);
            // The left input is 0.5 and the right 1.5, so swapped channels show up in the output.
            std::fill (std::begin (input[channel].values), std::end (input[channel].values), 0.5f + (float) channel);
        }
    }

    /** One block of the program on the test input; the first left and right output samples. */
    std::pair<float, float> Block()
    {
        PortBuffer* inputs[4] = { &input[0], &input[1], SilentAudioBuffer(), SilentAudioBuffer() };
        program->Process (1, nullptr, inputs);
        float* left = nullptr;
        float* right = nullptr;
        EXPECT_TRUE (program->GetOutputSamples (left, right));
        // The pair holds frame 31 of both channels; the pointers are null until GetOutputSamples
        // fills them.
        return { left[31], right[31] };
    }

    // The kernel is declared first and so destroyed last: the program was given pointers to its
    // voices, globals and pools.
    std::unique_ptr<VoiceTestKernel> kernel = MakeVoiceKernel();
    std::unique_ptr<VXDProgram> program = std::make_unique<VXDProgram>();
    PortBuffer input[2];
};
} // namespace

TEST_F (VXDProgramTest, ATrackIsSilentUntilItsFirstNoteOnThenRunsItsInsertChain)
{
    // Taken before SetUp so that the count after Unload can be held against a level at which the
    // inserts own nothing yet.
    const int class2Free = kernel->GetModuleStatePools().GetFreeCount (2);
    ASSERT_EQ (program->SetUp(), 0);
    EXPECT_EQ (program->GetModule (49), &program->GetInsert (0));
    EXPECT_EQ (program->GetModule (50), &program->GetInsert (1));
    EXPECT_EQ (program->GetModule (48), nullptr) << "the drum track has no ProgInputs module";

    EXPECT_EQ (Block(), std::make_pair (0.0f, 0.0f));
    program->Note (60, 0, false);
    EXPECT_EQ (Block(), std::make_pair (0.0f, 0.0f)) << "a note-off does not wake it";
    program->Note (60, 100, true);
    EXPECT_EQ (Block(), std::make_pair (0.5f, 1.5f)) << "two empty inserts pass the input through";

    // MarkSilent takes the track back to where it was before its first note-on: the same input
    // gives zeros again.
    program->MarkSilent();
    EXPECT_EQ (Block(), std::make_pair (0.0f, 0.0f));

    program->Unload (1);
    EXPECT_EQ (kernel->GetModuleStatePools().GetFreeCount (2), class2Free) << "both inserts gave their nested effects back";
    EXPECT_FALSE (kernel->IsStopped());
}

TEST_F (VXDProgramTest, TheSampleRecordsOfTheTrackStartEmptyAndAreResetWithTheEffects)
{
    ProgramImage& image = program->GetImage();
    // The sample records start at instance 56, so this is the eighteenth of them, instance 73.
    const ModuleInstance& sample = *image.GetRecord (56 + 17);
    EXPECT_EQ (sample.trackRow, 5);
    EXPECT_EQ (sample.kind, 100);
    EXPECT_EQ (sample.instanceIndex, 73);
    EXPECT_FLOAT_EQ (FloatAt (sample, 4), 60.0f) << "pitch";
    EXPECT_EQ (sample.dspValues[8], 1);
    EXPECT_EQ (sample.dspValues[9], 1);
    EXPECT_FLOAT_EQ (FloatAt (sample, 36), 100.0f) << "end";
    EXPECT_FLOAT_EQ (FloatAt (sample, 40), 1.0f) << "gain";

    // 1080 + 63 is 1143, the last zone record, directly before the first group record at 1144.
    const ModuleInstance& zone = *image.GetRecord (1080 + 63);
    EXPECT_EQ (zone.dspValues[1], 127) << "the zone answers every note";
    EXPECT_EQ (zone.dspValues[3], 127);
    EXPECT_EQ (zone.dspValues[5], 6);
    EXPECT_EQ (ShortAt (zone, 44), -1) << "no sample in its first slot";
    EXPECT_EQ (ShortAt (zone, 114), -1) << "nor in its last";

    const ModuleInstance& group = *image.GetRecord (1144);
    EXPECT_EQ (group.dspValues[0], 0);
    EXPECT_EQ (group.dspValues[35], 0);
    EXPECT_EQ (ShortAt (group, 40), -1) << "no zone";
    EXPECT_EQ (ShortAt (*image.GetRecord (1152), 0), -1) << "no zone group";

    ASSERT_EQ (program->SetUp(), 0);
    // On a little-endian machine 0x55 lands in the lowest byte of the gain, which moves 1.0 by 85
    // units in the last place. EXPECT_FLOAT_EQ accepts 4, so the check after Unload can tell a
    // reset record from an untouched one.
    image.GetRecord (56)->dspValues[40] = 0x55;
    image.GetRecord (1080)->dspValues[44] = 3;
    program->Unload (1);
    EXPECT_FLOAT_EQ (FloatAt (*image.GetRecord (56), 40), 1.0f);
    EXPECT_EQ (ShortAt (*image.GetRecord (1080), 44), -1);
}

TEST (ProgramImageTest, RecordsSitAtTheirStoredPlacesAndOnlyTheTrackHasThem)
{
    struct Place { int instance; int bytes; size_t offset; };
    // The offsets follow from the record sizes. Samples start at 9184, so instance 1079 sits 1023
    // * 72 bytes further, at 82840, and its 72 bytes end at 82912, where 1080 begins. From there
    // 64 records of 144 bytes lead to 92128 for instance 1144, and 8 of 192 bytes to 93664 for
    // 1152.
    const Place places[] = {
        { 0, 88, 4704 }, { 9, 112, 4792 + 8 * 112 }, { 20, 56, 6632 }, { 47, 64, 8000 }, { 49, 160, 8096 },
        { 50, 160, 8256 }, { 51, 672, 8416 }, { 56, 72, 9184 }, { 1079, 72, 9184 + 1023 * 72 }, { 1080, 144, 82912 },
        { 1151, 192, 92128 + 7 * 192 }, { 1152, 40, 93664 },
    };
    auto image = std::make_unique<ProgramImage>();
    for (const Place& p : places)
    {
        EXPECT_EQ (ProgramImage::GetRecordBytes (p.instance), p.bytes) << p.instance;
        EXPECT_EQ (ProgramImage::GetStoredOffset (p.instance), p.offset) << p.instance;
        ASSERT_NE (image->GetRecord (p.instance), nullptr) << p.instance;
        // 24 bytes of a record's stored size are not DSP values: the 88 bytes of instance 0 leave
        // a capacity of 64.
        EXPECT_EQ (image->GetRecord (p.instance)->dspCapacity, (uint32_t) (p.bytes - 24)) << p.instance;
    }
    for (int outside : { -1, 1153, 1160, 1175 })
    {
        EXPECT_EQ (image->GetRecord (outside), nullptr) << outside;
        EXPECT_EQ (ProgramImage::GetRecordBytes (outside), 0) << outside;
    }
    EXPECT_EQ (reinterpret_cast<uint8_t*> (image->GetConnectionEntries()), image->GetRecord (51)->dspValues + 4)
        << "the entries start 28 bytes into the Connections record";
    // Record 50 stores 160 bytes, of which 136 are DSP values. Stepping over just those reaches
    // the values of record 51, so in memory the 24 other bytes do not lie between them.
    EXPECT_EQ (image->GetRecord (50)->dspValues + 136, image->GetRecord (51)->dspValues) << "the DSP blocks follow each other";
}

namespace
{
/** A base program with two output buffers of its own, to see the fade. */
class FadingProgram : public Program
{
public:
    bool GetOutputBuffers (PortBuffer*& left, PortBuffer*& right) noexcept override
    {
        left = &outputs[0];
        right = &outputs[1];
        return true;
    }

    PortBuffer outputs[2] { PortBuffer (PortBuffer::layoutBlock), PortBuffer (PortBuffer::layoutBlock) };
};
} // namespace

TEST (ProgramFadeTest, AHeldProgramFadesItsOutputsFrameByFrameAcrossBlocksDownToSilence)
{
    auto program = std::make_unique<FadingProgram>();
    // The fade needs neither voices nor globals nor pools, so the program gets none.
    program->Init (0, nullptr, 0, nullptr, nullptr);
    program->RequestFadeOut();

    float last = 1.0f;
    for (int block = 0; block < 6; ++block)
    {
        // Refilled with 1.0 before each block, so a sample after Process is the gain itself.
        for (PortBuffer& out : program->outputs)
            std::fill (std::begin (out.values), std::end (out.values), 1.0f);
        program->Process (1, nullptr, nullptr);
        if (block == 0)
        {
            // The gain drops by 1/128 before a frame is scaled, so frame 0 is already 127/128 and
            // frame 31 is 96/128 = 0.75. Both channels share one gain per frame.
            EXPECT_FLOAT_EQ (program->outputs[0].values[0], 1.0f - 1.0f / 128.0f);
            EXPECT_FLOAT_EQ (program->outputs[1].values[31], 1.0f - 32.0f / 128.0f);
        }
        if (block == 1)
        {
            EXPECT_FLOAT_EQ (program->outputs[0].values[0], 1.0f - 33.0f / 128.0f) << "the gain carries over";
        }
        EXPECT_LE (program->outputs[0].values[31], last);
        last = program->outputs[0].values[31];
    }
    // At 32 frames a block the 128 steps are used up after four blocks; the two further blocks
    // show that the gain stops at zero and does not turn negative.
    EXPECT_EQ (program->GetFadeGain(), 0.0f);
    EXPECT_EQ (program->outputs[0].values[31], 0.0f) << "never below silence";
}
