#pragma once

#include "resources/EffectPanelCatalogue.h"

namespace NORVELL_VEXEL
{
/** The value an effect panel's switch writes for a position, and the
    position a parameter value shows. The choices the engine reads as its
    record word itself (the Leslie's speed, the modular chorus's type, the
    distortion's function) travel as that word over the full scale, so they
    reach the engine as the position and read back as it. */
class EffectSwitchLaw
{
public:
    using Law = vexel_resources::FxSwitchLaw;
    /** A record word is the value times this, truncated. */
    static constexpr float fullScale = 16256.0f;

    static float ValueFor (Law law, int position) noexcept;
    /** Always a position the switch has (0 to positions - 1). */
    static int PositionFor (Law law, float value, int positions) noexcept;

    EffectSwitchLaw() = delete;
};

} // namespace NORVELL_VEXEL
