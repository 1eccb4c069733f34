/*
 * Converts touches on the live pad into parameter writes, and parameter values back into the point
 * the pad should show. The functions that build writes return them for the caller to apply; they
 * read the interface for current values but change nothing themselves. Forward and backward
 * conversions must agree, or the marker would jump when a parameter echoes back. The remaining
 * functions work out which grid cell to mark and which colours to draw with.
 */
#include "LivePadRules.h"

#include "LivePadEffects.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
using E = LivePadEffects;
// The two bases lie six apart, so modes 0..5 get 3851-3856 for X and 3857-3862 for Y without
// overlapping.
constexpr int rememberedX = 3851, rememberedY = 3857;
const juce::Colour orange (255, 153, 0);
} // namespace

int LivePadRules::RememberedX (int mode) noexcept { return rememberedX + mode; }
int LivePadRules::RememberedY (int mode) noexcept { return rememberedY + mode; }
int LivePadRules::LatchId (int mode) noexcept { return P::touchLatchMode + mode; }

int LivePadRules::BypassId (int mode) noexcept
{
    switch (mode)
    {
        case 0: return P::masterFilterBypass;
        case 1: return P::slicerBypass;
        case 2: return P::rollerOff;
        // Modes without a bypass parameter give -1, so a caller must check before using the id.
        default: return -1;
    }
}

int LivePadRules::SlicerSize (float x, float y) noexcept
{
    // The cap keeps the right edge in the third column, where x = 1 would give 3. For x = 0.9 and
    // y = 0.75, c is 2 and then becomes size 3.
    int c = std::min ((int) (3.0f * x), 2);
    if (y > 0.5f)
        c = 5 - c; // the lower row runs right to left: 3, 4, 5 from the right
    return c;
}

// Four columns give the powers of two 1, 2, 4 and 8: x = 0.6 falls in column 2 and gives 4. The
// clamp keeps x = 1 at 8.
int LivePadRules::RollerRate (float x) noexcept { return 1 << std::clamp ((int) (4.0f * x), 0, 3); }

float LivePadRules::RateToX (float rate) noexcept
{
    // log2 of a rate below 1 (a bad or missing value) would leave the pad or be -inf.
    if (! (rate >= 1.0f))
        return 0.0f;
    // Gives the left edge of the rate's column, not the point touched: x = 0.6 sends rate 4, which
    // comes back as 0.5. The negated test above also catches NaN, which a plain `rate < 1` would
    // let through.
    return std::min (std::log2 (rate) * 0.25f, 1.0f);
}

// Cells 0-3 form the upper row and 4-7 the lower: x = 0.6, y = 0.75 is cell 6. The cap holds the
// lower right corner, which would be 8, at 7.
int LivePadRules::TypeCell (float x, float y) noexcept { return std::min ((int) (4.0f * x) + (y > 0.5f ? 4 : 0), 7); }

