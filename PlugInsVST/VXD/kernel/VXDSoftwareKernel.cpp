#include "VXDSoftwareKernel.h"

#include "KernelCommands.h"
#include "PortBuffer.h"
#include "VXDKernelHost.h"

#include "VXD/commands/ParameterReaderInterface.h"
#include "VXD/host/AudioProcessorInterface.h"

#include <algorithm>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int B1 (uint32_t word) noexcept { return (int) ((word >> 8) & 0x7f); }
constexpr int Argument1 (uint32_t word) noexcept { return (int) ((word >> 16) & 0xff); }
constexpr int Argument2 (uint32_t word) noexcept { return (int) ((word >> 24) & 0xff); }

float BitsToFloat (uint32_t bits) noexcept
{
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

void ZeroChannels (int channelCount, float* const* outputs, int frameCount) noexcept
{
    if (outputs == nullptr || frameCount <= 0)
        return;
    for (int c = 0; c < channelCount; ++c)
        if (outputs[c] != nullptr)
            std::fill (outputs[c], outputs[c] + frameCount, 0.0f);
}
} // namespace

VXDSoftwareKernel::VXDSoftwareKernel()
    // Engine seam: the module library's catalogue is handed in here once it exists.
    : PluginSoftwareKernel (std::make_unique<VXDKernelGlobals>(), nullptr),
      engineData (static_cast<VXDKernelGlobals*> (&GetGlobals()))
{
}

VXDSoftwareKernel::~VXDSoftwareKernel() = default;

void VXDSoftwareKernel::BindProcessor (AudioProcessorInterface* parameters, VXDKernelHost* kernelHost) noexcept
{
    processorParameters = parameters;
    host = kernelHost;
}

//==============================================================================
void VXDSoftwareKernel::Start()
{
    // Engine seam: the sample bank goes to the globals here, then the module
    // headers of every track row and of the global instances, the global
    // filters, mixers, effects and the beat repeater are initialised, the
    // programs get their note ranges and the metronome clicks are loaded.
    PluginSoftwareKernel::Start();
}

void VXDSoftwareKernel::SetSampleRate (double rate)
{
    // A rate change rebuilds the engine's rate-dependent state, so the
    // processor writes its state out and reads it back around it.
    if ((float) rate != engineData->sampleRate && host != nullptr && IsStarted())
        host->ReloadState();
    PluginSoftwareKernel::SetSampleRate (rate);
}

void VXDSoftwareKernel::SetSampleRate (double rate, int newBlockSize)
{
    blockSize = newBlockSize;
    SetSampleRate (rate);
}

void VXDSoftwareKernel::Process (const float* const* inputs, int inputCount, int outputChannels, float* const* outputs, int frameCount)
{
    // Without its readers the engine cannot look at a pattern or a parameter.
    if (parameterReader == nullptr || patternReader == nullptr)
    {
        ZeroChannels (std::min (outputChannels, 2), outputs, frameCount);
        return;
    }

    // Engine seam: the controller edit state refreshes its screen texts, the
    // sequencer's transport step takes the clock bytes, the position report
    // and the beat check follow (beats call host->BeatNotice()).
    clockBytes[0] = clockBytes[1] = 0;

    if (host != nullptr)
        host->ProcessControllerQueues();

    PluginSoftwareKernel::Process (inputs, inputCount, outputChannels, outputs, frameCount);

    // Engine seam: the clip light (3763) is compared with the output stage's
    // clip flag every 18th block.
}

void VXDSoftwareKernel::SetClockBytes (uint8_t newQuarter, uint8_t firstAfterStart) noexcept
{
    clockBytes[0] = newQuarter;
    clockBytes[1] = firstAfterStart;
}

//==============================================================================
void VXDSoftwareKernel::Locate (double newPosition)
{
    pendingLocate = newPosition;
    if (processorParameters != nullptr)
        processorParameters->SetParameterWithFlags (transportParameter, 1.0f,
                                                    ParameterSetFlags { true, true, true, false, false, false, true, true, false });
}

void VXDSoftwareKernel::PlayStop (bool stop)
{
    if (processorParameters != nullptr)
        processorParameters->SetParameterWithFlags (transportParameter, stop ? 0.0f : 2.0f,
                                                    ParameterSetFlags { true, true, true, false, false, false, true, true, false });
}

void VXDSoftwareKernel::SetPosition (double newPosition, bool)
{
    position = newPosition;
    *engineData->GetRunningPosition() = newPosition;
}

//==============================================================================
void VXDSoftwareKernel::WriteOutputs (int channelCount, float* const* outputs, int frameCount)
{
    // Engine seam: the output stage (main mix, auxiliary pairs, master chain)
    // replaces this silence.
    ZeroChannels (channelCount, outputs, frameCount);
}

void VXDSoftwareKernel::ApplyParameter (int id, float value, bool)
{
    // Engine seam: every other id reaches the engine here. The transport is
    // applied so that play and stop requests are visible to the processor.
    if (id == transportParameter)
    {
        playRequest = (int) (value + 0.5f);
        if (playRequest == 1 && pendingLocate != noPendingLocate)
        {
            SetPosition (pendingLocate, false);
            pendingLocate = noPendingLocate;
        }
    }
}

void VXDSoftwareKernel::GetBusBuffers (int, PortBuffer*& left, PortBuffer*& right)
{
    left = SilentAudioBuffer();
    right = SilentAudioBuffer();
}

