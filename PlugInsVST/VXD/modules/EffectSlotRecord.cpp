/*
 * Builds the 16-bit word record of an effect slot: a container with its own few words, followed by
 * a nested record for the chosen effect kind. Init lays down the header, the container words and
 * the nested defaults. InitEffectRecordForType calls it and then overwrites selected nested words
 * and the mix, so that order matters. ApplyEffectTypeExtraDefaults writes a separate, smaller set
 * into a record that already exists. The tables are checked against the record layout at compile
 * time.
 */
#include "EffectSlotRecord.h"

#include "VXD/modules/handlers/ParameterWord.h"
#include "ModuleRecordDefaults.h"

#include "VXD/modules/effects/EffectKnobTable.h"
#include "VXD/modules/effects/EffectSlotTable.h"
#include "VXD/modules/effects/MDALimiterModule.h"

#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleRecordHeader.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
namespace K = ModuleKinds;

// A kind missing here gets an all-zero nested area from Init, so a new effect needs an entry,
// which the check below then measures.
constexpr int nestedKinds[] {
    K::reverb2, K::bypass, K::bitCrusher, K::chorus, K::delay, K::reverb, K::plateReverb, K::distortion,
    K::paramEq, K::analogDualPhaser, K::compressor, K::mdaDegrade, K::mdaFlanger, K::mdaRoundPanner,
    K::mdaSubBass, K::mdaLimiter, K::kestrelModularChorus, K::mdaDubDelay, K::mdaDetune, K::mdaLeslie,
    K::vocalFilter, K::paramEq10 };

constexpr bool EveryNestedRecordFits()
{
    // The nested area is sized for a short header plus the kind's words, so a kind with a long
    // header is refused outright.
    for (int kind : nestedKinds)
        if (ModuleKindTable::UsesLongHeader (kind)
            || ModuleKindTable::GetWordCount (kind) + ModuleRecordHeader::shortHeaderWords > EffectSlotRecord::nestedWords)
            return false;
    return true;
}
static_assert (EveryNestedRecordFits(), "every nested default fits the container's nested area");

/** One container column and the word a kind starts it with. */
struct ColumnWord
{
    // Counted from the start of the container, not of the nested record. Ten container words and
    // three nested header words come first, so column 13 is the nested record's first parameter.
    int column;
    int16_t word;
};

struct KindDefaults
{
    int kind;
    // Only a view; the word arrays it points to are constants that live as long as the program.
    std::span<const ColumnWord> words;
};

constexpr ColumnWord kestrelWords[] { { 13, 1 },    { 14, 5722 }, { 15, 8128 }, { 16, 1885 },
                                      { 17, 2763 }, { 18, 5722 }, { 19, 16256 } };
constexpr ColumnWord dubDelayWords[] { { 13, 16256 }, { 14, 7087 }, { 15, 6502 }, { 16, 8128 },
                                       { 17, 1625 },  { 18, 6047 }, { 19, 16256 } };
constexpr ColumnWord detuneWords[] { { 13, 7380 }, { 14, 16256 }, { 15, 8128 }, { 16, 8128 } };
constexpr ColumnWord leslieWords[] { { 13, 1 },    { 14, 8128 }, { 15, 8128 }, { 16, 9753 },
                                     { 17, 11379 }, { 18, 9753 }, { 19, 11379 }, { 21, 8128 } };
constexpr ColumnWord vocalFilterWords[] { { 20, 8128 }, { 21, 2032 }, { 23, 4064 }, { 24, 4064 }, { 26, 12192 },
                                          { 27, 4064 }, { 29, 4064 }, { 30, 12192 }, { 32, 12192 }, { 33, 12192 } };
constexpr ColumnWord graphEqWords[] { { 13, 16256 } };
// The limiter's record defaults are all zero, a -40 dB threshold with 20 dB
// less gain: a limiter picked starts from the values its module starts with.
constexpr int16_t LimiterWord (int value) { return (int16_t) (MDALimiterModule::defaults[value] * (float) EffectKnobTable::fullScale); }
constexpr int limiterFirstColumn = 17;  // threshold, gain, attack, release, knee
// Computed from the module's own defaults at compile time, so a change there carries over. The
// scaled value is cut toward zero, not rounded.
constexpr ColumnWord limiterWords[] { { limiterFirstColumn, LimiterWord (0) },     { limiterFirstColumn + 1, LimiterWord (1) },
                                      { limiterFirstColumn + 2, LimiterWord (2) }, { limiterFirstColumn + 3, LimiterWord (3) },
                                      { limiterFirstColumn + 4, LimiterWord (4) } };

constexpr KindDefaults extraWords[] {
    { K::kestrelModularChorus, kestrelWords }, { K::mdaDubDelay, dubDelayWords }, { K::mdaDetune, detuneWords },
    { K::mdaLeslie, leslieWords },             { K::vocalFilter, vocalFilterWords }, { K::paramEq10, graphEqWords },
    { K::mdaLimiter, limiterWords },
};

// Written when the user picks the kind.
constexpr ColumnWord paramEqSwitches[] { { 29, 1 }, { 30, 1 }, { 31, 0 }, { 32, 1 } };
// The same values as columns 14 and 18 of kestrelWords. They change nothing on a freshly built
// record, but reset these two columns on one that holds other values.
constexpr ColumnWord kestrelTimes[] { { 14, 5722 }, { 18, 5722 } };
constexpr KindDefaults pickedWords[] { { K::paramEq, paramEqSwitches }, { K::kestrelModularChorus, kestrelTimes } };

