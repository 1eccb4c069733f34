/*
 * Converts the engine-wide settings from record columns into the units the value block holds: BPM,
 * Hz, and raw integers for the rest. Set changes and reports one column, Load takes the whole
 * record, and both share the small conversion functions so that they agree on the result. Init
 * writes its starting values directly in the final units.
 */
#include "GlobalKernelSettingsModule.h"

#include "GlobalKernelSettingsWords.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleRecordColumns.h"
#include "VXD/modules/handlers/ParameterWord.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace Column
{
    constexpr int tempo = 4;
    constexpr int transpose = 5;
    constexpr int tune = 6;
    constexpr int rate = 7;
    constexpr int sync = 8;
    constexpr int patternChangeMode = 9;
    constexpr int firstChokeMask = 10;
    constexpr int lastChokeMask = 25;
} // namespace Column

// An x of 0 gives 10 BPM and an x of 1 gives 300 BPM.
float Tempo (float x) noexcept { return x * 290.0f + 10.0f; }
// The range is 20 Hz to either side of 440: x = 0 gives 420, 0.5 gives 440 and 1 gives 460.
float Tune (float x) noexcept { return x * 40.0f + 420.0f; }
// Takes the raw choice, not the normalised value. Whatever is neither 0 nor 1, negative numbers
// included, selects 96000.
float Rate (int raw) noexcept { return raw == 0 ? 44100.0f : raw == 1 ? 48000.0f : 96000.0f; }
} // namespace

void GlobalKernelSettingsModule::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                      const ModuleHandlerContext&) noexcept
{
    using namespace GlobalKernelSettingsWords;
    const float x = ParameterWord::Normalise (raw);
    int word = 0;
    switch (column)
    {
        case Column::tempo:
            word = tempo;
            state.SetFloat (word, Tempo (x));
            // Read back from the state, so the display shows the value as stored.
            report.Show (state.GetFloat (word), DisplayUnit::bpm);
            break;
        case Column::transpose:
            // Shown, not changed: only a record load sets the transpose.
            word = transpose;
            report.Show ((float) state.GetInt (word), DisplayUnit::semitones);
            break;
        case Column::tune:
            word = tune;
            state.SetFloat (word, Tune (x));
            report.Show (state.GetFloat (word), DisplayUnit::hertz);
            break;
        case Column::rate:
            word = sampleRate;
            state.SetFloat (word, Rate (raw));
            report.Show (state.GetFloat (word), DisplayUnit::frequency);
            break;
        case Column::sync:
        case Column::patternChangeMode:
            word = column == Column::sync ? sync : patternChangeMode;
            state.SetInt (word, raw);
            report.Show ((float) raw, DisplayUnit::choice);
            break;
        default:
            // An unknown column returns here, before the shared report.Add below, so the initial
            // word 0 is never reported.
            if (column < Column::firstChokeMask || column > Column::lastChokeMask)
                return;
            // Column 10 is track 0 and gives word 12; column 25 is track 15 and gives word 27, the
            // last of the 28-word block.
            word = ChokeMask (column - Column::firstChokeMask);
            state.SetInt (word, raw);
            report.Show ((float) raw, DisplayUnit::factor);
            break;
    }
    report.Add (state, word);
}

bool GlobalKernelSettingsModule::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                       const ModuleHandlerContext&) noexcept
{
    using namespace GlobalKernelSettingsWords;
    const ModuleRecordColumns columns (record, lengthWords);
    // The check comes before the first write, so a refused record leaves the state as it was.
    if (! columns.HasShortHeader())
        return false;
    state.SetFloat (tempo, Tempo (columns.X (Column::tempo)));
    state.SetInt (transpose, columns.Raw (Column::transpose));
    state.SetFloat (tune, Tune (columns.X (Column::tune)));
    state.SetFloat (sampleRate, Rate (columns.Raw (Column::rate)));
    state.SetInt (sync, columns.Raw (Column::sync));
    state.SetInt (patternChangeMode, columns.Raw (Column::patternChangeMode));
    for (int track = 0; track < trackCount; ++track)
        state.SetInt (ChokeMask (track), columns.Raw (Column::firstChokeMask + track));
    return true;
}

void GlobalKernelSettingsModule::Init (ModuleStateWords state) noexcept
{
    using namespace GlobalKernelSettingsWords;
    state.SetFloat (tempo, 120.0f);
    state.SetInt (transpose, 0);
    state.SetFloat (tune, 440.0f);
    state.SetFloat (sampleRate, 44100.0f);
    state.SetInt (sync, 0);
}

} // namespace NORVELL_VEXEL
