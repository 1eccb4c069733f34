/*
 * Connects the controller with the processor in both directions. Lights, texts and parameter
 * changes go out through the message manager, with optional copies for the GUI. Input from the
 * controller enters through Post, which queues fixed-size records, and ProcessQueues later drains
 * them into parameter changes, control events and pad pressure. The manager is fetched anew in
 * each call and may be null, in which case the hardware part is skipped.
 */
#include "VXDControllerEventRelay.h"

#include "VXDAudioProcessor.h"

#include "controller/ControllerEvent.h"
#include "controller/VXDHWMsgManager.h"
#include "VXD/parameters/ParameterId.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <iterator>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
} // namespace

VXDControllerEventRelay::VXDControllerEventRelay (VXDAudioProcessor& owner)
    : processor (owner), events (ControllerEvent::queueCapacity, ControllerEvent::recordSize, ControllerEvent::emptyMarker)
{
}

// The GUI copy is posted even without a manager, so the editor's lights work with no controller.
void VXDControllerEventRelay::SetLed (int item, int state, bool mirrorToGui, bool wake)
{
    VXDHWMsgManager* hwMessageManager = processor.GetControllerMessageManager();
    if (hwMessageManager != nullptr)
        hwMessageManager->PushLed (item, state);
    // Wakes the manager only after the light has been pushed, so the new state is already queued.
    if (wake && hwMessageManager != nullptr)
        hwMessageManager->Wake();
    // Packs the item into bits 16 to 23 and the state into bits 24 to 31: item 53 with state 1
    // adds 0x01350000 to the event.
    if (mirrorToGui)
        processor.PostToGui (VXDAudioProcessor::lightMirrorEvent | ((uint32_t) item & 0xff) << 16 | ((uint32_t) state & 0xff) << 24, 0,
                             nullptr);
}

// An open browser keeps the screen to itself: unless forced, the text is dropped for the
// controller and the GUI, and the hold time is not restarted. The light refresh at the end does
// not depend on the text.
void VXDControllerEventRelay::SendText (const char* bytes, int length, bool mirrorToGui, bool touchEditState, bool force,
                                        bool requestLedRefresh, int a, int b)
{
    VXDHWMsgManager* hwMessageManager = processor.GetControllerMessageManager();
    if (length > 0 && bytes != nullptr && (force || processor.GetParameter (P::browserOpen) == 0.0f))
    {
        if (touchEditState)
            processor.MarkScreenTextTime();
        if (hwMessageManager != nullptr)
            hwMessageManager->PushScreenText (bytes, length, a, b);
        // The length must fit the eight bits from bit 16 on, so the GUI copy is cut at 255 bytes:
        // a text of 300 is mirrored as 255, while the controller is given all 300.
        if (mirrorToGui)
            processor.PostToGui (VXDAudioProcessor::screenTextMirrorEvent | (uint32_t) std::min (length, 255) << 16, std::min (length, 255),
                                 bytes);
    }
    if (requestLedRefresh && hwMessageManager != nullptr)
        hwMessageManager->RequestLedRefresh();
}

void VXDControllerEventRelay::ShowLoadedNotice (int kind)
{
    VXDHWMsgManager* hwMessageManager = processor.GetControllerMessageManager();
    static constexpr const char* names[] = { "", "Project", "Kit", "Drum", "Seq", "Pattern", "Bank" };
    // Guards the index into names, whose entry 0 is only a filler. Kind 2 gives "Kit Loaded".
    if (kind < 1 || kind > 6)
        return;
    if (kind == 1 && hwMessageManager != nullptr)
        hwMessageManager->RefreshAllLeds();
    char text[33] {};
    // snprintf returns the uncut length, so the call below limits it to the 32 characters the
    // buffer can hold.
    const int length = std::snprintf (text, sizeof (text), "%s Loaded", names[kind]);
    SendText (text, std::min (length, 32), true, true, false, false, 0, 0);
}

// Binds when controllerState is 0 and unbinds otherwise. A press during a running search is
// ignored.
void VXDControllerEventRelay::ToggleBinding()
{
    VXDHWMsgManager* hwMessageManager = processor.GetControllerMessageManager();
    if (hwMessageManager == nullptr || hwMessageManager->IsSearching())
        return;
    if (processor.GetParameter (P::controllerState) == 0.0f)
    {
        hwMessageManager->RequestBind();
        return;
    }
    hwMessageManager->Unbind();
    // The first five flags, which Drain fills from the gui, kernel, controller, host and record
    // bits, are all off here.
    processor.SetParameterWithFlags (P::controllerState, 0.0f,
                                     ParameterSetFlags { false, false, false, false, false, false, true, true, true });
}

void VXDControllerEventRelay::BeatNotice()
{
    // Each beat pulses the tempo light (the TAP light), on the controller and in the editor.
    VXDHWMsgManager* hwMessageManager = processor.GetControllerMessageManager();
    if (hwMessageManager != nullptr)
    {
        hwMessageManager->SetBeatFlag();
        hwMessageManager->RequestTempoPulse();
    }
}

