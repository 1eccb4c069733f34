#include "VXDHWMsgManager.h"

#include "ToolkitThreadPriority.h"
#include "VXDHWClient.h"
#include "VXDHWManager.h"
#include "VXDHWMapper.h"

#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/parameters/ParameterId.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
// The commands that read and write the small controller's held setting.
constexpr int readHeldSettingCommand = 26;
constexpr int writeHeldSettingCommand = 27;
constexpr int stepRefreshDelayBlocks = 100;
constexpr int jogModeNoticeMs = 1000;

// Light codes.
constexpr int firstPatternLight = 16;
constexpr int firstBankLight = 32;
constexpr int pairLights[2] = { 36, 37 };
constexpr int selectLight = 38;
constexpr int soloLight = 39;
constexpr int muteLight = 40;
constexpr int liveEffectLights[6] = { 41, 42, 43, 92, 93, 94 };
constexpr int secondHalfLight = 44;
constexpr int songLight = 45;
constexpr int loopLight = 46;
constexpr int accentLight = 47;
constexpr int copyLight = 48;
constexpr int recordLight = 50;
constexpr int stopLight = 51;
constexpr int recordButtonLight = 52;
constexpr int firstPadLight = 53;
constexpr int firstInstrumentLight = 61;
constexpr int firstStepPageLight = 84;
constexpr int jogLights[3] = { 88, 89, 90 }; // jog modes 2, 1, 0
constexpr int tuneLight = 91;
constexpr int copyModeLights[2] = { 95, 96 }; // copy modes 2 and 1
constexpr int copySlotCount = 8;
constexpr int firstInsertAssignment = 335; // assignments from here on are insert parameters, 12 per instrument

void FillRecord (int32_t* record, int size) noexcept
{
    std::fill (record, record + size, 0);
}
} // namespace

VXDHWMsgManager::VXDHWMsgManager (VXDHWClient& owner, VXDHWMapper* linkMapper, bool withThread)
    : juce::Thread (threadName), processor (owner), mapper (linkMapper)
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

//==============================================================================
template <typename Push>
bool VXDHWMsgManager::WithProducerQueues (Push&& push) noexcept
{
    if (IsAudioThread())
        return push (audioQueues);
    const std::lock_guard<std::mutex> guard (otherProducers);
    return push (otherQueues);
}

bool VXDHWMsgManager::PushLed (int code, int state) noexcept
{
    const int32_t pair[2] = { code, state != 0 ? 1 : 0 };
    if (! WithProducerQueues ([&] (ProducerQueues& q) { return q.lightQueue.Push (pair); }))
        return false;
    sendQueued.store (true, std::memory_order_release);
    return true;
}

bool VXDHWMsgManager::PushScreenRecordTo (ProducerQueues& queues, const int32_t* record, std::atomic<int>& waiting) noexcept
{
    if (queues.screenQueue.Push (record))
    {
        waiting.fetch_add (1, std::memory_order_acq_rel);
        return true;
    }
    std::memcpy (queues.pendingRecord, record, sizeof (queues.pendingRecord));
    queues.hasPendingRecord = true;
    return false;
}

bool VXDHWMsgManager::RetryPendingRecord (ProducerQueues& queues, std::atomic<int>& waiting) noexcept
{
    if (! queues.hasPendingRecord || ! queues.screenQueue.Push (queues.pendingRecord))
        return false;
    queues.hasPendingRecord = false;
    waiting.fetch_add (1, std::memory_order_acq_rel);
    return true;
}

bool VXDHWMsgManager::PushScreenRecord (const int32_t* record) noexcept
{
    return WithProducerQueues ([&] (ProducerQueues& q) { return PushScreenRecordTo (q, record, screenRecordsWaiting); });
}

bool VXDHWMsgManager::PushScreenText (const char* characters, int length, int firstPrefix, int secondPrefix) noexcept
{
    int32_t record[screenRecordSize];
    FillRecord (record, screenRecordSize);
    record[0] = screenTextRecord;
    record[1] = ((secondPrefix & 0xff) << 8) | (firstPrefix & 0xff);
    const int count = std::clamp (length, 0, maxScreenCharacters);
    for (int i = 0; i < count; ++i)
        record[2 + i] = (uint8_t) characters[i]; // never the marker: characters are 0..255
    return PushScreenRecord (record);
}

