#pragma once

#include "VXDLightShadow.h"

namespace NORVELL_VEXEL
{
class VXDFeedbackQueues;
class VXDHWClient;

/** The controller's lights as the feedback manager sets them, and the shadow
    of the engine state they show. A light is set two ways: queued for the
    feedback thread (PushLed), or as a panel light through the processor,
    which queues it, may wake the thread and may mirror it to the on-screen
    controller. Here too: the refreshes of every light, of the pattern and
    bank lights, of the mode lights and of the step lights, the playhead and
    the blinking of the queued and latched lights. */
class VXDPanelLights
{
public:
    VXDPanelLights (VXDHWClient& owner, VXDFeedbackQueues& feedbackQueues) noexcept : processor (owner), queues (feedbackQueues) {}

    VXDLightShadow& Shadow() noexcept { return shadow; }
    const VXDLightShadow& Shadow() const noexcept { return shadow; }

    float Get (int id) const;
    /** The parameter rounded to a whole number (0 when it is not finite). */
    int GetInt (int id) const;
    bool PushLed (int code, int state) noexcept;
    /** Panel light: through the processor, which queues it and may mirror it and wake the thread. */
    void PanelLight (int code, bool on, bool mirror = true, bool wakeThread = false);
    /** Whether pad `track` is on the half the pads show. */
    bool IsPadShown (int track) const;
    /** The step lights are refreshed at the next tick. */
    void RequestLedRefresh() noexcept { shadow.stepCountdown.store (1); }
    void RequestFullRefresh() noexcept { shadow.fullRefreshRequested.store (true); }

    /** Whether step `step` of the selected track's current pattern has a trig (or an accent, in accent mode). */
    bool StepLit (int step) const;
    /** The shadow read again from the parameters, then every light. */
    void FullLightRefresh();
    void RefreshPatternBankLights();
    void RefreshModeLights();
    void RefreshStepLights();
    void MovePlayhead (int step);
    void LiveEffectModeLights();
    /** The queued and latched lights take `phase`. */
    void Blink (bool phase);

private:
    VXDHWClient& processor;
    VXDFeedbackQueues& queues;
    VXDLightShadow shadow;
};

} // namespace NORVELL_VEXEL
