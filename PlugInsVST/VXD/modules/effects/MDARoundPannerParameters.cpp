/*
 * Stores pan and motion as normalised words for the panner's DSP and reports them as a signed
 * position and a turning speed. The sample rate is not needed, because the speed is shown per
 * second and the module divides by the rate itself.
 */
#include "MDARoundPannerParameters.h"

#include "EffectColumnLoader.h"
#include "EffectWordWriter.h"
#include "MDARoundPannerWords.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ParameterWord.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace Column
{
    constexpr int pan = 7, motion = 8;
}
constexpr int loaded[] { Column::pan, Column::motion };
constexpr float degreesPerRadian = 57.296f;

/** The motion's speed: a dead zone around the middle, then linear either way. */
float MotionSpeed (float x) noexcept
{
    // The same edges and slope as in MDARoundPannerModule::ProcessEffect, written out again here,
    // so both places must change together. The result is in radians of phase per second: 0.75
    // gives 4, shown as about 229 degrees.
    if (x > 0.55f)
        return 20.0f * (x - 0.55f);
    if (x < 0.45f)
        return -20.0f * (0.45f - x);
    return 0.0f;
}
} // namespace

void MDARoundPannerParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                    const ModuleHandlerContext&) noexcept
{
    using namespace MDARoundPannerWords;
    namespace U = DisplayUnit;
    const float x = ParameterWord::Normalise (raw);
    EffectWordWriter out (state, report);
    switch (column)
    {
        // Reads -64 to 64 with 0 in the middle; full left, at 0.25, reads -32.
        case Column::pan: out.Float (pan, x, 128.0f * (x - 0.5f), U::number); return;
        case Column::motion: out.Float (motion, x, degreesPerRadian * MotionSpeed (x), U::degrees); return;
        default: return;
    }
}

bool MDARoundPannerParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                     const ModuleHandlerContext& context) noexcept
{
    return EffectColumnLoader::Load (record, lengthWords, state, context, loaded, &Set);
}

} // namespace NORVELL_VEXEL
