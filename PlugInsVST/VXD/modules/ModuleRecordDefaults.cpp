/*
 * Builds default module records from run-length tables that are constant data, so calls depend on
 * no earlier call. Each row of `table` describes the words behind the header as a head, a repeated
 * block and a tail, and static assertions compare rows and lengths with ModuleKindTable. At run
 * time FindRow turns a kind into its row, and Write checks the request, writes the header and lets
 * Put expand the runs behind it. WriteForInstance and InitByKindName only find the kind and then
 * go through Write, while InitKeyboardOutput and InitAssignmentSlot expand one block without a
 * header.
 */
#include "ModuleRecordDefaults.h"

#include "EffectSlotRecord.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleRecordHeader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
// The sample-instrument payloads are byte images; the words below spell them
// in the little-endian order in which they are stored and copied.
static_assert (std::endian::native == std::endian::little, "record payloads are laid out little-endian");

/** `count` words of one value. */
struct WordRun
{
    int16_t value;
    // Defaults to 1 so that { 127 } is a single word, while { 0, 4 } is four zero words.
    int count = 1;
};

// Refers to an array of runs without copying it, so the array must outlive the list. A
// default-constructed list has no runs, counts as zero words and makes Put write nothing, which is
// why a row may leave out block and tail.
struct RunList
{
    const WordRun* runs = nullptr;
    int count = 0;

    // Adds up the expanded words, not the runs: `filter` has 7 runs but 1 + 3 + 1 + 1 + 1 + 1 + 7
    // = 15 words.
    constexpr int Words() const
    {
        int words = 0;
        for (int i = 0; i < count; ++i)
            words += runs[i].count;
        return words;
    }
};

// Takes the array by reference so that N comes from its type; adding or removing a run needs no
// count changed elsewhere.
template <size_t N>
constexpr RunList Runs (const WordRun (&runs)[N]) { return { runs, (int) N }; }

/** A kind's parameter words: a head, a block repeated `repeat` times, a tail. */
struct KindDefaults
{
    int kind;
    RunList head;
    RunList block {};
    int repeat = 0;
    RunList tail {};

    // Leaves the header out. For the keyboard this is a head of 5 words plus 4 outputs of 8, so
    // 37, and the record is 40 words with its short header.
    constexpr int ParameterWords() const { return head.Words() + repeat * block.Words() + tail.Words(); }
};

// Puts `first` in the low byte, which lies at the lower address in little-endian order: Bytes (0,
// 127) is 0x7F00 and is stored as the bytes 0, 127.
constexpr int16_t Bytes (int first, int second) { return (int16_t) (uint16_t) ((first & 0xff) | ((second & 0xff) << 8)); }
// A float takes two words, and FloatLow must come directly before FloatHigh for the four bytes to
// read back as that float. 60.0f is 0x42700000, giving the words 0x0000 and 0x4270.
constexpr int16_t FloatLow (float value) { return (int16_t) (uint16_t) (std::bit_cast<uint32_t> (value) & 0xffffu); }
constexpr int16_t FloatHigh (float value) { return (int16_t) (uint16_t) (std::bit_cast<uint32_t> (value) >> 16); }

// ---------------------------------------------------------------------------
// Parameter words from word 3 (short header) or word 4 (long header).

