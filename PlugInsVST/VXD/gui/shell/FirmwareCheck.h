#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** Whether the connected full-size controller's firmware is current
    (1.1.2 or later), and what the editor then says. */
class FirmwareCheck
{
public:
    static constexpr const char* title = "Warning";
    static constexpr const char* askToUpdate = "Your Vexel Controller is not up to date, do you want to update it now?";
    static constexpr const char* pointToPrograms
        = "Your Vexel Controller is not up to date, you should update it using Vexel standalone application or Vexel Controller Studio.";

    /** The three version parameters, each truncated and taken as an unsigned byte. */
    static bool IsCurrent (float major, float minor, float patch) noexcept;
    /** Only the stand-alone host (sync mode 1) offers to update at once. */
    static bool OffersUpdate (float syncMode) noexcept { return (int) syncMode == 1; }

    FirmwareCheck() = delete;
};

} // namespace NORVELL_VEXEL