void VXDSoftwareKernel::SetParameter (int id, float value, bool f0, bool f1, bool f2, bool f3, bool f4)
{
    if (processorParameters != nullptr)
        processorParameters->SetParameterWithFlags (id, value, ParameterSetFlags { f0, f1, f2, f3, f4, true, true, false, true });
}

void VXDSoftwareKernel::BindTrackPrograms()
{
    // Engine seam: the 16 pool programs become tracks 1 to 16 here.
}

ModuleSlot* VXDSoftwareKernel::GetGlobalInstanceData (int)
{
    return nullptr; // Engine seam: 1153-1168, 1172, 1174.
}

ModuleInstance* VXDSoftwareKernel::GetGlobalInstanceRecord (int)
{
    return nullptr; // Engine seam: 1153-1169, 1171-1174.
}

//==============================================================================
int VXDSoftwareKernel::HandleExtendedCommand (uint32_t word)
{
    const int sub = B1 (word);
    const int a1 = Argument1 (word);
    const int a2 = Argument2 (word);

    switch (sub)
    {
        case extendedLight:
            if ((a1 == 0 || a1 == 1) && host != nullptr)
                host->SetControllerLed (a2, a1 == 0 ? 1 : 0, false, false);
            return 0;

        case extendedScreenText:
            return ForwardScreenText();

        case extendedNothing10:
        case extendedNothing12:
        case extendedNothing30:
            return 0;

        case extendedPatternRequest:
        case extendedStopLoading:
            return 0; // Engine seam: the sequencer's pattern request, the sample loader's stop flag.

        case extendedSampleRequest:
        {
            uint32_t words[4];
            for (auto& w : words)
                if (TakeEventWord (w) < 0)
                    return -2;
            return 0; // Engine seam: SampleInstrumentBank::RequestSample.
        }

        case extendedPreviewSource:
        {
            uint32_t handle = 0;
            return TakeEventWord (handle) < 0 ? -2 : 0; // Engine seam: the preview source.
        }

        case extendedLoadedNotice:
        {
            uint32_t kind = 0;
            if (TakeEventWord (kind) < 0)
                return -2;
            if (host != nullptr)
                host->ShowLoadedNotice ((int) kind);
            return 0;
        }

        case extendedPadPressed:
        case extendedPadReleased:
            // Engine seam: a release with a non-zero second argument first
            // silences the track's voices.
            if (processorParameters != nullptr)
                processorParameters->HandleControlEvent (padParameterBase + a1,
                                                         sub == extendedPadPressed ? padPressedStatus : padReleasedStatus,
                                                         0, 0, 0, 0, 2);
            return 0;

        case extendedToggleBinding:
            if (host != nullptr)
                host->ToggleControllerBinding();
            return 0;

        case extendedParameterConfirm:
        {
            uint32_t id = 0, value = 0;
            if (TakeEventWord (id) < 0 || TakeEventWord (value) < 0)
                return -2;
            PostParameterConfirmation (word, (int) id, BitsToFloat (value));
            return 0;
        }

        case extendedLaneRefresh:
            if (host != nullptr)
            {
                const bool allLanes = a2 == 39;
                const int firstTrack = allLanes && a1 == 16 ? 0 : a1;
                const int endTrack = allLanes && a1 == 16 ? trackCount : a1 + 1;
                for (int t = firstTrack; t < endTrack && t < trackCount; ++t)
                    for (int lane = allLanes ? 0 : a2; lane < (allLanes ? 36 : a2 + 1); ++lane)
                        host->ResendLaneParameter (t, lane);
            }
            return 0;

        default:
            return -1;
    }
}

int VXDSoftwareKernel::ForwardScreenText() noexcept
{
    uint32_t head = 0;
    if (TakeEventWord (head) < 0)
        return -2;
    const int byteCount = (int) ((head >> 8) & 0xff);
    const bool flagA = (head & 0xff) != 0;
    const bool flagB = ((head >> 16) & 0xff) != 0;
    const int textWords = byteCount > 8 ? (byteCount - 8) / 4 : 0;

    int length = 0;
    for (int k = 0; k < textWords; ++k)
    {
        uint32_t w = 0;
        if (TakeEventWord (w) < 0)
            return -2;
        for (int n = 0; n < 4 && length < maxScreenTextBytes; ++n)
            screenText[length++] = (char) ((w >> (8 * n)) & 0xff);
    }
    // The text ends at its first zero byte (the padding).
    int shown = 0;
    while (shown < length && screenText[shown] != 0)
        ++shown;
    if (host != nullptr)
        host->SendControllerText (screenText, shown, flagA, flagB, false, false, 0, 0);
    return 0;
}

void VXDSoftwareKernel::PostParameterConfirmation (uint32_t word, int id, float value) noexcept
{
    const float current = parameterReader != nullptr ? parameterReader->GetParameter (id) : 0.0f;
    if (current != value)
    {
        if (KernelMessage* message = AllocOutgoing (20))
        {
            message->words[0] = 20;
            message->words[1] = parameterChangeEvent;
            message->words[2] = (uint32_t) id;
            message->words[3] = word >> 16;
            message->words[4] = 0;
        }
        return;
    }
    if (KernelMessage* message = AllocOutgoing (16))
    {
        message->words[0] = 16;
        message->words[1] = parameterAcknowledgeEvent;
        message->words[2] = (uint32_t) id;
        message->words[3] = word >> 16;
    }
    if (host != nullptr)
        host->ClearHostNotificationPending (id);
}

} // namespace NORVELL_VEXEL