constexpr WordRun keyTrigg[] { { -1 }, { 0 }, { -1 } };
constexpr WordRun keyboardHead[] { { -1 }, { 0 }, { -1 }, { 0, 2 } };
// Repeated for each output of the record and also written alone by InitKeyboardOutput, so a change
// here reaches both.
constexpr WordRun keyboardOutput[] { { 0 }, { 127 }, { 60 }, { 16256 }, { 1 }, { 0 }, { 60 }, { 0 } };
// To find a column, count expanded words from 3. Here word 3 is -1, words 4 to 7 are 0, word 8 is
// 8000, words 9 and 10 (fine and coarse tune) are 8128, and word 16 (on) is 1.
constexpr WordRun oscillator[] { { -1 }, { 0, 4 }, { 8000 }, { 8128, 2 }, { 0, 2 }, { 11, 3 }, { 1 }, { 0, 4 }, { 8128, 2 } };
constexpr WordRun filter[] { { -1 }, { 0, 3 }, { 16256 }, { 0 }, { 8128 }, { 8000 }, { 0, 7 } };
constexpr WordRun dualStereoFilter[] { { -1 }, { 0, 3 }, { 8000 }, { 4000 }, { 0, 5 }, { 8000 }, { 4000 }, { 0, 5 } };
// By EnvelopeColumn, attack (word 8) is 0, decay and release (9 and 10) are 2000 and sustain (11)
// is 8000.
constexpr WordRun envelope[] { { -1 }, { 0, 5 }, { 2000, 2 }, { 8000 }, { 8128 }, { 16256 }, { 0, 2 }, { 8128 }, { 0, 2 }, { 8128 } };
constexpr WordRun vca[] { { -1 }, { 0, 3 }, { 8128 }, { 16256 }, { 8128 } };
constexpr WordRun lfo[] { { -1 }, { 0, 4 }, { 8128 }, { 2 }, { 8128 }, { 0, 8 } };
constexpr WordRun miniMixer[] { { -1 }, { 0, 3 }, { 16256, 5 } };
constexpr WordRun reverb2[] { { -1 }, { 8128 }, { 16256 }, { 3000 }, { 10000 }, { 2000 }, { 1500 }, { 8000, 2 } };
constexpr WordRun ringMod[] { { -1 }, { 0, 3 }, { 8128 }, { 16256 }, { 0, 3 }, { 8128, 2 }, { 0, 3 }, { 12288 } };
constexpr WordRun bodShift[] { { -1 }, { 0, 3 }, { 8128 }, { 16256 }, { 0, 3 } };
constexpr WordRun bypass[] { { -1 }, { 0, 3 } };
constexpr WordRun bitCrusher[] { { -1 }, { 0, 3 }, { 8128 }, { 16256 }, { 7 }, { 2 }, { 0 } };
constexpr WordRun chorus[] { { -1 }, { 0, 3 }, { 8128, 4 }, { 0 }, { 16256 }, { 8128 }, { 0, 2 } };
constexpr WordRun delay[] { { -1 }, { 0, 3 }, { 8128 }, { 16256 }, { 8192, 4 }, { 0, 3 }, { 8192 }, { 0 }, { 1 }, { 0, 2 } };
constexpr WordRun reverb[] { { -1 }, { 0, 3 }, { 8128 }, { 16256 }, { 12000, 2 }, { 14000, 2 }, { 0, 3 } };
constexpr WordRun plateReverb[] { { -1 }, { 0, 3 }, { 4064 }, { 0, 3 }, { 16256 }, { 0 }, { 16256 }, { 0 } };
constexpr WordRun distortion[] { { -1 }, { 0, 4 }, { 9112 }, { 0 }, { 8128 }, { 0, 7 } };
constexpr WordRun mixer20Head[] { { -1 } };
// One slice of four words, repeated 20 times by the table row: 1 + 20 * 4 + 1 = 82 parameter words
// with head and tail.
constexpr WordRun mixer20Slice[] { { 12000 }, { 0, 3 } };
constexpr WordRun mixer20Tail[] { { 0 } };
constexpr WordRun paramEq[] { { -1 }, { 0, 3 }, { 8128 }, { 16256 }, { 8128, 10 }, { 0, 5 } };
constexpr WordRun analogDualPhaser[] {
    { -1 }, { 0, 3 }, { 8128 }, { 16256 }, { 0, 3 }, { 8128 }, { 0 }, { 8128 }, { 0, 2 }, { 8128 }, { 0 },
    { 8128 }, { 0, 7 }, { 16256 }, { 0, 2 } };
// Starts with 0 instead of -1, so ModuleRecordHeader::IsValid takes a fresh program header as
// present. By HeaderColumn, play mode, velocity and unison (words 4, 8 and 16) are 1 and polyphony
// (word 18) is 8.
constexpr WordRun programHeader[] {
    { 0 }, { 1 }, { 0 }, { 1 }, { 2 }, { 1 }, { 0 }, { 1 }, { 0, 3 }, { 1 }, { 0 }, { 1 }, { 6000 }, { 8 }, { 0, 7 },
    { 127 } };
