/*
 * Answers questions about effect knobs from one constant table with a row per kind. Find looks up
 * the row, and each query has its own neutral answer for a kind or knob without an entry.
 * GetEffectKnobColumn also resolves the bypass and dry/wet knobs and the vocal filter's second
 * page, which lie outside the rows. GetEffectKnobValue builds on it: it finds the knob's column,
 * shifts it into the container record and converts the word there as the row prescribes.
 */
#include "EffectKnobTable.h"

#include "VXD/modules/ModuleKind.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
namespace
{
namespace K = ModuleKinds;

constexpr int scratcherKind = 93; // named and counted, but without knob columns
// Numbered knobs end at 9 because 10 and 11 mean bypass and dry/wet. With a larger limit,
// GetEffectKnobColumn would answer for those two before reaching a row's own knob 10.
constexpr int maxKnobs = 10;
constexpr int full = EffectKnobTable::fullScale;

/** How a knob reads its word back as a value. */
enum class Read : uint8_t
{
    scaled,  // word / divisor
    raw,     // the word itself
    rawUpTo2 // the word itself, 2 for any word of 3 or more
};

// The defaults describe a plain full-scale knob, so Plain needs to give only the column.
struct Knob
{
    // Entries a row leaves out keep this default. The scratcher counts two knobs but lists none,
    // so both report noSuchKnob and read as 0.
    int column = EffectKnobTable::noSuchKnob;
    int max = full;
    // Used by Read::scaled only, and independent of max: Stepped (3, 1, 2) has a max of 1 and
    // reads a word of 2 as 1.0.
    float divisor = (float) full;
    Read read = Read::scaled;
    // Consulted only in rows set to Automation::marked; in an `all` row it has no effect.
    bool automatable = true;
};

/** Which knobs of a kind the host may automate. */
enum class Automation : uint8_t
{
    all,      // every knob
    marked,   // every knob but those marked not automatable
    none
};

// The rows fill these fields by position, so a new or moved field means changing every row.
struct EffectKinds
{
    int kind;
    const char* shortName;
    int knobCount;
    int columnCount;
    Automation automation;
    Knob knobs[maxKnobs];
};

constexpr Knob Plain (int column) { return { column }; }
/** A knob that writes at most `max` and reads its word / `divisor`. */
constexpr Knob Stepped (int column, int max, int divisor) { return { column, max, (float) divisor }; }
/** An on/off knob: writes 0 or 1 and reads its word. */
constexpr Knob Switch (int column, bool automatable = false) { return { column, 1, 1.0f, Read::raw, automatable }; }
// For a continuous knob in a marked row that the host must not automate; Switch already defaults
// to that.
constexpr Knob NotAutomated (int column) { return { column, full, (float) full, Read::scaled, false }; }

constexpr auto all = Automation::all;
constexpr auto marked = Automation::marked;

// A knob's number is its place in the row, so reordering entries changes which column a knob
// drives. The distortion's knobs 0, 1 and 2 drive columns 11, 10 and 8: the function, drive and
// outGain of its parameter handler. Its column count of 18 covers columns 0 to 17. Each kind needs
// a single row, as Find stops at the first match.
constexpr EffectKinds effects[] = {
    { K::reverb2, "Reverb", 7, 12, all, { Plain (9), Plain (10), Plain (11), Plain (7), Plain (8), Plain (6), Plain (5) } },
    { K::bypass, "-", 0, 0, Automation::none, {} },
    { K::bitCrusher, "Crush", 2, 12, all, { Stepped (9, 15, 15), Stepped (10, 9, 9) } },
    { K::chorus, "Chorus", 7, 16, marked,
      { Plain (9), Plain (10), Switch (11), Plain (12), Plain (13), Plain (14), NotAutomated (15) } },
    { K::delay, "Delay", 8, 21, marked,
      { Switch (19), Switch (18), Switch (20), Plain (9), Plain (11), Plain (16), Plain (10), Plain (12) } },
    { K::plateReverb, "Plate", 6, 15, all, { Plain (7), Plain (8), Plain (9), Plain (10), Plain (11), Plain (12) } },
    { K::distortion, "Dist", 3, 18, marked, { { 11, 1, 1.0f, Read::rawUpTo2, false }, Plain (10), Plain (8) } },
    { K::paramEq, "Param EQ", 10, 24, marked,
      { Plain (9), Plain (10), Switch (19), Plain (11), Plain (13), Plain (12), Switch (20), Plain (17), Plain (18), Switch (22) } },
    { K::analogDualPhaser, "Phaser", 10, 30, marked,
      { Plain (10), Plain (12), Switch (13), Plain (14), Plain (15), Plain (17), Switch (18), Plain (19), Switch (22), Switch (21) } },
    { K::compressor, "Comp", 6, 14, all, { Plain (8), Plain (9), Plain (10), Plain (12), Plain (13), Plain (11) } },
    { K::mdaDegrade, "Destroy", 6, 13, all, { Plain (7), Plain (8), Plain (9), Plain (10), Plain (11), Plain (12) } },
    { K::mdaFlanger, "Flanger", 4, 11, all, { Plain (7), Plain (8), Plain (9), Plain (10) } },
    { K::mdaRoundPanner, "SpPan", 2, 9, all, { Plain (7), Plain (8) } },
    { K::mdaSubBass, "SubGen", 4, 11, all, { Plain (7), Plain (8), Plain (9), Plain (10) } },
    { K::mdaLimiter, "Limiter", 5, 12, all, { Plain (7), Plain (8), Plain (9), Plain (10), Plain (11) } },
    { scratcherKind, "Scratcher", 2, 0, all, {} },
    { K::kestrelModularChorus, "A.Chorus", 6, 10, all, { Plain (4), Plain (8), Plain (5), Plain (6), Plain (7), Stepped (3, 1, 2) } },
    { K::mdaDubDelay, "A.Delay", 6, 10, all, { Plain (4), Plain (6), Plain (5), Plain (9), Plain (8), Plain (7) } },
    { K::mdaDetune, "PS.Chorus", 4, 7, all, { Plain (6), Plain (4), Plain (3), Plain (5) } },
    { K::mdaLeslie, "Leslie", 8, 12, all,
      { Stepped (3, 1, 2), Plain (8), Plain (7), Plain (9), Plain (5), Plain (6), Plain (4), Plain (10) } },
    { K::vocalFilter, "VocFlt", 5, 24, all, { Switch (5, true), Plain (6), Plain (4), Plain (7), Plain (8) } },
    { K::paramEq10, "Graph EQ", 10, 15, all,
      { Plain (5), Plain (7), Plain (8), Plain (9), Plain (10), Plain (11), Plain (12), Plain (13), Plain (14), Plain (6) } },
};

// The vocal filter's second page: the five vowel positions, full scale.
constexpr int vocalFilterSecondPage[] = { 10, 11, 13, 14, 16, 17, 19, 20, 22, 23 };
constexpr int secondPageKnobCount = (int) (sizeof (vocalFilterSecondPage) / sizeof (vocalFilterSecondPage[0]));

// The counts are typed by hand, and the queries index knobs with any number below them. A count
// above maxKnobs would read past the row, so it stops the build instead.
constexpr bool KnobCountsFitTheirTables()
{
    for (const auto& e : effects)
        if (e.knobCount < 0 || e.knobCount > maxKnobs)
            return false;
    return true;
}
static_assert (KnobCountsFitTheirTables(), "every kind's knobs fit its row");

// Null for a kind without a row; callers test for it before using the result.
const EffectKinds* Find (int kind) noexcept
{
    for (const auto& e : effects)
        if (e.kind == kind)
            return &e;
    return nullptr;
}
} // namespace

