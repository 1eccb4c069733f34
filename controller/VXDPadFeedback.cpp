/*
 * Updates the pad, instrument, mute, solo and select lights when a track or pad parameter changes.
 * Handle routes the id to a method that reads the pad mode from the shift parameter or receives
 * it: 1 shows the selected drum, 2 the mutes, 3 the solos. The eight pads cover sixteen tracks in
 * two halves, chosen by shownInstrumentHalf. The shadow's muteActive and soloActive flags, kept
 * here, make VXDPanelLights::Blink flash the mute and solo lights.
 */
#include "VXDPadFeedback.h"

#include "VXDFeedbackRoute.h"
#include "VXDLightCodes.h"
#include "VXDPanelLights.h"

#include "VXD/parameters/ParameterId.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
namespace L = LightCodes;
} // namespace

bool VXDPadFeedback::Handle (int id, float value)
{
    using Route = VXDFeedbackRoute<VXDPadFeedback>;
    static constexpr Route routes[] = {
        { P::trackMute, P::trackCount, [] (VXDPadFeedback& f, int track, float v) { f.MuteOrSoloChanged (false, track, v); } },
        { P::trackSolo, P::trackCount, [] (VXDPadFeedback& f, int track, float v) { f.MuteOrSoloChanged (true, track, v); } },
        { P::selectedDrum, 1, [] (VXDPadFeedback& f, int, float v) { f.SelectedDrumChanged (v); } },
        { P::shownInstrumentHalf, 1, [] (VXDPadFeedback& f, int, float v) { f.ShownHalfChanged (v != 0.0f); } },
        { P::shift, 1, [] (VXDPadFeedback& f, int, float v) { f.PadModeChanged (FeedbackInteger (v)); } },
    };
    return Route::Dispatch (routes, *this, id, value);
}

void VXDPadFeedback::MuteOrSoloChanged (bool solo, int track, float value)
{
    VXDLightShadow& shadow = lights.Shadow();
    const int first = solo ? P::trackSolo : P::trackMute;
    const int ownMode = solo ? 3 : 2;
    std::atomic<bool>& active = solo ? shadow.soloActive : shadow.muteActive;
    const int mode = lights.GetInt (P::shift);
    // While the pads show the mutes or solos themselves, the matching light is steady, so its flag
    // stays off and Blink leaves it alone.
    if (mode == 2 && ! solo)
        active.store (false);
    else if (mode == 3 && solo)
        active.store (false);
    else if (value != 0.0f)
        active.store (true);
    else
    {
        // One track going off doesn't settle the flag, so all tracks are scanned. If none is at 1
        // the light is darkened, since Blink could have left it lit.
        bool any = false;
        for (int i = 0; i < P::trackCount; ++i)
            any = any || lights.Get (first + i) == 1.0f;
        active.store (any);
        if (! any)
            lights.PanelLight (solo ? L::solo : L::mute, false);
    }
    // Track 10 is pad 2, and is touched only while the second half is shown.
    if (lights.IsPadShown (track))
        lights.PanelLight (L::firstPad + track % 8, mode == ownMode && value != 0.0f);
}

void VXDPadFeedback::SelectedDrumChanged (float value)
{
    VXDLightShadow& shadow = lights.Shadow();
    const int old = shadow.selectedInstrument.load();
    // The old drum's lights go out before the new one's come on, so selecting the same drum again
    // ends with them lit.
    if (lights.IsPadShown (old))
    {
        lights.PushLed (L::firstInstrument + old % 8, false);
        if (lights.GetInt (P::shift) == 1)
            lights.PushLed (L::firstPad + old % 8, false);
    }
    // The value runs from 0 to 1 over sixteen drums: 0.4 gives 6. A non-finite value selects drum
    // 0, and the clamp keeps the result within 0 to 15.
    const int selected = std::clamp ((int) std::lround ((std::isfinite (value) ? value : 0.0f) * 15.0f), 0, 15);
    shadow.selectedInstrument.store (selected);
    if (lights.IsPadShown (selected))
    {
        lights.PushLed (L::firstInstrument + selected % 8, true);
        if (lights.GetInt (P::shift) == 1)
            lights.PushLed (L::firstPad + selected % 8, true);
    }
    lights.RequestLedRefresh();
}

void VXDPadFeedback::ShownHalfChanged (bool on)
{
    lights.PushLed (L::secondHalf, on);
    const int selected = lights.Shadow().selectedInstrument.load();
    // Drum 11 is shown when on is true, and then lights position 3.
    const bool shown = (selected >= 8) == on;
    const int mode = lights.GetInt (P::shift);
    if (mode == 0 || mode == 1)
    {
        // All pads go dark first; a selected pad lit before this loop would be erased by it.
        for (int i = 0; i < 8; ++i)
            lights.PushLed (L::firstPad + i, false);
        if (mode == 1)
            lights.PushLed (L::firstPad + selected % 8, shown);
        lights.PushLed (L::firstInstrument + selected % 8, shown);
    }
    else if (mode == 2 || mode == 3)
    {
        lights.PushLed (L::firstInstrument + selected % 8, shown);
        const int first = mode == 2 ? P::trackMute : P::trackSolo;
        for (int i = 0; i < 8; ++i)
            lights.PushLed (L::firstPad + i, lights.Get (first + i + (on ? 8 : 0)) != 0.0f);
    }
}

void VXDPadFeedback::PadModeChanged (int mode)
{
    VXDLightShadow& shadow = lights.Shadow();
    const int offset = lights.Get (P::shownInstrumentHalf) != 0.0f ? 8 : 0;
    switch (mode)
    {
        case 1:
        {
            // Outside the mute and solo views their lights may blink again, so the flags are
            // restored from the tracks. They are only raised here, not lowered.
            bool anyMute = false, anySolo = false;
            for (int i = 0; i < P::trackCount; ++i)
            {
                anyMute = anyMute || lights.Get (P::trackMute + i) == 1.0f;
                anySolo = anySolo || lights.Get (P::trackSolo + i) == 1.0f;
            }
            if (anyMute)
                shadow.muteActive.store (true);
            if (anySolo)
                shadow.soloActive.store (true);
            lights.PushLed (L::select, true);
            lights.PushLed (L::solo, false);
            lights.PushLed (L::mute, false);
            for (int i = 0; i < 8; ++i)
                lights.PushLed (L::firstPad + i, offset + i == shadow.selectedInstrument.load());
            // Shift at 1 turns the step keys into setting lights in RefreshStepLights, so they
            // need a redraw on entry, as they do in the default case on leaving.
            lights.RequestLedRefresh();
            break;
        }
        case 2:
        case 3:
        {
            // Only the flag of the view being entered is lowered; the other keeps its value.
            const bool muting = mode == 2;
            (muting ? shadow.muteActive : shadow.soloActive).store (false);
            lights.PushLed (L::select, false);
            lights.PushLed (L::solo, ! muting);
            lights.PushLed (L::mute, muting);
            for (int i = 0; i < 8; ++i)
                lights.PushLed (L::firstPad + i, lights.Get ((muting ? P::trackMute : P::trackSolo) + offset + i) != 0.0f);
            break;
        }
        default:
            lights.PushLed (L::select, false);
            lights.PushLed (L::solo, false);
            lights.PushLed (L::mute, false);
            for (int i = 0; i < 8; ++i)
                lights.PushLed (L::firstPad + i, false);
            lights.RequestLedRefresh();
            break;
    }
}

} // namespace NORVELL_VEXEL