bool VXDHWMsgManager::PushParameterDisplay (int parameterId) noexcept
{
    int32_t record[screenRecordSize];
    FillRecord (record, screenRecordSize);
    record[0] = parameterDisplayRecord;
    record[1] = parameterId;
    return PushScreenRecord (record);
}

bool VXDHWMsgManager::PushCommand (int command, const uint8_t* payload, int length) noexcept
{
    constexpr int maxPayload = (commandRecordSize - 2) * 4;
    if (length < 0 || length > maxPayload || (length > 0 && payload == nullptr))
        return false;
    int32_t record[commandRecordSize];
    FillRecord (record, commandRecordSize);
    record[0] = command;
    record[1] = length;
    for (int i = 0; i < length; ++i)
        record[2 + i / 4] |= (int32_t) ((uint32_t) payload[i] << (8 * (i % 4)));
    if (! WithProducerQueues ([&] (ProducerQueues& q) { return q.commandQueue.Push (record); }))
        return false;
    sendQueued.store (true, std::memory_order_release);
    return true;
}

bool VXDHWMsgManager::PopKernelCommand (int32_t* nineWords) noexcept
{
    return mirrorQueue.Pop (nineWords);
}

//==============================================================================
void VXDHWMsgManager::Tick() noexcept
{
    // The audio thread's own waiting record; the other threads' waits for the feedback thread.
    RetryPendingRecord (audioQueues, screenRecordsWaiting);

    // The full refresh waits until this instance is the bound one.
    if (fullRefreshRequested.load() && IsBound())
        FullLightRefresh();
    if (patternBankRefresh.exchange (false))
        RefreshPatternBankLights();
    if (stepCountdown.load() > 0 && stepCountdown.fetch_sub (1) == 1)
        RefreshStepLights();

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
        const float jogModeTime = Get (ParameterIds::jogModeTime);
        if (std::isfinite (jogModeTime) && jogModeTime > 0.0f && now - (uint32_t) jogModeTime > (uint32_t) jogModeNoticeMs)
        {
            // The jog mode shows itself, blinking, in place of a scrolling line.
            scrollDue.store (false);
            static constexpr char jogText[] = "Jog Mode\n";
            PushScreenText (jogText, blinkPhase ? (int) sizeof (jogText) - 1 : 0, 0, 0);
        }
        Blink();
    }
    beatFlag.store (false);

    // A wake-up costs the audio thread a system call and the machine a context
    // switch: only for work that is there.
    const bool sendWork = sendQueued.exchange (false, std::memory_order_acq_rel);
    const bool screenWork = screenStepDue.load() && screenRecordsWaiting.load (std::memory_order_acquire) > 0;
    if (sendWork || screenWork)
    {
        tickWakes.fetch_add (1, std::memory_order_relaxed);
        wake.Signal();
    }
}

