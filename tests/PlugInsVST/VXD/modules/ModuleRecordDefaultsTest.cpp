/*
 * Checks the default record written for each stored module kind: its header, its length, its
 * parameter words and the promise that a refused call writes nothing. Buffers are filled with a
 * marker value first, so a word that was skipped or written past the end can be told from a real
 * default. The tests go from general rules for all kinds to named words, whole records,
 * sub-records and long-header sample records, and then to the two other entry points, by kind name
 * and by instance index, which must give the same words as a direct write.
 */
#include "VXD/modules/ModuleRecordDefaults.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleParamNames.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/EffectSlotRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

using namespace NORVELL_VEXEL;
namespace K = ModuleKinds;

namespace
{
// A marker for untouched words. It must not equal a default value used below, or a missing write
// would pass unnoticed.
constexpr int16_t sentinel = 0x5a5a;

// The usual 400 words hold the largest default record, VXDProgSpec with 364, and leave room behind
// it to detect an overrun.
std::vector<int16_t> Buffer (size_t words = 400) { return std::vector<int16_t> (words, sentinel); }

// Writes a default and cuts the buffer to the returned length. A refused write returns 0 and
// leaves an empty vector, so a caller should check the size before it indexes into the result.
std::vector<int16_t> Record (int kind, int number, int level)
{
    auto buffer = Buffer();
    const int words = ModuleRecordDefaults::Write (kind, number, level, buffer);
    buffer.resize ((size_t) words);
    return buffer;
}

/** Column of a parameter name in a kind's name list (first parameter = column 3). */
int ColumnOf (int kind, const char* name)
{
    // The name must match exactly. The first match wins, and the result counts record words, so
    // entry 0 answers column 3.
    for (int i = 0; i < ModuleParamNames::GetCount (kind); ++i)
        if (std::strcmp (ModuleParamNames::GetEntry (kind, i), name) == 0)
            return ModuleParamNames::firstColumn + i;
    // Records a failure and returns -1, which the caller's check on the column then stops at
    // before indexing.
    ADD_FAILURE() << "kind " << kind << " has no parameter \"" << name << "\"";
    return -1;
}

// Reads a field of type T at a byte offset behind the header. The four words skipped make it fit
// long-header records only; a short header has three. Copying the bytes avoids alignment trouble
// and allows one-byte fields, such as offset 9 in a Sample.
template <typename T>
T ReadPayload (const std::vector<int16_t>& record, int byteOffset)
{
    T value {};
    std::memcpy (&value, reinterpret_cast<const uint8_t*> (record.data() + 4) + byteOffset, sizeof (T));
    return value;
}
} // namespace

TEST (ModuleRecordDefaults, EveryStoredKindHasADefaultExceptTheTwoSpecialRecords)
{
    // Connections and graph positions are written from their own tables, not from a default.
    std::set<int> expected;
    // Stored kinds come from the kind table, so a newly stored kind fails this test until it gets
    // a default or joins the exceptions.
    for (int kind = 0; kind < K::count; ++kind)
        if (ModuleKindTable::IsStored (kind) && kind != K::connections && kind != K::floatingCoords)
            expected.insert (kind);

    std::set<int> listed;
    int previous = -1;
    for (int i = 0; i < ModuleRecordDefaults::GetKindCount(); ++i)
    {
        const int kind = ModuleRecordDefaults::GetKindAt (i);
        EXPECT_GT (kind, previous) << "kinds are listed in kind order, the order names are matched in";
        previous = kind;
        EXPECT_TRUE (ModuleRecordDefaults::HasDefault (kind));
        listed.insert (kind);
    }
    // Comparing the sets catches both a kind without a default and a default for a kind that
    // should not have one.
    EXPECT_EQ (listed, expected);
    // Both positions just outside the list answer -1, which is not a kind.
    EXPECT_EQ (ModuleRecordDefaults::GetKindAt (-1), -1);
    EXPECT_EQ (ModuleRecordDefaults::GetKindAt (ModuleRecordDefaults::GetKindCount()), -1);
}

