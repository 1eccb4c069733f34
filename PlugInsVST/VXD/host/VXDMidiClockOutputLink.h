#pragma once

#include "VXD/kernel/MidiClockOutput.h"

#include "controller/VXDMidiClockOutManager.h"

namespace NORVELL_VEXEL
{
/** The kernel's clock output over the instance's clock-out manager: the
    kernel sits below the controller link and names only MidiClockOutput. */
class VXDMidiClockOutputLink final : public MidiClockOutput
{
public:
    explicit VXDMidiClockOutputLink (VXDMidiClockOutManager& clockOutManager) noexcept : manager (clockOutManager) {}

    bool SendClock() override { return manager.SendClock(); }
    bool SendStart() override { return manager.SendStart(); }
    bool SendStop() override { return manager.SendStop(); }
    bool SendContinue() override { return manager.SendContinue(); }

private:
    VXDMidiClockOutManager& manager;
};

} // namespace NORVELL_VEXEL
