/*
 * Turns changes of the mode parameters into controller lights and commands. Handle matches the id
 * against a static route table, whose entries either push lights themselves or call a private
 * method. The methods read other parameters and the shared light shadow through VXDPanelLights,
 * and send the held setting's commands through VXDFeedbackQueues.
 */
#include "VXDModeFeedback.h"

#include "VXDFeedbackQueues.h"
#include "VXDFeedbackRoute.h"
#include "VXDLightCodes.h"
#include "VXDPanelLights.h"

#include "VXD/parameters/ParameterId.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
namespace L = LightCodes;

// Step lights the small controller's own settings use while the pads select.
constexpr int tuneStepLight = 12;
// Must stay equal to the index 13 that VXDPanelLights::RefreshStepLights tests, or a redraw would
// put the metronome on another key.
constexpr int metronomeStepLight = 13;
constexpr int fullVelocityStepLight = 15;
} // namespace

bool VXDModeFeedback::Handle (int id, float value)
{
    using Route = VXDFeedbackRoute<VXDModeFeedback>;
    // Each route names its first id, how many consecutive ids it covers and its handler.
    // touchLatchMode covers six, and its handler receives the offset, 0 to 5, as the latch.
    static constexpr Route routes[] = {
        { P::touchLatchMode, 6, [] (VXDModeFeedback& f, int latch, float v) { f.LatchChanged (latch, v != 0.0f); } },
        { P::followMode,
          1,
          [] (VXDModeFeedback& f, int, float v) {
              f.lights.PushLed (L::pair[0], v != 0.0f);
              f.lights.PushLed (L::pair[1], v != 0.0f);
          } },
        { P::metronome, 1, [] (VXDModeFeedback& f, int, float v) { f.MetronomeChanged (v != 0.0f); } },
        { P::controllerState, 1, [] (VXDModeFeedback& f, int, float v) { f.ControllerStateChanged (FeedbackInteger (v)); } },
        { P::jogWheelMode, 1, [] (VXDModeFeedback& f, int, float v) { f.JogWheelModeChanged (FeedbackInteger (v)); } },
        // While following, the pair's lights are lit and a press darkens one.
        { P::pageLeft, 1,
          [] (VXDModeFeedback& f, int, float v) {
              const bool on = v != 0.0f;
              f.lights.PushLed (L::pair[1], f.lights.Get (P::followMode) == 0.0f ? on : ! on);
          } },
        { P::pageRight, 1,
          [] (VXDModeFeedback& f, int, float v) {
              const bool on = v != 0.0f;
              f.lights.PushLed (L::pair[0], f.lights.Get (P::followMode) == 0.0f ? on : ! on);
          } },
        { P::controllerHeldSetting, 1, [] (VXDModeFeedback& f, int, float v) { f.HeldSettingChanged (FeedbackInteger (v)); } },
        { P::fullVelocity, 1, [] (VXDModeFeedback& f, int, float v) { f.FullVelocityChanged (v != 0.0f); } },
        { P::tuneMode, 1, [] (VXDModeFeedback& f, int, float v) { f.TuneModeChanged (v); } },
        { P::selectedLiveEffect, 1, [] (VXDModeFeedback& f, int, float) { f.lights.LiveEffectModeLights(); } },
    };
    return Route::Dispatch (routes, *this, id, value);
}

void VXDModeFeedback::LatchChanged (int latch, bool on)
{
    lights.Shadow().latches[latch].store (on);
    // Blink may have stopped in either phase, so the light is set again from the selection:
    // releasing latch 2 leaves it lit only if effect 2 is selected.
    if (! on)
        lights.PushLed (L::liveEffect[latch], lights.GetInt (P::selectedLiveEffect) == latch);
}

void VXDModeFeedback::MetronomeChanged (bool on)
{
    const int state = lights.GetInt (P::controllerState);
    // Repeats the condition RefreshStepLights applies to key 13, so a change and a full redraw
    // agree on when the key shows the metronome.
    if (lights.GetInt (P::shift) == 1 && (state == 3 || (state == 0 && lights.GetInt (P::controllerModel) == 1)))
        lights.PanelLight (metronomeStepLight, on, true, true);
}

void VXDModeFeedback::ControllerStateChanged (int state)
{
    if (state == 1 || state == 3)
        queues.PushCommand (readHeldSettingCommand, nullptr, 0);
}

void VXDModeFeedback::JogWheelModeChanged (int mode)
{
    // The order is reversed: mode 2 lights jog[0] and mode 0 lights jog[2], as in
    // RefreshModeLights. Another mode darkens all three.
    lights.PanelLight (L::jog[0], mode == 2, false, true);
    lights.PanelLight (L::jog[1], mode == 1, false, true);
    lights.PanelLight (L::jog[2], mode == 0, false, true);
}

void VXDModeFeedback::HeldSettingChanged (int setting)
{
    // Only the low eight bits are sent, so 300 would go out as 44.
    const uint8_t byte = (uint8_t) setting;
    queues.PushCommand (writeHeldSettingCommand, &byte, 1);
}

void VXDModeFeedback::FullVelocityChanged (bool on)
{
    if (lights.GetInt (P::shift) == 1)
        lights.PanelLight (fullVelocityStepLight, on, true, true);
}

void VXDModeFeedback::TuneModeChanged (float value)
{
    const bool on = value != 0.0f;
    const int state = lights.GetInt (P::controllerState);
    if (lights.GetInt (P::shift) == 1 && (state == 1 || (state == 0 && lights.GetInt (P::controllerModel) == 0)))
    {
        lights.PanelLight (tuneStepLight, on);
    }
    else if (state == 3)
    {
        // In state 3 RefreshStepLights returns early while tuning, so the lights darkened below
        // stay dark. Once tuning ends they have to be drawn anew.
        if (! on)
            lights.RequestLedRefresh();
        else
            switch (lights.GetInt (P::stepKeyMode))
            {
                case 0:
                    for (int i = 0; i < 16; ++i)
                        lights.PushLed (i, false);
                    break;
                case 1:
                    for (int i = 32; i < 36; ++i)
                        lights.PushLed (i, false);
                    for (int i = 72; i < 84; ++i)
                        lights.PushLed (i, false);
                    break;
                case 2:
                    for (int i = 16; i < 32; ++i)
                        lights.PushLed (i, false);
                    break;
                default:
                    break;
            }
    }
    lights.PanelLight (L::tune, on);
    const int mode = lights.GetInt (P::stepKeyMode);
    const bool tuning = FeedbackInteger (value) == 1;
    // At most one of the three is lit: key mode 1 gives the first, 2 the second and 0 the third,
    // and tuning darkens them all.
    lights.PanelLight (L::stepKeyMode[0], ! tuning && mode == 1);
    lights.PanelLight (L::stepKeyMode[1], ! tuning && mode == 2);
    lights.PanelLight (L::stepKeyMode[2], ! tuning && mode == 0);
}

} // namespace NORVELL_VEXEL
