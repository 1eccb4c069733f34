#pragma once

#include "VXD/kernel/PluginSoftwareKernel.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/kernel/Program.h"

namespace vexel_test
{
/** A plug-in kernel with plain programs on its sixteen tracks whose render
    stages and hooks do nothing: every bus is the silent buffer, record chunks
    and global instances are refused. The base of the stand-in kernels of the
    tests, benchmarks and fuzz targets, which override what they observe. */
class QuietKernel : public NORVELL_VEXEL::PluginSoftwareKernel
{
public:
    using NORVELL_VEXEL::PluginSoftwareKernel::PluginSoftwareKernel;

    void WriteOutputs (int, float* const*, int) override {}
    void ApplyParameter (int, float, bool) override {}
    void ProcessTrackFilters() override {}
    void GetBusBuffers (int, NORVELL_VEXEL::PortBuffer*& left, NORVELL_VEXEL::PortBuffer*& right) override
    {
        left = right = NORVELL_VEXEL::SilentAudioBuffer();
    }
    void ProcessBusesAndMaster() override {}
    bool TakeRecordChunk (const NORVELL_VEXEL::RecordChunk&) override { return false; }
    void BindTrackPrograms() override
    {
        for (int s = 0; s < trackCount; ++s)
            SetTrackProgram (s, &programs[s]);
    }
    void IdleHook() override {}
    void BeforeProgramsHook() override {}
    int OnStart() override { return 0; }
    NORVELL_VEXEL::ModuleSlot* GetGlobalInstanceData (int) override { return nullptr; }
    NORVELL_VEXEL::ModuleInstance* GetGlobalInstanceRecord (int) override { return nullptr; }

    NORVELL_VEXEL::Program programs[trackCount];
};

} // namespace vexel_test
