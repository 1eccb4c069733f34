/*
 * Turns one raw parameter value at a time into the words of the phaser's state block. Set picks a
 * word by column number, scales the value or keeps it raw, and hands it with a display unit to an
 * EffectWordWriter that also holds the report. Load gives the column loader a whole record, the
 * list of columns and Set itself, so loaded and single values pass through the same laws. The two
 * LFO rates go through SetRate, which fills a hertz word and a tempo-synced word from one value.
 */
#include "AnalogDualPhaserParameters.h"

#include "AnalogDualPhaserWords.h"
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
    // Positions in the incoming record, which differ from the word indices they end up in: dryWet
    // is column 7 but word 25.
    constexpr int dryWet = 7, feedback1 = 10, lfoAmount1 = 12, lfoShape1 = 13, lfoRate1 = 14, feedback2 = 15,
                  lfoAmount2 = 17, lfoShape2 = 18, lfoRate2 = 19, midiSync = 22, routing = 23, inStageOutMix = 25,
                  outputDrive = 26, stereo = 27, oversample = 28;
}
constexpr float rates[] { 0.001f, 0.02f, 0.05f, 0.1f, 0.5f, 1, 3.5f, 5, 8, 10, 12 };
// Holds the same columns that Set has a case for, so a new case needs its entry here as well for
// Load to pass it on.
constexpr int loaded[] { Column::dryWet,   Column::feedback1, Column::lfoAmount1,    Column::lfoShape1,
                         Column::lfoRate1, Column::feedback2, Column::lfoAmount2,    Column::lfoShape2,
                         Column::lfoRate2, Column::midiSync,  Column::routing,       Column::inStageOutMix,
                         Column::outputDrive, Column::stereo, Column::oversample };

// Both words are written whatever midiSync says, so switching the sync later finds either one up
// to date.
void SetRate (EffectWordWriter& out, int rateWord, int syncWord, float x) noexcept
{
    ModuleStateWords& state = out.State();
    out.Float (rateWord, EffectLaws::Lookup (x, rates), DisplayUnit::hertz);
    out.Float (syncWord, EffectLaws::RateSyncCode (x), DisplayUnit::syncedNote);
    // With sync off, the hertz value is shown after the synced note has been written; it is read
    // back from the word stored above.
    if (state.GetInt (AnalogDualPhaserWords::midiSync) == 0)
        out.Show (state.GetFloat (rateWord), DisplayUnit::hertz);
}
} // namespace

void AnalogDualPhaserParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                      const ModuleHandlerContext&) noexcept
{
    using namespace AnalogDualPhaserWords;
    namespace U = DisplayUnit;
    const float x = ParameterWord::Normalise (raw);
    EffectWordWriter out (state, report);
    switch (column)
    {
        // The unqualified name is the word index from AnalogDualPhaserWords, and the qualified one
        // is the column.
        case Column::dryWet: out.Float (dryWet, x, U::number); return;
        case Column::feedback1: out.Float (feedback1, x, U::number); return;
        case Column::lfoAmount1: out.Float (lfoAmount1, x, U::number); return;
        case Column::lfoShape1: out.Int (lfoShape1, raw, U::choice); return;
        case Column::lfoRate1: SetRate (out, lfoRate1, lfoSync1, x); return;
        case Column::feedback2: out.Float (feedback2, x, U::number); return;
        case Column::lfoAmount2: out.Float (lfoAmount2, x, U::number); return;
        case Column::lfoShape2: out.Int (lfoShape2, raw, U::number); return;
        case Column::lfoRate2: SetRate (out, lfoRate2, lfoSync2, x); return;
        case Column::midiSync: out.Int (midiSync, raw, U::onOff); return;
        case Column::routing: out.Int (routing, raw, U::onOff); return;
        case Column::inStageOutMix: out.Float (inStageOutMix, x, U::number); return;
        case Column::outputDrive: out.Float (outputDrive, x, U::number); return;
        case Column::stereo: out.Float (stereo, x, U::number); return;
        case Column::oversample: out.Int (oversample, raw, U::onOff); return;
        default: return;
    }
}

bool AnalogDualPhaserParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                       const ModuleHandlerContext& context) noexcept
{
    return EffectColumnLoader::Load (record, lengthWords, state, context, loaded, &Set);
}

} // namespace NORVELL_VEXEL
