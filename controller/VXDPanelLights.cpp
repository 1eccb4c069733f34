/*
 * Computes what the controller's lights show from the processor's parameters and a shadow of
 * atomics, and sends it out. Single lights go through PushLed or PanelLight; the Refresh methods
 * redraw a group, and FullLightRefresh refills much of the shadow before it redraws the panel.
 * MovePlayhead and Blink draw over that picture as time passes. StepLit decides whether a step is
 * on, for both the redraw and the playhead, so the two agree.
 */
#include "VXDPanelLights.h"

#include "VXDFeedbackQueues.h"
#include "VXDHWClient.h"
#include "VXDLightCodes.h"

#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/parameters/ParameterId.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
namespace L = LightCodes;

constexpr int copySlotCount = 8;
} // namespace

float VXDPanelLights::Get (int id) const
{
    return processor.GetParameter (id);
}

int VXDPanelLights::GetInt (int id) const
{
    const float value = Get (id);
    // Clamped before rounding so the conversion to int can't overflow; 2.6 gives 3, and NaN or
    // infinity gives 0.
    return std::isfinite (value) ? (int) std::lround (std::clamp (value, -1.0e6f, 1.0e6f)) : 0;
}

bool VXDPanelLights::PushLed (int code, int state) noexcept { return queues.PushLed (code, state); }

void VXDPanelLights::PanelLight (int code, bool on, bool mirror, bool wakeThread)
{
    // The GUI mirror goes through the kernel's event queue, whose one producer is the audio thread.
    processor.SetControllerLed (code, on ? 1 : 0, mirror && queues.IsAudioThread(), wakeThread);
}

bool VXDPanelLights::IsPadShown (int track) const
{
    // Tracks 0 to 7 belong to the first half and 8 to 15 to the second, so track 10 is shown when
    // the parameter is nonzero.
    return (track >= 8) == (Get (P::shownInstrumentHalf) != 0.0f);
}

void VXDPanelLights::LiveEffectModeLights()
{
    const int mode = GetInt (P::selectedLiveEffect);
    for (int i = 0; i < 6; ++i)
        PushLed (L::liveEffect[i], i == mode);
}

void VXDPanelLights::RefreshPatternBankLights()
{
    // The shadow is renewed first because the loops compare against it; a pattern outside 0 to 15
    // lights none.
    shadow.currentBank.store (GetInt (P::currentBank));
    shadow.currentPattern.store (GetInt (P::currentPattern));
    for (int i = 0; i < 16; ++i)
        PanelLight (L::firstPattern + i, i == shadow.currentPattern.load());
    for (int i = 0; i < 4; ++i)
        PanelLight (L::firstBank + i, i == shadow.currentBank.load());
}

void VXDPanelLights::RefreshModeLights()
{
    for (int i = 0; i < 4; ++i)
        PanelLight (L::firstStepPage + i, shadow.stepPage.load() == i);
    const int jog = GetInt (P::jogWheelMode);
    PanelLight (L::jog[2], jog == 0);
    PanelLight (L::jog[1], jog == 1);
    PanelLight (L::jog[0], jog == 2);
    const bool tuning = Get (P::tuneMode) != 0.0f;
    PanelLight (L::tune, tuning);
    if (tuning)
        for (int i = 0; i < 16; ++i)
            PanelLight (i, false);
    // At most one of the three lights is on: key mode 1 gives the first, 2 the second, and any
    // other value the third. Tuning darkens them all.
    switch (GetInt (P::stepKeyMode))
    {
        case 1:
            PanelLight (L::stepKeyMode[0], ! tuning);
            PanelLight (L::stepKeyMode[1], false);
            PanelLight (L::stepKeyMode[2], false);
            for (int i = 72; i < 84; ++i)
                PanelLight (i, false);
            break;
        case 2:
            PanelLight (L::stepKeyMode[0], false);
            PanelLight (L::stepKeyMode[1], ! tuning);
            PanelLight (L::stepKeyMode[2], false);
            break;
        default:
            PanelLight (L::stepKeyMode[0], false);
            PanelLight (L::stepKeyMode[1], false);
            PanelLight (L::stepKeyMode[2], ! tuning);
            break;
    }
}

