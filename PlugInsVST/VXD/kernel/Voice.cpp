#include "Voice.h"

#include "KernelGlobals.h"
#include "ModuleDispatch.h"
#include "ModuleSlot.h"
#include "ModuleStatePools.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr uint32_t unassignedBit = 1u << 24;
} // namespace

void Voice::Init (int index, KernelGlobals* kernelGlobals, ModuleStatePools* statePools) noexcept
{
    *this = Voice();
    globals = kernelGlobals;
    pools = statePools;
    stateWord = ((uint32_t) index & 0x1f) | unassignedBit;
    SetTrack (noTrack);
    SetState (stateUnused);
}

void Voice::SetTrack (int track) noexcept
{
    stateWord = (stateWord & ~(0x1fu << 19)) | (((uint32_t) track & 0x1f) << 19);
    const int index = GetIndex();
    if (globals != nullptr && index < KernelGlobals::voiceCount)
        globals->voiceTracks[index][0] = (uint8_t) (track & 0x1f);
}

void Voice::Stop (int releaseFlag) noexcept
{
    for (ModuleSlot*& module : modules)
    {
        if (module == nullptr)
            continue;
        if (releaseFlag == 1)
            ModuleRelease (*module);
        if (pools != nullptr)
            pools->ReleaseModule (module);
        module = nullptr;
    }
    for (PortBuffer*& source : connectionSources)
        source = nullptr;
    SetTrack (noTrack);
    SetNote (0);
    SetState (stateStopped);
    stateWord |= unassignedBit;
}

void Voice::Process (PortBuffer* const*) noexcept
{
    ++blockCounter;
}

} // namespace NORVELL_VEXEL
