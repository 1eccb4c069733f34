#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** What the live pad writes and shows, as plain decisions: the parameters a
    point on the pad writes in each mode and effect kind, the type cells a
    held mode key selects, the type a second press moves on to, where the
    engine's values put the pad's point, and the cells and colours the pad
    draws. X and Y run 0..1 across the pad, Y = 0 at the top. */
class LivePadRules
{
public:
    struct Write
    {
        int id;
        float value;
        bool notify;
    };
    using Writes = std::vector<Write>;

    static constexpr int fullModes = 3, smallModes = 6;

    /** The pad position the engine remembers for mode m (3851 + m, 3857 + m). */
    static int RememberedX (int mode) noexcept;
    static int RememberedY (int mode) noexcept;
    /** Mode 0 and the small model's touch modes keep Y turned over (0 at the bottom). */
    static bool StoresYTurned (int mode) noexcept { return mode == 0 || mode >= fullModes; }
    /** The latch of mode m (3845 + m); the bypass of modes 0..2 (none for others: -1). */
    static int LatchId (int mode) noexcept;
    static int BypassId (int mode) noexcept;

    /** The writes of a point in a mode 0..2 whose record names effect `kind`. */
    static Writes PointWrites (int mode, int kind, float x, float y, NJGuiInterface& gui);
    /** The small model's modes 3..5: the selected drum's pairs. */
    static Writes TouchModeWrites (int mode, float x, float y);
    /** The type cell under a point while the mode key is held: 0..3 above, 4..7 below. */
    static int TypeCell (float x, float y) noexcept;
    /** The writes that select type `cell` of `kind` (after 3841 = cell). */
    static Writes SelectTypeWrites (int cell, int kind, int rollerEffectCount);
    /** A second press on the active unlatched mode: its next type. */
    static std::optional<Write> NextTypeWrite (int mode, NJGuiInterface& gui, int rollerEffectCount);

    /** The slicer size (0..5) under a point: upper row 0, 1, 2, lower row 5, 4, 3. */
    static int SlicerSize (float x, float y) noexcept;
    /** The roller rate (1, 2, 4 or 8) under x. */
    static int RollerRate (float x) noexcept;
    /** Where the roller's rate puts the pad across: 0, 0.25, 0.5, 0.75; 0 for a rate below 1. */
    static float RateToX (float rate) noexcept;

    /** Where a parameter echo puts the pad's point, or nothing (the caller's
        current kind decides the selected drum's pairs). */
    static std::optional<juce::Point<float>> PointForEcho (int id, float value, int currentKind, NJGuiInterface& gui, int rollerEffectCount);

    /** The cell the type grid marks: the current type, or the next one while the key is only held. */
    static int MarkedTypeCell (int kind, int typeIndex, bool heldOnPad, int rollerEffectCount) noexcept;
    /** The filled cell of the slicer (k = 3) or roller (k = 4) grid of a w x h pad; empty without a point. */
    static juce::Rectangle<int> GridCell (int w, int h, int columns, float x, float y) noexcept;

    /** The trail's colour for a kind (filter by its type, roller by its effect). */
    static juce::Colour TrailColour (int kind, int filterType, int rollerEffect) noexcept;
    /** Each channel 255 - (255 - c) / 1.4, alpha kept. */
    static juce::Colour Brighter (juce::Colour c) noexcept;
    static juce::Colour FilterColour (int slot) noexcept;
    static juce::Colour RollerColour (int slot) noexcept;
    static juce::Colour SlicerColour (int effect) noexcept;
    static juce::Colour GridLineColour() noexcept { return juce::Colour (181, 224, 255).withAlpha (0.2f); }
    static juce::Colour FrameColour() noexcept { return juce::Colour (110, 205, 252); }

    LivePadRules() = delete;
};

} // namespace NORVELL_VEXEL
