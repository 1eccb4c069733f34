#pragma once

#include "KernelCommands.h"
#include "PluginSoftwareKernel.h"
#include "VXDGlobalInstances.h"

#include "VXD/modules/filters/DualStereoFilterModule.h"
#include "VXD/modules/runtime/PortBuffer.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class VXDKernelBindings;
class VXDKernelGlobals;
class VXDKernelSamples;
class VXDMetronome;
class VXDOutputStage;
class VXDProgram;

/** The drum-machine kernel's audio path after the voices, its four render
    stages in the order the block runs them: the voices into the track
    filters' inputs, the track filters and the tracks' programs after them,
    the send buses, returns, main mix, master effects, beat repeater and
    master filter (with the meter report to the GUI), and the outputs: the
    main pair through the output stage, the auxiliary pairs and the
    metronome's click. It holds the mix buffers and the master-filter
    selector; the programs, the global instances, the metronome and the
    output stage are the kernel's. Audio thread. */
class VXDKernelMix
{
public:
    static constexpr int trackCount = PluginSoftwareKernel::trackCount;
    static constexpr int voiceCount = PluginSoftwareKernel::voiceCount;
    static constexpr int blockFrames = PluginSoftwareKernel::blockFrames;
    static constexpr int auxiliaryPairCount = 16;
    static constexpr uint32_t meterReportEvent = KernelEvent::ControllerEventId (KernelEvent::meterReport);
    static constexpr int meterReportBytes = 52;
    static constexpr float meterReportMilliseconds = 20.0f;

    VXDKernelMix (PluginSoftwareKernel& kernel, VXDKernelBindings& bindings, VXDKernelGlobals* engineData,
                  VXDProgram (&programs)[trackCount], VXDGlobalInstances& globalInstances, VXDMetronome& metronome,
                  VXDOutputStage& outputStage, VXDKernelSamples& samples) noexcept;

    VXDKernelMix (const VXDKernelMix&) = delete;
    VXDKernelMix& operator= (const VXDKernelMix&) = delete;

    /** Voices into the track filters' inputs. */
    void RenderFilterInputs() noexcept;
    /** The eight track filters, then the program of every track that plays (or
        fades out through its hold) with its filtered pair as input. */
    void ProcessTrackFilters() noexcept;
    void ProcessBusesAndMaster() noexcept;
    /** Bus 0: the master filter's pair; buses 1 to 16: the main mix's auxiliary buses. */
    void GetBusBuffers (int bus, PortBuffer*& left, PortBuffer*& right) noexcept;
    void WriteOutputs (int channelCount, float* const* outputs, int frameCount) noexcept;

    /** 1 when the master filter is the multimode filter (types 3 to 7), else 0. */
    void SetMasterFilterSelector (int selector) noexcept { masterFilterSelector = selector; }
    int GetMasterFilterSelector() const noexcept { return masterFilterSelector; }

    /** The first `frameCount` samples of every channel to 0. */
    static void ZeroChannels (int channelCount, float* const* outputs, int frameCount) noexcept;

private:
    void PostMeterReport() noexcept;

    PluginSoftwareKernel& kernel;
    VXDKernelBindings& bindings;
    VXDKernelGlobals* const engineData;
    VXDProgram (&programs)[trackCount];
    VXDGlobalInstances& globalInstances;
    VXDMetronome& metronome;
    VXDOutputStage& outputStage;
    VXDKernelSamples& samples;

    // Mix buffers: each track's voices, its filtered pair, and the filter inputs of the eight pairs.
    DualStereoFilterInput filterInputs[VXDGlobalInstances::trackFilterCount];
    /** Inputs a voice was added to since they were last cleared (the others hold zeros still). */
    bool filterInputWritten[VXDGlobalInstances::trackFilterCount] {};
    PortBuffer voiceMix[trackCount][2];
    PortBuffer filteredInputs[trackCount][2];
    bool trackHasVoices[trackCount] {};
    bool trackRendered[trackCount] {};
    alignas (16) float mainLeft[blockFrames] {};
    alignas (16) float mainRight[blockFrames] {};
    alignas (16) float clickLeft[blockFrames] {};
    alignas (16) float clickRight[blockFrames] {};

    float meterMilliseconds = 0.0f;
    int masterFilterSelector = 0;
};

} // namespace NORVELL_VEXEL