void VXDHWMsgManager::OnParameterChanged (int id, float value) noexcept
{
    namespace P = ParameterIds;
    const bool on = value != 0.0f;
    const int integer = std::isfinite (value) ? (int) std::lround (std::clamp (value, -1.0e6f, 1.0e6f)) : 0;

    if (id >= P::trackMute && id < P::trackMute + 16)
    {
        MuteOrSoloChanged (false, id - P::trackMute, value);
        return;
    }
    if (id >= P::trackSolo && id < P::trackSolo + 16)
    {
        MuteOrSoloChanged (true, id - P::trackSolo, value);
        return;
    }
    if (id >= P::touchLatchMode && id < P::touchLatchMode + 6)
    {
        const int latch = id - P::touchLatchMode;
        latches[latch].store (on);
        if (! on)
            PushLed (liveEffectLights[latch], GetInt (P::selectedLiveEffect) == latch);
        return;
    }
    if (id >= P::trackVelocity && id < P::trackVelocity + 16)
    {
        RequestLedRefresh();
        return;
    }

    switch (id)
    {
        case P::loopMode: PushLed (loopLight, on); RequestLedRefresh(); break;
        case P::followMode: PushLed (pairLights[0], on); PushLed (pairLights[1], on); break;
        case P::selectedDrum:
        {
            const int old = selectedInstrument.load();
            if (IsPadShown (old))
            {
                PushLed (firstInstrumentLight + old % 8, false);
                if (GetInt (P::shift) == 1)
                    PushLed (firstPadLight + old % 8, false);
            }
            const int selected = std::clamp ((int) std::lround ((std::isfinite (value) ? value : 0.0f) * 15.0f), 0, 15);
            selectedInstrument.store (selected);
            if (IsPadShown (selected))
            {
                PushLed (firstInstrumentLight + selected % 8, true);
                if (GetInt (P::shift) == 1)
                    PushLed (firstPadLight + selected % 8, true);
            }
            RequestLedRefresh();
            break;
        }
        case P::shownInstrumentHalf:
        {
            PushLed (secondHalfLight, on);
            const int selected = selectedInstrument.load();
            const bool shown = (selected >= 8) == on;
            const int mode = GetInt (P::shift);
            if (mode == 0 || mode == 1)
            {
                for (int i = 0; i < 8; ++i)
                    PushLed (firstPadLight + i, false);
                if (mode == 1)
                    PushLed (firstPadLight + selected % 8, shown);
                PushLed (firstInstrumentLight + selected % 8, shown);
            }
            else if (mode == 2 || mode == 3)
            {
                PushLed (firstInstrumentLight + selected % 8, shown);
                const int first = mode == 2 ? P::trackMute : P::trackSolo;
                for (int i = 0; i < 8; ++i)
                    PushLed (firstPadLight + i, Get (first + i + (on ? 8 : 0)) != 0.0f);
            }
            break;
        }
        case P::shift: PadModeChanged (integer); break;
        case P::currentBank: queuedBank.store (-1); break;
        case P::currentPattern:
            queuedPattern.store (-1);
            patternBankRefresh.store (true);
            RequestLedRefresh();
            break;
        case P::nextBankSelection:
            if (copyMode.load() == 0)
            {
                const int queued = queuedBank.load();
                if (queued > 0 && on)
                    PushLed (firstBankLight + queued, false);
                queuedBank.store (integer == GetInt (P::currentBank) ? -1 : integer);
            }
            break;
        case P::nextPatternSelection:
            if (copyMode.load() == 0)
            {
                const int queued = queuedPattern.load();
                if (queued > 0 && on)
                    PushLed (firstPatternLight + queued, false);
                const bool current = integer == GetInt (P::currentPattern) || queuedBank.load() == GetInt (P::currentBank);
                queuedPattern.store (current ? -1 : integer);
            }
            break;
        case P::playPosition:
            if (! (Get (P::tuneMode) != 0.0f && GetInt (P::controllerState) == 3))
                MovePlayhead (integer);
            break;
        case P::accentMode: PushLed (accentLight, on); RequestLedRefresh(); break;
        case P::shownStepPage:
            stepPage.store (std::clamp (integer, 0, 3));
            for (int i = 0; i < 4; ++i)
                PanelLight (firstStepPageLight + i, i == stepPage.load(), true, true);
            RequestLedRefresh();
            break;
        case P::stepEdit:
            PanelLight (pairLights[0], on, true, true);
            PanelLight (pairLights[1], on, true, true);
            lengthView.store (on);
            RequestLedRefresh();
            break;
        case P::songMode: songMode.store (on); PushLed (songLight, on); RequestLedRefresh(); break;
        case P::songPosition:
            if (Get (P::play) != 0.0f)
            {
                if (queuedSongPosition.load() >= 1)
                    songPosition.store (queuedSongPosition.load());
                queuedSongPosition.store (integer);
            }
            else
            {
                queuedSongPosition.store (-1);
                songPosition.store (integer);
            }
            break;
        case P::record: PushLed (recordButtonLight, on); break;
        case P::play:
        case P::playPauseButton:
        case P::stopButton:
        case P::erase:
        case P::stepKeyMode:
            fullRefreshRequested.store (true);
            break;
        case P::metronome:
        {
            const int state = GetInt (P::controllerState);
            if (GetInt (P::shift) == 1 && (state == 3 || (state == 0 && GetInt (P::controllerModel) == 1)))
                PanelLight (13, on, true, true);
            break;
        }
        case P::heldSteps: stepCountdown.store (stepRefreshDelayBlocks); break;
        case P::controllerState:
            if (integer == 1 || integer == 3)
                PushCommand (readHeldSettingCommand, nullptr, 0);
            break;
        case P::jogWheelMode:
            PanelLight (jogLights[0], integer == 2, false, true);
            PanelLight (jogLights[1], integer == 1, false, true);
            PanelLight (jogLights[2], integer == 0, false, true);
            break;
        // While following, the pair's lights are lit and a press darkens one.
        case P::pageLeft: PushLed (pairLights[1], Get (P::followMode) == 0.0f ? on : ! on); break;
        case P::pageRight: PushLed (pairLights[0], Get (P::followMode) == 0.0f ? on : ! on); break;
        case P::controllerHeldSetting:
        {
            const uint8_t byte = (uint8_t) integer;
            PushCommand (writeHeldSettingCommand, &byte, 1);
            break;
        }
        case P::fullVelocity:
            if (GetInt (P::shift) == 1)
                PanelLight (15, on, true, true);
            break;
        case P::tuneMode:
        {
            const int state = GetInt (P::controllerState);
            if (GetInt (P::shift) == 1 && (state == 1 || (state == 0 && GetInt (P::controllerModel) == 0)))
            {
                PanelLight (12, on);
            }
            else if (state == 3)
            {
                if (! on)
                    RequestLedRefresh();
                else
                    switch (GetInt (P::stepKeyMode))
                    {
                        case 0: for (int i = 0; i < 16; ++i) PushLed (i, false); break;
                        case 1:
                            for (int i = 32; i < 36; ++i) PushLed (i, false);
                            for (int i = 72; i < 84; ++i) PushLed (i, false);
                            break;
                        case 2: for (int i = 16; i < 32; ++i) PushLed (i, false); break;
                        default: break;
                    }
            }
            PanelLight (tuneLight, on);
            const int mode = GetInt (P::stepKeyMode);
            const bool tuning = integer == 1;
            PanelLight (69, ! tuning && mode == 1);
            PanelLight (70, ! tuning && mode == 2);
            PanelLight (71, ! tuning && mode == 0);
            break;
        }
        case P::selectedLiveEffect: LiveEffectModeLights(); break;
        default:
            break;
    }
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
            fullRefreshRequested.store (true);
        }
        SendStep();
    }
}

