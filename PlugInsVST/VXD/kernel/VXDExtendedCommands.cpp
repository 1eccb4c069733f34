#include "VXDExtendedCommands.h"

#include "KernelCommands.h"
#include "SequencerEngine.h"
#include "VXDKernelBindings.h"
#include "VXDKernelHost.h"
#include "VXDKernelSamples.h"
#include "VXDSoftwareKernel.h"

#include "VXD/parameters/AudioProcessorInterface.h"
#include "VXD/parameters/VXDAutomationLanes.h"

#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int B1 (uint32_t word) noexcept { return (int) ((word >> 8) & 0x7f); }
constexpr int Argument1 (uint32_t word) noexcept { return (int) ((word >> 16) & 0xff); }
constexpr int Argument2 (uint32_t word) noexcept { return (int) ((word >> 24) & 0xff); }

constexpr int allLanes = 39;
} // namespace

VXDExtendedCommands::VXDExtendedCommands (PluginSoftwareKernel& owner, VXDKernelBindings& kernelBindings, SequencerEngine& engine,
                                          VXDKernelSamples& kernelSamples) noexcept
    : kernel (owner), bindings (kernelBindings), sequencer (engine), samples (kernelSamples)
{
}

int VXDExtendedCommands::HandleExtendedCommand (uint32_t word) noexcept
{
    const int sub = B1 (word);
    const int a1 = Argument1 (word);
    const int a2 = Argument2 (word);

    switch (sub)
    {
        case extendedLight:
            if ((a1 == 0 || a1 == 1) && bindings.host != nullptr)
                bindings.host->SetControllerLed (a2, a1 == 0 ? 1 : 0, false, false);
            return 0;

        case extendedScreenText:
            return ForwardScreenText (word);

        case extendedNothing10:
        case extendedNothing12:
        case extendedNothing30:
            return 0;

        case extendedPatternRequest:
            sequencer.SelectPattern (a1, a2);
            return 0;

        case extendedStopLoading:
            samples.StopLoading();
            return 0;

        case extendedSampleRequest:
        {
            uint32_t words[VXDKernelSamples::sampleRequestWords];
            for (auto& w : words)
                if (kernel.TakeEventWord (w) < 0)
                    return -2;
            samples.RequestSample (words);
            return 0;
        }

        case extendedPreviewSource:
        {
            uint32_t handle = 0;
            if (kernel.TakeEventWord (handle) < 0)
                return -2;
            samples.TakePreviewSource (handle);
            return 0;
        }

        case extendedLoadedNotice:
        {
            // The editing side sends the kind in the short command's own byte;
            // only the long form carries it in a word of its own. Reading a word
            // after a short one would take the next command's, or fail the stream.
            uint32_t kind = (uint32_t) a1;
            if ((word & KernelOpcode::longFlag) != 0 && kernel.TakeEventWord (kind) < 0)
                return -2;
            if (bindings.host != nullptr)
                bindings.host->ShowLoadedNotice ((int) kind);
            return 0;
        }

        case extendedPadPressed:
        case extendedPadReleased:
            if (sub == extendedPadReleased && a2 != 0)
                if (const int slot = a1 - VXDSoftwareKernel::firstPadNote; slot >= 0 && slot < trackCount)
                    kernel.ReleaseTrackVoices (slot);
            // A press carries its velocity as the note's: a note on without
            // one is a release, and the pad would never sound.
            if (bindings.processorParameters != nullptr)
                bindings.processorParameters->HandleControlEvent (VXDSoftwareKernel::padParameterBase + a1,
                                                         sub == extendedPadPressed ? padPressedStatus : padReleasedStatus,
                                                         0, sub == extendedPadPressed ? a2 : 0, 0, 0, 2);
            return 0;

        case extendedToggleBinding:
            if (bindings.host != nullptr)
                bindings.host->ToggleControllerBinding();
            return 0;

        case extendedParameterConfirm:
        {
            uint32_t id = 0, value = 0;
            if (kernel.TakeEventWord (id) < 0 || kernel.TakeEventWord (value) < 0)
                return -2;
            float asFloat;
            std::memcpy (&asFloat, &value, sizeof (asFloat));
            PostParameterConfirmation ((int) id, asFloat);
            return 0;
        }

        case extendedLaneRefresh:
            if (bindings.host != nullptr)
            {
                const bool everyLane = a2 == allLanes;
                const int firstTrack = everyLane && a1 == 16 ? 0 : a1;
                const int endTrack = everyLane && a1 == 16 ? trackCount : a1 + 1;
                for (int t = firstTrack; t < endTrack && t < trackCount; ++t)
                    for (int lane = everyLane ? 0 : a2; lane < (everyLane ? VXDAutomationLanes::laneCount : a2 + 1); ++lane)
                        bindings.host->ResendLaneParameter (t, lane);
            }
            return 0;

        default:
            return -1;
    }
}

int VXDExtendedCommands::ForwardScreenText (uint32_t word) noexcept
{
    // The short form carries no text. The long form's words are counted by
    // the command's own length (header bytes 2 and 3), which the parser has
    // checked, so the text can never take words of the next command.
    if ((word & KernelOpcode::longFlag) == 0)
        return 0;
    const int byteCount = (int) ((word >> 16) & 0xffff);
    const int textWords = byteCount > 8 ? (byteCount - 8) / 4 : 0;
    uint32_t head = 0;
    if (byteCount >= 8 && kernel.TakeEventWord (head) < 0)
        return -2;
    const bool flagA = (head & 0xff) != 0;
    const bool flagB = ((head >> 8) & 0xff) != 0;

    int length = 0;
    for (int k = 0; k < textWords; ++k)
    {
        uint32_t w = 0;
        if (kernel.TakeEventWord (w) < 0)
            return -2;
        for (int n = 0; n < 4 && length < maxScreenTextBytes; ++n)
            screenText[length++] = (char) ((w >> (8 * n)) & 0xff);
    }
    // The text ends at its first zero byte (the padding).
    int shown = 0;
    while (shown < length && screenText[shown] != 0)
        ++shown;
    if (bindings.host != nullptr)
        bindings.host->SendControllerText (screenText, shown, flagA, flagB, false, false, 0, 0);
    return 0;
}

void VXDExtendedCommands::PostParameterConfirmation (int id, float value) noexcept
{
    // Both answers carry the value the editor confirmed, as a float: the
    // dispatcher compares it with the value its touch began at to decide
    // whether the gesture changed anything. (The command word's upper half
    // is only the command's byte count.)
    uint32_t valueBits = 0;
    std::memcpy (&valueBits, &value, sizeof (valueBits));
    const float current = bindings.ReadParameter (id);
    if (current != value)
    {
        if (KernelMessage* message = kernel.AllocOutgoing (20))
        {
            message->words[0] = 20;
            message->words[1] = parameterChangeEvent;
            message->words[2] = (uint32_t) id;
            message->words[3] = valueBits;
            message->words[4] = 0;
        }
        return;
    }
    if (KernelMessage* message = kernel.AllocOutgoing (16))
    {
        message->words[0] = 16;
        message->words[1] = parameterAcknowledgeEvent;
        message->words[2] = (uint32_t) id;
        message->words[3] = valueBits;
    }
    if (bindings.host != nullptr)
        bindings.host->ClearHostNotificationPending (id);
}

} // namespace NORVELL_VEXEL
