/*
 * Turns raw column values into the DSP words of a VocalFilter and reports them. Set handles one
 * column: it normalises the raw value, chooses the word by column number and writes through an
 * EffectWordWriter. Load gives a whole record to the shared column loader with Set as its
 * callback, so both paths follow the same laws.
 */
#include "VocalFilterParameters.h"

#include "EffectColumnLoader.h"
#include "EffectWordWriter.h"
#include "VocalFilterWords.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ParameterWord.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
namespace Column
{
    constexpr int dryWet = 3, resonance = 4, lfoOn = 5, lfoRate = 6, currentX = 7, currentY = 8, firstVowel = 9,
                  lastVowel = 23;
}
constexpr int loaded[] { 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23 };
constexpr float twoPi = 6.2831855f;
constexpr float blockFrames = 32.0f;

// The counter goes up even when the coordinate is unchanged, and once per coordinate, so setting x
// and then y raises it by two.
void SetCurrent (EffectWordWriter& out, int word, float x) noexcept
{
    using namespace VocalFilterWords;
    out.Float (word, x, DisplayUnit::factor);
    out.State().SetInt (positionChanges, out.State().GetInt (positionChanges) + 1);
    out.Report (positionChanges);
}
} // namespace

void VocalFilterParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                 const ModuleHandlerContext& context) noexcept
{
    using namespace VocalFilterWords;
    namespace U = DisplayUnit;
    const float x = ParameterWord::Normalise (raw);
    EffectWordWriter out (state, report);
    switch (column)
    {
        case Column::dryWet: out.Float (dryWet, x, U::number); return;
        case Column::resonance: out.Float (resonance, x, U::factor); return;
        case Column::lfoOn: out.Int (lfoOn, raw, U::onOff); return;
        case Column::lfoRate:
        {
            // One block's turn of the rotation around the pad's centre, at the
            // rate shown (turns a second).
            const float hertz = 9.99f * x + 0.01f;
            // Needs a sample rate above 0. At x = 1 the rate is 10 Hz, which at 48000 Hz gives a
            // turn of about 0.0419 radians per block.
            const float turn = twoPi * hertz * blockFrames / context.sampleRate;
            out.Float (lfoRate, x, hertz, U::hertz);
            out.Put (rotationCosine, std::cos (turn));
            out.Put (rotationSine, std::sin (turn));
            out.Report (rotationCosine);
            out.Report (rotationSine);
            return;
        }
        case Column::currentX: SetCurrent (out, currentX, x); return;
        case Column::currentY: SetCurrent (out, currentY, x); return;
        default:
            // The upper bound protects the counter: column 24 would give vowel 5, whose switch
            // word, 14 + 15 = 29, is positionChanges.
            if (column >= Column::firstVowel && column <= Column::lastVowel)
            {
                // Three columns per vowel: column 13 is offset 4, so vowel 1 and remainder 1, its
                // x in word 18.
                const int vowel = (column - Column::firstVowel) / 3;
                switch ((column - Column::firstVowel) % 3)
                {
                    case 0: out.Int (VowelIs (vowel), raw, U::onOff); return;
                    case 1: out.Float (VowelX (vowel), x, U::factor); return;
                    default: out.Float (VowelY (vowel), x, U::factor); return;
                }
            }
            return;
    }
}

bool VocalFilterParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                  const ModuleHandlerContext& context) noexcept
{
    return EffectColumnLoader::Load (record, lengthWords, state, context, loaded, &Set);
}

} // namespace NORVELL_VEXEL
