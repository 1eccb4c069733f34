#include "VXDHWMsgManager.h"

#include "ToolkitThreadPriority.h"
#include "VXDHWClient.h"
#include "VXDHWMapper.h"

#include "VXD/parameters/ParameterId.h"

#include <algorithm>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
// The commands that read and write the small controller's held setting.
constexpr int readHeldSettingCommand = 26;
constexpr int writeHeldSettingCommand = 27;
constexpr int stepRefreshDelayBlocks = 100;

void FillRecord (int32_t* record, int size) noexcept
{
    std::fill (record, record + size, 0);
}
} // namespace

VXDHWMsgManager::VXDHWMsgManager (VXDHWClient& owner, VXDHWMapper* linkMapper, bool withThread)
    : juce::Thread (threadName), processor (owner), mapper (linkMapper)
{
    std::fill (std::begin (pendingRecord), std::end (pendingRecord), -1);
    lastScreenStepMs = lastBlinkMs = juce::Time::getMillisecondCounter();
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
bool VXDHWMsgManager::PushLed (int code, int state) noexcept
{
    const int32_t pair[2] = { code, state != 0 ? 1 : 0 };
    if (! lightQueue.Push (pair))
        return false;
    sendQueued.store (true, std::memory_order_release);
    return true;
}

bool VXDHWMsgManager::PushScreenRecord (const int32_t* record) noexcept
{
    if (screenQueue.Push (record))
    {
        screenRecordsWaiting.fetch_add (1, std::memory_order_acq_rel);
        return true;
    }
    std::memcpy (pendingRecord, record, sizeof (pendingRecord));
    hasPendingRecord = true;
    return false;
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
    if (! commandQueue.Push (record))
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
    if (hasPendingRecord && screenQueue.Push (pendingRecord))
    {
        hasPendingRecord = false;
        screenRecordsWaiting.fetch_add (1, std::memory_order_acq_rel);
    }

    // The full refresh waits until this instance is the bound one.
    if (stepCountdown.load() > 0 && stepCountdown.fetch_sub (1) == 1)
    {
        // The step lights are refreshed here once the shadow state exists.
    }

    const uint32_t now = juce::Time::getMillisecondCounter();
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
        blinkPhase = ! blinkPhase; // the blinking lights follow this phase once the shadow exists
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
    switch (id)
    {
        case ParameterIds::play:
        case ParameterIds::playPauseButton:
        case ParameterIds::stopButton:
        case ParameterIds::erase:
        case ParameterIds::stepKeyMode:
            fullRefreshRequested.store (true);
            break;

        case ParameterIds::heldSteps:
            stepCountdown.store (stepRefreshDelayBlocks);
            break;

        case ParameterIds::controllerState:
            if ((int) value == 1 || (int) value == 3)
                PushCommand (readHeldSettingCommand, nullptr, 0);
            break;

        case ParameterIds::controllerHeldSetting:
        {
            const uint8_t byte = (uint8_t) (int) value;
            PushCommand (writeHeldSettingCommand, &byte, 1);
            break;
        }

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
    while (lightQueue.Pop (pair)) {}
    int32_t record[commandRecordSize];
    while (commandQueue.Pop (record)) {}
}

void VXDHWMsgManager::SendStep()
{
    if (IsBound())
    {
        int32_t pair[2];
        while (lightQueue.Pop (pair))
        {
            mapper->SetLed (pair[0], pair[1] != 0, &processor);
            if (threadShouldExit())
                return;
        }
        int32_t record[commandRecordSize];
        while (commandQueue.Pop (record))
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
    else
    {
        DropQueues();
    }

    if (screenStepDue.exchange (false))
        ProcessScreenRecords();
}

void VXDHWMsgManager::ProcessScreenRecords()
{
    int32_t record[screenRecordSize];
    if (! screenQueue.Pop (record))
        return;
    screenRecordsWaiting.fetch_sub (1, std::memory_order_acq_rel);

    juce::String text;
    if (record[0] == screenTextRecord)
    {
        // One character per integer, 8-bit as the controller's screen shows them.
        for (int i = 2; i < screenRecordSize && record[i] != 0; ++i)
            text += juce::String::charToString ((juce::juce_wchar) (record[i] & 0xff));
    }
    else if (record[0] == parameterDisplayRecord)
    {
        const int id = record[1];
        const juce::String name = processor.GetParameterNameText (id);
        if (name.isEmpty())
            return;
        text = name + "\n" + processor.GetParameterValueText (id);
        lastDisplayedParameter = id;
    }
    else
    {
        return;
    }

    const int split = text.indexOfChar ('\n');
    const juce::String first = split >= 0 ? text.substring (0, split) : text;
    const juce::String second = split >= 0 ? text.substring (split + 1) : juce::String();
    // Lines longer than the screen scroll once scrolling exists; their start is shown.
    SendLines (first.substring (0, screenLineLength), second.substring (0, screenLineLength));
}

void VXDHWMsgManager::SendLines (const juce::String& first, const juce::String& second)
{
    uint8_t bytes[mirrorRecordBytes] {};
    const juce::String joined = first + "\n" + second;
    const auto utf8 = joined.toRawUTF8();
    const size_t length = std::min (std::strlen (utf8), (size_t) mirrorRecordBytes);
    std::memcpy (bytes, utf8, length);

    int32_t words[mirrorRecordSize];
    std::memcpy (words, bytes, sizeof (words));
    mirrorQueue.Push (words); // a full mirror queue drops the record

    if (IsBound() && mapper != nullptr)
        mapper->SetScreenLines (first, second);
}

} // namespace NORVELL_VEXEL
