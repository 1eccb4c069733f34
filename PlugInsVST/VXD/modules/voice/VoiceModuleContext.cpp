/*
 * Looks up what a voice module needs from outside itself, starting from the slot's record and its
 * globals pointer. Each lookup walks a chain of pointers, tests every link before following it,
 * and falls back to a default when one is missing, so callers need no checks of their own. The
 * functions keep no state here, but GetNoiseSeed draws from the shared generator, so its calls
 * affect one another.
 */
#include "VoiceModuleContext.h"

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/KernelMessenger.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/ModuleSlot.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/runtime/ProgramRecordSource.h"
#include "VXD/modules/global/GlobalKernelSettingsWords.h"
#include "VXD/modules/program/ProgramHeaderWords.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int programHeaderInstance = 47;
constexpr int globalSettingsInstance = 1171;
} // namespace

ModuleStateWords VoiceModuleContext::GetBlock (const ModuleSlot& slot) noexcept
{
    return slot.record != nullptr ? ModuleStateWords (*slot.record) : ModuleStateWords();
}

int VoiceModuleContext::GetTrackRow (const ModuleSlot& slot) noexcept
{
    return slot.record != nullptr ? slot.record->trackRow : 0;
}

int VoiceModuleContext::GetInstanceNumber (const ModuleSlot& slot) noexcept
{
    return slot.record != nullptr ? slot.record->number : 0;
}

VoiceModuleContext::ProgramHeaderValues VoiceModuleContext::GetProgramHeader (const ModuleSlot& slot) noexcept
{
    ProgramHeaderValues values;
    const int row = GetTrackRow (slot);
    // Rows count from 1, so row 1 reads programs[0]. Row 0, which GetTrackRow also returns for a
    // slot without a record, must be turned away here or the index would become -1.
    if (slot.globals == nullptr || row < 1 || row > KernelGlobals::trackCount)
        return values;
    ProgramRecordSource* program = slot.globals->programs[row - 1];
    ModuleInstance* header = program != nullptr ? program->GetInstanceRecord (programHeaderInstance) : nullptr;
    if (header == nullptr)
        return values;
    const ModuleStateWords words (*header);
    values.flags = words.GetBits (ProgramHeaderWords::flags);
    values.portamentoTime = words.GetFloat (ProgramHeaderWords::portamentoTime);
    values.voiceDetune = words.GetFloat (ProgramHeaderWords::voiceDetune);
    values.unisonDetune = words.GetFloat (ProgramHeaderWords::unisonDetune);
    return values;
}

VoiceModuleContext::GlobalValues VoiceModuleContext::GetGlobalSettings (const ModuleSlot& slot) noexcept
{
    GlobalValues values;
    if (slot.globals == nullptr || slot.globals->kernel == nullptr)
        return values;
    ModuleInstance* settings = slot.globals->kernel->GetInstanceRecord (0, globalSettingsInstance);
    if (settings == nullptr)
        return values;
    const ModuleStateWords words (*settings);
    // The tune word stands for both values: without it transpose and masterTune keep their
    // defaults of 0 and 440 together, never one loaded and one default.
    if (words.Has (GlobalKernelSettingsWords::tune))
    {
        values.transpose = words.GetInt (GlobalKernelSettingsWords::transpose);
        values.masterTune = words.GetFloat (GlobalKernelSettingsWords::tune);
    }
    return values;
}

float VoiceModuleContext::GetTrackPitchBend (const ModuleSlot&) noexcept { return 0.0f; }
int VoiceModuleContext::GetTrackNoteOffset (const ModuleSlot&) noexcept { return 0; }

float VoiceModuleContext::GetPressure (const ModuleSlot& slot) noexcept
{
    const int voice = slot.GetVoice();
    if (slot.globals == nullptr || slot.globals->currentPressure == nullptr || voice >= KernelGlobals::voiceCount)
        return 0.0f;
    return slot.globals->currentPressure[voice];
}

int VoiceModuleContext::GetVoiceState (const ModuleSlot& slot) noexcept
{
    const int voice = slot.GetVoice();
    // The limit is the number of registered voices, not the fixed voiceCount that GetPressure
    // uses, so a voice not yet registered reads as 0. The voice table is only tested here; the
    // state itself comes from the kernel.
    if (slot.globals == nullptr || slot.globals->voiceTable == nullptr || slot.globals->kernel == nullptr
        || voice >= slot.globals->registeredVoiceCount)
        return 0;
    return slot.globals->kernel->GetVoiceState (voice);
}

uint32_t VoiceModuleContext::GetNoiseSeed (KernelGlobals* globals) noexcept
{
    if (globals == nullptr)
        return 0;
    // The first draw gets a statement of its own because C++ leaves the evaluation order of the
    // operands of | open; with both calls in one expression the halves could swap between
    // compilers and change the seed. Draws of 1 and then 2 give 32768 + 2 = 32770.
    const uint32_t high = (uint32_t) globals->NextRandom15();
    return high << 15 | (uint32_t) globals->NextRandom15();
}

bool VoiceModuleContext::IsWritable (const PortBuffer* buffer) noexcept
{
    // Silent buffers are shared, so adding samples to one would be heard by whatever else reads
    // it. VcaModule::Prepare turns a port that fails this test into a null output, which Mix
    // skips.
    return buffer != nullptr && ! IsSilentBuffer (buffer);
}

} // namespace NORVELL_VEXEL
