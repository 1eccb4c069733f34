/*
 * Turns controller events into control selections. HandleHardwareEvent filters and classifies an
 * event and Post queues it; handleMessage then tells the listener on the message thread. LED and
 * screen calls go the other way, straight to the link manager.
 */
#include "MidiControlHWMapper.h"

#include "ControlKind.h"

#include "controller/VXDHWMidiMessage.h"

namespace NORVELL_STUDIO
{
using NORVELL_VEXEL::VXDHWManager;
using NORVELL_VEXEL::VXDHWManagerListener;

// Carries one selection between the threads; its fields are const, so nothing changes after it is
// queued.
struct MidiControlHWMapper::Selection final : juce::Message
{
    Selection (int controlKind, int controlIndex) : kind (controlKind), index (controlIndex) {}
    const int kind;
    const int index;
};

MidiControlHWMapper::MidiControlHWMapper (GUIControlListener& selectionListener, NORVELL_VEXEL::VXDMidiInputs& hub,
                                          NORVELL_VEXEL::VXDHWLinkTimers* timers, NORVELL_VEXEL::VXDHWManagerListener* alsoListening)
    : listener (selectionListener),
      manager (std::make_unique<VXDHWManager> (hub, NORVELL_VEXEL::VXDHWLinkProfile::Studio(), timers))
{
    VXDHWManager::InternalPortFallback (false);
    manager->AddListener (this);
    // Before the search: a controller answers within milliseconds.
    manager->AddListener (alsoListening);
    manager->StartSearch (true);
}

MidiControlHWMapper::~MidiControlHWMapper()
{
    manager->RemoveListener (this);
    // The manager is ended here and not left to the member destructors: those would destroy the
    // two atomics, declared after it, while the manager still existed.
    manager.reset();
}

void MidiControlHWMapper::HandleHardwareEvent (int event, int a, int b, const NORVELL_VEXEL::VXDHWMidiMessage* message)
{
    switch (event)
    {
        case VXDHWManagerListener::connectedFullSize:
        case VXDHWManagerListener::updateModeAnswered:
            connected.store (true);
            break;
        case VXDHWManagerListener::controlChange:
            // The touch strip's controllers select nothing, and a knob turned on selects it once.
            if (a == touchStripFirst || a == touchStripSecond || a == lastKnob.load())
                return;
            // Remembering the controller keeps a turn from flooding the message queue: the
            // sequence 5, 5, 5, 6, 5 selects 5, then 6, then 5 again.
            lastKnob.store (a);
            Post (knobKind, a);
            break;
        // The mask drops the MIDI channel: status 0x93 becomes 0x90 and passes, while 0x83 becomes
        // 0x80 and is ignored.
        case VXDHWManagerListener::note:
            // A note-on of velocity 0 counts as a press; a note-off selects nothing.
            if (message == nullptr || (message->getRawData()[0] & 0xf0) != 0x90)
                return;
            // The selection is about to leave the knob, so turning that same knob afterwards must
            // select it again.
            lastKnob.store (noKnob);
            // Notes 0 to 7 are the pads and give the index themselves, so note 3 selects pad 3.
            // For the other notes the index is taken from `b`.
            if (a >= 0 && a < padNotes)
                Post (padKind, a);
            else if (a == touchStripFirst || a == touchStripSecond)
                Post (touchPadKind, b);
            else
                Post (switchKind, b);
            break;
        default:
            break;
    }
}

void MidiControlHWMapper::Post (int kind, int index)
{
    // The message queue takes ownership of the object, and JUCE drops the message if this listener
    // is gone before delivery.
    postMessage (new Selection (kind, index));
}

void MidiControlHWMapper::handleMessage (const juce::Message& message)
{
    // The listener takes the index first and the kind second, the reverse of Post.
    if (const auto* selection = dynamic_cast<const Selection*> (&message))
        listener.ControlSelected (selection->index, selection->kind);
}

void MidiControlHWMapper::SetLed (int code, bool on)
{
    manager->SetLed (code, on);
}

void MidiControlHWMapper::ShowText (const juce::String& line1, const juce::String& line2)
{
    manager->SetScreenLines (line1, line2);
}

} // namespace NORVELL_STUDIO