LivePadRules::Writes LivePadRules::PointWrites (int mode, int kind, float x, float y, NJGuiInterface& gui)
{
    // y grows downward, so mode 0 flips it to make values rise toward the top. Other modes keep y
    // here, and the roller's drum writes below flip it instead: in mode 2, y = 0.25 sends
    // resonance 0.75.
    const float up = mode == 0 ? 1.0f - y : y;
    // The remembered point is filed under the mode, while the writes that follow depend on the
    // kind, which need not be the mode's own number.
    Writes writes { { RememberedX (mode), x, true }, { RememberedY (mode), up, true } };
    switch (kind)
    {
        case E::filter:
            writes.push_back ({ P::masterFilterCutoff, x, true });
            writes.push_back ({ P::masterFilterResonance, up, true });
            break;
        // Six sizes are spread over 0..1 in steps of 0.2, so size 3 is sent as 0.6; PointForEcho
        // multiplies by 5 to get it back.
        case E::slicer: writes.push_back ({ P::slicerSize, (float) SlicerSize (x, y) * 0.2f, false }); break;
        case E::roller:
        {
            // The roller effect is read at each touch, so the same point drives other parameters
            // as soon as the effect changes. Effect 0 plays rates; 1, 2 and 3 steer the selected
            // drum.
            const int effect = E::RollerEffectOf (gui.GetParameter (P::rollerEffect), gui.GetRollerEffectCount());
            if (effect == 0)
            {
                writes.push_back ({ P::rollerRate, (float) RollerRate (x), false });
                writes.push_back ({ P::rollerFeel, up, false });
            }
            else if (effect == 1)
                writes.insert (writes.end(), { { P::selectedDrumCutoff, x, true }, { P::selectedDrumResonance, 1.0f - up, true } });
            else if (effect == 2)
                writes.insert (writes.end(), { { P::selectedDrumSend1, x, true }, { P::selectedDrumSend2, 1.0f - up, true } });
            else if (effect == 3)
                writes.insert (writes.end(), { { P::selectedDrumPan, x, true }, { P::selectedDrumVolume, 1.0f - up, true } });
            break;
        }
        default: break;
    }
    return writes;
}

LivePadRules::Writes LivePadRules::TouchModeWrites (int mode, float x, float y)
{
    Writes writes { { RememberedX (mode), x, true }, { RememberedY (mode), 1.0f - y, true } };
    // Modes 3..5 have the same numbers as their effect kinds, which is why a mode can be compared
    // with them. Any other mode gets just the remembered point.
    if (mode == E::instrumentFilter)
        writes.insert (writes.end(), { { P::selectedDrumCutoff, x, true }, { P::selectedDrumResonance, 1.0f - y, true } });
    else if (mode == E::sends)
        writes.insert (writes.end(), { { P::selectedDrumSend1, x, true }, { P::selectedDrumSend2, 1.0f - y, true } });
    else if (mode == E::panLevel)
        writes.insert (writes.end(), { { P::selectedDrumPan, x, true }, { P::selectedDrumVolume, 1.0f - y, true } });
    return writes;
}

LivePadRules::Writes LivePadRules::SelectTypeWrites (int cell, int kind, int rollerEffectCount)
{
    // The strip position is written for whatever kind is given, even when the cell selects no
    // type, such as cell 7 for the slicer.
    Writes writes { { P::steppedStripPosition, (float) cell, true } };
    if (kind == E::filter)
        writes.push_back ({ P::masterFilterType, (float) cell / 7.0f, true });
    else if (kind == E::slicer && cell < 7)
        writes.push_back ({ P::slicerEffect, cell == 0 ? 0.0f : (float) (1 << (cell - 1)) / 32.0f, true });
    else if (kind == E::roller)
        writes.push_back ({ P::rollerEffect, rollerEffectCount <= 1 ? 0.0f : (float) cell / (float) rollerEffectCount, true });
    return writes;
}

std::optional<LivePadRules::Write> LivePadRules::NextTypeWrite (int mode, NJGuiInterface& gui, int rollerEffectCount)
{
    if (mode == 0)
    {
        int t = E::FilterTypeOf (gui.GetParameter (P::masterFilterType)) + 1;
        if (t > 7)
            t = 0;
        return Write { P::masterFilterType, (float) t / 7.0f, true };
    }
    if (mode == 1)
    {
        int b = (int) (gui.GetParameter (P::slicerEffect) * 32.0f);
        // Steps through 0, 1, 2, 4, 8, 16 and 32. Doubling cannot leave zero, hence the separate
        // first step; from 32 the result is 64, which wraps to 0.
        b = b == 0 ? 1 : b * 2;
        if (b > 32)
            b = 0;
        return Write { P::slicerEffect, (float) b / 32.0f, true };
    }
    if (mode == 2)
    {
        const int e = rollerEffectCount;
        int r = E::RollerEffectOf (gui.GetParameter (P::rollerEffect), e) + 1;
        // The count itself is a valid index, so a count of 3 cycles through 0, 1, 2, 3 and back to
        // 0.
        if (r > e)
            r = 0;
        return Write { P::rollerEffect, e <= 1 ? 0.0f : (float) r / (float) e, true };
    }
    return std::nullopt;
}

