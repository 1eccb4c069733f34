#pragma once

#include "VXD/modules/handlers/ModuleParameterHandlers.h"

namespace NORVELL_VEXEL
{
/** The parameter laws of one stereo filter part, shared by the StereoFilter and
    both parts of the DualStereoFilter. Column offsets from the part's first
    column: 0 frequency, 1 resonance, 2 type, 3 drive, 4 bypass. */
class StereoFilterPart
{
public:
    static constexpr int columnCount = 5;

    /** SET of one part column; `partWord` is the part's first state word. */
    static void Set (int raw, int columnOffset, int partWord, ParameterReport& report, ModuleStateWords& state) noexcept;
    /** The stored type of a type choice: 0, 1, 2 give 0, 2, 4 (clamped). */
    static int TypeOfChoice (int raw) noexcept;

    StereoFilterPart() = delete;
};

} // namespace NORVELL_VEXEL