TEST (ModuleRecordDefaults, EveryKindWritesItsHeaderAndLengthAndNothingBeyond)
{
    for (int i = 0; i < ModuleRecordDefaults::GetKindCount(); ++i)
    {
        const int kind = ModuleRecordDefaults::GetKindAt (i);
        SCOPED_TRACE (GetModuleKindName (kind));
        const bool isLong = ModuleKindTable::UsesLongHeader (kind);
        const int headerWords = isLong ? 4 : 3;
        // The word count excludes the header. A Vca has 3 + 7 = 10 words and a Sample 4 + 24 = 28.
        // Effect has no fixed count in the kind table, so its container size of 40 is given here.
        const int expectedWords = kind == K::effect ? 40 : headerWords + ModuleKindTable::GetWordCount (kind);
        EXPECT_EQ (ModuleRecordDefaults::GetRecordWords (kind), expectedWords);

        // Three pairs of number and level show that both reach their fields without mixing. 255 is
        // the largest number the short header's single byte can hold.
        for (const auto& [number, level] : { std::pair { 0, 0 }, std::pair { 1, 2 }, std::pair { 255, 1 } })
        {
            auto buffer = Buffer();
            // A wrong length ends the test, because the checks below use it to find the end of the
            // record.
            ASSERT_EQ (ModuleRecordDefaults::Write (kind, number, level, buffer), expectedWords);
            const int16_t* record = buffer.data();
            EXPECT_EQ (ModuleRecordHeader::GetHeaderForm (record),
                       isLong ? ModuleRecordHeader::longForm : ModuleRecordHeader::shortForm);
            EXPECT_EQ (ModuleRecordHeader::GetVersion (record), ModuleKindTable::GetVersion (kind));
            EXPECT_EQ (ModuleRecordHeader::GetLevel (record), level);
            EXPECT_EQ (ModuleRecordHeader::GetKind (record), kind);
            EXPECT_EQ (ModuleRecordHeader::GetInstance (record), number);
            EXPECT_EQ (ModuleRecordHeader::GetLength (record), expectedWords);
            if (isLong)
            {
                EXPECT_EQ (record[3], expectedWords * 2) << "the long header counts bytes";
                EXPECT_FALSE (ModuleRecordHeader::IsValid (record)) << "a default sample object is not present";
            }
            // Starts at the first word behind the record, so a write that runs over its length is
            // caught at the exact word.
            for (size_t w = (size_t) expectedWords; w < buffer.size(); ++w)
                ASSERT_EQ (buffer[w], sentinel) << "word " << w << " lies behind the record";
        }
    }
}

