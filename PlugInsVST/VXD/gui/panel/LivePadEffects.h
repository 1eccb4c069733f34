#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** The live pad's effect kinds and their names: the types of each mode's
    effect, the slicer effects as 111 stores them, and the texts the pad's
    labels show (axis names, slicer sizes, roller rates). */
class LivePadEffects
{
public:
    enum Kind
    {
        filter = 0,
        slicer = 1,
        roller = 2,
        instrumentFilter = 3,
        sends = 4,
        panLevel = 5
    };

    static constexpr int filterTypes = 8, slicerEffects = 7, slicerSizes = 6;

    /** The long or short name of type `index` of `kind`; empty for another
        index (and for every roller type while there is one roller effect). */
    static juce::String EffectName (int kind, int index, bool shortName, int rollerEffectCount);

    struct SlicerEffect
    {
        int index;
        juce::String name;
    };
    /** The slicer effect that 111 holds (one bit of 32); index 0 and no name for a value that is no bit. */
    static SlicerEffect SlicerEffectOf (float value);
    /** The index alone, for painting (no text made). */
    static int SlicerIndexOf (float value) noexcept;
    /** Whether type `index` of `kind` has a name, without making the text. */
    static bool HasName (int kind, int index, int rollerEffectCount) noexcept;
    /** The filter type that 5 holds (0..7, rounded). */
    static int FilterTypeOf (float value) noexcept { return (int) (value * 7.0f + 0.5f); }
    /** The roller effect that 3839 holds among `count` (rounded). */
    static int RollerEffectOf (float value, int count) noexcept { return (int) (value * (float) count + 0.5f); }

    /** The size label of slicer effect `effect` (0..6) and size (0..5); empty outside. */
    static juce::String SlicerSizeText (int effect, int size);
    /** Roller rate label `column` (0..3) of the upper (triplet or dotted) or lower row. */
    static juce::String RollerRateText (int column, bool upperRow, bool triplet);

    struct AxisNames
    {
        juce::String x, y;
    };
    /** The axis names of a kind (roller by its effect); empty where the pad has cells instead. */
    static AxisNames AxisNamesOf (int kind, int rollerEffect);

    LivePadEffects() = delete;
};

} // namespace NORVELL_VEXEL
