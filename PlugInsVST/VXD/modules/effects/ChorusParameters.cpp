/*
 * Turns the raw knob values of the chorus columns into the words ChorusModule reads. Set converts
 * one column, by table lookup, by scaling or unchanged, and writes it through an EffectWordWriter;
 * Load hands a whole record to the shared column loader with Set as the converter.
 */
#include "ChorusParameters.h"

#include "ChorusWords.h"
#include "EffectColumnLoader.h"
#include "EffectLaws.h"
#include "EffectWordWriter.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ParameterWord.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace Column
{
    constexpr int dryWet = 7, rate = 9, depth = 10, shape = 11, spread = 12, delay = 13, feedback = 14, midiSync = 15;
}
constexpr float rates[] { 0.01f, 0.03f, 0.1f, 0.4f, 0.7f, 1.0f, 1.8f, 2.9f, 5.0f };
constexpr float spreads[] { 0.0001f, 0.0005f, 0.001f, 0.01f, 0.02f, 0.05f, 0.1f, 0.4f, 1.0f };
// Set halves the looked-up value and adds delayOffset, so 300 becomes 230 and 5000 becomes 2580.
// ChorusModule uses the result as a count of samples.
constexpr float delays[] { 300, 350, 400, 500, 600, 800, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 5000 };
constexpr float depthScale = 0.75f;
constexpr float delayOffset = 80.0f;
constexpr int loaded[] { Column::dryWet, Column::rate, Column::depth, Column::shape, Column::spread, Column::delay,
                         Column::feedback, Column::midiSync };
} // namespace

void ChorusParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                            const ModuleHandlerContext&) noexcept
{
    using namespace ChorusWords;
    namespace U = DisplayUnit;
    const float x = ParameterWord::Normalise (raw);
    EffectWordWriter out (state, report);
    switch (column)
    {
        case Column::dryWet: out.Float (dryWet, x, U::percent); return;
        // Both the free rate and the sync code are stored on each change, so the DSP finds a
        // matching value whichever way midiSync is switched later. The sync code is written last
        // with a note unit, so with sync off the rate is shown once more in hertz.
        case Column::rate:
            out.Float (rate, EffectLaws::Lookup (x, rates), U::hertz);
            out.Float (syncCode, EffectLaws::RateSyncCode (x), U::syncedNote);
            if (state.GetInt (midiSync) == 0)
                out.Show (state.GetFloat (rate), U::hertz);
            return;
        case Column::depth: out.Float (depth, depthScale * x, U::number); return;
        case Column::shape: out.Int (shape, raw, U::choice); return;
        case Column::spread: out.Float (spread, EffectLaws::Lookup (x, spreads), U::number); return;
        case Column::delay: out.Float (delay, 0.5f * EffectLaws::Lookup (x, delays) + delayOffset, U::milliseconds); return;
        case Column::feedback: out.Float (feedback, x, U::number); return;
        case Column::midiSync: out.Int (midiSync, raw, U::onOff); return;
        // A column without a case, such as 8, changes no word.
        default: return;
    }
}

bool ChorusParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                             const ModuleHandlerContext& context) noexcept
{
    return EffectColumnLoader::Load (record, lengthWords, state, context, loaded, &Set);
}

} // namespace NORVELL_VEXEL
