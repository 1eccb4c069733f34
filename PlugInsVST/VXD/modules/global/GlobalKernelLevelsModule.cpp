/*
 * Keeps the three engine levels as gains: each column is normalised, bent by one geometric curve
 * and stored in the word that matches its position. Set also reports the value for display, while
 * Load writes all three without a report. Init gives the levels that hold before either has run.
 */
#include "GlobalKernelLevelsModule.h"

#include "GlobalKernelLevelsWords.h"

#include "VXD/modules/curves/ParameterCurves.h"
#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleRecordColumns.h"
#include "VXD/modules/handlers/ParameterWord.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int audioInColumn = 4;
constexpr int masterColumn = 5;
constexpr int headphoneColumn = 6;
constexpr float silentMasterDecibels = -90.0f;
} // namespace

void GlobalKernelLevelsModule::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                    const ModuleHandlerContext&) noexcept
{
    using namespace GlobalKernelLevelsWords;
    if (column < audioInColumn || column > headphoneColumn)
        return;
    // The columns and words run in the same order, so column 5 gives 6 + (5 - 4) = 7, the master
    // word.
    const int word = audioIn + (column - audioInColumn);
    const float level = CurveGeometric15 (ParameterWord::Normalise (raw));
    state.SetFloat (word, level);
    // The factor 2 puts 0 dB at a stored level of 0.5, and a level of 1 shows about +6 dB. Zero is
    // caught first because its logarithm is minus infinity.
    if (column == masterColumn)
        report.Show (level == 0.0f ? silentMasterDecibels : 20.0f * std::log10 (2.0f * level), DisplayUnit::decibels);
    else
        report.Show (level, DisplayUnit::number);
    report.Add (state, word);
}

bool GlobalKernelLevelsModule::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                     const ModuleHandlerContext&) noexcept
{
    using namespace GlobalKernelLevelsWords;
    const ModuleRecordColumns columns (record, lengthWords);
    if (! columns.HasShortHeader())
        return false;
    for (int column = audioInColumn; column <= headphoneColumn; ++column)
        state.SetFloat (audioIn + (column - audioInColumn), CurveGeometric15 (columns.X (column)));
    return true;
}

// These are finished gains, written without passing through the curve.
void GlobalKernelLevelsModule::Init (ModuleStateWords state) noexcept
{
    using namespace GlobalKernelLevelsWords;
    state.SetFloat (audioIn, 0.0f);
    state.SetFloat (master, 1.0f);
    state.SetFloat (headphone, 1.0f);
}

} // namespace NORVELL_VEXEL
