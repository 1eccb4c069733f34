/*
 * Translates between switch positions and parameter values, with a pair of formulas for each law,
 * so that a value from ValueFor() reads back as its position.
 */
#include "EffectSwitchLaw.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
/** The value whose record word is `word`: the middle of its step, so the truncation lands on it. */
float WordValue (int word) noexcept { return ((float) word + 0.5f) / EffectSwitchLaw::fullScale; }
int WordOf (float value) noexcept { return (int) (value * EffectSwitchLaw::fullScale); }
constexpr int distortionWords[] { 0, 1, 3 };
} // namespace

float EffectSwitchLaw::ValueFor (Law law, int position) noexcept
{
    switch (law)
    {
        case Law::inverted: return (float) (1 - position);
        // Position 2 is written as 2.5 / 16256, which WordOf() truncates back to 2.
        case Law::rawChoice: return WordValue (position);
        case Law::distortionChoice: return WordValue (distortionWords[std::clamp (position, 0, 2)]);
        // Positions 1 to 3 give 0.25, 0.5 and 0.75; PositionFor() gets types 1, 2 and 3 from them,
        // and type 4, from 1.0, for position 0.
        case Law::subBassType: return position == 0 ? 1.0f : (float) position * 0.25f;
        case Law::position: break;
    }
    return (float) position;
}

int EffectSwitchLaw::PositionFor (Law law, float value, int positions) noexcept
{
    // Converting NaN or infinity to int is undefined.
    if (! std::isfinite (value))
        value = 0.0f;
    int position = 0;
    switch (law)
    {
        case Law::inverted: position = 1 - (int) value; break;
        case Law::rawChoice: position = WordOf (value); break;
        case Law::distortionChoice:
        {
            const int word = WordOf (value);
            position = word >= 2 ? 2 : word;
            break;
        }
        case Law::subBassType:
        {
            const int type = 1 + (int) (3.5f * value);
            position = type == 4 ? 0 : type;
            break;
        }
        case Law::position: position = (int) value; break;
    }
    // With no positions at all the range is still valid and gives 0.
    return std::clamp (position, 0, std::max (positions - 1, 0));
}

} // namespace NORVELL_VEXEL