const char* GetEffectShortName (int kind) noexcept
{
    const auto* e = Find (kind);
    return e != nullptr ? e->shortName : "-";
}

int GetEffectKnobCount (int kind, bool mainPage) noexcept
{
    if (! mainPage)
        return kind == K::vocalFilter ? secondPageKnobCount : 0;
    const auto* e = Find (kind);
    return e != nullptr ? e->knobCount : 0;
}

int GetEffectColumnCount (int kind) noexcept
{
    const auto* e = Find (kind);
    return e != nullptr ? e->columnCount : 0;
}

int GetEffectKnobColumn (int kind, int knob, bool mainPage) noexcept
{
    // Tested before the kind, so these two knobs have their columns even in an empty slot.
    if (knob == EffectKnobTable::bypassKnob)
        return EffectKnobTable::bypassColumn;
    if (knob == EffectKnobTable::dryWetKnob)
        return EffectKnobTable::dryWetColumn;
    // Comes before the range test, so an empty slot answers column 12 for negative knob numbers
    // too.
    if (kind == K::bypass)
        return EffectKnobTable::emptySlotColumn;
    if (knob < 0)
        return EffectKnobTable::noSuchKnob;

    if (! mainPage)
        return kind == K::vocalFilter && knob < secondPageKnobCount ? vocalFilterSecondPage[knob]
                                                                    : EffectKnobTable::noSuchKnob;

    const auto* e = Find (kind);
    if (e == nullptr || knob >= e->knobCount)
        return EffectKnobTable::noSuchKnob;
    return e->knobs[knob].column;
}