constexpr WordRun progInputs[] { { -1 }, { 0, 3 }, { 2 } };
constexpr WordRun multiModeFilter[] { { 0, 5 } };
// Shared by several rows of the table; a kind that needs other words must get an array of its own.
constexpr WordRun absentWithThreeZeros[] { { -1 }, { 0, 3 } };
constexpr WordRun sampleServerSettings[] { { -1 }, { 0, 3 }, { 1, 3 } };
constexpr WordRun compressor[] { { -1 }, { 0, 3 }, { 8128, 2 }, { 16256 }, { 0 }, { 5462 }, { 0, 2 } };
constexpr WordRun globalKernelSettings[] { { -1 }, { 0, 22 } };
constexpr WordRun cvModulator[] { { -1 }, { 0, 3 }, { 8128, 3 } };
constexpr WordRun stereoFilter[] { { -1 }, { 0, 3 }, { 8000 }, { 4000 }, { 0, 5 } };
constexpr WordRun sampleOscillator[] { { -1 }, { 0, 4 }, { 1 }, { 0, 6 } };
constexpr WordRun karplusStrong[] { { -1 }, { 0, 3 }, { 8128 }, { 0 }, { 8128 }, { 1 } };
// 17 head words, followed by six two-word blocks: 29 parameter words.
constexpr WordRun springMassHead[] { { -1 }, { 0, 4 }, { 4 }, { 8128, 11 } };
constexpr WordRun springMassSpring[] { { 8128 }, { 0 } };
constexpr WordRun progSpecHead[] { { -1 } };
// Also written alone by InitAssignmentSlot. Within a record, slot n starts at word 4 + 15 * n, so
// the last one, 23, starts at word 349.
constexpr WordRun progSpecSlot[] { { 0, 8 }, { 16256 }, { 0, 6 } };
constexpr WordRun topSpec[] { { -1 }, { 0, 3 }, { -1, 3 }, { 0, 3 }, { -1, 3 }, { 0, 3 }, { -1, 3 }, { 0, 3 } };
constexpr WordRun beatRepeater[] { { -1 }, { 0, 3 }, { 8128 }, { 0, 4 } };
constexpr WordRun mdaDegrade[] { { -1 }, { 0, 3 }, { 16256 }, { 8128, 2 }, { 16256 }, { 8128, 2 } };
constexpr WordRun mdaFlanger[] { { -1 }, { 0, 7 } };
constexpr WordRun mdaRoundPanner[] { { -1 }, { 0, 5 } };
constexpr WordRun mdaSubBass[] { { -1 }, { 0, 7 } };
constexpr WordRun mdaLimiter[] { { -1 }, { 0, 8 } };
// The first word is not negative here, so with a short header such a record counts as present as
// soon as it is written.
constexpr WordRun kestrelModularChorus[] { { 0 }, { 8128, 6 } };
constexpr WordRun mdaDubDelay[] { { 16256 }, { 8128, 6 } };
constexpr WordRun mdaDetune[] { { 8128, 4 } };
constexpr WordRun mdaLeslie[] { { 1 }, { 8128, 8 } };
constexpr WordRun vocalFilter[] { { 8128, 2 }, { 0 }, { 8128 }, { 0, 17 } };
constexpr WordRun paramEq10[] { { 8128 }, { 16256 }, { 8128, 10 } };

// Sample payload (48 bytes, the record 56 with its header, the size of a
// sample's place in the program image): sample id 0, pitch 60.0, pitch mode 1 and
// direction 1, loop mode, loop start and end 0, then start 0.0, end 100.0 and
// gain 1.0 (floats); its last 4 bytes carry no field.
constexpr WordRun sample[] {
    { 0, 2 }, { FloatLow (60.0f) }, { FloatHigh (60.0f) }, { Bytes (1, 1) }, { 0, 11 },
    { FloatLow (0.0f) }, { FloatHigh (0.0f) }, { FloatLow (100.0f) }, { FloatHigh (100.0f) },
    { FloatLow (1.0f) }, { FloatHigh (1.0f) }, { 0, 2 } };