void VXDHWMsgManager::DropQueues() noexcept
{
    int32_t pair[2];
    int32_t record[commandRecordSize];
    for (ProducerQueues* queues : { &audioQueues, &otherQueues })
    {
        while (queues->lightQueue.Pop (pair)) {}
        while (queues->commandQueue.Pop (record)) {}
    }
}

void VXDHWMsgManager::SendLightsAndCommands (ProducerQueues& queues)
{
    int32_t pair[2];
    while (queues.lightQueue.Pop (pair))
    {
        mapper->SetLed (pair[0], pair[1] != 0, &processor);
        if (threadShouldExit())
            return;
    }
    int32_t record[commandRecordSize];
    while (queues.commandQueue.Pop (record))
    {
        uint8_t payload[(commandRecordSize - 2) * 4];
        const int length = std::clamp ((int) record[1], 0, (int) sizeof (payload));
        for (int i = 0; i < length; ++i)
            payload[i] = (uint8_t) ((uint32_t) record[2 + i / 4] >> (8 * (i % 4)));
        mapper->SendCommand (record[0], payload, length);
        if (threadShouldExit())
            return;
    }
}

void VXDHWMsgManager::SendStep()
{
    if (IsBound())
    {
        SendLightsAndCommands (audioQueues);
        if (threadShouldExit())
            return;
        SendLightsAndCommands (otherQueues);
        if (threadShouldExit())
            return;
    }
    else
    {
        DropQueues();
    }

    if (screenStepDue.exchange (false))
        ProcessScreenRecords();
    if (scrollDue.exchange (false))
        ScrollTick();
}

bool VXDHWMsgManager::PopScreenRecord (int32_t* record) noexcept
{
    bool popped = audioQueues.screenQueue.Pop (record);
    if (! popped)
    {
        const std::lock_guard<std::mutex> guard (otherProducers);
        popped = otherQueues.screenQueue.Pop (record);
        if (popped)
            screenRecordsWaiting.fetch_sub (1, std::memory_order_acq_rel);
        // A record that waited for room gets it now.
        RetryPendingRecord (otherQueues, screenRecordsWaiting);
        return popped;
    }
    screenRecordsWaiting.fetch_sub (1, std::memory_order_acq_rel);
    return true;
}

