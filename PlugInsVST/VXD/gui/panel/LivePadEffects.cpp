/*
 * Translates between the live pad's stored effect values and the texts its labels show. The
 * lookups are stateless: an effect kind picks a table and a type index picks its row, with empty
 * text for an index outside it. Slicer values take an extra step, because they are stored as a
 * single bit and must first be turned into an index.
 */
#include "LivePadEffects.h"

namespace NORVELL_VEXEL
{
namespace
{
struct Names
{
    const char* longName;
    const char* shortName;
};
// The row order in these name tables is the type index, so moving a row renames a stored effect.
constexpr Names filterNames[] = { { "Low pass", "LPF" },  { "Band pass", "BPF" }, { "High pass", "HPF" }, { "OB LPF", "OB-L" },
                                  { "OB BPF", "OB-B" },   { "OB HPF", "OB-H" },   { "OB MMF1", "MMF1" },   { "OB MMF2", "MMF2" } };
constexpr Names slicerNames[] = { { "Repeat", "Rpeat" }, { "Tape", "Tape" },     { "Reverse", "Rev" },     { "Strobe", "Strb" },
                                  { "Pan", "Pan" },       { "Repeat Mix", "Mix" }, { "BitCrusher", "Bit" } };
constexpr Names rollerNames[] = { { "Roller", "Roll" }, { "Cut/Res", "MP1" }, { "Aux1/Aux2", "MP2" }, { "Vol/Pan", "MP3" } };

// SlicerEffectOf uses these texts; rows 5 and 6 are worded differently from the long names that
// EffectName returns.
constexpr const char* slicerDisplayNames[] = { "Repeat", "Tape", "Reverse", "Strobe", "Pan", "Repeat mixed", "Bit Crusher" };

// As stored: some texts carry trailing blanks.
constexpr const char* sizeTexts[7][6] = {
    { "1/4", "3/16", "1/8", "1/16", "1/32", "1/64" },
    { "8  ", "4  ", "2  ", "1  ", "1/2", "1/4" },
    { "1   ", "1/2 ", "1/4 ", "1/8 ", "1/16", "1/32" },
    { "1/2'", "3/8'", "1/4'", "1/4 ", "1/8 ", "1/16" },
    { "1/4 ", "3/16", "1/8 ", "1/16", "1/32", "1/64" },
    { "1   ", "1/2 ", "3/8 ", "1/4", "1/8", "1/16" },
    { "2bits", "3bits", "4bits", "5bits", "6bits", "7bits" },
};

template <size_t N>
juce::String Pick (const Names (&table)[N], int index, bool shortName)
{
    // N comes from the table itself, so the range check follows when a row is added.
    if (index < 0 || index >= (int) N)
        return {};
    return shortName ? table[index].shortName : table[index].longName;
}
} // namespace

juce::String LivePadEffects::EffectName (int kind, int index, bool shortName, int rollerEffectCount)
{
    switch (kind)
    {
        case filter: return Pick (filterNames, index, shortName);
        case slicer: return Pick (slicerNames, index, shortName);
        case roller: return rollerEffectCount == 1 ? juce::String() : Pick (rollerNames, index, shortName);
        default: return {};
    }
}

int LivePadEffects::SlicerIndexOf (float value) noexcept
{
    // The value is a bit divided by 32: 0.125 gives 4, which stands at index 3. Zero is an entry
    // too, so "Repeat" is the effect with no bit set.
    const int bit = (int) (value * 32.0f);
    constexpr int bits[] = { 0, 1, 2, 4, 8, 16, 32 };
    for (int i = 0; i < slicerEffects; ++i)
        if (bits[i] == bit)
            return i;
    return -1;
}

LivePadEffects::SlicerEffect LivePadEffects::SlicerEffectOf (float value)
{
    const int index = SlicerIndexOf (value);
    // Index 0 is also a real effect, so a caller tells an unknown value apart by its empty name.
    if (index < 0)
        return { 0, {} };
    return { index, slicerDisplayNames[index] };
}

// Answers for the same ranges as EffectName; a row added to a name table needs its count changed
// here as well.
bool LivePadEffects::HasName (int kind, int index, int rollerEffectCount) noexcept
{
    switch (kind)
    {
        case filter: return index >= 0 && index < filterTypes;
        case slicer: return index >= 0 && index < slicerEffects;
        case roller: return rollerEffectCount != 1 && index >= 0 && index < 4;
        default: return false;
    }
}

juce::String LivePadEffects::SlicerSizeText (int effect, int size)
{
    // Both indexes are checked before the lookup, since the table is a plain array without bounds
    // checks.
    if (effect < 0 || effect >= slicerEffects || size < 0 || size >= slicerSizes)
        return {};
    return sizeTexts[effect][size];
}

juce::String LivePadEffects::RollerRateText (int column, bool upperRow, bool triplet)
{
    constexpr const char* tripletRates[] = { "1/4T", "1/8T", "1/16T", "1/32T" };
    constexpr const char* dottedRates[] = { "1/4.", "1/8.", "1/16.", "1/32." };
    constexpr const char* plainRates[] = { "1/4", "1/8", "1/16", "1/32" };
    if (column < 0 || column > 3)
        return {};
    // The lower row has plain rates whatever `triplet` says; the flag chooses between the two
    // upper sets.
    if (! upperRow)
        return plainRates[column];
    return triplet ? tripletRates[column] : dottedRates[column];
}

LivePadEffects::AxisNames LivePadEffects::AxisNamesOf (int kind, int rollerEffect)
{
    switch (kind)
    {
        case filter:
        case instrumentFilter: return { "Cutoff", "Resonance" };
        case sends: return { "Aux 1", "Aux 2" };
        case panLevel: return { "Pan", "Level" };
        case roller:
            if (rollerEffect == 1)
                return { "Cutoff", "Resonance" };
            if (rollerEffect == 2)
                return { "Aux1", "Aux2" };
            // The horizontal axis is pan and the vertical one volume, the reverse of the order in
            // the type's long name, "Vol/Pan". PointWrites in LivePadRules assigns x and y the
            // same way.
            if (rollerEffect == 3)
                return { "Pan", "Volume" };
            return {};
        default: return {};
    }
}

} // namespace NORVELL_VEXEL