// Sample zone payload (116 bytes): notes 0 to 127, velocities 0 to 127,
// selection mode 0, matrix sizes 6, 6, 6; the 35 velocity thresholds unset
// (0xFF) and byte 43 zero; all 36 sample slots empty.
constexpr WordRun sampleZone[] {
    { Bytes (0, 127) }, { Bytes (0, 127) }, { Bytes (0, 6) }, { Bytes (6, 6) }, { -1, 17 }, { Bytes (0xff, 0) },
    { -1, 36 } };

// Zone group payload: matrix x and y 0.0 and eight zero integers, 64 empty zone slots.
constexpr WordRun sampleZoneGroup[] { { 0, 20 }, { -1, 64 } };
// Sample instrument payload: eight empty group slots.
constexpr WordRun sampleInstrument[] { { -1, 8 } };
constexpr WordRun samplePlayer[] { { -1, 2 }, { 8128 } };


namespace K = ModuleKinds;

// In kind order: the order in which names are matched.
constexpr KindDefaults table[] {
    { K::keyTrigg, Runs (keyTrigg) },
    { K::keyboard, Runs (keyboardHead), Runs (keyboardOutput), ModuleRecordDefaults::keyboardOutputCount },
    { K::oscillator, Runs (oscillator) },
    { K::filter, Runs (filter) },
    { K::dualStereoFilter, Runs (dualStereoFilter) },
    { K::envelope, Runs (envelope) },
    { K::vca, Runs (vca) },
    { K::lfo, Runs (lfo) },
    { K::miniMixer, Runs (miniMixer) },
    { K::reverb2, Runs (reverb2) },
    { K::ringMod, Runs (ringMod) },
    { K::bodShift, Runs (bodShift) },
    { K::bypass, Runs (bypass) },
    { K::bitCrusher, Runs (bitCrusher) },
    { K::chorus, Runs (chorus) },
    { K::delay, Runs (delay) },
    { K::reverb, Runs (reverb) },
    { K::plateReverb, Runs (plateReverb) },
    { K::distortion, Runs (distortion) },
    { K::mixer20, Runs (mixer20Head), Runs (mixer20Slice), 20, Runs (mixer20Tail) },
    { K::paramEq, Runs (paramEq) },
    { K::analogDualPhaser, Runs (analogDualPhaser) },
    { K::programHeader, Runs (programHeader) },
    { K::progInputs, Runs (progInputs) },
    { K::effect, {} }, // written whole by EffectSlotRecord
    { K::multiModeFilter, Runs (multiModeFilter) },
    { K::globalKernelLevels, Runs (absentWithThreeZeros) },
    { K::fakeSource, Runs (absentWithThreeZeros) },
    { K::sampleServerSettings, Runs (sampleServerSettings) },
    { K::fakeDestination, Runs (absentWithThreeZeros) },
    { K::compressor, Runs (compressor) },
    { K::globalKernelSettings, Runs (globalKernelSettings) },
    { K::cvModulator, Runs (cvModulator) },
    { K::stereoFilter, Runs (stereoFilter) },
    { K::sampleOscillator, Runs (sampleOscillator) },
    { K::karplusStrong, Runs (karplusStrong) },
    { K::springMass, Runs (springMassHead), Runs (springMassSpring), 6 },
    { K::progSpec, Runs (progSpecHead), Runs (progSpecSlot), ModuleRecordDefaults::progSpecSlotCount },
    { K::topSpec, Runs (topSpec) },
    { K::beatRepeater, Runs (beatRepeater) },
    { K::mdaDegrade, Runs (mdaDegrade) },
    { K::mdaFlanger, Runs (mdaFlanger) },
    { K::mdaRoundPanner, Runs (mdaRoundPanner) },
    { K::mdaSubBass, Runs (mdaSubBass) },
    { K::mdaLimiter, Runs (mdaLimiter) },
    { K::kestrelModularChorus, Runs (kestrelModularChorus) },
    { K::mdaDubDelay, Runs (mdaDubDelay) },
    { K::mdaDetune, Runs (mdaDetune) },
    { K::mdaLeslie, Runs (mdaLeslie) },
    { K::vocalFilter, Runs (vocalFilter) },
    { K::paramEq10, Runs (paramEq10) },
    { K::sample, Runs (sample) },
    { K::sampleZone, Runs (sampleZone) },
    { K::sampleZoneGroup, Runs (sampleZoneGroup) },
    { K::sampleInstrument, Runs (sampleInstrument) },
    { K::samplePlayer, Runs (samplePlayer) },
};