std::span<const ColumnWord> WordsOf (std::span<const KindDefaults> table, int kind) noexcept
{
    for (const KindDefaults& entry : table)
        if (entry.kind == kind)
            return entry.words;
    // A kind without an entry yields an empty span, for which Write does nothing.
    return {};
}

/** Writes all the words, or none when the record is too short for one. */
void Write (std::span<const ColumnWord> words, std::span<int16_t> record) noexcept
{
    // All columns are checked before the first write, so a short record is never left half
    // changed.
    for (const ColumnWord& w : words)
        if ((size_t) w.column >= record.size())
            return;
    for (const ColumnWord& w : words)
        record[(size_t) w.column] = w.word;
}

constexpr bool ExtraWordsFitTheRecord()
{
    for (const auto& table : { std::span<const KindDefaults> (extraWords), std::span<const KindDefaults> (pickedWords) })
        for (const KindDefaults& entry : table)
            for (const ColumnWord& w : entry.words)
                if (w.column < EffectSlotRecord::nestedFirstWord + ModuleRecordHeader::shortHeaderWords
                    || w.column >= EffectSlotRecord::lengthWords)
                    return false;
    return true;
}
// Keeps the tables from touching the container's own words or the nested header, and from running
// past the record's end.
static_assert (ExtraWordsFitTheRecord(), "extra defaults are parameter columns of the nested record");

constexpr int mixWord = EffectSlotRecord::mixWord;
constexpr float fullScale = (float) ParameterWord::fullScale;

// Words 3 to 9 of a fresh container: present, bypass off, mix 0.
constexpr int16_t ownWords[] { 1, 0, 0, 0, 0, -1, 0 };
// Three header words plus these seven give ten, the index where the nested record starts; adding
// or dropping a word breaks the build.
static_assert (3 + (int) std::size (ownWords) == EffectSlotRecord::nestedFirstWord);
} // namespace

bool EffectSlotRecord::HasNestedDefault (int effectKind) noexcept
{
    return std::find (std::begin (nestedKinds), std::end (nestedKinds), effectKind) != std::end (nestedKinds);
}

bool EffectSlotRecord::Init (std::span<int16_t> record, int number, int effectKind, int level) noexcept
{
    // Number and level must each fit in one byte. The test precedes every write, so a refused
    // record keeps its old content.
    if (record.size() < (size_t) lengthWords || number < 0 || number > 0xff || level < 0 || level > 0xff)
        return false;

    // The container's header carries the general effect kind; the chosen kind only decides what
    // goes into the nested area.
    ModuleRecordHeader::WriteShort (record.data(), level, ModuleKindTable::GetVersion (K::effect), K::effect, number,
                                    lengthWords);
    std::copy (std::begin (ownWords), std::end (ownWords), record.begin() + ModuleRecordHeader::shortHeaderWords);

    const auto nested = record.subspan ((size_t) nestedFirstWord, (size_t) nestedWords);
    // Cleared first, so that no words of an earlier effect remain when the new kind's record is
    // shorter than the area.
    std::fill (nested.begin(), nested.end(), int16_t { 0 });
    if (HasNestedDefault (effectKind))
        ModuleRecordDefaults::Write (effectKind, number, nestedLevel, nested);
    // Also true for a kind without a nested default, whose nested area then stays zero.
    return true;
}

float GetEffectDefaultMix (int kind) noexcept
{
    switch (kind)
    {
        case K::reverb2:
        case K::delay:
        case K::reverb:
        case K::plateReverb:
            return 0.3f;
        case K::chorus:
        case K::analogDualPhaser:
        case K::kestrelModularChorus:
        case K::mdaDubDelay:
            return 0.5f;
        // Kinds not named above, unknown ones included, start at full mix.
        default:
            return 1.0f;
    }
}

bool InitEffectRecordForType (int kind, int channel, int number, std::span<int16_t> record) noexcept
{
    // Refused before anything is written, so the slot's current record survives.
    if (IsEffectTypeUnavailableForSlot (kind, channel))
        return false;
    // Channels below trackChannels belong to a track and get the program level; the remaining ones
    // get the global level.
    const int level = channel < EffectSlotTable::trackChannels ? programLevel : globalLevel;
    if (! EffectSlotRecord::Init (record, number, kind, level))
        return false;
    // Has to follow Init, which refills the whole nested area and would wipe these words.
    Write (WordsOf (extraWords, kind), record);
    // Replaces the mix of 0 that Init wrote. The fraction, such as 0.3 for a delay, is scaled to
    // the word range and cut to a whole number.
    record[(size_t) mixWord] = (int16_t) (int) (GetEffectDefaultMix (kind) * fullScale);
    return true;
}

void ApplyEffectTypeExtraDefaults (int kind, std::span<int16_t> record) noexcept
{
    // Touches only the listed columns, so the other settings and the mix stay. Kinds outside
    // pickedWords leave the record unchanged.
    Write (WordsOf (pickedWords, kind), record);
}

} // namespace NORVELL_VEXEL
