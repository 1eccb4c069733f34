#pragma once

#include "KernelCommands.h"
#include "PluginSoftwareKernel.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class SequencerEngine;
class VXDKernelBindings;
class VXDKernelSamples;

/** The drum-machine kernel's extended sub-commands (opcode 83 and its long
    form 211), taken from the event stream while it is executed: controller
    lights and screen texts, pattern requests, pads pressed and released, the
    controller binding, parameter confirmations and lane refreshes. Audio thread. */
class VXDExtendedCommands
{
public:
    static constexpr int trackCount = PluginSoftwareKernel::trackCount;

    enum ExtendedCommand
    {
        extendedLight = 2,
        extendedScreenText = 3,
        extendedNothing10 = 10,
        extendedPatternRequest = 11,
        extendedNothing12 = 12,
        extendedStopLoading = 13,
        extendedSampleRequest = 14,
        extendedPreviewSource = 15,
        extendedLoadedNotice = 17,
        extendedNothing30 = 30,
        extendedPadPressed = 31,
        extendedPadReleased = 32,
        extendedToggleBinding = 33,
        extendedParameterConfirm = 36,
        extendedLaneRefresh = 44
    };

    static constexpr int padPressedStatus = 144;
    static constexpr int padReleasedStatus = 128;

    /** The answers to a parameter confirmation. */
    static constexpr uint32_t parameterChangeEvent = KernelEvent::ControllerEventId (KernelEvent::parameterChange);
    static constexpr uint32_t parameterAcknowledgeEvent = KernelEvent::ControllerEventId (KernelEvent::parameterAcknowledge);

    VXDExtendedCommands (PluginSoftwareKernel& kernel, VXDKernelBindings& bindings, SequencerEngine& sequencer, VXDKernelSamples& samples) noexcept;

    VXDExtendedCommands (const VXDExtendedCommands&) = delete;
    VXDExtendedCommands& operator= (const VXDExtendedCommands&) = delete;

    /** One command word (sub-command in bits 8-14, arguments in bits 16-23 and
        24-31); further words come from the stream being executed. 0 handled,
        -1 no such sub-command, -2 the stream ended inside the command. */
    int HandleExtendedCommand (uint32_t word) noexcept;

private:
    int ForwardScreenText (uint32_t word) noexcept;
    void PostParameterConfirmation (int id, float value) noexcept;

    PluginSoftwareKernel& kernel;
    VXDKernelBindings& bindings;
    SequencerEngine& sequencer;
    VXDKernelSamples& samples;

    static constexpr int maxScreenTextBytes = 256;
    char screenText[maxScreenTextBytes] {};
};

} // namespace NORVELL_VEXEL