// Spot checks by parameter name, so the expected values stay readable and survive a move of a word
// as long as the name list moves with it.
TEST (ModuleRecordDefaults, NamedDefaultValuesOfEveryShortHeaderKind)
{
    struct Case
    {
        int kind;
        std::vector<std::pair<const char*, int>> words;
    };
    const std::vector<Case> cases {
        { K::keyTrigg, { { "synth type", -1 }, { "process order", 0 }, { "trig state", -1 } } },
        { K::keyboard, { { "synth type", -1 }, { "trig state", -1 }, { "slide time", 0 }, { "output1 max note", 127 },
                         { "output4 pivot", 60 }, { "output4 slope hislope", 16256 }, { "output3 enable bend", 1 },
                         { "output2 bend range", 0 }, { "output4 loslope", 60 }, { "output4 mode", 0 } } },
        { K::dualStereoFilter, { { "synth type", -1 }, { "DualStereoFilterParams1 frequency", 8000 },
                                 { "DualStereoFilterParams1 resonance", 4000 }, { "DualStereoFilterParams1 quality lv", 0 },
                                 { "DualStereoFilterParams2 frequency", 8000 }, { "DualStereoFilterParams2 resonance", 4000 },
                                 { "DualStereoFilterParams2 quality lv", 0 } } },
        { K::lfo, { { "synth type", -1 }, { "feedback info", 0 }, { "rate", 8128 }, { "shape", 2 }, { "width", 8128 },
                    { "wave out 3", 0 } } },
        { K::miniMixer, { { "synth type", -1 }, { "message_rate", 0 }, { "gain ch1", 16256 }, { "gain ch5", 16256 } } },
        { K::reverb2, { { "synth type", -1 }, { "dry wet", 8128 }, { "gain", 16256 }, { "damping", 3000 },
                        { "bandwidth", 10000 }, { "decay", 2000 }, { "predelay time", 1500 },
                        { "predelay feed forward", 8000 }, { "predelay feed back", 8000 } } },
        { K::ringMod, { { "synth type", -1 }, { "dry wet", 8128 }, { "out gain", 16256 }, { "dc offset", 0 },
                        { "depth", 8128 }, { "rate", 8128 }, { "oversample on", 0 }, { "output gain", 12288 } } },
        { K::bodShift, { { "synth type", -1 }, { "dry wet", 8128 }, { "out gain", 16256 }, { "mixture", 0 } } },
        { K::bypass, { { "synth type", -1 }, { "message_rate", 0 } } },
        { K::bitCrusher, { { "synth type", -1 }, { "dry wet", 8128 }, { "out gain", 16256 }, { "bitdepth", 7 },
                           { "downsample", 2 }, { "stereo", 0 } } },
        { K::chorus, { { "synth type", -1 }, { "dry wet", 8128 }, { "depth", 8128 }, { "shape", 0 },
                       { "spread", 16256 }, { "delay", 8128 }, { "feedback", 0 }, { "midi sync", 0 } } },
        { K::delay, { { "synth type", -1 }, { "dry wet", 8128 }, { "out gain", 16256 }, { "time ch1", 8192 },
                      { "feedback ch2", 8192 }, { "cross feedback ch1", 0 }, { "filter type", 0 },
                      { "filter cutoff", 8192 }, { "filter res", 0 }, { "lock ctrl delay time", 1 },
                      { "Ping Pong on", 0 } } },
        { K::reverb, { { "synth type", -1 }, { "feedback ch1", 12000 }, { "damping freq ch2", 14000 },
                       { "damping low", 0 }, { "stereo", 0 } } },
        { K::plateReverb, { { "synth type", -1 }, { "room_size", 4064 }, { "low_cut", 0 }, { "high_cut", 16256 },
                            { "wet", 16256 }, { "dry", 0 } } },
        { K::distortion, { { "synth type", -1 }, { "dry wet", 0 }, { "out gain", 9112 }, { "drive", 8128 },
                           { "norm factor", 0 } } },
        { K::mixer20, { { "Valid", -1 }, { "SLICE1 Level", 12000 }, { "SLICE1 OutNum", 0 }, { "SLICE20 Level", 12000 },
                        { "SLICE20 Solo", 0 }, { "ComputePeakVal", 0 } } },
        { K::paramEq, { { "synth type", -1 }, { "dry wet", 8128 }, { "out gain", 16256 }, { "lfshelf cutoff", 8128 },
                        { "hfshelf_gain", 8128 }, { "lfshelf on off", 0 }, { "stereo", 0 } } },
        { K::analogDualPhaser, { { "synth type", -1 }, { "dry wet", 8128 }, { "out gain", 16256 },
                                 { "sweep 1", 0 }, { "lfo amount 1", 8128 }, { "lfo rate 1", 8128 },
                                 { "lfo amount 2", 8128 }, { "lfo rate 2", 8128 }, { "output drive", 0 },
                                 { "stereo", 16256 }, { "pad", 0 } } },
        { K::programHeader, { { "valid", 0 }, { "mPlayMode", 1 }, { "mEnableBend", 1 }, { "mBendRange", 2 },
                              { "mEnableLegato", 0 }, { "mEnableExpression", 1 }, { "mUnison", 1 },
                              { "mUnisonDetune", 6000 }, { "mPolyphony", 8 }, { "mLoNote", 0 }, { "mHiNote", 127 } } },
        { K::progInputs, { { "synth type", -1 }, { "enable bend", 0 }, { "bend range", 2 } } },
        { K::multiModeFilter, { { "bp_multimode", 0 }, { "cutoff", 0 }, { "bypass", 0 } } },
        { K::globalKernelLevels, { { "valid", -1 }, { "headphone", 0 } } },
        { K::fakeSource, { { "valid", -1 }, { "message_rate", 0 } } },
        { K::sampleServerSettings, { { "valid", -1 }, { "attack_end", 0 }, { "release_start", 1 }, { "gain", 1 } } },
        { K::fakeDestination, { { "valid", -1 }, { "message rate", 0 } } },
        { K::compressor, { { "valid", -1 }, { "dry wet", 8128 }, { "in gain", 8128 }, { "threshold", 16256 },
                           { "ratio", 0 }, { "out gain", 5462 }, { "release", 0 } } },
        { K::globalKernelSettings, { { "valid", -1 }, { "tempo", 0 }, { "choke_group16 mask", 0 } } },
        { K::cvModulator, { { "synth type", -1 }, { "gain", 8128 }, { "am_offset", 8128 } } },
        { K::stereoFilter, { { "synth type", -1 }, { "frequency", 8000 }, { "resonance", 4000 }, { "quality lv", 0 } } },
        { K::sampleOscillator, { { "synth type", -1 }, { "pitch_factor", 0 }, { "on", 1 }, { "sample_id_param2", 0 } } },
        { K::karplusStrong, { { "synth type", -1 }, { "damping", 8128 }, { "noiseAmount", 0 }, { "frequency", 8128 },
                              { "poles", 1 } } },
        { K::springMass, { { "synth type", -1 }, { "inputindex", 0 }, { "outputindex", 4 }, { "gmass", 8128 },
                           { "MassStruct5 mass", 8128 }, { "SpringStruct1 stiffness", 8128 },
                           { "SpringStruct1 springType", 0 }, { "SpringStruct6 stiffness", 8128 },
                           { "SpringStruct6 springType", 0 } } },
        { K::progSpec, { { "valid", -1 }, { "Assignment0 0 Start", 0 }, { "Assignment0 0 End", 16256 },
                         { "Assignment2 1 Type", 0 }, { "Assignment5 3 End", 16256 }, { "Assignment5 3 Mode", 0 } } },
        { K::topSpec, { { "valid", -1 }, { "ShuffleAmount", 0 }, { "LivePadFX1 IsAssigned", 0 },
                        { "LivePadFX1 FXType", -1 }, { "LivePadFX2 XParam", -1 }, { "LivePadFX3 YParam", -1 },
                        { "LivePadFX3 YValue", 0 }, { "SoftClip", 0 } } },
        { K::beatRepeater, { { "synth type", -1 }, { "dry wet", 8128 }, { "bypass", 0 } } },
        { K::mdaDegrade, { { "synth type", -1 }, { "clipping", 16256 }, { "bit reducer", 8128 }, { "tone", 16256 },
                           { "gain", 8128 } } },
        { K::mdaFlanger, { { "synth type", -1 }, { "delay", 0 } } },
        { K::mdaRoundPanner, { { "synth type", -1 }, { "motion", 0 } } },
        { K::mdaSubBass, { { "synth type", -1 }, { "release", 0 } } },
        { K::mdaLimiter, { { "synth type", -1 }, { "knee", 0 } } },
        { K::kestrelModularChorus, { { "TypeEffet", 0 }, { "LfoRate", 8128 }, { "NiveauSortie", 8128 } } },
        { K::mdaDubDelay, { { "out gain", 16256 }, { "delay time", 8128 }, { "dry wet", 8128 } } },
        { K::mdaDetune, { { "detune", 8128 }, { "latency", 8128 } } },
        { K::mdaLeslie, { { "discrete_speed", 1 }, { "continuous_speed", 8128 }, { "output", 8128 } } },
        { K::vocalFilter, { { "dry wet", 8128 }, { "resonance", 8128 }, { "lfo_on", 0 }, { "lfo_rate", 8128 },
                            { "current_x", 0 }, { "vowel1 Is", 0 }, { "vowel5 Y", 0 } } },
        { K::paramEq10, { { "dry wet", 8128 }, { "out gain", 16256 }, { "lfshelf_gain", 8128 }, { " 8", 8128 } } },
        { K::samplePlayer, { { "synth type", -1 }, { "zone group", -1 }, { "pitch", 8128 } } },
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE (GetModuleKindName (c.kind));
        const auto record = Record (c.kind, 0, 1);
        ASSERT_FALSE (record.empty());
        for (const auto& [name, value] : c.words)
        {
            const int column = ColumnOf (c.kind, name);
            // Both bounds are checked before indexing: the column must lie behind the three header
            // words and inside the written record.
            ASSERT_GE (column, 3);
            ASSERT_LT (column, (int) record.size());
            EXPECT_EQ (record[(size_t) column], value) << name;
        }
    }
}