void VXDHWMsgManager::ProcessScreenRecords()
{
    int32_t record[screenRecordSize];
    if (! PopScreenRecord (record))
        return;

    juce::String text;
    if (record[0] == screenTextRecord)
    {
        // One character per integer, 8-bit as the controller's screen shows them.
        for (int i = 2; i < screenRecordSize && record[i] != 0; ++i)
            text += juce::String::charToString ((juce::juce_wchar) (record[i] & 0xff));
        scrollPosition[0] = scrollPosition[1] = 0;
        prefixLength[0] = record[1] & 0xff;
        prefixLength[1] = (record[1] >> 8) & 0xff;
    }
    else if (record[0] == parameterDisplayRecord)
    {
        const int id = record[1];
        text = ComposeParameterDisplay (id);
        if (text.isEmpty())
            return;
        if (id != lastDisplayedParameter)
        {
            scrollPosition[0] = scrollPosition[1] = 0;
            prefixLength[0] = prefixLength[1] = 0;
        }
        lastDisplayedParameter = id;
    }
    else
    {
        return;
    }

    const int split = text.indexOfChar ('\n');
    firstLine = split >= 0 ? text.substring (0, split) : text;
    secondLine = split >= 0 ? text.substring (split + 1) : juce::String();
    if (firstLine.length() <= screenLineLength && secondLine.length() <= screenLineLength)
    {
        SendLines (firstLine, secondLine, 0);
        firstLine.clear(); // nothing to scroll
        secondLine.clear();
        return;
    }
    if (scrollPosition[0] != 0 || scrollPosition[1] != 0)
    {
        ComposeLines (2);
        return;
    }
    SendLines (firstLine.substring (0, screenLineLength), secondLine.substring (0, screenLineLength), 0);
}

juce::String VXDHWMsgManager::ComposeParameterDisplay (int id)
{
    namespace P = ParameterIds;
    auto pair = [this] (int firstId, const char* firstSeparator, int secondId, const char* secondSeparator) {
        return processor.GetParameterNameText (firstId) + firstSeparator + processor.GetParameterValueText (firstId) + "\n"
               + processor.GetParameterNameText (secondId) + secondSeparator + processor.GetParameterValueText (secondId);
    };
    // The selected drum's pairs and the filter show both of their values at once.
    switch (id)
    {
        case P::masterFilterCutoff:
        case P::masterFilterResonance: return pair (P::masterFilterCutoff, ": ", P::masterFilterResonance, ": ");
        case P::selectedDrumVolume:
        case P::selectedDrumPan: return pair (P::selectedDrumPan, ":", P::selectedDrumVolume, ":");
        case P::selectedDrumCutoff:
        case P::selectedDrumResonance: return pair (P::selectedDrumCutoff, ":", P::selectedDrumResonance, ":  ");
        case P::selectedDrumSend1:
        case P::selectedDrumSend2: return pair (P::selectedDrumSend1, ": ", P::selectedDrumSend2, ": ");
        case P::shownStepPage:
            if (GetInt (P::shift) == 1 || GetInt (P::erase) != 0)
                return {};
            break;
        default:
            break;
    }
    const juce::String name = processor.GetParameterNameText (id);
    if (name.isEmpty())
        return {};
    if (id >= P::secondAssignSlot1 && id < P::secondAssignSlot1 + 48)
    {
        // An instrument knob's assignment: the name of the parameter it gives the knob, without its first two words.
        const int base = GetInt (id);
        const int instrument = (id - P::secondAssignSlot1) % 16;
        const int assigned = base >= firstInsertAssignment ? base + 12 * instrument : base + instrument;
        juce::String target = assigned >= 0 && assigned < P::count ? processor.GetParameterNameText (assigned) : juce::String();
        for (int word = 0; word < 2 && target.containsChar (' '); ++word)
            target = target.fromFirstOccurrenceOf (" ", false, false);
        return name + "\n" + target.paddedRight (' ', screenLineLength);
    }
    return name + "\n" + processor.GetParameterValueText (id);
}

void VXDHWMsgManager::ScrollTick()
{
    if (firstLine.isEmpty() && secondLine.isEmpty())
    {
        scrollPosition[0] = scrollPosition[1] = 0;
        return;
    }
    const juce::String* lines[2] = { &firstLine, &secondLine };
    for (int i = 0; i < 2; ++i)
    {
        const int n = lines[i]->length();
        if (n <= screenLineLength)
            continue;
        // A long line shows its start and its end in turn.
        scrollPosition[i] += n - screenLineLength;
        if (scrollPosition[i] > n - screenLineLength)
            scrollPosition[i] = 0;
    }
    ComposeLines (0);
}

void VXDHWMsgManager::ComposeLines (int mode)
{
    juce::String shown[2];
    const juce::String* lines[2] = { &firstLine, &secondLine };
    for (int i = 0; i < 2; ++i)
    {
        const int prefix = std::clamp (prefixLength[i], 0, screenLineLength);
        shown[i] = lines[i]->substring (0, prefix)
                   + lines[i]->substring (prefix + scrollPosition[i], scrollPosition[i] + screenLineLength);
    }
    SendLines (shown[0], shown[1], mode);
}