constexpr int tableSize = (int) (sizeof (table) / sizeof (table[0]));

// Evaluated at compile time, so a wrong run count stops the build instead of producing a record of
// the wrong length.
constexpr bool TableAgreesWithKindTable()
{
    int previous = -1;
    for (const KindDefaults& row : table)
    {
        // Starting from -1 and demanding a strictly larger kind each time keeps the rows sorted
        // and rules out two rows for one kind. The version check guarantees Write a real version
        // for the header.
        if (row.kind <= previous || ! ModuleKindTable::IsStored (row.kind)
            || ModuleKindTable::GetVersion (row.kind) == ModuleKindInfo::noVersion)
            return false;
        previous = row.kind;
        if (row.kind == K::effect)
            continue; // the container's length is its own, not the kind table's
        if (row.ParameterWords() != ModuleKindTable::GetWordCount (row.kind))
            return false;
    }
    return true;
}
static_assert (TableAgreesWithKindTable(), "defaults in kind order, one per stored kind, lengths as the kind table");
// InitKeyboardOutput checks its span against keyboardOutputWords but writes what the runs expand
// to, so the two must be equal. The head gives 5 + 3 = 8, the first output word.
static_assert (Runs (keyboardHead).Words() + ModuleRecordHeader::shortHeaderWords == ModuleRecordDefaults::keyboardFirstOutputWord
               && Runs (keyboardOutput).Words() == ModuleRecordDefaults::keyboardOutputWords);
// The same tie for InitAssignmentSlot: 1 + 3 = 4 is the first slot word, and the runs 8 + 1 + 6
// make 15.
static_assert (Runs (progSpecHead).Words() + ModuleRecordHeader::shortHeaderWords == ModuleRecordDefaults::progSpecFirstSlotWord
               && Runs (progSpecSlot).Words() == ModuleRecordDefaults::progSpecSlotWords);

constexpr std::array<int8_t, K::count> BuildRowOfKind()
{
    std::array<int8_t, K::count> rows {};
    // Row 0 is a real row, so kinds without a default need -1, not the zero of an initialised
    // array. An int8_t entry limits the table to 128 rows.
    rows.fill (-1);
    for (int i = 0; i < tableSize; ++i)
        rows[(size_t) table[i].kind] = (int8_t) i;
    return rows;
}

constexpr auto rowOfKind = BuildRowOfKind();

// Null means that the kind has no default. The kind is checked first because it then indexes
// `rowOfKind`.
const KindDefaults* FindRow (int kind) noexcept
{
    if (! K::IsKnown (kind))
        return nullptr;
    const int row = rowOfKind[(size_t) kind];
    return row < 0 ? nullptr : &table[row];
}

// Expands the runs and returns the position behind the last word written, so that head, blocks and
// tail can be chained. It checks no bounds: the caller must have made sure that list.Words() words
// fit.
int16_t* Put (const RunList& list, int16_t* out) noexcept
{
    for (int i = 0; i < list.count; ++i)
        out = std::fill_n (out, list.runs[i].count, list.runs[i].value);
    return out;
}

int HeaderWordsOf (int kind) noexcept
{
    return ModuleKindTable::UsesLongHeader (kind) ? ModuleRecordHeader::longHeaderWords
                                                  : ModuleRecordHeader::shortHeaderWords;
}

// The header writers mask or narrow their values without reporting it. Without this check, number
// 256 in a short header would be stored as 0 and name another record. The long form stops at
// 0x7fff because word 2 is read back as signed.
bool FitsHeader (int kind, int number, int level) noexcept
{
    const int maxNumber = ModuleKindTable::UsesLongHeader (kind) ? 0x7fff : 0xff;
    return number >= 0 && number <= maxNumber && level >= 0 && level <= 0xff;
}
} // namespace

bool ModuleRecordDefaults::HasDefault (int kind) noexcept { return FindRow (kind) != nullptr; }