int GetEffectKnobMax (int kind, int knob) noexcept
{
    // The empty slot's row has no knobs, so without this test it would fall through to full scale
    // below.
    if (kind == K::bypass)
        return 0;
    const auto* e = Find (kind);
    if (e == nullptr || knob < 0 || knob >= e->knobCount)
        return full;
    return e->knobs[knob].max;
}

float GetEffectKnobValue (std::span<const int16_t> containerRecord, int kind, int knob, bool mainPage) noexcept
{
    const int nested = GetEffectKnobColumn (kind, knob, mainPage);
    const auto* e = Find (kind);
    // Knobs 10 and 11 have negative nested columns and therefore read as 0 here. The knob count
    // applies to the main page only, since second-page knobs are not in the row.
    if (e == nullptr || nested < 0 || knob < 0 || (mainPage && knob >= e->knobCount))
        return 0.0f;
    // nested is at least 0 here, so the conversion cannot wrap. The vocal filter's knob 0 has
    // nested column 5 and reads container column 15, which needs a record of 16 words or more.
    const size_t column = (size_t) (nested + EffectKnobTable::containerColumnOffset);
    if (column >= containerRecord.size())
        return 0.0f;
    const int word = containerRecord[column];
    // The row's read modes describe main-page knobs, so the second page must return before they
    // are used. A word of 8128 gives 0.5.
    if (! mainPage)
        return (float) word / (float) full;

    const Knob& k = e->knobs[knob];
    switch (k.read)
    {
        case Read::raw: return (float) word;
        case Read::rawUpTo2: return word >= 3 ? 2.0f : (float) word;
        case Read::scaled: break;
    }
    // The bit crusher's knob 1 has divisor 9, so a word of 3 reads as about 0.33.
    return (float) word / k.divisor;
}

bool IsEffectKnobAutomatable (int kind, int knob) noexcept
{
    const auto* e = Find (kind);
    // Knob counts never exceed 10, so bypass and dry/wet are refused here for every kind.
    if (e == nullptr || knob < 0 || knob >= e->knobCount)
        return false;
    switch (e->automation)
    {
        case Automation::all: return true;
        case Automation::marked: return e->knobs[knob].automatable;
        case Automation::none: break;
    }
    return false;
}

} // namespace NORVELL_VEXEL
