/*
 * Converts the LFO's stored parameter columns into the value block its DSP reads. Set handles one
 * edited column and also fills the report with the display value and the changed words; Load
 * converts a whole record without reporting. Both use the same tables and the shared ApplyRate and
 * TimeLaw, so an edited value and a loaded one come out alike. ApplyRate reads the mode word,
 * which therefore has to be stored before it runs.
 */
#include "LfoParameters.h"

#include "LfoWords.h"

#include "VXD/modules/curves/ParameterCurves.h"
#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleRecordColumns.h"
#include "VXD/modules/handlers/ParameterWord.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace Column
{
    // Positions in the stored record, which differ from the word indices in LfoWords: the rate is
    // column 8 but word 7, the mode column 3 but word 6. The nested namespace keeps the two sets
    // of equal names apart.
    constexpr int mode = 3;
    constexpr int messageRate = 6;
    constexpr int feedbackInfo = 7;
    constexpr int rate = 8;
    constexpr int shape = 9;
    constexpr int width = 10;
    constexpr int syncMidi = 11;
    constexpr int rateRange = 12;
    constexpr int delay = 13;
    constexpr int fadeIn = 14;
} // namespace Column

constexpr float rates[] = { 0.04192169f, 0.0459179f, 0.08560178f, 0.1579779f, 0.3255208f, 0.6350819f, 1.121076f,
                            2.134928f, 4.83559f, 8.305648f, 16.50165f, 31.84713f, 32.89474f };
constexpr float widths[] = { 0.01f, 0.05f, 0.1f, 0.125f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f };
// Not monotonic: stored so, and kept so that stored presets sound the same.
constexpr float delayTimes[] = { 0.0f, 5.0f, 13.3f, 45.0f, 109.5f, 240.0f, 4195.0f, 904.0f, 15646.0f, 2293.0f,
                                 4901.0f, 10194.0f, 11173.0f };
constexpr float divisions[] = { 1.0f / 16, 1.0f / 12, 1.0f / 8, 1.0f / 6, 1.0f / 4, 1.0f / 3, 3.0f / 8, 1.0f / 2, 2.0f / 3,
                                3.0f / 4, 1.0f, 4.0f / 3, 3.0f / 2, 2.0f, 3.0f, 4.0f, 8.0f };
constexpr float slowestDivision = 1.0f / 32;
constexpr float fastestDivision = 16.0f;
constexpr int divisionSteps = 18;

float SyncedDivision (float x) noexcept
{
    // Written as a negated comparison so that a NaN also ends here instead of reaching the integer
    // conversion below.
    if (! (x > 0.0f))
        return slowestDivision;
    const int step = (int) (x * (float) divisionSteps);
    const int count = (int) (sizeof (divisions) / sizeof (divisions[0]));
    // There are 18 steps for 17 table entries; the last step and x = 1 give the fastest division.
    // For example, 0.5 gives step 9, which is 3/4, and 0.95 gives step 17, which is past the table
    // and returns 16.
    return step < count ? divisions[step] : fastestDivision;
}

/** The rate law: Hz, note value and period from the normalised "rate" column. */
void ApplyRate (ModuleStateWords& state, float x, const ModuleHandlerContext& context) noexcept
{
    // The free rate and the synced division are both stored whatever the sync switch says, so
    // switching sync needs no new conversion. The fast mode scales the Hz value and the period,
    // not the division: 2 Hz becomes 3.648 Hz.
    float hertz = TableLookup (x, rates, (int) (sizeof (rates) / sizeof (rates[0])));
    if (state.GetInt (LfoWords::mode) == LfoWords::fastMode)
        hertz *= LfoWords::fastModeFactor;
    state.SetFloat (LfoWords::rate, hertz);
    state.SetFloat (LfoWords::syncedDivision, SyncedDivision (x));
    // At 48000 Hz a rate of 2 Hz gives 24000 samples. A rate of zero stores 0 rather than dividing
    // by it.
    state.SetInt (LfoWords::periodSamples, hertz > 0.0f ? (int32_t) (context.sampleRate / hertz) : 0);
}

