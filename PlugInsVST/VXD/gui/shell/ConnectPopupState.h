#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The controller connection popup's states and timings: "Connecting..."
    spins at 25 frames a second until the controller answers or 10 seconds
    have passed ("Connection Failed"); the other states stay a second and
    hide. Times are milliseconds of the caller's clock. */
class ConnectPopupState
{
public:
    enum Mode
    {
        succeeded = 0,
        failed = 1,
        disconnecting = 2,
        connecting = 3
    };

    static constexpr int spinMs = 40;
    static constexpr int shownMs = 1000;
    static constexpr int64_t connectTimeoutMs = 10000;
    static constexpr float spinnerStepsPerRadian = 12.0f;

    /** What a tick asks of the popup. */
    enum class Step
    {
        repaint,     // the spinner moved
        timedOut,    // show "Connection Failed"
        hide,        // the shown state is over
    };

    static juce::String TextOf (int mode);
    static int IntervalOf (int mode) noexcept { return mode == connecting ? spinMs : shownMs; }

    void Show (int newMode, int64_t now) noexcept;
    Step Tick (int64_t now) noexcept;

    int GetMode() const noexcept { return mode; }
    int GetSpinnerCount() const noexcept { return spinnerCount; }
    float GetSpinnerAngle() const noexcept { return (float) spinnerCount / spinnerStepsPerRadian; }

private:
    int mode = failed;
    int spinnerCount = 0;
    int64_t startTime = 0;
};

} // namespace NORVELL_VEXEL
