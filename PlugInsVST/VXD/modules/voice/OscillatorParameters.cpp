/*
 * Turns the oscillator's record columns into the words of its DSP value block. Load fills those
 * words from a record, while Set applies one changed column and lists the words it wrote in the
 * report. Both go through the same helpers, so a loaded value and an edited one follow the same
 * law. The model word steers the range, width and wave code laws, so it has to be in place before
 * those columns are converted. Range, fine and coarse tuning keep words of their own and are
 * multiplied into the pitch ratio whenever one of them changes.
 */
#include "OscillatorParameters.h"

#include "OscillatorWords.h"

#include "VXD/modules/curves/ParameterCurves.h"
#include "VXD/modules/curves/PitchTables.h"
#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleRecordColumns.h"
#include "VXD/modules/handlers/ParameterWord.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace Column
{
    // Positions in the record, which are counted separately from the word numbers in
    // OscillatorWords: the model is column 5 but word 6, and the PWM switch is column 20 but word
    // 24. Both are plain ints, so the compiler will not catch a mix-up.
    constexpr int model = 5;
    constexpr int range = 7;
    constexpr int width = 8;
    constexpr int fineTune = 9;
    constexpr int coarseTune = 10;
    constexpr int sync = 11;
    constexpr int firstWave = 12;
    constexpr int lastWave = 15;
    constexpr int on = 16;
    constexpr int lowFrequency = 17;
    constexpr int pwmOn = 20;
    constexpr int pwmRate = 21;
    constexpr int pwmAmount = 22;
} // namespace Column

constexpr int steppedRangeModel = 2;
constexpr int rectangleModel = 3;
constexpr float semitonesPerRange = 12.0f;
// Indexed directly by the raw column value, so raw 3 means 19 semitones. The clamp limit follows
// from the array size and adapts when an entry is added.
constexpr float rangeTable[] = { 0.0f, 7.0f, 12.0f, 19.0f, 24.0f };
constexpr int rangeTableSize = (int) (sizeof (rangeTable) / sizeof (rangeTable[0]));

constexpr float widthModel2[] = { 0.46f, 0.54f, 0.62f, 0.7f, 0.78f, 0.86f, 0.94f };
constexpr float widthModel7[] = { 0.5040864f, 0.5164f, 0.61195f, 0.7194f, 0.82095f, 0.922459f, 0.9701198f };
constexpr float widthDefault[] = { 0.02f, 0.18f, 0.34f, 0.5f, 0.66f, 0.82f, 0.98f };
constexpr int widthPoints = 7;

constexpr float pwmRates[] = { 0.04192169f, 0.0459179f, 0.08560178f, 0.1579779f, 0.3255208f, 0.6350819f, 1.121076f,
                               2.134928f, 4.83559f, 8.305648f, 16.50165f, 31.84713f, 50.0f };
constexpr int pwmRatePoints = 13;

constexpr float pitchScale = 0.5946f;
constexpr float squareWidth = 0.48f;
constexpr float wideRectWidth = 0.29f;
constexpr float narrowRectWidth = 0.17f;
// Used for two values that records before outputsVersion lack: as the position in the rate table
// and, directly, as the PWM amount.
constexpr float oldRecordPwm = 0.5f;

// Maps the column's 0..1 onto -1..+1 semitone around the centre: 0.5 gives 0 semitones, 0.75 gives
// +0.5.
float FineRatio (float x) noexcept { return SemitoneToRatio120 (2.0f * (x - 0.5f)); }

// Rebuilds the factor from the three stored tuning words instead of scaling the old result, so
// repeated edits do not accumulate rounding errors. It must run after a change to any of those
// words, or the pitch keeps its former value.
void UpdatePitchRatio (ModuleStateWords& state) noexcept
{
    state.SetFloat (OscillatorWords::pitchRatio,
                    state.GetFloat (OscillatorWords::fineRatio) * pitchScale * state.GetFloat (OscillatorWords::coarseRatio)
                        * SemitoneToRatio120 (state.GetFloat (OscillatorWords::rangeSemitones)));
}