void VXDHWMsgManager::SendLines (const juce::String& first, const juce::String& second, int mode)
{
    uint8_t bytes[mirrorRecordBytes] {};
    const juce::String joined = first + "\n" + second;
    const auto utf8 = joined.toRawUTF8();
    const size_t length = std::min (std::strlen (utf8), (size_t) mirrorRecordBytes);
    std::memcpy (bytes, utf8, length);

    int32_t words[mirrorRecordSize];
    std::memcpy (words, bytes, sizeof (words));
    mirrorQueue.Push (words); // a full mirror queue drops the record

    if (! IsBound() || mapper == nullptr)
        return;
    if (mode == 1)
        mapper->SetScreenText (first, false);
    else if (mode == 2)
        mapper->SetScreenText (second, true);
    else
        mapper->SetScreenLines (first, second);
}

//==============================================================================
// The shadow and the lights.

uint32_t VXDHWMsgManager::Now() const noexcept
{
    return mapper != nullptr ? mapper->GetManager().GetTimers().GetMillisecondCounter() : juce::Time::getMillisecondCounter();
}

float VXDHWMsgManager::Get (int id) const
{
    return processor.GetParameter (id);
}

int VXDHWMsgManager::GetInt (int id) const
{
    const float value = Get (id);
    return std::isfinite (value) ? (int) std::lround (std::clamp (value, -1.0e6f, 1.0e6f)) : 0;
}

void VXDHWMsgManager::PanelLight (int code, bool on, bool mirror, bool wakeThread)
{
    // The GUI mirror goes through the kernel's event queue, whose one producer is the audio thread.
    processor.SetControllerLed (code, on ? 1 : 0, mirror && IsAudioThread(), wakeThread);
}

bool VXDHWMsgManager::IsPadShown (int track) const
{
    return (track >= 8) == (Get (ParameterIds::shownInstrumentHalf) != 0.0f);
}

void VXDHWMsgManager::MuteOrSoloChanged (bool solo, int track, float value)
{
    namespace P = ParameterIds;
    const int first = solo ? P::trackSolo : P::trackMute;
    const int ownMode = solo ? 3 : 2;
    std::atomic<bool>& active = solo ? soloActive : muteActive;
    const int mode = GetInt (P::shift);
    if (mode == 2 && ! solo)
        active.store (false);
    else if (mode == 3 && solo)
        active.store (false);
    else if (value != 0.0f)
        active.store (true);
    else
    {
        bool any = false;
        for (int i = 0; i < 16; ++i)
            any = any || Get (first + i) == 1.0f;
        active.store (any);
        if (! any)
            PanelLight (solo ? soloLight : muteLight, false);
    }
    if (IsPadShown (track))
        PanelLight (firstPadLight + track % 8, mode == ownMode && value != 0.0f);
}

void VXDHWMsgManager::PadModeChanged (int mode)
{
    namespace P = ParameterIds;
    const int offset = Get (P::shownInstrumentHalf) != 0.0f ? 8 : 0;
    switch (mode)
    {
        case 1:
        {
            bool anyMute = false, anySolo = false;
            for (int i = 0; i < 16; ++i)
            {
                anyMute = anyMute || Get (P::trackMute + i) == 1.0f;
                anySolo = anySolo || Get (P::trackSolo + i) == 1.0f;
            }
            if (anyMute)
                muteActive.store (true);
            if (anySolo)
                soloActive.store (true);
            PushLed (selectLight, true);
            PushLed (soloLight, false);
            PushLed (muteLight, false);
            for (int i = 0; i < 8; ++i)
                PushLed (firstPadLight + i, offset + i == selectedInstrument.load());
            RequestLedRefresh();
            break;
        }
        case 2:
        case 3:
        {
            const bool muting = mode == 2;
            (muting ? muteActive : soloActive).store (false);
            PushLed (selectLight, false);
            PushLed (soloLight, ! muting);
            PushLed (muteLight, muting);
            for (int i = 0; i < 8; ++i)
                PushLed (firstPadLight + i, Get ((muting ? P::trackMute : P::trackSolo) + offset + i) != 0.0f);
            break;
        }
        default:
            PushLed (selectLight, false);
            PushLed (soloLight, false);
            PushLed (muteLight, false);
            for (int i = 0; i < 8; ++i)
                PushLed (firstPadLight + i, false);
            RequestLedRefresh();
            break;
    }
}

