/*
 * Converts the rotary speaker's columns into DSP words. Some words depend on two columns, so Set
 * keeps the single factors in the state and recomputes the products when either changes: SetSpeeds
 * for the rotor speeds, the throb and output cases for the throb gains. Load runs Set over the
 * columns in listed order. Speeds, inertias and the horn's delay depth depend on the sample rate
 * and need setting again when it changes.
 */
#include "MDALeslieParameters.h"

#include "EffectColumnLoader.h"
#include "EffectWordWriter.h"
#include "MDALeslieWords.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ParameterWord.h"

#include <cmath>
#include <iterator>

namespace NORVELL_VEXEL
{
namespace
{
namespace Column
{
    constexpr int discreteSpeed = 3, continuousSpeed = 4, lowWidth = 5, lowThrob = 6, highWidth = 7, highDepth = 8,
                  highThrob = 9, crossover = 10, output = 11;
}
// In column order: the output comes after the throbs it scales.
constexpr int loaded[] { Column::discreteSpeed, Column::continuousSpeed, Column::lowWidth, Column::lowThrob,
                         Column::highWidth, Column::highDepth, Column::highThrob,
                         Column::crossover, Column::output };
constexpr float fourPi = 12.566371f;

/** Rotor speed factors and spin-up times (seconds) of the discrete speeds, the horn's first. */
struct Speed
{
    float hornFactor, drumFactor, hornTime, drumTime;
};
// The last entry stops the rotors but keeps its times, so they slow down gradually.
constexpr Speed speeds[] { { 5.31f, 6.4f, 0.14f, 0.09f }, { 0.49f, 0.66f, 0.27f, 0.18f }, { 0.0f, 0.0f, 0.12f, 0.1f } };

void SetSpeeds (ModuleStateWords& state, float rate) noexcept
{
    using namespace MDALeslieWords;
    const int s = state.GetInt (discreteSpeed);
    // An index outside the table gives all zeros: speeds of 0 and, through inertias of 0, a stop
    // without slowing down.
    const Speed speed = s >= 0 && s < (int) std::size (speeds) ? speeds[s] : Speed {};
    const float continuous = state.GetFloat (continuousSpeed);
    state.SetFloat (hornSpeed, speed.hornFactor * continuous);
    state.SetFloat (drumSpeed, speed.drumFactor * continuous);
    // A time of 0 gives 10^-inf, a coefficient of 0.
    state.SetFloat (hornInertia, std::pow (10.0f, -1.0f / (rate * speed.hornTime)));
    state.SetFloat (drumInertia, std::pow (10.0f, -1.0f / (rate * speed.drumTime)));
}
} // namespace

void MDALeslieParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                               const ModuleHandlerContext& context) noexcept
{
    using namespace MDALeslieWords;
    namespace U = DisplayUnit;
    const float x = ParameterWord::Normalise (raw);
    const float rate = context.sampleRate;
    EffectWordWriter out (state, report);
    switch (column)
    {
        case Column::discreteSpeed:
            state.SetInt (discreteSpeed, raw);
            SetSpeeds (state, rate);
            out.Show ((float) raw, U::choice);
            for (int word : { hornSpeed, drumSpeed, hornInertia, drumInertia })
                out.Report (word);
            return;
        case Column::continuousSpeed:
            // A phase step in radians: x = 1 at 48000 Hz is about 0.00026, and the first entry's
            // horn factor makes it about 0.0014.
            state.SetFloat (continuousSpeed, fourPi * x / rate);
            SetSpeeds (state, rate);
            out.Show (x, U::number);
            out.Report (hornSpeed);
            out.Report (drumSpeed);
            return;
        case Column::lowWidth: out.Float (lowWidth, x * x, U::number); return;
        case Column::highWidth: out.Float (highWidth, x * x, U::number); return;
        case Column::lowThrob:
            out.Put (lowThrob, 0.9f * x * x);
            // Reads back the lowThrob just stored, so the Put has to come first.
            out.Float (lowThrobGain, state.GetFloat (output) * state.GetFloat (lowThrob), U::number);
            return;
        case Column::highThrob:
            out.Put (highThrob, 0.9f * x * x);
            out.Float (highThrobGain, state.GetFloat (output) * state.GetFloat (highThrob), U::number);
            return;
        // In samples: x = 1 at 48000 Hz gives about 63, and the process swings the delay between 0
        // and twice that.
        case Column::highDepth: out.Float (highDepth, x * x * rate / 760.0f, U::number); return;
        case Column::crossover:
            // A filter pole that falls as x rises, which moves the split upwards: about 0.988 at x
            // = 0, 0.88 at 0.5 and 0.354 at 1.
            out.Float (crossover, 1.0f - std::pow (10.0f, (2.27f - 0.54f * x) * x - 1.92f), U::number);
            return;
        case Column::output:
            out.Float (output, 0.4f * std::pow (10.0f, 2.0f * x - 1.0f), U::decibels);
            // During a Load the throbs ran first, with the output word as it then was, so these
            // two lines bring their gains up to date.
            out.Put (lowThrobGain, state.GetFloat (lowThrob) * state.GetFloat (output));
            out.Put (highThrobGain, state.GetFloat (highThrob) * state.GetFloat (output));
            out.Report (lowThrobGain);
            out.Report (highThrobGain);
            return;
        default: return;
    }
}

bool MDALeslieParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                const ModuleHandlerContext& context) noexcept
{
    return EffectColumnLoader::Load (record, lengthWords, state, context, loaded, &Set);
}

} // namespace NORVELL_VEXEL