/** Stores a wave code with the rectangle model's rules; true when the width changed too. */
bool StoreWaveCode (ModuleStateWords& state, int output, int code) noexcept
{
    bool widthChanged = false;
    if (state.GetInt (OscillatorWords::model) == rectangleModel)
    {
        // Zero means that the code brings no width of its own; the three rectangle widths are all
        // above it.
        float width = 0.0f;
        if (code == OscillatorWords::pulse)
            width = squareWidth;
        else if (code == OscillatorWords::wideRect)
            width = wideRectWidth;
        else if (code == OscillatorWords::narrowRect)
            width = narrowRectWidth;
        if (width != 0.0f)
        {
            // The rectangle codes collapse into pulse, and only the width tells them apart
            // afterwards: code 9 is stored as 1 with width 0.17. Passing that stored 1 through
            // here again would set 0.48, so a code may be converted only once.
            code = OscillatorWords::pulse;
            // The outputs share this one width word, so the last rectangle code stored decides it
            // for all of them.
            state.SetFloat (OscillatorWords::pulseWidth, width);
            widthChanged = true;
        }
    }
    state.SetInt (OscillatorWords::WaveCode (output), code);
    return widthChanged;
}
} // namespace

float OscillatorParameters::RangeSemitones (int model, int raw) noexcept
{
    // Model 2 cannot reach the low-frequency range: raw -3 is clamped to entry 0 and gives 0
    // semitones, where another model gives -3 x 12 = -36.
    if (model == steppedRangeModel)
        return rangeTable[ParameterWord::Clamp (raw, 0, rangeTableSize - 1)];
    return (float) raw * semitonesPerRange;
}

float OscillatorParameters::PulseWidth (int model, float x) noexcept
{
    // The tables must all keep widthPoints entries, because the lookup gets the same count for
    // each. Model 3 takes the default table, but a rectangle wave code then replaces the result.
    const float* table = model == 2 ? widthModel2 : model == 7 ? widthModel7 : widthDefault;
    return TableLookup (x, table, widthPoints);
}

float OscillatorParameters::LevelConstant (int model) noexcept
{
    if (model == 8)
        return 0.0078125f;
    if (model == 9)
        return 0.25f;
    return 0.2973f;
}

void OscillatorParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                const ModuleHandlerContext&) noexcept
{
    using namespace OscillatorWords;
    const float x = ParameterWord::Normalise (raw);
    // Fetched before the switch because the range and width cases choose their law by the model
    // already stored, not by anything in this call.
    const int currentModel = state.GetInt (model);

    switch (column)
    {
        case Column::model:
            state.SetInt (model, raw);
            report.Show ((float) raw, DisplayUnit::choice);
            report.Add (state, model);
            return;

        case Column::range:
            state.SetFloat (rangeSemitones, RangeSemitones (currentModel, raw));
            UpdatePitchRatio (state);
            report.Show ((float) raw, DisplayUnit::index);
            report.Add (state, rangeSemitones);
            report.Add (state, pitchRatio);
            return;

        case Column::width:
            state.SetFloat (pulseWidth, PulseWidth (currentModel, x));
            report.Show (state.GetFloat (pulseWidth), DisplayUnit::percent);
            report.Add (state, pulseWidth);
            return;

        case Column::fineTune:
            state.SetFloat (fineRatio, FineRatio (x));
            UpdatePitchRatio (state);
            report.Show (state.GetFloat (fineRatio), DisplayUnit::factor);
            report.Add (state, fineRatio);
            report.Add (state, pitchRatio);
            return;

        case Column::coarseTune:
        {
            // The step is a whole number of semitones, so the coarse ratio moves in semitone steps
            // and the fine ratio covers what lies between them.
            const int semitones = ParameterWord::ToSemitoneStep (x);
            state.SetFloat (coarseRatio, SemitoneToRatio120 ((float) semitones));
            UpdatePitchRatio (state);
            report.Show ((float) semitones, DisplayUnit::semitones);
            report.Add (state, coarseRatio);
            report.Add (state, pitchRatio);
            return;
        }

        case Column::sync:
            state.SetInt (sync, raw);
            report.Add (state, sync);
            return;

        case Column::on:
            state.SetInt (on, raw);
            report.Show ((float) raw, DisplayUnit::onOff);
            report.Add (state, on);
            return;

        case Column::lowFrequency:
            state.SetInt (lowFrequency, raw);
            report.Add (state, lowFrequency);
            return;

        case Column::pwmOn:
            state.SetInt (pwmOn, raw);
            report.unit = DisplayUnit::onOff;
            report.Add (state, pwmOn);
            return;

        case Column::pwmRate:
            state.SetFloat (pwmRate, TableLookup (x, pwmRates, pwmRatePoints));
            report.Show (state.GetFloat (pwmRate), DisplayUnit::hertz);
            report.Add (state, pwmRate);
            return;

        case Column::pwmAmount:
            state.SetFloat (pwmAmount, x);
            report.Show (x, DisplayUnit::number);
            report.Add (state, pwmAmount);
            return;

        default:
            break;
    }

    // The four wave columns are handled as a span after the switch. A column that matches neither
    // a case nor this span changes nothing and adds nothing to the report.
    if (column >= Column::firstWave && column <= Column::lastWave)
    {
        // Column 14, for example, is output index 2, whose code lives in word 12 + 2 = 14.
        const int output = column - Column::firstWave;
        if (output > 0 && state.GetVersion() < outputsVersion)
            return;  // older records have no outputs 2 to 4
        const bool widthChanged = StoreWaveCode (state, output, raw);
        report.Add (state, WaveCode (output));
        // In the rectangle model a wave change also rewrites the pulse width, so the report has to
        // name that word too.
        if (widthChanged)
            report.Add (state, pulseWidth);
    }
}

