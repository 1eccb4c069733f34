#pragma once

namespace NORVELL_VEXEL
{
class VXDFeedbackQueues;
class VXDPanelLights;

/** What the mode lights and the controller's own settings show of a
    parameter change: follow and the page buttons, the jog wheel's mode,
    tune mode and the small controller's step keys, the metronome and full
    velocity, the live effects and their latches, and the controller
    commands that read and write the small controller's held setting. */
class VXDModeFeedback
{
public:
    // The commands that read and write the small controller's held setting.
    static constexpr int readHeldSettingCommand = 26;
    static constexpr int writeHeldSettingCommand = 27;

    VXDModeFeedback (VXDPanelLights& panelLights, VXDFeedbackQueues& feedbackQueues) noexcept
        : lights (panelLights), queues (feedbackQueues)
    {
    }

    /** True when the id is one of the modes'. */
    bool Handle (int id, float value);

private:
    void LatchChanged (int latch, bool on);
    void MetronomeChanged (bool on);
    void ControllerStateChanged (int state);
    void JogWheelModeChanged (int mode);
    void HeldSettingChanged (int setting);
    void FullVelocityChanged (bool on);
    void TuneModeChanged (float value);

    VXDPanelLights& lights;
    VXDFeedbackQueues& queues;
};

} // namespace NORVELL_VEXEL
