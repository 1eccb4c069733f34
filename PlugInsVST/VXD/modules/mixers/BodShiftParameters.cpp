/*
 * Turns raw parameter words into the state words that the audio path reads. Set changes one column
 * and reports the words it touched, while Load fills range, frequency and mixture from a stored
 * record. The shift in hertz is derived from range and frequency together, so a change to either
 * must be followed by UpdateShift before the shift is shown, reported or used.
 */
#include "BodShiftParameters.h"

#include "BodShiftWords.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleRecordColumns.h"
#include "VXD/modules/handlers/ParameterWord.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int rangeColumn = 9;
constexpr int frequencyColumn = 10;
constexpr int mixtureColumn = 11;

/** Range 0 is an octave law; ranges 1 to 4 a signed shift of up to 5, 50, 500 or 5000 Hz. */
float Shift (int range, float f) noexcept
{
    switch (range)
    {
        // f = 0 gives 1 Hz, 0.5 gives 32 Hz and 1 gives 1024 Hz. In the signed ranges below, 0.5
        // means no shift, and f = 0.75 in range 3 gives 250 Hz.
        case 0: return std::pow (2.0f, 10.0f * f);
        case 1: return (f - 0.5f) * 10.0f;
        case 2: return (f - 0.5f) * 100.0f;
        case 3: return (f - 0.5f) * 1000.0f;
        case 4: return (f - 0.5f) * 10000.0f;
        default: return 0.0f;
    }
}

void UpdateShift (ModuleStateWords& state) noexcept
{
    state.SetFloat (BodShiftWords::shift, Shift ((int) state.GetFloat (BodShiftWords::range), state.GetFloat (BodShiftWords::frequency)));
}
} // namespace

void BodShiftParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                              const ModuleHandlerContext&) noexcept
{
    const float x = ParameterWord::Normalise (raw);
    switch (column)
    {
        case rangeColumn:
            state.SetFloat (BodShiftWords::range, (float) raw);
            UpdateShift (state);
            report.Show ((float) raw, DisplayUnit::choice);
            // Add copies a word's contents at the time of the call, so the shift has to be updated
            // before it is listed.
            report.Add (state, BodShiftWords::range);
            report.Add (state, BodShiftWords::shift);
            return;
        case frequencyColumn:
            state.SetFloat (BodShiftWords::frequency, x);
            UpdateShift (state);
            report.Show (state.GetFloat (BodShiftWords::shift),
                         (int) state.GetFloat (BodShiftWords::range) == 1 ? DisplayUnit::hertz : DisplayUnit::frequency);
            report.Add (state, BodShiftWords::frequency);
            report.Add (state, BodShiftWords::shift);
            return;
        case mixtureColumn:
            state.SetFloat (BodShiftWords::mixture, x);
            report.Show (x, DisplayUnit::number);
            report.Add (state, BodShiftWords::mixture);
            return;
        default:
            return;
    }
}

bool BodShiftParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                               const ModuleHandlerContext&) noexcept
{
    const ModuleRecordColumns columns (record, lengthWords);
    // The refusal comes before the first write, which is what keeps the state unchanged on false.
    if (! columns.HasShortHeader())
        return false;
    state.SetFloat (BodShiftWords::range, (float) columns.Raw (rangeColumn));
    state.SetFloat (BodShiftWords::frequency, columns.X (frequencyColumn));
    state.SetFloat (BodShiftWords::mixture, columns.X (mixtureColumn));
    UpdateShift (state);
    return true;
}

} // namespace NORVELL_VEXEL
