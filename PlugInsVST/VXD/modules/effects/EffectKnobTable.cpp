#include "EffectKnobTable.h"

#include "VXD/modules/ModuleKind.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace K = ModuleKinds;

constexpr int scratcherKind = 93; // named and counted, but without knob columns
constexpr int maxKnobs = 10;
constexpr int full = EffectKnobTable::fullScale;

struct Knob
{
    int column = EffectKnobTable::noSuchKnob;
    int max = full;
};

struct EffectKinds
{
    int kind;
    const char* shortName;
    int knobCount;
    int columnCount;
    Knob knobs[maxKnobs];
};

constexpr Knob Switch (int column) { return { column, 1 }; }

constexpr EffectKinds effects[] = {
    { K::reverb2, "Reverb", 7, 12, { { 9 }, { 10 }, { 11 }, { 7 }, { 8 }, { 6 }, { 5 } } },
    { K::bypass, "-", 0, 0, {} },
    { K::bitCrusher, "Crush", 2, 12, { { 9, 15 }, { 10, 9 } } },
    { K::chorus, "Chorus", 7, 16, { { 9 }, { 10 }, Switch (11), { 12 }, { 13 }, { 14 }, { 15 } } },
    { K::delay, "Delay", 8, 21, { Switch (19), Switch (18), Switch (20), { 9 }, { 11 }, { 16 }, { 10 }, { 12 } } },
    { K::plateReverb, "Plate", 6, 15, { { 7 }, { 8 }, { 9 }, { 10 }, { 11 }, { 12 } } },
    { K::distortion, "Dist", 3, 18, { Switch (11), { 10 }, { 8 } } },
    { K::paramEq, "Param EQ", 10, 24,
      { { 9 }, { 10 }, Switch (19), { 11 }, { 13 }, { 12 }, Switch (20), { 17 }, { 18 }, Switch (22) } },
    { K::analogDualPhaser, "Phaser", 10, 30,
      { { 10 }, { 12 }, Switch (13), { 14 }, { 15 }, { 17 }, Switch (18), { 19 }, Switch (22), Switch (21) } },
    { K::compressor, "Comp", 6, 14, { { 8 }, { 9 }, { 10 }, { 12 }, { 13 }, { 11 } } },
    { K::mdaDegrade, "Destroy", 6, 13, { { 7 }, { 8 }, { 9 }, { 10 }, { 11 }, { 12 } } },
    { K::mdaFlanger, "Flanger", 4, 11, { { 7 }, { 8 }, { 9 }, { 10 } } },
    { K::mdaRoundPanner, "SpPan", 2, 9, { { 7 }, { 8 } } },
    { K::mdaSubBass, "SubGen", 4, 11, { { 7 }, { 8 }, { 9 }, { 10 } } },
    { K::mdaLimiter, "Limiter", 5, 12, { { 7 }, { 8 }, { 9 }, { 10 }, { 11 } } },
    { scratcherKind, "Scratcher", 2, 0, {} },
    { K::kestrelModularChorus, "A.Chorus", 6, 10, { { 4 }, { 8 }, { 5 }, { 6 }, { 7 }, Switch (3) } },
    { K::mdaDubDelay, "A.Delay", 6, 10, { { 4 }, { 6 }, { 5 }, { 9 }, { 8 }, { 7 } } },
    { K::mdaDetune, "PS.Chorus", 4, 7, { { 6 }, { 4 }, { 3 }, { 5 } } },
    { K::mdaLeslie, "Leslie", 8, 12, { Switch (3), { 8 }, { 7 }, { 9 }, { 5 }, { 6 }, { 4 }, { 10 } } },
    { K::vocalFilter, "VocFlt", 5, 24, { Switch (5), { 6 }, { 4 }, { 7 }, { 8 } } },
    { K::paramEq10, "Graph EQ", 10, 15, { { 5 }, { 7 }, { 8 }, { 9 }, { 10 }, { 11 }, { 12 }, { 13 }, { 14 }, { 6 } } },
};

// The vocal filter's second page: the five vowel positions, full scale.
constexpr int vocalFilterSecondPage[] = { 10, 11, 13, 14, 16, 17, 19, 20, 22, 23 };
constexpr int secondPageKnobCount = (int) (sizeof (vocalFilterSecondPage) / sizeof (vocalFilterSecondPage[0]));

constexpr bool KnobCountsFitTheirTables()
{
    for (const auto& e : effects)
        if (e.knobCount < 0 || e.knobCount > maxKnobs)
            return false;
    return true;
}
static_assert (KnobCountsFitTheirTables(), "every kind's knobs fit its row");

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
    if (knob == EffectKnobTable::bypassKnob)
        return EffectKnobTable::bypassColumn;
    if (knob == EffectKnobTable::dryWetKnob)
        return EffectKnobTable::dryWetColumn;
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
    if (kind == K::bypass)
        return 0;
    const auto* e = Find (kind);
    if (e == nullptr || knob < 0 || knob >= e->knobCount)
        return full;
    return e->knobs[knob].max;
}

} // namespace NORVELL_VEXEL
