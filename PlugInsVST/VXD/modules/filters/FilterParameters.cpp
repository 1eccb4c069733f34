/*
 * Connects the filter's record columns to its state words. Set handles one edited column: it
 * stores the value where the column is editable, lets FilterModule recompute what depends on it,
 * then reports a display value and the words that other copies of the state need. Load fills the
 * words from a whole record and runs the same FilterModule functions once at the end. Several
 * words are derived and not simply stored, so the order of those calls matters.
 */
#include "FilterParameters.h"

#include "FilterModule.h"
#include "FilterWords.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleRecordColumns.h"
#include "VXD/modules/handlers/ParameterWord.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
namespace Column
{
    constexpr int model = 5;
    constexpr int frequency = 7;
    constexpr int resonance = 8;
    constexpr int fineTune = 9;
    constexpr int notch = 10;
    constexpr int type = 11;
    constexpr int subtype = 12;
    constexpr int gain = 13;
    constexpr int pole = 14;
    constexpr int bypass = 15;
    constexpr int initLevel = 16;
    constexpr int quality = 17;
} // namespace Column

// Maps 0 to 1 onto 0.9 to 1.1, with 0.5 as the neutral factor 1.
float FineFactor (float x) noexcept { return 0.9f + 0.2f * x; }
} // namespace

void FilterParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                            const ModuleHandlerContext&) noexcept
{
    using namespace FilterWords;
    const float x = ParameterWord::Normalise (raw);
    switch (column)
    {
        case Column::model:
            state.SetInt (model, raw);
            FilterModule::SetModelDefaults (state);
            report.Show ((float) raw, DisplayUnit::choice);
            report.Add (state, model);
            // Reported too, because SetModelDefaults may just have changed it.
            report.Add (state, inputScale);
            return;
        case Column::frequency:
            state.SetFloat (cutoff, x);
            // The word keeps the normalised value; the display shows the Hz that model and type
            // make of it.
            report.Show (FilterModule::ComputeCutoff (state), DisplayUnit::frequency);
            report.Add (state, cutoff);
            return;
        case Column::resonance:
            state.SetFloat (resonance, x);
            // The returned effective resonance is not needed here. The call is made for the input
            // scale and gain it writes, which are reported along with the resonance.
            FilterModule::ComputeModelGains (state);
            report.Show (x, DisplayUnit::number);
            report.Add (state, resonance);
            report.Add (state, inputScale);
            report.Add (state, gain);
            return;
        case Column::fineTune:
            state.SetFloat (fineFactor, FineFactor (x));
            report.Show (state.GetFloat (fineFactor), DisplayUnit::factor);
            report.Add (state, fineFactor);
            return;
        case Column::notch:
            state.SetFloat (notch, x);
            report.Show (x, DisplayUnit::frequency);
            report.Add (state, notch);
            return;
        case Column::type:
        case Column::subtype:
            state.SetInt (column == Column::type ? type : subtype, raw);
            FilterModule::SelectRoutine (state);
            report.Show ((float) raw, DisplayUnit::choice);
            if (column == Column::subtype)
                report.Add (state, subtype);
            // Reported for a subtype edit as well, since SelectRoutine sets the type to 1 under
            // model 3.
            report.Add (state, type);
            // The copies must get the new set too, or they keep mixing with the old one.
            report.Add (state, weightSet);
            return;
        case Column::gain:
            // The raw value is not stored in this case or in the pole, bypass, initLevel and
            // quality cases; they show and report what the state holds. A gain of 0.5 reads as
            // about -6 dB.
            report.Show (20.0f * std::log10 (state.GetFloat (gain)), DisplayUnit::decibels);
            report.Add (state, gain);
            return;
        case Column::pole:
            report.Show (state.GetFloat (pole), DisplayUnit::choice);
            report.Add (state, pole);
            return;
        case Column::bypass:
            report.Show ((float) state.GetInt (bypass), DisplayUnit::onOff);
            report.Add (state, bypass);
            return;
        case Column::initLevel:
            report.Show (state.GetFloat (initLevel), DisplayUnit::frequency);
            report.Add (state, initLevel);
            return;
        case Column::quality:
            report.Show ((float) state.GetInt (quality), DisplayUnit::number);
            report.Add (state, quality);
            return;
        default:
            return;
    }
}

bool FilterParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                             const ModuleHandlerContext&) noexcept
{
    using namespace FilterWords;
    const ModuleRecordColumns columns (record, lengthWords);
    // Leaves before the first write, so a rejected record does not change the state.
    if (! columns.HasShortHeader())
        return false;

    state.SetInt (model, columns.Raw (Column::model));
    state.SetFloat (cutoff, columns.X (Column::frequency));
    state.SetFloat (resonance, columns.X (Column::resonance));
    // Holds the plain normalised value for now; it becomes a factor further down.
    state.SetFloat (fineFactor, columns.X (Column::fineTune));
    state.SetFloat (notch, columns.X (Column::notch));
    state.SetInt (type, columns.Raw (Column::type));
    state.SetInt (subtype, columns.Raw (Column::subtype));
    state.SetFloat (gain, (float) columns.Raw (Column::gain) / (float) ParameterWord::fullScale / (float) ParameterWord::fullScale);
    state.SetFloat (pole, (float) columns.Raw (Column::pole) / (float) ParameterWord::fullScale / (float) ParameterWord::fullScale);
    state.SetInt (bypass, columns.Raw (Column::bypass));
    state.SetFloat (initLevel, columns.X (Column::initLevel));
    state.SetInt (quality, columns.Raw (Column::quality));

    FilterModule::SelectRoutine (state);
    // Replaces the gain read from the record with the model's own, and needs model, type, subtype
    // and resonance to be in place.
    FilterModule::ComputeModelGains (state);
    // Converts in place, so it may run just once per load: 0.5 becomes 1.0, and a second pass
    // would make that 1.1.
    state.SetFloat (fineFactor, FineFactor (state.GetFloat (fineFactor)));
    // Comes after ComputeModelGains so that its input scale stands: for model 1 the word goes from
    // 0.02 to 0.2.
    FilterModule::SetModelDefaults (state);
    return true;
}

} // namespace NORVELL_VEXEL