std::optional<juce::Point<float>> LivePadRules::PointForEcho (int id, float value, int currentKind, NJGuiInterface& gui, int rollerEffectCount)
{
    const auto g = [&gui] (int p) { return gui.GetParameter (p); };
    switch (id)
    {
        case P::masterFilterCutoff:
        case P::masterFilterResonance:
        case P::masterFilterBypass:
            // While the filter is bypassed its echoes give no point, so cutoff changes do not move
            // the marker.
            if (g (P::masterFilterBypass) != 0.0f)
                return std::nullopt;
            return juce::Point<float> (g (P::masterFilterCutoff), 1.0f - g (P::masterFilterResonance));
        case P::slicerSize:
            // Reverses SlicerSize: 0.4 is size 2, at x = 1 in the upper row, and 0.6 is size 3, at
            // x = 1 in the lower row. The y values 0.25 and 0.75 are the middles of the rows.
            if ((int) (5.0f * value) <= 2)
                return juce::Point<float> (2.5f * value, 0.25f);
            return juce::Point<float> (2.5f * (1.0f - value), 0.75f);
        // An echo carries one axis, so the other is read from the interface; the drum cases below
        // read both axes there and ignore `value`.
        case P::rollerRate: return juce::Point<float> (RateToX (value), g (P::rollerFeel));
        case P::rollerFeel: return juce::Point<float> (RateToX (g (P::rollerRate)), value);
        case P::selectedDrumCutoff:
        case P::selectedDrumResonance: return juce::Point<float> (g (P::selectedDrumCutoff), 1.0f - g (P::selectedDrumResonance));
        case P::selectedDrumSend1:
        case P::selectedDrumSend2: return juce::Point<float> (g (P::selectedDrumSend1), 1.0f - g (P::selectedDrumSend2));
        case P::selectedDrumVolume:
        case P::selectedDrumPan:
            // Volume and pan move the point just when the pad is steering them, either as the
            // pan/level kind or as roller effect 3.
            if (currentKind == E::panLevel
                || (currentKind == E::roller && E::RollerEffectOf (g (P::rollerEffect), rollerEffectCount) == 3))
                return juce::Point<float> (g (P::selectedDrumPan), 1.0f - g (P::selectedDrumVolume));
            return std::nullopt;
        default: return std::nullopt;
    }
}

int LivePadRules::MarkedTypeCell (int kind, int typeIndex, bool heldOnPad, int rollerEffectCount) noexcept
{
    // While the pad is held the current type is marked, otherwise the one that follows it. The
    // wrap matches NextTypeWrite: filter type 7 becomes 8 and then 0.
    int d = typeIndex + (heldOnPad ? 0 : 1);
    if ((kind == E::filter && d >= 8) || (kind == E::slicer && d >= 7) || (kind == E::roller && d > rollerEffectCount))
        d = 0;
    return d;
}