bool OscillatorParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                 const ModuleHandlerContext&) noexcept
{
    using namespace OscillatorWords;
    const ModuleRecordColumns columns (record, lengthWords);
    // Rejected before the first write, so a failed load leaves the state as it was.
    if (! columns.HasShortHeader())
        return false;

    const int version = columns.GetVersion();
    // Kept in the state because Set later checks it to refuse edits of outputs 2 to 4 on older
    // records.
    state.SetVersion (version);
    const int loadedModel = columns.Raw (Column::model);
    // Must come before the StoreWaveCode loop below, which reads the model back from the state to
    // decide whether the rectangle rules apply.
    state.SetInt (model, loadedModel);
    state.SetInt (sync, columns.Raw (Column::sync));
    state.SetInt (WaveCode (0), columns.Raw (Column::firstWave));
    state.SetInt (on, columns.Raw (Column::on));
    state.SetInt (lowFrequency, columns.Raw (Column::lowFrequency));

    float pwmRateX = oldRecordPwm;
    if (version >= outputsVersion)
    {
        for (int output = 1; output < waveOutputs; ++output)
            state.SetInt (WaveCode (output), columns.Raw (Column::firstWave + output));
        state.SetInt (pwmOn, columns.Raw (Column::pwmOn));
        pwmRateX = columns.X (Column::pwmRate);
        state.SetFloat (pwmAmount, columns.X (Column::pwmAmount));
    }
    else
    {
        // Older records get explicit values here, so nothing from a previously loaded record stays
        // in these words. The off code is not a rectangle code and passes through StoreWaveCode
        // unchanged.
        for (int output = 1; output < waveOutputs; ++output)
            state.SetInt (WaveCode (output), outputOff);
        state.SetInt (pwmOn, 0);
        state.SetFloat (pwmAmount, oldRecordPwm);
    }

    state.SetFloat (rangeSemitones, RangeSemitones (loadedModel, columns.Raw (Column::range)));
    state.SetFloat (fineRatio, FineRatio (columns.X (Column::fineTune)));
    state.SetFloat (coarseRatio, SemitoneToRatio120 ((float) ParameterWord::ToSemitoneStep (columns.X (Column::coarseTune))));
    state.SetFloat (levelConstant, LevelConstant (loadedModel));
    // Runs once, after the range, fine and coarse words are all in place.
    UpdatePitchRatio (state);
    // Has to precede the wave codes: in the rectangle model they overwrite this width, and the
    // opposite order would put the table value back over 0.48, 0.29 or 0.17.
    state.SetFloat (pulseWidth, PulseWidth (loadedModel, columns.X (Column::width)));
    // Converts the raw codes stored above in place, one pass per output. With narrowRect on output
    // 1 and wideRect on output 2 in model 3, both end as pulse and the shared width is 0.29.
    for (int output = 0; output < waveOutputs; ++output)
        StoreWaveCode (state, output, state.GetInt (WaveCode (output)));
    state.SetFloat (pwmRate, TableLookup (pwmRateX, pwmRates, pwmRatePoints));
    return true;
}

} // namespace NORVELL_VEXEL
