#include "Program.h"

#include "KernelGlobals.h"
#include "ModuleInstance.h"
#include "Voice.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int noteOnStatus = 9;
} // namespace

Program::Program (KernelGlobals* kernelGlobals) noexcept
    : globals (kernelGlobals), flagWord (15u | idleBit)
{
}

void Program::Init (int track, Voice* voiceTable, int count, KernelGlobals* kernelGlobals, ModuleStatePools* statePools) noexcept
{
    voices = voiceTable;
    voiceCount = count;
    globals = kernelGlobals;
    pools = statePools;
    flagWord = (flagWord & ~trackMask) | ((uint32_t) track & trackMask);
    globalEffectsMode = globals != nullptr && globals->effectFlag == 1 ? 1 : 0;
    noteList.Reset (track);
    lowNote = 0;
    highNote = 127;
    polyphony = 32;
    currentVoiceWord = -1;
    OnInit();
}

int Program::SetUp() noexcept
{
    flagWord &= ~fadeOutBit;
    for (int pair = 0; pair < 2; ++pair)
    {
        controllerCoarse[pair] = 0;
        controllerFine[pair] = 0;
        controllerValues[pair] = 0.0f;
    }
    level = 1.0f;
    fadeGain = 1.0f;
    InitEffects();
    flagWord = (flagWord & ~idleBit) | runningBit;
    currentVoiceWord = -1;
    noteList.Reset (GetTrack());
    return 0;
}

void Program::Unload (int) noexcept
{
    if (! IsRunning())
        return;
    ResetEffects();
    noteList.Reset (GetTrack());
    flagWord = (flagWord & ~runningBit) | idleBit;
}

void Program::Note (int note, int velocity, bool on) noexcept
{
    if (note < lowNote || note > highNote)
        return;
    OnNote (note, velocity, on);
}

void Program::NoteEvent (uint32_t word) noexcept
{
    const int status = (int) ((word >> 12) & 0x0f);
    const int note = (int) ((word >> 16) & 0xff);
    const int velocity = (int) ((word >> 24) & 0xff);
    Note (note, velocity, status == noteOnStatus && velocity > 0);
}

void Program::SetVoicePressure (int note, float value) noexcept
{
    if (voices == nullptr || globals == nullptr || globals->targetPressure == nullptr)
        return;
    for (int v = 0; v < voiceCount && v < KernelGlobals::voiceCount; ++v)
        if (voices[v].GetNote() == note)
            globals->targetPressure[v] = value;
}

void Program::UpdateController (int pair) noexcept
{
    controllerValues[pair] = (float) (controllerFine[pair] | (controllerCoarse[pair] << 7)) * (1.0f / 16384.0f) - 0.5f;
}

void Program::SetController1Coarse (int value) noexcept { controllerCoarse[0] = (uint8_t) (value & 0x7f); UpdateController (0); }
void Program::SetController1Fine (int value) noexcept { controllerFine[0] = (uint8_t) (value & 0x7f); UpdateController (0); }
void Program::SetController2Coarse (int value) noexcept { controllerCoarse[1] = (uint8_t) (value & 0x7f); UpdateController (1); }
void Program::SetController2Fine (int value) noexcept { controllerFine[1] = (uint8_t) (value & 0x7f); UpdateController (1); }

void Program::SetChannel (int channel) noexcept
{
    flagWord = (flagWord & ~(channelMask << channelShift)) | (((uint32_t) channel & channelMask) << channelShift);
}

uint32_t Program::GetModeWord() noexcept
{
    ModuleInstance* header = GetInstanceRecord (programHeaderInstance);
    const uint32_t* word = header != nullptr ? header->GetRecordWord (ModuleInstance::wireHeaderWords) : nullptr;
    return word != nullptr ? *word : 0;
}

} // namespace NORVELL_VEXEL