juce::Rectangle<int> LivePadRules::GridCell (int w, int h, int k, float x, float y) noexcept
{
    // A negative coordinate or a grid without columns gives an empty rectangle, and the division
    // by k below is never reached with zero.
    if (x < 0.0f || y < 0.0f || k <= 0)
        return {};
    const bool lower = y > 0.5f;
    if (k == 3)
    {
        const int j = std::min ((int) (3.0f * x), 3);
        const int cw = (w - 4) / 3;
        const int left = 2 + j + cw * std::min (j, 2);
        const int top = lower ? (h - 4) / 2 + 2 : 2;
        // The upper cell is one pixel shorter, leaving a line between the rows: for h = 76 it
        // covers 2-36 and the lower one starts at 38.
        const int height = lower ? (h - 4) / 2 : (h - 4) / 2 - 1;
        return { left, top, cw, height };
    }
    const int j = (int) ((float) k * x);
    const int cw = (w - 4) / k, ch = (h - 6) / 2;
    // Columns after the first start one pixel further right, and inner ones are one pixel
    // narrower, which leaves room for the separators. With w = 129 and k = 4, cell 0 covers 2-32
    // and cell 1 covers 34-63.
    const int left = 2 + cw * std::min (j, k - 1) + (j != 0 ? 1 : 0);
    const int width = cw - (j != 0 && j != k - 1 ? 1 : 0);
    return { left, lower ? ch + 3 : 2, width, lower ? ch + 1 : ch };
}

juce::Colour LivePadRules::Brighter (juce::Colour c) noexcept
{
    // Divides each channel's distance from white by 1.4: 153 becomes 182, 0 becomes 72 and 255
    // stays. Alpha is passed through unchanged.
    const auto ch = [] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) / 1.4f); };
    return juce::Colour (ch (c.getRed()), ch (c.getGreen()), ch (c.getBlue()), c.getAlpha());
}

juce::Colour LivePadRules::FilterColour (int slot) noexcept
{
    const juce::Colour table[] = { orange,
                                   juce::Colour (34, 139, 34),
                                   juce::Colour (65, 105, 225),
                                   juce::Colour (161, 105, 161),
                                   juce::Colour (161, 34, 33),
                                   juce::Colour (33, 34, 161),
                                   juce::Colour (33, 162, 161),
                                   juce::Colours::transparentBlack };
    // Slot 7 is transparent, as is any slot outside the table, so nothing visible is drawn for
    // them.
    return slot >= 0 && slot < 8 ? table[slot] : juce::Colours::transparentBlack;
}

juce::Colour LivePadRules::RollerColour (int slot) noexcept
{
    const juce::Colour table[] = { juce::Colour (255, 215, 0), juce::Colour (34, 139, 34), juce::Colour (65, 105, 225),
                                   juce::Colour (238, 130, 238) };
    return slot >= 0 && slot < 4 ? table[slot] : table[0];
}

juce::Colour LivePadRules::SlicerColour (int effect) noexcept
{
    const juce::Colour table[] = { orange,
                                   juce::Colour (255, 215, 0),
                                   juce::Colour (34, 139, 34),
                                   juce::Colour (65, 105, 225),
                                   juce::Colour (238, 130, 238),
                                   juce::Colour (255, 99, 71),
                                   juce::Colour (255, 99, 71) };
    // An unknown effect falls back to the first colour, and effects 5 and 6 share one.
    return effect >= 0 && effect < 7 ? table[effect] : table[0];
}

juce::Colour LivePadRules::TrailColour (int kind, int filterType, int rollerEffect) noexcept
{
    switch (kind)
    {
        case E::filter:
            switch (filterType)
            {
                case 1: return FilterColour (1);
                case 2: return FilterColour (2);
                case 3: return Brighter (orange);
                // Types 3-5 reuse the colours of types 0-2 in a brighter shade, so types 6 and 7
                // continue at slots 3 and 4 and the slot is not simply the type.
                case 4: return Brighter (FilterColour (1));
                case 5: return Brighter (FilterColour (2));
                case 6: return FilterColour (3);
                case 7: return FilterColour (4);
                default: return orange;
            }
        case E::roller: return RollerColour (rollerEffect);
        case E::instrumentFilter:
        case E::sends:
        // Subtracting the first of these kinds maps 3, 4 and 5 to slots 0, 1 and 2; the enum
        // values must stay consecutive for this to hold.
        case E::panLevel: return Brighter (FilterColour (kind - E::instrumentFilter));
        default: return orange;
    }
}

} // namespace NORVELL_VEXEL