// Compares records word for word, header included. Word 0 is version * 256 + level, word 1 is kind
// * 256 + number and word 2 is the length in words. For the Vca that gives 4 * 256 + 0 = 1024, 7 *
// 256 + 1 = 1793 and 10.
TEST (ModuleRecordDefaults, WholeRecordsOfTheDemoKitModules)
{
    struct Case
    {
        int kind;
        int number;
        int level;
        std::vector<int16_t> words;
    };
    const std::vector<Case> cases {
        { K::vca, 1, 0, { 1024, 1793, 10, -1, 0, 0, 0, 8128, 16256, 8128 } },
        { K::oscillator, 2, 0, { 768, 770, 23, -1, 0, 0, 0, 0, 8000, 8128, 8128, 0, 0, 11, 11, 11, 1, 0, 0, 0, 0, 8128, 8128 } },
        { K::envelope, 0, 0, { 1024, 1536, 20, -1, 0, 0, 0, 0, 0, 2000, 2000, 8000, 8128, 16256, 0, 0, 8128, 0, 0, 8128 } },
        { K::filter, 3, 0, { 512, 1027, 18, -1, 0, 0, 0, 16256, 0, 8128, 8000, 0, 0, 0, 0, 0, 0, 0 } },
        { K::keyTrigg, 0, 1, { 257, 256, 6, -1, 0, -1 } },
        { K::progInputs, 0, 1, { 257, 47 * 256, 8, -1, 0, 0, 0, 2 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (GetModuleKindName (c.kind));
        EXPECT_EQ (Record (c.kind, c.number, c.level), c.words);
    }

    // The keyboard's outputs are its sub-record four times over.
    const auto keyboard = Record (K::keyboard, 0, 0);
    // Three header words and 37 parameters. The size is checked first because the iterators below
    // reach to the last word.
    ASSERT_EQ (keyboard.size(), 40u);
    EXPECT_EQ (std::vector<int16_t> (keyboard.begin(), keyboard.begin() + 8),
               (std::vector<int16_t> { 1280, 512, 40, -1, 0, -1, 0, 0 }));
    const std::vector<int16_t> output { 0, 127, 60, 16256, 1, 0, 60, 0 };
    for (int n = 0; n < ModuleRecordDefaults::keyboardOutputCount; ++n)
    {
        // Each output takes eight words, so the four start at words 8, 16, 24 and 32 and end
        // exactly at word 40.
        const auto first = keyboard.begin() + ModuleRecordDefaults::keyboardFirstOutputWord + n * 8;
        EXPECT_EQ (std::vector<int16_t> (first, first + 8), output) << "output " << n + 1;
    }
}

TEST (ModuleRecordDefaults, SubRecordInitialisers)
{
    // One word more than the eight of an output, so the marker in the last place shows that the
    // initialiser stops in time.
    std::vector<int16_t> output (9, sentinel);
    ASSERT_TRUE (ModuleRecordDefaults::InitKeyboardOutput (output));
    EXPECT_EQ (output, (std::vector<int16_t> { 0, 127, 60, 16256, 1, 0, 60, 0, sentinel }));

    std::vector<int16_t> slot (16, sentinel);
    // The one non-zero word of a free slot is its End field, the same 16256 that the named values
    // give for Assignment0 0 End.
    ASSERT_TRUE (ModuleRecordDefaults::InitAssignmentSlot (slot));
    EXPECT_EQ (slot, (std::vector<int16_t> { 0, 0, 0, 0, 0, 0, 0, 0, 16256, 0, 0, 0, 0, 0, 0, sentinel }));

    // Every slot of the default VXDProgSpec record is a free slot.
    const auto spec = Record (K::progSpec, 0, 1);
    // 3 header words, 1 leading word and 24 slots of 15 make 364.
    ASSERT_EQ (spec.size(), 364u);
    for (int s = 0; s < ModuleRecordDefaults::progSpecSlotCount; ++s)
    {
        const auto first = spec.begin() + ModuleRecordDefaults::progSpecFirstSlotWord + s * 15;
        EXPECT_EQ (std::vector<int16_t> (first, first + 15), std::vector<int16_t> (slot.begin(), slot.begin() + 15))
            << "slot " << s;
    }

    // Each buffer is one word too small. A refusal has to leave it untouched, not half filled.
    std::vector<int16_t> shortOutput (7, sentinel), shortSlot (14, sentinel);
    EXPECT_FALSE (ModuleRecordDefaults::InitKeyboardOutput (shortOutput));
    EXPECT_FALSE (ModuleRecordDefaults::InitAssignmentSlot (shortSlot));
    EXPECT_EQ (shortOutput, std::vector<int16_t> (7, sentinel));
    EXPECT_EQ (shortSlot, std::vector<int16_t> (14, sentinel));
}

TEST (ModuleRecordDefaults, SampleInstrumentRecordsUseTheLongHeaderAndByteFields)
{
    // Sample 1000 shows that numbers past 255 survive the long header.
    const auto sample = Record (K::sample, 1000, 1);
    ASSERT_EQ (sample.size(), 28u);
    // 0x8101 splits into the long-header bit 0x8000, version 1 in the high byte and level 1 in the
    // low byte. The cast is needed because the word is negative as a signed 16-bit value.
    EXPECT_EQ ((uint16_t) sample[0], 0x8101);
    EXPECT_EQ (sample[1], 100) << "kind without the present bit";
    EXPECT_EQ (sample[2], 1000);
    EXPECT_EQ (sample[3], 56);
    EXPECT_EQ (ReadPayload<int32_t> (sample, 0), 0) << "sample id";
    EXPECT_EQ (ReadPayload<float> (sample, 4), 60.0f) << "pitch";
    EXPECT_EQ (ReadPayload<uint8_t> (sample, 8), 1) << "pitch mode";
    EXPECT_EQ (ReadPayload<uint8_t> (sample, 9), 1) << "direction";
    // Read byte by byte, so that the fields in this range and any padding between them are all
    // shown to be zero.
    for (int b = 10; b < 32; ++b)
        EXPECT_EQ (ReadPayload<uint8_t> (sample, b), 0) << "loop mode, loop start and end, byte " << b;
    EXPECT_EQ (ReadPayload<float> (sample, 32), 0.0f) << "start";
    EXPECT_EQ (ReadPayload<float> (sample, 36), 100.0f) << "end";
    EXPECT_EQ (ReadPayload<float> (sample, 40), 1.0f) << "gain";
    // The last field covers bytes 44 to 47 and so ends the 48 bytes, or 24 words, of payload.
    EXPECT_EQ (ReadPayload<int32_t> (sample, 44), 0);

    const auto zone = Record (K::sampleZone, 63, 1);
    // 8 header bytes, 44 bytes of single-byte fields and 36 slots of two bytes make 124 bytes, or
    // 62 words.
    ASSERT_EQ (zone.size(), 62u);
    EXPECT_EQ (zone[3], 124);
    const uint8_t head[] { 0, 127, 0, 127, 0, 6, 6, 6 };
    for (int b = 0; b < 8; ++b)
        EXPECT_EQ (ReadPayload<uint8_t> (zone, b), head[b]) << "byte " << b;
    // 35 signed bytes, one fewer than the 36 sample slots. Offset 43 follows as a zero byte, which
    // brings the slots to the even offset 44.
    for (int b = 8; b <= 42; ++b)
        EXPECT_EQ (ReadPayload<int8_t> (zone, b), -1) << "velocity threshold byte " << b;
    EXPECT_EQ (ReadPayload<uint8_t> (zone, 43), 0);
    for (int slot = 0; slot < 36; ++slot)
        EXPECT_EQ (ReadPayload<int16_t> (zone, 44 + 2 * slot), -1) << "sample slot " << slot;

    const auto group = Record (K::sampleZoneGroup, 7, 1);
    // 8 header bytes, 40 bytes of fields and 64 zone slots of two bytes make 176 bytes, or 88
    // words.
    ASSERT_EQ (group.size(), 88u);
    EXPECT_EQ (group[3], 176);
    EXPECT_EQ (ReadPayload<float> (group, 0), 0.0f);
    EXPECT_EQ (ReadPayload<float> (group, 4), 0.0f);
    for (int b = 8; b < 40; ++b)
        EXPECT_EQ (ReadPayload<uint8_t> (group, b), 0) << "byte " << b;
    for (int slot = 0; slot < 64; ++slot)
        EXPECT_EQ (ReadPayload<int16_t> (group, 40 + 2 * slot), -1) << "zone slot " << slot;

    // 12 words: the four of the long header, with 24 as the length in bytes, then eight words set
    // to -1. The first word is cast because 0x8101 is too large for an int16_t, and narrowing it
    // inside braces would not compile.
    EXPECT_EQ (Record (K::sampleInstrument, 0, 1),
               (std::vector<int16_t> { (int16_t) 0x8101, 103, 0, 24, -1, -1, -1, -1, -1, -1, -1, -1 }));
}

TEST (ModuleRecordDefaults, InitialisationByKindName)
{
    // Sized to exactly the ten words a Vca needs, so the name lookup is shown to work without
    // spare room.
    auto vca = Buffer (10);
    ASSERT_TRUE (InitRecordByKindName (vca, "Vca", 1, 0));
    EXPECT_EQ (vca, (std::vector<int16_t> { 1024, 1793, 10, -1, 0, 0, 0, 8128, 16256, 8128 }));

    // Every kind's name reaches that kind's default.
    for (int i = 0; i < ModuleRecordDefaults::GetKindCount(); ++i)
    {
        const int kind = ModuleRecordDefaults::GetKindAt (i);
        SCOPED_TRACE (GetModuleKindName (kind));
        auto byName = Buffer();
        // Number 3 and level 2 differ and are not zero, so swapped or dropped arguments would show
        // up in the header words.
        ASSERT_TRUE (InitRecordByKindName (byName, GetModuleKindName (kind), 3, 2));
        auto byKind = Buffer();
        ModuleRecordDefaults::Write (kind, 3, 2, byKind);
        EXPECT_EQ (byName, byKind);
    }

    // "Effect" is a container holding an empty slot.
    auto effect = Buffer (40);
    ASSERT_TRUE (InitRecordByKindName (effect, "Effect", 1, 1));
    // The nested record has a header of its own, found at its first word. An empty slot is stored
    // as a Bypass, not as a zeroed record.
    EXPECT_EQ (ModuleRecordHeader::GetKind (effect.data() + EffectSlotRecord::nestedFirstWord), K::bypass);
}

// The near misses differ from "Vca" in case, in a trailing space, or by being its tag VC.AMP, so
// matching has to be exact and on the kind name alone.
TEST (ModuleRecordDefaults, UnknownNamesAreRefusedAndChangeNothing)
{
    // Kinds without a stored default, near misses and no name at all.
    for (const char* name : { "", "vca", "Vca ", "VC.AMP", "AudioIN", "RingModFx", "Connections", "FloatingCoords",
                              "Scratcher", "NoSuchKind", static_cast<const char*> (nullptr) })
    {
        SCOPED_TRACE (name == nullptr ? "(null)" : name);
        auto buffer = Buffer();
        EXPECT_FALSE (InitRecordByKindName (buffer, name, 0, 0));
        EXPECT_EQ (buffer, Buffer());
    }
}

TEST (ModuleRecordDefaults, RefusedCallsWriteNothing)
{
    struct Case
    {
        const char* what;
        int kind;
        int number;
        int level;
        int bufferWords;
    };
    // The short header keeps the number in one byte, so 255 is the last value allowed. The long
    // header has a full signed word for it and ends at 0x7fff. Level has one byte in both. The
    // short-buffer cases are each one word below the record's length, such as 9 for the Vca's 10.
    const Case cases[] {
        { "buffer one word short", K::vca, 0, 0, 9 },
        { "buffer one word short, long header", K::sampleZoneGroup, 0, 1, 87 },
        { "buffer one word short, largest record", K::progSpec, 0, 1, 363 },
        { "buffer one word short, effect container", K::effect, 0, 1, 39 },
        { "empty buffer", K::keyTrigg, 0, 1, 0 },
        { "kind without a stored record", K::audioIn, 0, 0, 400 },
        { "effect kind without a name list", K::ringModFx, 0, 0, 400 },
        { "connections are not a default", K::connections, 0, 1, 400 },
        { "negative kind", -1, 0, 0, 400 },
        { "kind past the table", K::count, 0, 0, 400 },
        { "kind far past the table", 1000, 0, 0, 400 },
        { "number past a short header", K::oscillator, 256, 0, 400 },
        { "number past a short header, container", K::effect, 256, 1, 400 },
        { "negative number", K::oscillator, -1, 0, 400 },
        { "negative number, long header", K::sample, -1, 1, 400 },
        { "number past a long header", K::sample, 0x8000, 1, 400 },
        { "negative level", K::filter, 0, -1, 400 },
        { "level past its byte", K::filter, 0, 256, 400 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        // One spare word behind the span shows that nothing is written past it either.
        std::vector<int16_t> buffer ((size_t) c.bufferWords + 1, sentinel);
        // The span ends before the spare word, so only the function's own bounds check keeps that
        // word intact.
        EXPECT_EQ (ModuleRecordDefaults::Write (c.kind, c.number, c.level,
                                                std::span<int16_t> (buffer.data(), (size_t) c.bufferWords)), 0);
        EXPECT_EQ (buffer, std::vector<int16_t> ((size_t) c.bufferWords + 1, sentinel));
    }

    // A kind without a default has a length of 0, the same answer a refused write gives, so 0 can
    // be taken as the failure value.
    EXPECT_EQ (ModuleRecordDefaults::GetRecordWords (K::audioIn), 0);
    EXPECT_EQ (ModuleRecordDefaults::GetRecordWords (-5), 0);
    EXPECT_FALSE (ModuleRecordDefaults::HasDefault (K::floatingCoords));

    // The exact size is enough.
    std::vector<int16_t> exact (10, sentinel);
    EXPECT_EQ (ModuleRecordDefaults::Write (K::vca, 0, 0, exact), 10);
    std::vector<int16_t> largest (0x7fff + 1);
    // The highest number a long header holds is accepted. The returned length stays 28, as neither
    // the number nor the size of the buffer affects it.
    EXPECT_EQ (ModuleRecordDefaults::Write (K::sample, 0x7fff, 1, largest), 28);
}

TEST (ModuleRecordDefaults, WriteForInstanceTakesKindNumberAndLevelFromTheInstanceList)
{
    struct Case
    {
        int instance;
        int kind;
        int number;
        int level;
    };
    // The cases span levels 0 to 2 and both header forms. Effect appears twice, as number 1 on
    // level 1 and number 3 on level 2, so the level cannot be taken from the kind alone.
    const Case cases[] {
        { 0, K::keyboard, 0, 0 },
        { 3, K::oscillator, 2, 0 },
        { 21, K::vca, 1, 0 },
        { 47, K::programHeader, 0, 1 },
        { 50, K::effect, 1, 1 },
        { 1079, K::sample, 1023, 1 },
        { 1151, K::sampleZoneGroup, 7, 1 },
        { 1167, K::effect, 3, 2 },
        { 1172, K::stereoFilter, 0, 2 },
        { 1174, K::beatRepeater, 0, 2 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.instance);
        auto buffer = Buffer();
        // The length must match the kind's record size, so a refusal, which returns 0, ends the
        // test here.
        ASSERT_EQ (ModuleRecordDefaults::WriteForInstance (c.instance, buffer), ModuleRecordDefaults::GetRecordWords (c.kind));
        auto expected = Buffer();
        ModuleRecordDefaults::Write (c.kind, c.number, c.level, expected);
        EXPECT_EQ (buffer, expected);
    }

    // Instances 51 and 54 lie inside the list but have no default to write, while -1 and the count
    // lie just outside it. All four answer 0 and leave the buffer as it was.
    for (int instance : { 51, 54, -1, ModuleInstanceTable::instanceCount })
    {
        SCOPED_TRACE (instance);
        auto buffer = Buffer();
        EXPECT_EQ (ModuleRecordDefaults::WriteForInstance (instance, buffer), 0);
        EXPECT_EQ (buffer, Buffer());
    }
}
