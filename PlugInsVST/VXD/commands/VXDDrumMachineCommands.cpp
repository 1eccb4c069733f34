/*
 * Packs drum machine events into kernel messages and posts them through the kernel proxy. Word 0
 * holds the number of bytes that follow it, and word 1 holds the command in its lowest byte and
 * the sub-kind in the next. The pad, lane and load commands go through PostShort, while the text,
 * parameter and preview commands fill in a longer message themselves.
 */
#include "VXDDrumMachineCommands.h"

#include "VXD/formats/KernelMessage.h"
#include "VXD/kernel/AudioKernelProxy.h"
#include "VXD/kernel/KernelCommands.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
// Sub-kinds of the short command.
constexpr int loadFinished = 17;
constexpr int command33 = 33;
constexpr int previewObjectBytes = 8;
constexpr int parameterSettledBytes = 12;

// Copies the float's bit pattern without converting the number: 1.0f gives 0x3F800000.
uint32_t Bits (float value) noexcept
{
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}
} // namespace

bool VXDDrumMachineCommands::PostShort (int subKind, int b2, int b3)
{
    KernelMessage message;
    message.words[0] = 4;
    // Each argument is cut to its low byte, so 300 would arrive as 44. SendKernelCommand33 gives
    // 83 in byte 0 and 33 in byte 1, which makes 0x00002153.
    message.words[1] = (uint32_t) shortCommand | ((uint32_t) subKind & 0xff) << 8 | ((uint32_t) b2 & 0xff) << 16
                       | ((uint32_t) b3 & 0xff) << 24;
    return kernelProxy.PostPreparedCommand (message);
}

bool VXDDrumMachineCommands::TriggerPad (int pad, int velocity)
{
    return PostShort (DrumMachineCommand::padNoteOn, padNoteBase + pad, velocity);
}

bool VXDDrumMachineCommands::ReleasePadNote (int pad, int value)
{
    return PostShort (DrumMachineCommand::padNoteOff, padNoteBase + pad, value);
}

bool VXDDrumMachineCommands::SendKernelCommand33() { return PostShort (command33, 0, 0); }
bool VXDDrumMachineCommands::SendLaneCommand (int track, int lane) { return PostShort (DrumMachineCommand::clearLanes, track, lane); }
bool VXDDrumMachineCommands::SendLoadFinished (int kind) { return PostShort (loadFinished, kind, 0); }

bool VXDDrumMachineCommands::ShowStatus (const juce::String& text, bool flagA, bool flagB, int byteC, int byteD)
{
    uint8_t padded[maxStatusTextBytes] {};
    const char* utf8 = text.toRawUTF8();
    const size_t length = std::min (std::strlen (utf8), (size_t) maxStatusTextBytes);
    std::memcpy (padded, utf8, length);
    // Rounds up to whole words, with zeros from the cleared buffer as filling: 5 bytes become 8.
    // The limit of 244 is itself a multiple of 4, so the rounded length never passes the buffer's
    // end.
    const int paddedLength = (int) ((length + 3) / 4 * 4);

    KernelMessage message;
    // The 8 extra bytes are words 1 and 2. The largest count is 244 + 8 = 252, which still fits
    // the single byte it has in word 1.
    const auto byteCount = (uint32_t) (paddedLength + 8);
    message.words[0] = byteCount;
    message.words[1] = (uint32_t) longCommand | (uint32_t) DrumMachineCommand::screenText << 8 | byteCount << 16;
    message.words[2] = (uint32_t) (flagA ? 1 : 0) | (uint32_t) (flagB ? 1 : 0) << 8 | ((uint32_t) byteC & 0xff) << 16
                       | ((uint32_t) byteD & 0xff) << 24;
    std::memcpy (&message.words[3], padded, (size_t) paddedLength);
    return kernelProxy.PostPreparedCommand (message);
}

bool VXDDrumMachineCommands::SendParameterSettled (int id, float value)
{
    KernelMessage message;
    // The 12 bytes are word 1, the id and the value's bits.
    message.words[0] = parameterSettledBytes;
    message.words[1] = (uint32_t) longCommand | (uint32_t) DrumMachineCommand::parameterValue << 8
                       | (uint32_t) parameterSettledBytes << 16;
    message.words[2] = (uint32_t) id;
    message.words[3] = Bits (value);
    return kernelProxy.PostPreparedCommand (message);
}

bool VXDDrumMachineCommands::SendPreviewObject (uint32_t handle)
{
    KernelMessage message;
    // The 8 bytes are word 1 and the handle.
    message.words[0] = previewObjectBytes;
    message.words[1] = (uint32_t) longCommand | (uint32_t) DrumMachineCommand::previewSource << 8
                       | (uint32_t) previewObjectBytes << 16;
    message.words[2] = handle;
    return kernelProxy.PostPreparedCommand (message);
}

} // namespace NORVELL_VEXEL
