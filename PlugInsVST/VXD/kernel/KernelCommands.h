#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** Command numbers of the kernel queues A and B (the low 7 bits of the opcode
    byte; bit 7 marks the long form). */
namespace KernelOpcode
{
    constexpr uint8_t longFlag = 0x80;
    constexpr uint8_t numberMask = 0x7f;

    constexpr uint8_t setParameter = 12;
    /** Bit of a set-parameter header (above the five flags): apply the value
        the parameter store holds when the kernel takes the command, and leave
        the store alone. A rewrite of stored values queued before a load then
        carries the loaded values, never the ones it was queued with. */
    constexpr int storedValueBit = 29;
    constexpr uint8_t connectionAmount = 13;
    constexpr uint8_t connectionSecondValue = 14;
    constexpr uint8_t connectionInsert = 15;
    constexpr uint8_t connectionRemove = 16;
    constexpr uint8_t midiEvent = 18;
    constexpr uint8_t trackDisable = 20;
    constexpr uint8_t trackEnable = 21;
    constexpr uint8_t trackHold = 33;
    constexpr uint8_t moduleInstance = 34;
    constexpr uint8_t trackRelease = 35;
    constexpr uint8_t globalTableEntry = 36;
    constexpr uint8_t connectionMode = 44;
    constexpr uint8_t resetTracks = 45;
    constexpr uint8_t globalFloat = 69;
    constexpr uint8_t loadRecordChunk = 71;
    constexpr uint8_t replaceRecordChunk = 72;
    constexpr uint8_t noteOnWithCost = 81;
    constexpr uint8_t voiceCost = 82;
    constexpr uint8_t drumMachineCommand = 83;
    constexpr uint8_t wordList = 84;
    constexpr uint8_t noteHold = 85;
    constexpr uint8_t moduleDspWord = 86;
    constexpr uint8_t controlEvent = 91;
    constexpr uint8_t sequencerEvent = 92;
    constexpr uint8_t typedValue = 94;

    /** Opcode bytes of the long forms this system sends. */
    constexpr uint8_t Long (uint8_t number) { return (uint8_t) (number | longFlag); }
} // namespace KernelOpcode

/** Sub-commands of the drum-machine command (opcode 83) in b1. */
namespace DrumMachineCommand
{
    constexpr uint8_t screenText = 3;
    constexpr uint8_t previewSource = 15;
    constexpr uint8_t screenPage = 17;
    constexpr uint8_t padNoteOn = 31;
    constexpr uint8_t padNoteOff = 32;
    constexpr uint8_t parameterValue = 36;
    constexpr uint8_t clearLanes = 44;
} // namespace DrumMachineCommand

/** Event ids of queue C: an opcode in the low byte, arguments above. */
namespace KernelEvent
{
    constexpr uint32_t guiMidi = 18;
    constexpr uint32_t controllerAction = 83;
    constexpr uint32_t programReady = 90;     // bits 8-23: tracks whose new program became ready
    constexpr uint32_t playableTracks = 93;   // bits 8-23: the new mask of playable tracks

    /** Sub-kinds of event 83 (b1). */
    constexpr uint8_t light = 2;
    constexpr uint8_t screenText = 3;
    constexpr uint8_t patternSelection = 11;
    constexpr uint8_t bankSelection = 12;
    constexpr uint8_t meterReport = 23;
    constexpr uint8_t learnNotice = 24;
    constexpr uint8_t parameterChange = 34;
    constexpr uint8_t parameterAcknowledge = 35;
    constexpr uint8_t undoRedo = 38;
    constexpr uint8_t stepToggle = 39;
    constexpr uint8_t eraseRequest = 40;
    constexpr uint8_t copyRequest = 41;
    constexpr uint8_t liveRecordingStarted = 42;
    constexpr uint8_t saveProject = 43;
    constexpr uint8_t songAction = 45;
    constexpr uint8_t clockBeat = 46;

    /** The event word of a kind-83 event with sub-kind `sub` (8787 for 34). */
    constexpr uint32_t ControllerEventId (uint8_t sub) { return controllerAction + 256u * sub; }

    static_assert (ControllerEventId (parameterChange) == 8787);
    static_assert (ControllerEventId (parameterAcknowledge) == 9043);
} // namespace KernelEvent

/** Framing of the command byte stream: how long a command is, from its first bytes. */
namespace CommandFraming
{
    constexpr int shortLength = 4;
    /** The long form of 34: the header and one byte of the instance number. */
    constexpr int longModuleInstanceLength = 5;

    /** A global instance (1153 to 1174) travels in a command byte as its number less this. */
    constexpr int globalInstanceByteBase = 1024;

    /** Result of LongLength for the commands whose length byte 5 gives. */
    constexpr int explicitLength = -2;
    /** Result of LongLength for a command number that has no long form. */
    constexpr int notAllowed = -1;

    /** Total length in bytes (header included) of the long command `number`
        with header bytes b1, b2, b3; explicitLength when it is 2 x byte 5 of
        the command; notAllowed when the number has no length. */
    constexpr int LongLength (uint8_t number, uint8_t b1, uint8_t b2, uint8_t b3)
    {
        switch (number & KernelOpcode::numberMask)
        {
            case 12: case 36: case 81:          return 8;
            case 13: case 14: case 44: case 69: return 6;
            case 15: case 17:                   return 20;
            case 23:                            return 16 * b1 + 4;
            case 34:                            return longModuleInstanceLength;
            case 46: case 47: case 48:          return 88;
            case 83: case 94:                   return (int) b2 | ((int) b3 << 8);
            case 84:                            return 4 * b3 + 8;
            case 22: case 70: case 71: case 72: return explicitLength;
            default:                            return notAllowed;
        }
    }
} // namespace CommandFraming

} // namespace NORVELL_VEXEL