bool VXDPanelLights::StepLit (int step) const
{
    const PatternInfoReader* store = processor.GetPatternEditor();
    const int bank = GetInt (P::currentBank), pattern = GetInt (P::currentPattern);
    // Checked before the casts below, which would turn a bank of -1 into 255. Steps run from 0 to
    // 63, four pages of sixteen.
    if (store == nullptr || step < 0 || step > 63 || bank < 0 || bank > 3 || pattern < 0 || pattern > 15)
        return false;
    const auto track = (uint8_t) shadow.selectedInstrument.load();
    if (Get (P::accentMode) > 0.0f)
        return store->GetStepAccent ((uint8_t) bank, (uint8_t) pattern, (uint8_t) step, track) != 0;
    return store->GetStepVelocity ((uint8_t) bank, (uint8_t) pattern, (uint8_t) step, track) != 0;
}

void VXDPanelLights::RefreshStepLights()
{
    const int state = GetInt (P::controllerState);
    const bool tuning = Get (P::tuneMode) != 0.0f;
    // The step lights are left as they are here, so a redraw doesn't undo the blanking that tuning
    // did.
    if (state == 3 && tuning)
        return;
    const int page = shadow.stepPage.load();
    // With shift at 1 the step keys show settings: 12 tune mode, 13 the metronome, 15 full
    // velocity, the rest dark. The conditions match those in VXDModeFeedback and have to change
    // with them.
    if (GetInt (P::shift) == 1)
    {
        const int model = GetInt (P::controllerModel);
        for (int i = 0; i < 16; ++i)
        {
            bool lit = false;
            if (i == 12)
                lit = (state == 1 || (state == 0 && model == 0)) && tuning;
            else if (i == 13)
                lit = (state == 3 || (state == 0 && model == 1)) && Get (P::metronome) != 0.0f;
            else if (i == 15)
                lit = Get (P::fullVelocity) != 0.0f;
            PanelLight (i, lit);
        }
        return;
    }
    const int length = processor.GetCurrentPatternLength();
    for (int i = 0; i < 16; ++i)
    {
        // Page 2 and key 5 give step 37. Song mode wins over the length view: position 37 lights
        // that key alone. In the length view a length of 20 lights keys 0 to 3 on page 1.
        const int step = page * 16 + i;
        bool lit;
        if (shadow.songMode.load())
            lit = shadow.songPosition.load() % 16 == i && shadow.songPosition.load() / 16 == page;
        else if (shadow.lengthView.load())
            lit = step < length;
        else
            lit = StepLit (step);
        PanelLight (i, lit);
    }
}

void VXDPanelLights::MovePlayhead (int step)
{
    if (shadow.songMode.load())
    {
        shadow.playheadStep.store (step);
        return;
    }
    const int page = shadow.stepPage.load();
    // The swap returns the last step, whose key gets its pattern state back before the new key is
    // inverted. On page 1, moving from 19 to 20 restores key 3 and flips key 4. A negative step
    // only restores the last one.
    const int previous = shadow.playheadStep.exchange (step);
    if (previous >= 0 && previous / 16 == page && previous != step)
        PanelLight (previous % 16, StepLit (previous));
    if (step >= 0 && step / 16 == page)
        PanelLight (step % 16, ! StepLit (step));
}

void VXDPanelLights::Blink (bool phase)
{
    auto blink = [&] (int code) { PanelLight (code, phase, true, false); };
    // Copying takes over the blinking: the copy light and the filled slots flash and nothing else
    // does. A slot holds a light's code itself and 0 means empty, so with slot 0 empty the
    // ordinary blinking below runs.
    if (shadow.copyMode.load() != 0 && Get (P::controllerAssignSlot) != 0.0f)
    {
        blink (L::copy);
        blink (GetInt (P::controllerAssignSlot));
        for (int i = 1; i < copySlotCount; ++i)
            if (Get (P::controllerAssignSlot + i) != 0.0f)
                blink (GetInt (P::controllerAssignSlot + i));
        return;
    }
    if (shadow.queuedPattern.load() >= 0)
        blink (L::firstPattern + shadow.queuedPattern.load());
    if (shadow.queuedBank.load() >= 0)
        blink (L::firstBank + shadow.queuedBank.load());
    if (shadow.recordBlink.load())
        blink (L::record);
    if (shadow.songMode.load())
    {
        const int queued = shadow.queuedSongPosition.load();
        // Queued position 37 blinks key 5, and only while page 2 is shown and recordIdle is off.
        if (queued >= 0 && queued / 16 == shadow.stepPage.load() && ! shadow.recordIdle.load())
            blink (queued % 16);
        blink (L::song);
    }
    if (shadow.soloActive.load())
        blink (L::solo);
    if (shadow.muteActive.load())
        blink (L::mute);
    for (int i = 0; i < 6; ++i)
        if (shadow.latches[i].load())
            blink (L::liveEffect[i]);
}