void VXDHWMsgManager::LiveEffectModeLights()
{
    const int mode = GetInt (ParameterIds::selectedLiveEffect);
    for (int i = 0; i < 6; ++i)
        PushLed (liveEffectLights[i], i == mode);
}

void VXDHWMsgManager::RefreshPatternBankLights()
{
    namespace P = ParameterIds;
    currentBank.store (GetInt (P::currentBank));
    currentPattern.store (GetInt (P::currentPattern));
    for (int i = 0; i < 16; ++i)
        PanelLight (firstPatternLight + i, i == currentPattern.load());
    for (int i = 0; i < 4; ++i)
        PanelLight (firstBankLight + i, i == currentBank.load());
}

void VXDHWMsgManager::RefreshModeLights()
{
    namespace P = ParameterIds;
    for (int i = 0; i < 4; ++i)
        PanelLight (firstStepPageLight + i, stepPage.load() == i);
    const int jog = GetInt (P::jogWheelMode);
    PanelLight (jogLights[2], jog == 0);
    PanelLight (jogLights[1], jog == 1);
    PanelLight (jogLights[0], jog == 2);
    const bool tuning = Get (P::tuneMode) != 0.0f;
    PanelLight (tuneLight, tuning);
    if (tuning)
        for (int i = 0; i < 16; ++i)
            PanelLight (i, false);
    switch (GetInt (P::stepKeyMode))
    {
        case 1:
            PanelLight (69, ! tuning);
            PanelLight (70, false);
            PanelLight (71, false);
            for (int i = 72; i < 84; ++i)
                PanelLight (i, false);
            break;
        case 2:
            PanelLight (69, false);
            PanelLight (70, ! tuning);
            PanelLight (71, false);
            break;
        default:
            PanelLight (69, false);
            PanelLight (70, false);
            PanelLight (71, ! tuning);
            break;
    }
}

bool VXDHWMsgManager::StepLit (int step) const
{
    namespace P = ParameterIds;
    const PatternInfoReader* store = processor.GetPatternEditor();
    const int bank = GetInt (P::currentBank), pattern = GetInt (P::currentPattern);
    if (store == nullptr || step < 0 || step > 63 || bank < 0 || bank > 3 || pattern < 0 || pattern > 15)
        return false;
    const auto track = (uint8_t) selectedInstrument.load();
    if (Get (P::accentMode) > 0.0f)
        return store->GetStepAccent ((uint8_t) bank, (uint8_t) pattern, (uint8_t) step, track) != 0;
    return store->GetStepVelocity ((uint8_t) bank, (uint8_t) pattern, (uint8_t) step, track) != 0;
}

void VXDHWMsgManager::RefreshStepLights()
{
    namespace P = ParameterIds;
    const int state = GetInt (P::controllerState);
    const bool tuning = Get (P::tuneMode) != 0.0f;
    if (state == 3 && tuning)
        return;
    const int page = stepPage.load();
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
        const int step = page * 16 + i;
        bool lit;
        if (songMode.load())
            lit = songPosition.load() % 16 == i && songPosition.load() / 16 == page;
        else if (lengthView.load())
            lit = step < length;
        else
            lit = StepLit (step);
        PanelLight (i, lit);
    }
}

void VXDHWMsgManager::MovePlayhead (int step)
{
    if (songMode.load())
    {
        playheadStep.store (step);
        return;
    }
    const int page = stepPage.load();
    const int previous = playheadStep.exchange (step);
    if (previous >= 0 && previous / 16 == page && previous != step)
        PanelLight (previous % 16, StepLit (previous));
    if (step >= 0 && step / 16 == page)
        PanelLight (step % 16, ! StepLit (step));
}

void VXDHWMsgManager::Blink()
{
    namespace P = ParameterIds;
    const bool phase = blinkPhase;
    auto blink = [&] (int code) { PanelLight (code, phase, true, false); };
    if (copyMode.load() != 0 && Get (P::controllerAssignSlot) != 0.0f)
    {
        blink (copyLight);
        blink (GetInt (P::controllerAssignSlot));
        for (int i = 1; i < copySlotCount; ++i)
            if (Get (P::controllerAssignSlot + i) != 0.0f)
                blink (GetInt (P::controllerAssignSlot + i));
        return;
    }
    if (queuedPattern.load() >= 0)
        blink (firstPatternLight + queuedPattern.load());
    if (queuedBank.load() >= 0)
        blink (firstBankLight + queuedBank.load());
    if (recordBlink.load())
        blink (recordLight);
    if (songMode.load())
    {
        const int queued = queuedSongPosition.load();
        if (queued >= 0 && queued / 16 == stepPage.load() && ! recordIdle.load())
            blink (queued % 16);
        blink (songLight);
    }
    if (soloActive.load())
        blink (soloLight);
    if (muteActive.load())
        blink (muteLight);
    for (int i = 0; i < 6; ++i)
        if (latches[i].load())
            blink (liveEffectLights[i]);
}