float TimeLaw (float x) noexcept { return TableLookup (x, delayTimes, (int) (sizeof (delayTimes) / sizeof (delayTimes[0]))); }
} // namespace

void LfoParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                         const ModuleHandlerContext& context) noexcept
{
    using namespace LfoWords;
    const float x = ParameterWord::Normalise (raw);
    switch (column)
    {
        case Column::mode:
            state.SetInt (mode, raw);
            report.Show ((float) raw, DisplayUnit::choice);
            report.Add (state, mode);
            return;
        case Column::rate:
            ApplyRate (state, x, context);
            // The sync switch picks just the displayed unit; the three rate words are reported in
            // either case.
            if (state.GetFloat (syncToTempo) != 0.0f)
                report.Show (state.GetFloat (syncedDivision), DisplayUnit::syncedNote);
            else
                report.Show (state.GetFloat (rate), DisplayUnit::hertz);
            report.Add (state, rate);
            report.Add (state, syncedDivision);
            report.Add (state, periodSamples);
            return;
        case Column::shape:
            state.SetInt (shape, raw);
            report.Show ((float) raw, DisplayUnit::choice);
            report.Add (state, shape);
            return;
        case Column::width:
            state.SetFloat (width, TableLookup (x, widths, (int) (sizeof (widths) / sizeof (widths[0]))));
            report.Show (state.GetFloat (width), DisplayUnit::percent);
            report.Add (state, width);
            return;
        case Column::syncMidi:
            state.SetFloat (syncToTempo, (float) raw);
            report.Show ((float) raw, DisplayUnit::onOff);
            report.Add (state, syncToTempo);
            return;
        case Column::rateRange:
            // The range scales the rate in the process; the stored rate words stay as they are.
            state.SetFloat (rateRange, x);
            report.Show (x, DisplayUnit::choice);
            report.Add (state, rateRange);
            report.Add (state, rate);
            report.Add (state, syncedDivision);
            return;
        case Column::delay:
            state.SetFloat (delay, TimeLaw (x));
            report.Show (state.GetFloat (delay), DisplayUnit::milliseconds);
            report.Add (state, delay);
            return;
        case Column::fadeIn:
            state.SetFloat (fadeIn, TimeLaw (x));
            report.Show (state.GetFloat (fadeIn), DisplayUnit::milliseconds);
            report.Add (state, fadeIn);
            return;
        // Message rate and feedback info have no case, so a change to them leaves the block and
        // the report untouched; Load is what fills the messaging word.
        default:
            return;
    }
}

bool LfoParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                          const ModuleHandlerContext& context) noexcept
{
    using namespace LfoWords;
    const ModuleRecordColumns columns (record, lengthWords);
    // Checked before the first write, so a rejected record leaves the block as it was.
    if (! columns.HasShortHeader())
        return false;

    // Has to come before ApplyRate, which would otherwise scale the rate by the mode of the
    // previous record.
    state.SetInt (mode, columns.Raw (Column::mode));
    ApplyRate (state, columns.X (Column::rate), context);
    state.SetInt (shape, columns.Raw (Column::shape));
    state.SetFloat (width, TableLookup (columns.X (Column::width), widths, (int) (sizeof (widths) / sizeof (widths[0]))));
    state.SetFloat (syncToTempo, (float) columns.Raw (Column::syncMidi));
    state.SetFloat (rateRange, columns.X (Column::rateRange));
    state.SetFloat (delay, TimeLaw (columns.X (Column::delay)));
    state.SetFloat (fadeIn, TimeLaw (columns.X (Column::fadeIn)));
    // Built up from zero so that no bits of an earlier record remain. Feedback info 1 with message
    // rate 20 gives 0x00140001.
    uint32_t messagingBits = BitSetField (0, (uint32_t) columns.Raw (Column::feedbackInfo), messagingEnableField);
    messagingBits = BitSetField (messagingBits, (uint32_t) columns.Raw (Column::messageRate), messageRateField);
    state.SetBits (messaging, messagingBits);
    return true;
}

} // namespace NORVELL_VEXEL
