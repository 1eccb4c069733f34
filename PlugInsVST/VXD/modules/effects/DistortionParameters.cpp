/*
 * Turns the Distortion's record columns into the words of its DSP state. Set handles one column:
 * it normalises the raw word, applies that column's law and passes the result to an
 * EffectWordWriter built on the state and the report. Load replays Set over the columns in loaded,
 * so edits and loaded records share one set of laws. The columns are not independent: the norm
 * factor is computed from the function word already in the state.
 */
#include "DistortionParameters.h"

#include "DistortionWords.h"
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
    // Positions in the record, numbered apart from the state words in DistortionWords: the drive
    // is column 10 but word 7.
    constexpr int dryWet = 7, outGain = 8, feedback = 9, drive = 10, function = 11, outVolume = 12, feedbackFraction = 13,
                  oversample = 14, monoStereo = 15, dcOffset = 16, normFactor = 17;
}
constexpr float feedbacks[] { 0, 0.003f, 0.01f, 0.05f, 0.1f, 0.2f, 0.25f, 0.5f, 0.8f, 0.9f, 1 };
constexpr float feedbackFractions[] { 0, 0.003f, 0.01f, 0.05f, 0.1f, 0.2f, 0.25f, 0.5f, 0.8f, 0.9f, 5 };
// Starts at 0.001 where the two feedback tables start at 0.
constexpr float dcOffsets[] { 0.001f, 0.003f, 0.01f, 0.05f, 0.1f, 0.2f, 0.25f, 0.5f, 0.8f, 0.9f, 1 };
// In column order: the norm factor comes after the function it follows.
constexpr int loaded[] { Column::dryWet,     Column::outGain,          Column::feedback,   Column::drive,
                         Column::function,   Column::outVolume,        Column::feedbackFraction, Column::oversample,
                         Column::monoStereo, Column::dcOffset,         Column::normFactor };

// Functions other than 0 and 1, negative ones included, get 1.
float NormFactor (int function) noexcept
{
    switch (function)
    {
        case 0: return 0.3f;
        case 1: return 0.000001f;
        default: return 1.0f;
    }
}
} // namespace

void DistortionParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                const ModuleHandlerContext&) noexcept
{
    using namespace DistortionWords;
    namespace U = DisplayUnit;
    const float x = ParameterWord::Normalise (raw);
    EffectWordWriter out (state, report);
    switch (column)
    {
        // The qualified name is the record column (7), the bare one the state word (14); dropping
        // the qualifier in a case label would still compile and select the wrong column.
        case Column::dryWet: out.Float (dryWet, x, U::percent); return;
        case Column::outGain:
        {
            // Runs from -36 dB at x = 0 to +24 dB at x = 1. Unity gain is at x = 0.6, as 60 * 0.6
            // - 36 = 0. The state keeps the linear gain, while the decibels go along for display.
            const float decibels = 60.0f * x - 36.0f;
            out.Float (outGain, EffectLaws::DecibelsToGain (decibels), decibels, U::decibels);
            return;
        }
        case Column::feedback: out.Float (feedback, EffectLaws::Lookup (x, feedbacks), U::number); return;
        case Column::drive: out.Float (drive, x, U::number); return;
        // Choices and switches store the raw word, since normalising would turn a mode number into
        // a fraction.
        case Column::function: out.Int (function, raw, U::choice); return;
        case Column::outVolume: out.Float (outVolume, x, U::number); return;
        case Column::feedbackFraction:
            out.Float (feedbackFraction, EffectLaws::Lookup (x, feedbackFractions), U::number);
            return;
        case Column::oversample: out.Int (oversample, raw, U::choice); return;
        case Column::monoStereo: out.Int (monoStereo, raw, U::onOff); return;
        case Column::dcOffset: out.Float (dcOffset, EffectLaws::Lookup (x, dcOffsets), U::number); return;
        // The column's own value is not kept: the factor belongs to the function.
        case Column::normFactor: out.Float (normFactor, NormFactor (state.GetInt (function)), U::number); return;
        default: return;
    }
}

bool DistortionParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                 const ModuleHandlerContext& context) noexcept
{
    return EffectColumnLoader::Load (record, lengthWords, state, context, loaded, &Set);
}

} // namespace NORVELL_VEXEL
