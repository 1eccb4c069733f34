/*
 * Turns raw parameter values into the words of the SpringMass state, one column at a time. Set
 * handles a single column and reports the stored value, while Load runs a whole record through
 * columns 7 to 31. Both go through Apply, so a raw value gives the same word whether it is edited
 * or loaded.
 */
#include "SpringMassParameters.h"

#include "SpringMassWords.h"

#include "VXD/modules/curves/ParameterCurves.h"
#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleRecordColumns.h"
#include "VXD/modules/handlers/ParameterWord.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int firstColumn = 7;
constexpr int lastColumn = 31;
constexpr int firstMassColumn = 15;
constexpr int firstSpringColumn = 20;
// With x from 0 to 1, 0.1 times this base to the power x runs from 0.1 to about 12; the stiffness
// base below gives 0.1 to about 5.
constexpr float massBase = 119.99999821f;
constexpr float stiffnessBase = 49.99999925f;

/** Stores one column and returns the word written (0 for none). */
int Apply (ModuleStateWords& state, int column, int raw) noexcept
{
    using namespace SpringMassWords;
    const float x = ParameterWord::Normalise (raw);
    switch (column)
    {
        case 7:  state.SetInt (inputIndex, ClampPoleCount (raw)); return inputIndex;
        case 8:  state.SetInt (outputIndex, ClampPoleCount (raw)); return outputIndex;
        case 9:  state.SetFloat (globalMass, 0.1f * std::pow (massBase, x)); return globalMass;
        case 10: state.SetFloat (globalStiffness, 1.0e6f * std::pow (500.0f, x)); return globalStiffness;
        case 11: state.SetFloat (globalDamping, 0.0005f * std::pow (2000.0f, x)); return globalDamping;
        case 12: state.SetFloat (inputGain, 1.0e7f * std::pow (500.0f, x)); return inputGain;
        case 13: state.SetFloat (outputGain, x); return outputGain;
        case 14: state.SetFloat (nonlinearity, SpringMassExpLaw (raw)); return nonlinearity;
        default: break;
    }
    if (column >= firstMassColumn && column < firstSpringColumn)
    {
        const int word = Mass (column - firstMassColumn);
        state.SetFloat (word, 0.1f * std::pow (massBase, x));
        return word;
    }
    if (column >= firstSpringColumn && column <= lastColumn)
    {
        // Stiffness and type alternate from column 20 on, two columns to a spring: column 23 is
        // offset 3, so spring 1, and the odd offset selects its type.
        const int spring = (column - firstSpringColumn) / 2;
        if ((column - firstSpringColumn) % 2 == 0)
        {
            state.SetFloat (SpringStiffness (spring), 0.1f * std::pow (stiffnessBase, x));
            return SpringStiffness (spring);
        }
        state.SetInt (SpringType (spring), ParameterWord::Clamp (raw, 0, 2));
        return SpringType (spring);
    }
    // Zero can stand for no word because the lowest word stored here is 6.
    return 0;
}

// Must agree with the SetInt calls in Apply: an integer word left out here would be read back by
// Set as a float.
bool IsIntegerWord (int word) noexcept
{
    return word == SpringMassWords::inputIndex || word == SpringMassWords::outputIndex
        || (word >= SpringMassWords::SpringType (0) && word < SpringMassWords::SpringType (SpringMassWords::springCount));
}
} // namespace

void SpringMassParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                const ModuleHandlerContext&) noexcept
{
    const int word = Apply (state, column, raw);
    if (word == 0)
        return;
    report.Show (IsIntegerWord (word) ? (float) state.GetInt (word) : state.GetFloat (word), DisplayUnit::factor);
    report.Add (state, word);
}

bool SpringMassParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                 const ModuleHandlerContext&) noexcept
{
    const ModuleRecordColumns columns (record, lengthWords);
    // Checked before the first write, so a refused record leaves the state as it was.
    if (! columns.HasShortHeader())
        return false;
    state.SetVersion (columns.GetVersion());
    for (int column = firstColumn; column <= lastColumn; ++column)
        Apply (state, column, columns.Raw (column));
    return true;
}

} // namespace NORVELL_VEXEL
