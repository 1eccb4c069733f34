#pragma once

#include "VXD/modules/effects/EffectSlot.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/ModuleStatePools.h"
#include "VXD/modules/runtime/PortBuffer.h"

#include "VXD/modules/filters/DualStereoFilterModule.h"
#include "VXD/modules/filters/StereoFilterModule.h"
#include "VXD/modules/mixers/Mixer20Module.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;

/** The project's global module instances 1153 to 1174 inside the drum-machine
    kernel: the parameter block (instance header and DSP values) of each, the
    engine state of those that process (track filters, mixers, effects, master
    filters, beat repeater) and the output buffers they write.

    Everything is inline except the beat repeater's state, which comes from its
    module-state class at Start and goes back with Release. */
class VXDGlobalInstances
{
public:
    static constexpr int firstInstance = 1153;
    static constexpr int lastInstance = 1174;
    static constexpr int instanceCount = lastInstance - firstInstance + 1;

    static constexpr int firstTrackFilter = 1153;
    static constexpr int trackFilterCount = 8;
    static constexpr int firstMixer = 1161;   // main mix, send 1, send 2
    static constexpr int mixerCount = 3;
    static constexpr int firstEffect = 1164;  // master 1, master 2, return 1, return 2
    static constexpr int effectCount = 4;
    static constexpr int multiModeFilter = 1168;
    static constexpr int kernelLevels = 1169;
    static constexpr int fakeDestination = 1170;
    static constexpr int kernelSettings = 1171;
    static constexpr int stereoFilter = 1172;
    static constexpr int topSpec = 1173;
    static constexpr int beatRepeater = 1174;

    enum Mixer { mainMixer = 0, send1Mixer = 1, send2Mixer = 2 };
    enum Effect { master1Effect = 0, master2Effect = 1, return1Effect = 2, return2Effect = 3 };

    /** Room of the largest DSP block (the Mixer20's). */
    static constexpr int maxDspBytes = 336;

    VXDGlobalInstances() noexcept;
    VXDGlobalInstances (const VXDGlobalInstances&) = delete;
    VXDGlobalInstances& operator= (const VXDGlobalInstances&) = delete;

    /** The instance headers on row 0. */
    void InitHeaders (KernelGlobals* globals) noexcept;
    /** The parameter blocks of a project that no record has reached yet: every
        kind's default record, with the track and master filters open, the two
        send mixes silent and the main mix metered. */
    void LoadDefaults (float sampleRate) noexcept;
    /** The engine states: track filters, mixers, effects as empty slots, master
        filters and the beat repeater (whose state comes from `pools`). */
    void InitModules (KernelGlobals& globals, ModuleStatePools& pools) noexcept;
    /** Returns the beat repeater's state to its class and releases the effects' nested states. */
    void Release (ModuleStatePools& pools) noexcept;
    /** The four effects again from their parameter blocks, all effect memory cleared. */
    void ResetEffects (KernelGlobals& globals) noexcept;

    /** Parameter block of 1153-1169 and 1171-1174; null otherwise. */
    ModuleInstance* GetRecord (int instance) noexcept;
    /** Engine state of 1153-1168, 1172 and 1174 (the repeater only while it has one); null otherwise. */
    ModuleSlot* GetModule (int instance) noexcept;

    DualStereoFilterState& GetTrackFilter (int index) noexcept { return trackFilters[index & 7]; }
    Mixer20State& GetMixer (int mixer) noexcept { return mixers[mixer]; }
    EffectContainer& GetEffect (int effect) noexcept { return effects[effect & 3]; }
    StereoFilterState& GetStereoFilter() noexcept { return masterStereoFilter; }
    ModuleSlot& GetMultiModeFilter() noexcept { return *multiMode; }
    ModuleSlot* GetBeatRepeater() noexcept { return repeater; }

    PortBuffer* GetMixerOutput (int mixer, int side) noexcept { return &mixerOutputs[mixer][side & 1]; }
    PortBuffer* GetEffectOutput (int effect, int side) noexcept { return &effectOutputs[effect & 3][side & 1]; }
    PortBuffer* GetStereoFilterOutput (int side) noexcept { return &stereoFilterOutputs[side & 1]; }
    PortBuffer* GetMultiModeOutput (int side) noexcept { return &multiModeOutputs[side & 1]; }
    PortBuffer* GetRepeaterOutput (int side) noexcept { return &repeaterOutputs[side & 1]; }

    /** True when the kind of the master multimode filter runs here (its Init attached it). */
    bool HasMultiModeFilter() const noexcept { return multiMode->IsAttached(); }

    // Values the kernel reads every block.
    float GetMasterLevel() noexcept;
    bool IsSoftClipOn() noexcept;
    float GetShuffleAmount() noexcept;
    /** The project's own tempo in BPM, held by the kernel settings instance:
        what the engine plays when it follows no outside tempo. */
    float GetProjectTempo() noexcept;
    /** The choke-group mask of track 0..15 (its low 16 bits). */
    uint32_t GetChokeMask (int track) noexcept;

private:
    struct Record
    {
        ModuleInstance header;
        alignas (16) uint8_t dsp[maxDspBytes] {};
    };

    static int DspBytesOf (int kind) noexcept;
    void InitEffect (int effect, KernelGlobals& globals) noexcept;

    Record records[instanceCount];

    DualStereoFilterState trackFilters[trackFilterCount];
    Mixer20State mixers[mixerCount];
    EffectContainer effects[effectCount];
    StereoFilterState masterStereoFilter;
    /** The master multimode filter's state: room of its class, a kind registered later fits. */
    alignas (16) uint8_t multiModeStorage[ModuleStatePools::GetPayloadSize (3)] {};
    ModuleSlot* multiMode = nullptr;
    ModuleSlot* repeater = nullptr;

    PortBuffer mixerOutputs[mixerCount][2];
    PortBuffer effectOutputs[effectCount][2];
    PortBuffer stereoFilterOutputs[2];
    PortBuffer multiModeOutputs[2];
    PortBuffer repeaterOutputs[2];
};

} // namespace NORVELL_VEXEL
