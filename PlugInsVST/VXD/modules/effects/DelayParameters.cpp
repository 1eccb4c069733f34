/*
 * Converts the Delay's raw knob values into its DSP words and the figures shown for them. Set
 * handles one column at a time; the two time columns go through SetTime, which fills a
 * free-running and a synced word together, and the lock column also copies channel 1's words to
 * channel 2. Load runs the same Set over the column list, whose order matters because of that
 * copy.
 */
#include "DelayParameters.h"

#include "DelayWords.h"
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
    constexpr int dryWet = 7, time1 = 9, time2 = 10, feedback1 = 11, feedback2 = 12, crossFeedback1 = 13,
                  crossFeedback2 = 14, filterType = 15, filterCutoff = 16, filterResonance = 17, lock = 18, midiSync = 19,
                  pingPong = 20;
}
// Half the delay in samples: SetTime doubles the looked-up value, so the last entry means 44100
// samples, shown as 1000 ms at 44100 Hz but as 918.75 ms at 48000 Hz.
constexpr float times[] { 200, 400, 800, 1600, 3200, 6400, 12800, 17000, 22050 };
constexpr float resonances[] { 0.01f, 0.01f, 0.01f, 0.01f, 0.5f, 0.76f, 0.99f, 1.01f, 1.03f, 1.0f, 1.0f };
// In column order: the lock comes after the channel 1 words it copies.
constexpr int loaded[] { Column::dryWet, Column::time1, Column::time2, Column::feedback1, Column::feedback2,
                         Column::crossFeedback1, Column::crossFeedback2, Column::filterType, Column::filterCutoff,
                         Column::filterResonance, Column::lock, Column::midiSync, Column::pingPong };

// Both words are written whatever the sync switch says, so DelayModule can change between them
// without the knob being moved. The switch decides here only which of the two is shown.
void SetTime (EffectWordWriter& out, int timeWord, int syncedWord, float x, float rate) noexcept
{
    using namespace DelayWords;
    ModuleStateWords& state = out.State();
    state.SetFloat (timeWord, 2.0f * EffectLaws::Lookup (x, times));
    state.SetFloat (syncedWord, EffectLaws::DelaySyncedValue (x));
    if (state.GetFloat (midiSync) == 0.0f)
        out.Show (state.GetFloat (timeWord) / rate * 1000.0f, DisplayUnit::milliseconds);
    else
        out.Show (state.GetFloat (syncedWord), DisplayUnit::syncedNote);
    out.Report (timeWord);
    out.Report (syncedWord);
}
} // namespace

void DelayParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                           const ModuleHandlerContext& context) noexcept
{
    using namespace DelayWords;
    namespace U = DisplayUnit;
    const float x = ParameterWord::Normalise (raw);
    EffectWordWriter out (state, report);
    switch (column)
    {
        case Column::dryWet: out.Float (dryWet, x, U::onOff); return;
        case Column::time1: SetTime (out, time1, synced1, x, context.sampleRate); return;
        case Column::time2: SetTime (out, time2, synced2, x, context.sampleRate); return;
        case Column::feedback1: out.Float (feedback1, x, U::number); return;
        case Column::feedback2: out.Float (feedback2, x, U::number); return;
        case Column::crossFeedback1: out.Float (crossFeedback1, x, U::number); return;
        case Column::crossFeedback2: out.Float (crossFeedback2, x, U::number); return;
        case Column::filterType: out.Int (filterType, raw, U::choice); return;
        // Kept from 0 to 1 and shown as a percentage: DelayModule uses it as the blend between the
        // plain and the band-filtered input, not as a frequency.
        case Column::filterCutoff: out.Float (filterCutoff, x, 100.0f * x, U::percent); return;
        case Column::filterResonance: out.Float (filterResonance, EffectLaws::Lookup (x, resonances), U::number); return;
        case Column::lock:
            out.Int (lock, raw, U::onOff);
            // Only a lock copies: unlocking must keep channel 2 as it was stored.
            if (raw != 0)
            {
                out.Put (time2, state.GetFloat (time1));
                out.Put (feedback2, state.GetFloat (feedback1));
                out.Put (crossFeedback2, state.GetFloat (crossFeedback1));
            }
            // Reported on unlocking as well, when the three words have kept their values.
            out.Report (time2);
            out.Report (feedback2);
            out.Report (crossFeedback2);
            return;
        // Stored as a float, while lock is an integer word; DelayModule reads each with the
        // matching getter, so the types must change together.
        case Column::midiSync: out.Float (midiSync, (float) raw, U::onOff); return;
        case Column::pingPong: out.Float (pingPong, (float) raw, U::onOff); return;
        default: return;
    }
}

// In a record with a nonzero lock, the channel 2 time and feedbacks loaded from their own columns
// are replaced by channel 1's when the lock column is reached.
bool DelayParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                            const ModuleHandlerContext& context) noexcept
{
    return EffectColumnLoader::Load (record, lengthWords, state, context, loaded, &Set);
}

} // namespace NORVELL_VEXEL
