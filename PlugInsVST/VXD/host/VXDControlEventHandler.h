#pragma once

#include "VXD/parameters/PadNote.h"
#include "VXD/parameters/AudioProcessorInterface.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace NORVELL_VEXEL
{
class VXDControlEventHost;

/** Interprets the button, pad and step presses of the controller, the GUI and
    the MIDI learn mapping, each given as a three-byte MIDI message, by the
    parameter id they target: toggles, bank and pattern selection, step
    editing, shift functions, live effects and pad notes. One per plug-in
    instance, on the audio thread; nothing here allocates, locks or waits.

    Bytes that the controller or the MIDI input chose (drum and button
    numbers, live-effect buttons) are checked before they index anything: an
    event whose number has no control does nothing.

    A pad release that arrives less than a sub-block (32 time units) after its
    press is held back, so that the press is heard, and delivered by
    FlushPendingNoteOffs, which the processor calls after every sub-block. */
class VXDControlEventHandler
{
public:
    static constexpr int padCount = 16;
    static constexpr int padNoteBase = PadNote::first;
    static constexpr int noteOffHoldTime = 32;
    static constexpr int stepButtonCount = 16;
    static constexpr int liveEffectButtonCount = 6;
    static constexpr int bankCount = 4;
    static constexpr int patternCount = 16;
    static constexpr int stepCount = 64;
    static constexpr int songChainLength = 64;
    static constexpr int defaultStepVelocity = 64;
    static constexpr int controlOutputVelocity = 64;

    /** Where an event comes from. */
    enum Source
    {
        sourceSequencer = 0,      // a note the sequencer played
        sourceSequencerOn = 1,    // the same, with a non-zero value
        sourceGui = 2,            // pad commands forwarded by the kernel
        sourceMidiMapping = 3,    // notes of the MIDI learn mapping
        sourceController = 4
    };

    /** Types of the controller edit state's assign slots. */
    enum AssignType { assignPad = 1, assignPattern = 2, assignBank = 3 };

    /** Queue-A opcodes of the pad notes. */
    static constexpr int playedNoteOpcode = 91;
    static constexpr int sequencerNoteOpcode = 92;

    // Messages for the GUI side (the first word counts the message's bytes).
    static constexpr int selectionMessageBytes = 8;
    static constexpr int saveMessageBytes = 8;
    static constexpr int undoMessageBytes = 12;
    static constexpr int stepToggleMessageBytes = 24;
    static constexpr int songActionMessageBytes = 24;
    /** The pattern-store word of the step and song messages: a handle that the
        instance's own GUI side resolves to its project's pattern store. */
    static constexpr uint32_t projectPatternStore = 0;
    static constexpr int stepToggleVelocity = 2;
    static constexpr int stepToggleAccent = 3;

    static constexpr const char* savingText = "Saving project...";

    /** One held-back pad message and what it needs to be delivered later. */
    struct PendingPad
    {
        uint8_t status = 0xF0, note = 0, velocity = 0;
        int32_t time = 0;
        int source = sourceController;
        int id = -1;
    };

    VXDControlEventHandler (AudioProcessorInterface& parameters, VXDControlEventHost& host) noexcept;

    VXDControlEventHandler (const VXDControlEventHandler&) = delete;
    VXDControlEventHandler& operator= (const VXDControlEventHandler&) = delete;

    void HandleControlEvent (int id, int status, int data1, int data2, int32_t time, int32_t offset, int source) noexcept;

    /** Delivers every held-back pad release, stamping the pads with `time`. */
    void FlushPendingNoteOffs (int32_t time) noexcept;

    /** Step button 0..15 of the shown page of the selected drum: posts the
        undoable step edit that sets or clears the step's velocity (or its
        accent in accent mode). With `onlySet` a set step stays as it is. */
    void ToggleStep (int button, bool onlySet) noexcept;

    /** Steps of the current pattern (3133, 3134), 0 without a pattern store. */
    int GetCurrentPatternLength() noexcept;
    /** How many roller effects the controller offers: 1 or 3. */
    int GetRollerEffectChoiceCount() noexcept;

    const PendingPad& GetPendingPad (int track) const noexcept { return pendingPads[(size_t) (track & (padCount - 1))]; }

    /** A parameter value as an integer; values that are no number, or too
        large to be one, give `fallback`. */
    static int IntOf (float value, int fallback = 0) noexcept;

private:
    float Get (int id) noexcept { return parameters.GetParameter (id); }
    int GetInt (int id, int fallback = 0) noexcept { return IntOf (parameters.GetParameter (id), fallback); }
    void Set (int id, float value, const ParameterSetFlags& flags) noexcept { parameters.SetParameterWithFlags (id, value, flags); }
    void Toggle (int id, const ParameterSetFlags& flags) noexcept;

    void HandleBank (int id, int bank, bool press, bool release, int source) noexcept;
    void HandlePattern (int id, int pattern, bool press, bool release, int source) noexcept;
    void HandleShift (int data1, bool press) noexcept;
    void HandleStepButton (int status, int button) noexcept;
    void HandleShiftedStepRelease (int button) noexcept;
    void HandleSongStepRelease (int button) noexcept;
    void HandleLiveEffect (int status, int button) noexcept;
    void AdvanceLiveEffectType (int effect) noexcept;
    void HandlePad (int id, int track, bool press, int velocity, int32_t time, int32_t offset, int source) noexcept;
    void DeliverPad (const PendingPad& message, int midiOffset) noexcept;
    void LightPad (int track, bool lit) noexcept;

    /** The drum whose mode plays pitches (its first knob tunes it), else -1. */
    int SelectedPitchedDrum() noexcept;
    void TuneDrum (int drum, int key) noexcept;
    void SendControlToMidiOutput (int id, bool press, bool release, int source) noexcept;
    void PostEvent (uint32_t word) noexcept;

    AudioProcessorInterface& parameters;
    VXDControlEventHost& host;
    std::array<PendingPad, padCount> pendingPads {};
};

} // namespace NORVELL_VEXEL
