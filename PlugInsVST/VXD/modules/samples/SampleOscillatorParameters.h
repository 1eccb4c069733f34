/*
 * Declares two static handlers that keep nothing themselves: Set turns one raw column value into a
 * state word and a report, Load fills the words from a record.
 */
#pragma once

#include "VXD/modules/handlers/ModuleParameterHandlers.h"

namespace NORVELL_VEXEL
{
/** SET and LOAD of the SampleOscillator. */
class SampleOscillatorParameters
{
public:
    static void Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                     const ModuleHandlerContext& context) noexcept;
    static bool Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                      const ModuleHandlerContext& context) noexcept;

    SampleOscillatorParameters() = delete;
};

} // namespace NORVELL_VEXEL