void VXDPanelLights::FullLightRefresh()
{
    const int queuedP = GetInt (P::nextPatternSelection), queuedB = GetInt (P::nextBankSelection);
    // Anything outside the sixteen patterns or four banks is stored as -1, which Blink reads as
    // nothing queued.
    shadow.queuedPattern.store (queuedP >= 0 && queuedP < 16 ? queuedP : -1);
    shadow.queuedBank.store (queuedB >= 0 && queuedB < 4 ? queuedB : -1);
    shadow.selectedInstrument.store (std::clamp ((int) std::lround (std::clamp (Get (P::selectedDrum), 0.0f, 1.0f) * 15.0f), 0, 15));
    shadow.songMode.store (Get (P::songMode) != 0.0f);
    shadow.songPosition.store (GetInt (P::songPosition));
    shadow.queuedSongPosition.store (-1);
    shadow.stepPage.store (std::clamp (GetInt (P::shownStepPage), 0, 3));
    shadow.lengthView.store (Get (P::stepEdit) != 0.0f);
    shadow.copyMode.store (GetInt (P::erase));
    // At 0 and 1 both lights are set steadily. At 2 the record light is left to Blink and the stop
    // light stays as it was. Other values change neither lights nor flags.
    switch (GetInt (P::play))
    {
        case 0:
            PushLed (L::stop, true);
            PushLed (L::record, false);
            shadow.recordIdle.store (true);
            shadow.recordBlink.store (false);
            break;
        case 1:
            PushLed (L::record, true);
            PushLed (L::stop, false);
            shadow.recordIdle.store (false);
            shadow.recordBlink.store (false);
            break;
        case 2:
            shadow.recordIdle.store (false);
            shadow.recordBlink.store (true);
            break;
        default:
            break;
    }
    for (int i = 0; i < 6; ++i)
        shadow.latches[i].store (Get (P::touchLatchMode + i) != 0.0f);

    // Cleared before the drawing, so a refresh requested while it runs stays pending instead of
    // being lost.
    shadow.fullRefreshRequested.store (false);
    shadow.stepCountdown.store (0);
    shadow.patternBankRefresh.store (false);
    // RefreshStepLights must come second: while tuning, RefreshModeLights blanks keys 0 to 15, and
    // the other order would wipe what had just been drawn. Both read the stepPage stored above.
    RefreshModeLights();
    RefreshStepLights();

    const bool secondHalf = Get (P::shownInstrumentHalf) != 0.0f;
    if (shadow.copyMode.load() == 0)
    {
        PushLed (L::song, shadow.songMode.load());
        PushLed (L::pair[0], Get (P::followMode) != 0.0f);
        PushLed (L::pair[1], Get (P::followMode) != 0.0f);
        PushLed (L::loop, Get (P::loopMode) != 0.0f);
        PushLed (L::copy, false);
        PushLed (L::copyMode[0], false);
        PushLed (L::copyMode[1], false);
        PushLed (L::accent, Get (P::accentMode) != 0.0f);
        PushLed (L::recordButton, Get (P::record) != 0.0f);
        LiveEffectModeLights();
        const int mode = GetInt (P::shift);
        PushLed (L::select, mode == 1);
        PushLed (L::mute, mode == 2);
        PushLed (L::solo, mode == 3);
        PushLed (L::secondHalf, secondHalf);
        for (int i = 0; i < 8; ++i)
        {
            const int track = i + (secondHalf ? 8 : 0);
            PushLed (L::firstInstrument + i, shadow.selectedInstrument.load() == track);
            bool pad = false;
            if (mode == 2)
                pad = Get (P::trackMute + track) != 0.0f;
            else if (mode == 3)
                pad = Get (P::trackSolo + track) != 0.0f;
            PushLed (L::firstPad + i, pad);
        }
        RefreshPatternBankLights();
        return;
    }
    // In copy mode the pads, patterns and banks are all lit and the instruments dark.
    // RefreshPatternBankLights is skipped, so the shadow's current pattern and bank keep their
    // earlier values.
    PushLed (L::copy, true);
    PushLed (L::copyMode[0], shadow.copyMode.load() == 2);
    PushLed (L::copyMode[1], shadow.copyMode.load() == 1);
    PushLed (L::solo, false);
    PushLed (L::mute, false);
    PushLed (L::secondHalf, secondHalf);
    for (int i = 0; i < 8; ++i)
    {
        PushLed (L::firstInstrument + i, false);
        PushLed (L::firstPad + i, true);
    }
    for (int i = 0; i < 16; ++i)
        PushLed (L::firstPattern + i, true);
    for (int i = 0; i < 4; ++i)
        PushLed (L::firstBank + i, true);
}

} // namespace NORVELL_VEXEL