void VXDHWMsgManager::FullLightRefresh()
{
    namespace P = ParameterIds;
    const int queuedP = GetInt (P::nextPatternSelection), queuedB = GetInt (P::nextBankSelection);
    queuedPattern.store (queuedP >= 0 && queuedP < 16 ? queuedP : -1);
    queuedBank.store (queuedB >= 0 && queuedB < 4 ? queuedB : -1);
    selectedInstrument.store (std::clamp ((int) std::lround (std::clamp (Get (P::selectedDrum), 0.0f, 1.0f) * 15.0f), 0, 15));
    songMode.store (Get (P::songMode) != 0.0f);
    songPosition.store (GetInt (P::songPosition));
    queuedSongPosition.store (-1);
    stepPage.store (std::clamp (GetInt (P::shownStepPage), 0, 3));
    lengthView.store (Get (P::stepEdit) != 0.0f);
    copyMode.store (GetInt (P::erase));
    switch (GetInt (P::play))
    {
        case 0:
            PushLed (stopLight, true);
            PushLed (recordLight, false);
            recordIdle.store (true);
            recordBlink.store (false);
            break;
        case 1:
            PushLed (recordLight, true);
            PushLed (stopLight, false);
            recordIdle.store (false);
            recordBlink.store (false);
            break;
        case 2:
            recordIdle.store (false);
            recordBlink.store (true);
            break;
        default:
            break;
    }
    for (int i = 0; i < 6; ++i)
        latches[i].store (Get (P::touchLatchMode + i) != 0.0f);

    fullRefreshRequested.store (false);
    stepCountdown.store (0);
    patternBankRefresh.store (false);
    RefreshModeLights();
    RefreshStepLights();

    const bool secondHalf = Get (P::shownInstrumentHalf) != 0.0f;
    if (copyMode.load() == 0)
    {
        PushLed (songLight, songMode.load());
        PushLed (pairLights[0], Get (P::followMode) != 0.0f);
        PushLed (pairLights[1], Get (P::followMode) != 0.0f);
        PushLed (loopLight, Get (P::loopMode) != 0.0f);
        PushLed (copyLight, false);
        PushLed (copyModeLights[0], false);
        PushLed (copyModeLights[1], false);
        PushLed (accentLight, Get (P::accentMode) != 0.0f);
        PushLed (recordButtonLight, Get (P::record) != 0.0f);
        LiveEffectModeLights();
        const int mode = GetInt (P::shift);
        PushLed (selectLight, mode == 1);
        PushLed (muteLight, mode == 2);
        PushLed (soloLight, mode == 3);
        PushLed (secondHalfLight, secondHalf);
        for (int i = 0; i < 8; ++i)
        {
            const int track = i + (secondHalf ? 8 : 0);
            PushLed (firstInstrumentLight + i, selectedInstrument.load() == track);
            bool pad = false;
            if (mode == 2)
                pad = Get (P::trackMute + track) != 0.0f;
            else if (mode == 3)
                pad = Get (P::trackSolo + track) != 0.0f;
            PushLed (firstPadLight + i, pad);
        }
        RefreshPatternBankLights();
        return;
    }
    PushLed (copyLight, true);
    PushLed (copyModeLights[0], copyMode.load() == 2);
    PushLed (copyModeLights[1], copyMode.load() == 1);
    PushLed (soloLight, false);
    PushLed (muteLight, false);
    PushLed (secondHalfLight, secondHalf);
    for (int i = 0; i < 8; ++i)
    {
        PushLed (firstInstrumentLight + i, false);
        PushLed (firstPadLight + i, true);
    }
    for (int i = 0; i < 16; ++i)
        PushLed (firstPatternLight + i, true);
    for (int i = 0; i < 4; ++i)
        PushLed (firstBankLight + i, true);
}

} // namespace NORVELL_VEXEL
