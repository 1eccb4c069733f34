/*
 * Owns the parameter records of the global instances, the module states that run from them and the
 * buffers those modules write to. The constructor ties each record header to its own value block,
 * InitHeaders sets the headers up, LoadDefaults fills the blocks, and InitModules hands each
 * module its record. Modules and level, tempo or choke readers therefore share the same records.
 * An effect can later be initialised again from its current record, and Release gives back what
 * the effects and the pooled repeater hold.
 */
#include "VXDGlobalInstances.h"

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleCatalogue.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "ProgramImage.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/filters/DualStereoFilterWords.h"
#include "VXD/modules/filters/StereoFilterWords.h"
#include "VXD/modules/global/BeatRepeaterWords.h"
#include "VXD/modules/global/GlobalKernelLevelsModule.h"
#include "VXD/modules/global/GlobalKernelLevelsWords.h"
#include "VXD/modules/global/GlobalKernelSettingsModule.h"
#include "VXD/modules/global/GlobalKernelSettingsWords.h"
#include "VXD/modules/global/VXDTopSpecWords.h"
#include "VXD/modules/handlers/ModuleHandlerContext.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/ModuleRecordDefaults.h"

#include <cstring>
#include <iterator>
#include <new>

namespace NORVELL_VEXEL
{
namespace
{
namespace K = ModuleKinds;

// Does no range check: an instance outside firstInstance to lastInstance would index past the
// records, so outside numbers go through IsGlobal first.
constexpr int Index (int instance) noexcept { return instance - VXDGlobalInstances::firstInstance; }
constexpr bool IsGlobal (int instance) noexcept
{
    return instance >= VXDGlobalInstances::firstInstance && instance <= VXDGlobalInstances::lastInstance;
}

/** A track's insert effect: its record has the size of every Effect record. */
constexpr int effectRecordInstance = 49;

/** Words of the largest default record a global instance has (the Mixer20's). */
constexpr int maxRecordWords = 128;

// Called after the stored default record has been loaded, so these four values win over whatever
// the record put there.
void OpenStereoFilterPart (ModuleStateWords& values, int partWord) noexcept
{
    values.SetFloat (partWord + StereoFilterPartWords::frequency, 1.0f);
    values.SetFloat (partWord + StereoFilterPartWords::resonance, 0.0f);
    values.SetInt (partWord + StereoFilterPartWords::type, 0);
    values.SetInt (partWord + StereoFilterPartWords::bypass, 0);
}

void SetBlock (PortBuffer& buffer) noexcept
{
    // The assignment replaces the whole buffer, its count included, so the reference count has to
    // be set after it.
    buffer = PortBuffer (PortBuffer::layoutBlock);
    buffer.referenceCount = 1;
}
} // namespace

// Runs before any globals exist, so it only wires memory: headers to value blocks, and output
// buffers to their block layout. The modules get their outputs and records in InitModules.
VXDGlobalInstances::VXDGlobalInstances() noexcept
{
    for (int instance = firstInstance; instance <= lastInstance; ++instance)
    {
        Record& record = records[Index (instance)];
        // The header keeps a pointer into this object's own array, so the records have to stay at
        // their address while anything uses the header.
        record.header.dspValues = record.dsp;
        // The capacity follows the kind, not the array's full size; LoadDefaults clears exactly
        // this many bytes.
        record.header.dspCapacity = (uint32_t) DspBytesOf (ModuleInstanceTable::GetKind (instance));
    }
    // This covers only the plain ModuleSlot built here. The multimode filter's full state may be
    // larger, and InitModules compares that size at run time before attaching it.
    static_assert (sizeof (multiModeStorage) >= sizeof (ModuleSlot));
    multiMode = new (multiModeStorage) ModuleSlot();

    for (auto& pair : mixerOutputs)
        for (PortBuffer& buffer : pair)
            SetBlock (buffer);
    for (auto& pair : effectOutputs)
        for (PortBuffer& buffer : pair)
            SetBlock (buffer);
    for (PortBuffer* buffer : { &stereoFilterOutputs[0], &stereoFilterOutputs[1], &multiModeOutputs[0],
                                &multiModeOutputs[1], &repeaterOutputs[0], &repeaterOutputs[1] })
        SetBlock (*buffer);
}

int VXDGlobalInstances::DspBytesOf (int kind) noexcept
{
    // The container's block holds its own words and the nested effect's record.
    const int words = kind == K::effect ? ProgramImage::GetRecordBytes (effectRecordInstance) / 4
                                        : ModuleParameterHandlers::GetStateWordCount (kind);
    // Only words from firstWord on live in the block: a kind with 10 words beyond it needs 40
    // bytes, and one with none needs 0.
    const int bytes = words > ModuleStateWords::firstWord ? (words - ModuleStateWords::firstWord) * 4 : 0;
    return bytes <= maxDspBytes ? bytes : maxDspBytes;
}

//==============================================================================
void VXDGlobalInstances::InitHeaders (KernelGlobals* globals) noexcept
{
    for (int instance = firstInstance; instance <= lastInstance; ++instance)
        records[Index (instance)].header.Init (0, instance, globals);
}

// Fills each block in three layers: zeros, then the stored default record converted for the sample
// rate, then fixed start values by kind. The order matters, since each layer overwrites the one
// before. An instance without a stored record keeps its zeros except where the switch sets
// something.
void VXDGlobalInstances::LoadDefaults (float sampleRate) noexcept
{
    const ModuleHandlerContext context = ModuleHandlerContext::ForRate (sampleRate);
    // Reused for every instance without clearing, so only the first `words` entries belong to the
    // current one.
    int16_t stored[maxRecordWords];
    for (int instance = firstInstance; instance <= lastInstance; ++instance)
    {
        ModuleInstance& header = records[Index (instance)].header;
        std::memset (header.dspValues, 0, header.dspCapacity);
        ModuleStateWords values (header);
        const int words = ModuleRecordDefaults::WriteForInstance (instance, stored);
        if (words > 0)
            ModuleParameterHandlers::LoadRecord (stored, words, values, context);

        switch (ModuleInstanceTable::GetKind (instance))
        {
            case K::dualStereoFilter:
                for (int part = 0; part < DualStereoFilterWords::partCount; ++part)
                    OpenStereoFilterPart (values, DualStereoFilterWords::PartWord (part));
                break;
            case K::stereoFilter:
                OpenStereoFilterPart (values, StereoFilterWords::firstPartWord);
                break;
            case K::mixer20:
                // The first mixer keeps the gains its record gave and turns peak computing on; the
                // later ones have every input gain set to zero, replacing the record's.
                if (instance == firstMixer)
                    values.SetInt (Mixer20Words::computePeak, 1);
                else
                    for (int input = 0; input < Mixer20Words::inputCount; ++input)
                        values.SetFloat (Mixer20Words::Gain (input), 0.0f);
                break;
            case K::globalKernelLevels:
                GlobalKernelLevelsModule::Init (values);
                break;
            case K::globalKernelSettings:
                GlobalKernelSettingsModule::Init (values);
                break;
            case K::effect:
                // An empty slot: the Bypass kind, not bypassed, dry.
                header.dspValues[EffectSlot::nestedKindByte] = (uint8_t) K::bypass;
                header.dspValues[EffectSlot::bypassByte] = 0;
                break;
            case K::beatRepeater:
                // Bypassed, as the slicer's bypass parameter starts: it is a live
                // effect, engaged from the pad, and that parameter is not resent.
                values.SetInt (BeatRepeaterWords::bypass, 1);
                break;
            default:
                break;
        }
    }
}

// Each state is initialised with its kind, given its output buffers where it has any here, and
// then joined to its record by ModuleInit. Module k of a group takes record first + k, the same
// mapping GetModule uses in reverse, so the two must change together. The track filters get no
// output buffers in this place.
void VXDGlobalInstances::InitModules (KernelGlobals& globals, ModuleStatePools& pools) noexcept
{
    for (int k = 0; k < trackFilterCount; ++k)
    {
        DualStereoFilterState& filter = trackFilters[k];
        filter.Init (K::dualStereoFilter, &globals);
        ModuleInit (filter, K::dualStereoFilter, GetRecord (firstTrackFilter + k), 0, globals);
    }

    for (int m = 0; m < mixerCount; ++m)
    {
        Mixer20State& mixer = mixers[m];
        mixer.Init (K::mixer20, &globals);
        mixer.SetOutput (0, &mixerOutputs[m][0]);
        mixer.SetOutput (1, &mixerOutputs[m][1]);
        ModuleInit (mixer, K::mixer20, GetRecord (firstMixer + m), 0, globals);
    }

    for (int e = 0; e < effectCount; ++e)
        InitEffect (e, globals);

    masterStereoFilter.Init (K::stereoFilter, &globals);
    masterStereoFilter.SetOutput (0, &stereoFilterOutputs[0]);
    masterStereoFilter.SetOutput (1, &stereoFilterOutputs[1]);
    ModuleInit (masterStereoFilter, K::stereoFilter, GetRecord (stereoFilter), 0, globals);

    // A multimode filter kind whose state does not fit its place stays detached.
    const ModuleKindFunctions* mmf = globals.dispatch != nullptr ? globals.dispatch->Find (K::multiModeFilter) : nullptr;
    // Runs even when the kind is not found or is too large, so GetModule still returns an
    // initialised slot, though one without these outputs or a record.
    multiMode->Init (K::multiModeFilter, &globals);
    if (mmf != nullptr && mmf->stateSize <= sizeof (multiModeStorage))
    {
        multiMode->SetOutput (0, &multiModeOutputs[0]);
        multiMode->SetOutput (1, &multiModeOutputs[1]);
        ModuleInit (*multiMode, K::multiModeFilter, GetRecord (multiModeFilter), 0, globals);
    }

    // Allocated on the first call only; a repeated InitModules reuses the same state. If the pool
    // has none left the pointer stays null, and GetModule then returns null for the repeater.
    if (repeater == nullptr)
        repeater = pools.AllocateForKind (K::beatRepeater);
    if (repeater != nullptr)
    {
        repeater->Init (K::beatRepeater, &globals);
        repeater->SetOutput (0, &repeaterOutputs[0]);
        repeater->SetOutput (1, &repeaterOutputs[1]);
        ModuleInit (*repeater, K::beatRepeater, GetRecord (beatRepeater), 0, globals);
    }
}

// Can be called again on a running effect: non-null globals mark a container that was initialised
// before, and its old contents are released before Init overwrites the fields.
void VXDGlobalInstances::InitEffect (int e, KernelGlobals& globals) noexcept
{
    EffectContainer& effect = effects[e];
    if (effect.globals != nullptr)
        ModuleRelease (effect);
    effect.Init (EffectSlot::effectKind, &globals);
    effect.flags &= ~ModuleSlot::keepStateFlag;
    EffectSlot::BindOutputs (effect, &effectOutputs[e][0], &effectOutputs[e][1]);
    ModuleInit (effect, EffectSlot::effectKind, GetRecord (firstEffect + e), 0, globals);
    // Bound a second time so that the outputs are this object's buffers after ModuleInit too,
    // whatever it did to the ports.
    EffectSlot::BindOutputs (effect, &effectOutputs[e][0], &effectOutputs[e][1]);
}

// Rebuilds every effect from its record as it stands, without restoring defaults; for those,
// LoadDefaults has to run first. The output buffers are zeroed afterwards so that no samples from
// the old effect remain to be read.
void VXDGlobalInstances::ResetEffects (KernelGlobals& globals) noexcept
{
    for (int e = 0; e < effectCount; ++e)
    {
        InitEffect (e, globals);
        for (PortBuffer& buffer : effectOutputs[e])
            std::memset (buffer.values, 0, sizeof (buffer.values));
    }
}

// Needs the pool that InitModules allocated the repeater from. Containers with null globals were
// never initialised and are skipped.
void VXDGlobalInstances::Release (ModuleStatePools& pools) noexcept
{
    for (EffectContainer& effect : effects)
        if (effect.globals != nullptr)
            EffectSlot::Release (effect);
    if (repeater != nullptr)
    {
        // Its outputs are this object's buffers, never the pool's.
        repeater->SetOutput (0, nullptr);
        repeater->SetOutput (1, nullptr);
        pools.ReleaseModule (repeater);
        // Cleared so that a second Release does not return the module twice and a later
        // InitModules allocates a new one.
        repeater = nullptr;
    }
}

//==============================================================================
ModuleInstance* VXDGlobalInstances::GetRecord (int instance) noexcept
{
    // fakeDestination gets null just like a number out of range, so callers must be ready for null
    // from a valid constant.
    if (! IsGlobal (instance) || instance == fakeDestination)
        return nullptr;
    return &records[Index (instance)].header;
}

// Null for instances that are only a record, such as kernelLevels and kernelSettings, as well as
// for unknown numbers.
ModuleSlot* VXDGlobalInstances::GetModule (int instance) noexcept
{
    if (instance >= firstTrackFilter && instance < firstTrackFilter + trackFilterCount)
        return &trackFilters[instance - firstTrackFilter];
    if (instance >= firstMixer && instance < firstMixer + mixerCount)
        return &mixers[instance - firstMixer];
    if (instance >= firstEffect && instance < firstEffect + effectCount)
        return &effects[instance - firstEffect];
    if (instance == multiModeFilter)
        return multiMode;
    if (instance == stereoFilter)
        return &masterStereoFilter;
    if (instance == beatRepeater)
        return repeater;
    return nullptr;
}

// Like the readers below, takes the value from the record on each call and caches nothing, so a
// changed parameter shows at the next read.
float VXDGlobalInstances::GetMasterLevel() noexcept
{
    return ModuleStateWords (records[Index (kernelLevels)].header).GetFloat (GlobalKernelLevelsWords::master);
}

bool VXDGlobalInstances::IsSoftClipOn() noexcept
{
    return ModuleStateWords (records[Index (topSpec)].header).GetInt (VXDTopSpecWords::softClip) != 0;
}

float VXDGlobalInstances::GetShuffleAmount() noexcept
{
    return ModuleStateWords (records[Index (topSpec)].header).GetFloat (VXDTopSpecWords::shuffleAmount);
}

float VXDGlobalInstances::GetProjectTempo() noexcept
{
    return ModuleStateWords (records[Index (kernelSettings)].header).GetFloat (GlobalKernelSettingsWords::tempo);
}

uint32_t VXDGlobalInstances::GetChokeMask (int track) noexcept
{
    if (track < 0 || track >= GlobalKernelSettingsWords::trackCount)
        return 0;
    const ModuleStateWords values (records[Index (kernelSettings)].header);
    // Only the low 16 bits count: stored bits 0x30005 give 0x0005. A track out of range has
    // already returned 0, an empty mask.
    return values.GetBits (GlobalKernelSettingsWords::ChokeMask (track)) & 0xffffu;
}

} // namespace NORVELL_VEXEL
