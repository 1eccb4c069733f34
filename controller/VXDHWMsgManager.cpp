#include "VXDHWMsgManager.h"

#include "ToolkitThreadPriority.h"
#include "VXDHWClient.h"
#include "VXDHWManager.h"
#include "VXDHWMapper.h"

#include "VXD/parameters/ParameterId.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int jogModeNoticeMs = 1000;
} // namespace

VXDHWMsgManager::VXDHWMsgManager (VXDHWClient& owner, VXDHWMapper* linkMapper, bool withThread)
    : juce::Thread (threadName), processor (owner), mapper (linkMapper), screen (owner, linkMapper, queues), lights (owner, queues),
      pads (lights), sequence (lights), modes (lights, queues)
{
    lastScreenStepMs = lastBlinkMs = Now();
    if (withThread)
        startThread (ToolkitThreadPriority (threadPriority));
}

VXDHWMsgManager::~VXDHWMsgManager()
{
    signalThreadShouldExit();
    wake.Signal();
    // The thread waits at most one pass; it is never killed. It ends before
    // the link forgets this instance, so it cannot hand the instance back.
    waitForThreadToExit (-1);
    if (mapper != nullptr)
    {
        if (IsBound())
            mapper->Bind (nullptr);
        mapper->Forget (&processor);
    }
}

bool VXDHWMsgManager::IsSearching() const
{
    return mapper != nullptr && mapper->IsSearching();
}

bool VXDHWMsgManager::IsBound() const noexcept
{
    return mapper != nullptr && mapper->GetBoundProcessor() == &processor;
}

uint32_t VXDHWMsgManager::Now() const noexcept
{
    return mapper != nullptr ? mapper->GetManager().GetTimers().GetMillisecondCounter() : juce::Time::getMillisecondCounter();
}

//==============================================================================
void VXDHWMsgManager::Tick() noexcept
{
    // The audio thread's own waiting record; the other threads' waits for the feedback thread.
    queues.RetryAudioPendingRecord();

    // The full refresh waits until this instance is the bound one.
    VXDLightShadow& shadow = lights.Shadow();
    if (shadow.fullRefreshRequested.load() && IsBound())
        lights.FullLightRefresh();
    if (shadow.patternBankRefresh.exchange (false))
        lights.RefreshPatternBankLights();
    if (shadow.stepCountdown.load() > 0 && shadow.stepCountdown.fetch_sub (1) == 1)
        lights.RefreshStepLights();

    const uint32_t now = Now();
    if (tempoPulseRequested.exchange (false) && tempoLightOnMs == 0)
    {
        processor.SetControllerLed (tempoLight, 1, true, false);
        tempoLightOnMs = now == 0 ? 1 : now;
    }
    else if (tempoLightOnMs != 0 && now - tempoLightOnMs >= (uint32_t) tempoLightMs)
    {
        processor.SetControllerLed (tempoLight, 0, true, false);
        tempoLightOnMs = 0;
    }

    if (now - lastScreenStepMs >= (uint32_t) passMs)
    {
        lastScreenStepMs = now;
        screenStepDue.store (true);
    }
    if (now - lastBlinkMs >= (uint32_t) blinkMs)
    {
        lastBlinkMs = now;
        blinkPhase = ! blinkPhase;
        scrollDue.store (true);
        const float jogModeTime = lights.Get (ParameterIds::jogModeTime);
        if (std::isfinite (jogModeTime) && jogModeTime > 0.0f && now - (uint32_t) jogModeTime > (uint32_t) jogModeNoticeMs)
        {
            // The jog mode shows itself, blinking, in place of a scrolling line.
            scrollDue.store (false);
            static constexpr char jogText[] = "Jog Mode\n";
            PushScreenText (jogText, blinkPhase ? (int) sizeof (jogText) - 1 : 0, 0, 0);
        }
        lights.Blink (blinkPhase);
    }
    beatFlag.store (false);

    // A wake-up costs the audio thread a system call and the machine a context
    // switch: only for work that is there.
    const bool sendWork = queues.TakeSendQueued();
    const bool screenWork = screenStepDue.load() && queues.GetScreenRecordsWaiting() > 0;
    if (sendWork || screenWork)
    {
        tickWakes.fetch_add (1, std::memory_order_relaxed);
        wake.Signal();
    }
}

void VXDHWMsgManager::OnParameterChanged (int id, float value) noexcept
{
    // Every id belongs to one family at most; the others change no light.
    if (! pads.Handle (id, value) && ! sequence.Handle (id, value))
        modes.Handle (id, value);
}

void VXDHWMsgManager::RequestBind() noexcept
{
    bindRequested.store (true);
    wake.Signal();
}

void VXDHWMsgManager::Unbind()
{
    if (mapper != nullptr)
        mapper->Bind (nullptr);
}

//==============================================================================
void VXDHWMsgManager::run()
{
    while (! threadShouldExit())
    {
        wake.Wait (passMs);
        if (threadShouldExit())
            return;
        if (bindRequested.exchange (false) && mapper != nullptr)
        {
            mapper->Bind (&processor);
            lights.RequestFullRefresh();
        }
        SendStep();
    }
}

void VXDHWMsgManager::SendStep()
{
    if (IsBound())
    {
        if (! queues.SendTo (*mapper, processor, *this))
            return;
    }
    else
    {
        queues.Drop();
    }

    if (screenStepDue.exchange (false))
        screen.ProcessScreenRecords();
    if (scrollDue.exchange (false))
        screen.ScrollTick();
}

} // namespace NORVELL_VEXEL
