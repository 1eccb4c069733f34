#pragma once

#include <cstdint>

namespace juce
{
class MidiMessage;
}

namespace NORVELL_VEXEL
{
class PatternInfoReader;
struct KernelMessage;

/** What the control events reach besides the parameters: the controller edit
    state, the MIDI output, the kernel's queue A and its staging of messages
    for the GUI side, the processor's MIDI handling, the controller's lights
    and screen, and the project's pattern store. The processor implements it.
    Everything is called on the audio thread and must not allocate, lock or
    wait. */
class VXDControlEventHost
{
public:
    virtual ~VXDControlEventHost() = default;

    /** An entry (type, value) for the controller edit state's assign slots. */
    virtual void OfferAssignEntry (int type, int value) = 0;
    /** A press or release of the control `id` echoed to the MIDI output with
        the note the MIDI mapping gives the id (nothing when it has none). */
    virtual void SendControlToMidiOutput (int id, int status, int velocity) = 0;
    /** A command of queue A with opcode 91 (played note) or 92 (sequencer note). */
    virtual void SendKernelNote (int opcode, int status, int note, int velocity) = 0;
    virtual void HandleMidiEvent (const juce::MidiMessage& message, int offset) = 0;
    virtual void ShowMidiEventInGui (const juce::MidiMessage& message) = 0;
    virtual void SetControllerLed (int item, int state, bool mirrorToGui, bool wake) = 0;
    virtual void SendControllerText (const char* bytes, int length, bool mirrorToGui, bool touchEditState, bool force,
                                     bool requestLedRefresh, int a, int b) = 0;
    /** A zeroed staging slot of the block for the GUI side, null when full. */
    virtual KernelMessage* AllocOutgoing (int bytes) = 0;
    /** The project's pattern store, null before it exists. */
    virtual const PatternInfoReader* GetPatternStore() = 0;
};

} // namespace NORVELL_VEXEL