// The Effect row holds no runs, so its length has to come from EffectSlotRecord rather than from
// the table.
int ModuleRecordDefaults::GetRecordWords (int kind) noexcept
{
    const KindDefaults* row = FindRow (kind);
    if (row == nullptr)
        return 0;
    if (kind == K::effect)
        return EffectSlotRecord::lengthWords;
    return HeaderWordsOf (kind) + row->ParameterWords();
}

int ModuleRecordDefaults::GetKindCount() noexcept { return tableSize; }

int ModuleRecordDefaults::GetKindAt (int index) noexcept
{
    return index >= 0 && index < tableSize ? table[index].kind : -1;
}

int ModuleRecordDefaults::Write (int kind, int number, int level, std::span<int16_t> record) noexcept
{
    const KindDefaults* row = FindRow (kind);
    if (row == nullptr)
        return 0;
    // Effect leaves before the size and header checks below; EffectSlotRecord::Init gets the whole
    // span, and its result decides between the container length and 0.
    if (kind == K::effect)
        return EffectSlotRecord::Init (record, number, EffectSlotRecord::emptyKind, level) ? EffectSlotRecord::lengthWords : 0;

    const int words = GetRecordWords (kind);
    // Both tests come before the first write, so a refused call leaves the buffer unchanged. The
    // size test covers header and parameters together, which Put relies on.
    if (record.size() < (size_t) words || ! FitsHeader (kind, number, level))
        return 0;

    const int version = ModuleKindTable::GetVersion (kind);
    // The two forms count length in different units: bytes for the long header, words for the
    // short one. A sample has 4 + 24 = 28 words, stored as 56.
    if (ModuleKindTable::UsesLongHeader (kind))
        ModuleRecordHeader::WriteLong (record.data(), level, version, kind, number, false, words * 2);
    else
        ModuleRecordHeader::WriteShort (record.data(), level, version, kind, number, words);

    // For a keyboard the head starts at word 3, the outputs at 8, 16, 24 and 32, and writing ends
    // before word 40.
    int16_t* out = Put (row->head, record.data() + HeaderWordsOf (kind));
    for (int i = 0; i < row->repeat; ++i)
        out = Put (row->block, out);
    Put (row->tail, out);
    return words;
}

// Turns the instance into kind, number and level and leaves the rest to Write, which also returns
// 0 when the instance's kind has no row.
int ModuleRecordDefaults::WriteForInstance (int instance, std::span<int16_t> record) noexcept
{
    if (! ModuleInstanceTable::IsInstance (instance))
        return 0;
    return Write (ModuleInstanceTable::GetKind (instance), ModuleInstanceTable::GetNumber (instance),
                  ModuleInstanceTable::GetLevel (instance), record);
}

// The comparison is exact, including upper and lower case. The null test is needed because strcmp
// requires a string.
bool ModuleRecordDefaults::InitByKindName (std::span<int16_t> record, const char* kindName, int number, int level) noexcept
{
    if (kindName == nullptr)
        return false;
    // The first matching name ends the search even if Write refuses, so a false result does not
    // tell an unknown name from a short buffer or a number out of range.
    for (const KindDefaults& row : table)
        if (std::strcmp (GetModuleKindName (row.kind), kindName) == 0)
            return Write (row.kind, number, level, record) > 0;
    return false;
}

// Expects the span to start at the output itself, not at the record: output 2 starts at word 8 + 2
// * 8 = 24. Words behind the eighth are not touched.
bool ModuleRecordDefaults::InitKeyboardOutput (std::span<int16_t> output) noexcept
{
    if (output.size() < (size_t) keyboardOutputWords)
        return false;
    Put (Runs (keyboardOutput), output.data());
    return true;
}

// The span starts at the slot, so slot 5 of a record is passed from word 4 + 5 * 15 = 79 on.
bool ModuleRecordDefaults::InitAssignmentSlot (std::span<int16_t> slot) noexcept
{
    if (slot.size() < (size_t) progSpecSlotWords)
        return false;
    Put (Runs (progSpecSlot), slot.data());
    return true;
}

} // namespace NORVELL_VEXEL
