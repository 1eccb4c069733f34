#pragma once

#include "VXD/parameters/PadNote.h"
#include <cstdint>

namespace juce
{
class String;
}

namespace NORVELL_VEXEL
{
class AudioKernelProxy;

/** The drum machine's own kernel commands, built whole and posted on queue
    B: the short command 83 (a sub-kind and two argument bytes) and the long
    command 211 (its byte count in word 0 and in byte 2 of word 1, the
    payload after word 1). Message thread. */
class VXDDrumMachineCommands
{
public:
    static constexpr uint8_t shortCommand = 83;
    static constexpr uint8_t longCommand = 211;
    static constexpr int maxStatusTextBytes = 244;
    /** Pad 0's note; pad p plays this + p. */
    static constexpr int padNoteBase = PadNote::first;

    explicit VXDDrumMachineCommands (AudioKernelProxy& proxy) noexcept : kernelProxy (proxy) {}

    bool PostShort (int subKind, int b2, int b3);

    /** A text for the controller's screen (sub-kind 3); texts are cut to 244 bytes. */
    bool ShowStatus (const juce::String& text, bool flagA, bool flagB, int byteC, int byteD);
    bool SendParameterSettled (int id, float value);
    bool SendLoadFinished (int kind);
    bool SendKernelCommand33();
    bool SendLaneCommand (int track, int lane);
    /** The preview panel's object, by the 32-bit handle it gave. */
    bool SendPreviewObject (uint32_t handle);
    /** Pads 0 to 15: the pad's note played or ended in the kernel. */
    bool TriggerPad (int pad, int velocity);
    bool ReleasePadNote (int pad, int value);

private:
    AudioKernelProxy& kernelProxy;
};

} // namespace NORVELL_VEXEL