// The manager hears of every change, but the screen shows only the chosen ids and only while the
// browser is closed.
void VXDControllerEventRelay::NotifyParameter (int id, float value)
{
    VXDHWMsgManager* hwMessageManager = processor.GetControllerMessageManager();
    if (hwMessageManager == nullptr)
        return;
    hwMessageManager->OnParameterChanged (id, value);
    if (processor.GetParameter (P::browserOpen) == 0.0f && VXDAudioProcessor::IsShownOnControllerScreen (id))
    {
        // The name is composed as a text, which the audio thread must not do:
        // the feedback thread drops the display of an id without a name.
        hwMessageManager->PushParameterDisplay (id);
        // Starts the hold time, so the preset text replaces the parameter display later.
        processor.MarkScreenTextTime();
    }
}

// Returns false when the event was not queued, which includes every event during an export.
bool VXDControllerEventRelay::Post (int kind, int target, int value, int flags)
{
    if (processor.IsExportRunning())
        return false;
    const int32_t record[ControllerEvent::recordSize] = { kind, target, value, flags };
    // Makes producers on different threads take turns at the queue. Drain does not take this lock,
    // so it never waits here for a producer.
    const std::lock_guard<std::mutex> producer (producers);
    return events.Push (record);
}

// Empties the queue in one call, handling the records in the order they are popped.
void VXDControllerEventRelay::Drain()
{
    int32_t record[ControllerEvent::recordSize];
    while (events.Pop (record))
    {
        const int kind = record[0];
        const int id = record[1];
        const int32_t word = record[2];
        const int flags = record[3];
        switch (kind)
        {
            case ControllerEvent::absoluteFloat:
            case ControllerEvent::absoluteInteger:
            case ControllerEvent::relativeFloat:
            {
                // An absolute float travels as its bit pattern, so the word 0x3f800000 means 1.0;
                // an integer is converted by value, so 3 becomes 3.0.
                float value = kind == ControllerEvent::absoluteFloat ? std::bit_cast<float> (word) : (float) word;
                // The word is a signed float step added to the value at drain time, not at posting
                // time. The sum is kept within 0 to 1: 0.95 plus 0.1 gives 1.0.
                if (kind == ControllerEvent::relativeFloat)
                    value = juce::jlimit (0.0f, 1.0f, processor.GetParameter (id) + std::bit_cast<float> (word));
                processor.MarkScreenTextTime();
                processor.SetParameterWithFlags (
                    id, value,
                    ParameterSetFlags { (flags & ControllerEvent::flagGui) != 0, (flags & ControllerEvent::flagKernel) != 0,
                                        (flags & ControllerEvent::flagController) != 0, (flags & ControllerEvent::flagHost) != 0,
                                        (flags & ControllerEvent::flagRecord) != 0, false, true, true, true });
                break;
            }
            case ControllerEvent::controlEvent:
                processor.MarkScreenTextTime();
                // Three bytes are unpacked from the low end of the word: 0x643090 passes 0x90,
                // 0x30 and 0x64.
                processor.HandleControlEvent (id, word & 0xff, (word >> 8) & 0xff, (word >> 16) & 0xff, 0, 0, 4);
                break;
            case ControllerEvent::padPressure:
            {
                const int note = (id + VXDAudioProcessor::padNoteBase) % 256;
                const int pressure = word & 0xff;
                processor.GetMidiRecordManager().PolyphonicAftertouch (note, pressure);
                // The recorder gets the pressure in any case; only the MIDI event depends on
                // rollerOff. A MIDI data byte has seven bits, so note and pressure are masked, and
                // a pressure of 200 is sent as 72.
                if (processor.GetParameter (P::rollerOff) == 0.0f)
                    processor.HandleMidiEvent (juce::MidiMessage::aftertouchChange (1, note & 0x7f, pressure & 0x7f), 0);
                break;
            }
            default:
                break; // negative or unknown kinds are ignored
        }
    }
}

void VXDControllerEventRelay::ProcessQueues()
{
    // Comes before the null check, so queued events are handled even when there is no manager.
    Drain();
    VXDHWMsgManager* hwMessageManager = processor.GetControllerMessageManager();
    if (hwMessageManager == nullptr)
        return;
    hwMessageManager->Tick();
    int32_t record[VXDHWMsgManager::mirrorRecordSize] {};
    while (hwMessageManager->PopKernelCommand (record))
    {
        processor.PostToGui (VXDAudioProcessor::screenTextMirrorEvent | (uint32_t) VXDHWMsgManager::mirrorRecordBytes << 16,
                             VXDHWMsgManager::mirrorRecordBytes, record);
        // Clears the buffer so that nothing of this record can remain in the next one.
        std::fill (std::begin (record), std::end (record), 0);
    }
}

} // namespace NORVELL_VEXEL
