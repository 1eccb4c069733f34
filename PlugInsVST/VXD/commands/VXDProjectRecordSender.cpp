#include "VXDProjectRecordSender.h"
#include "VXDModuleRecordEditor.h"
#include "VXDUIEventParts.h"

#include "StoredTrackProgram.h"
#include "TrackProgramBuilder.h"
#include "TrackProgramSource.h"

#include "VXD/kernel/AudioKernelProxy.h"
#include "VXD/kernel/VXDKernelGlobals.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/modules/mixers/Mixer20Words.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDTrackProgramAccess.h"

#include <optional>
#include <vector>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
namespace K = ModuleKinds;

constexpr int firstInsertEffect = VXDModuleRecordEditor::firstInsertEffect;
constexpr int insertEffectSlots = VXDModuleRecordEditor::insertEffectSlots;
constexpr int firstGlobalEffect = VXDModuleRecordEditor::firstGlobalEffect;
constexpr int globalEffectSlots = VXDModuleRecordEditor::globalEffectSlots;

// The lane values of a track (plus the track), in the order they are rewritten after its program.
constexpr int laneParameterBases[] = { 143, 159, 175, 287, 303, 319, 191, 207, 223, 73, 89, 39 };
constexpr int panBase = 57;

/** The order in which the kernel takes a track's records: the voice level
    (keyboard, oscillators, filters, envelopes, amplifiers, LFOs, mixers, ring
    modulators, body shifters, sample-server settings, the sample oscillator,
    the CV modulators, the string and spring models, the stereo filter and
    the sample player), then the program level (key trigger, program header,
    program inputs, the two insert effects, the fake source and destination,
    the samples, zones, zone groups and the sample instrument). */
struct InstanceRun
{
    int first;
    int count;
};
constexpr InstanceRun programSendOrder[] = {
    { 0, 38 }, { 41, 1 }, { 38, 2 }, { 42, 2 }, { 44, 1 }, { 40, 1 }, { 45, 1 },
    { 46, 1 }, { 47, 1 }, { 48, 1 }, { firstInsertEffect, insertEffectSlots }, { 52, 1 }, { 53, 1 },
    { 56, 1024 }, { 1080, 64 }, { 1144, 8 }, { 1152, 1 },
};
/** The project's records: kernel settings, kernel levels, the three mixers,
    the eight track filters, the four global effects, the beat repeater and
    the top settings. */
constexpr InstanceRun globalSendOrder[] = {
    { 1171, 1 }, { 1169, 1 }, { 1161, 3 }, { 1153, 8 }, { firstGlobalEffect, globalEffectSlots }, { 1174, 1 }, { 1173, 1 },
};
constexpr int mainMixerInstance = 1161;

/** Stored values that are not resent to the kernel: the live loop and slicer
    states (a new project starts with them off) and the effect kinds, which
    go with the effect records. */
bool IsResentValue (int id) noexcept
{
    if (! VXDPresetChunkManager::IsPresetParameterId (id))
        return false;
    if (id >= 105 && id <= 111)
        return false;
    return id < 834 || id > 869;
}
} // namespace

bool VXDProjectRecordSender::SendTrackRecords (int track)
{
    if (! VXDModuleRecordEditor::IsTrack (track))
        return false;
    // A program a source gives for the track becomes the project's own.
    if (programSource != nullptr)
        if (std::optional<TrackProgramBuilder> program = programSource->GetTrackProgram (track, parts.engineData.sampleRate))
            if (VXDProgramPreset* stored = parts.chunkManager.GetTrackProgram (track))
                StoredTrackProgram::Store (*program, *stored);
    parts.programs->ReleaseTrackSamples (track);
    parts.programs->LoadTrackSamples (track);
    SendProgramRecords (track);
    const ConnectionManager* table = parts.programs->GetConnections (track);
    if (table == nullptr)
        return false;
    const std::vector<int16_t> list = TrackProgramBuilder::MakeConnectionImage (*table);
    return parts.kernelProxy.SendSampleData (K::connections, ModuleInstanceTable::GetLevel (TrackProgramBuilder::connectionsInstance), track,
                                             0, list.data(), (int) list.size() * 2, true);
}

void VXDProjectRecordSender::SendProgramRecords (int track)
{
    if (! VXDModuleRecordEditor::IsTrack (track))
        return;
    for (const InstanceRun& run : programSendOrder)
        for (int instance = run.first; instance < run.first + run.count; ++instance)
        {
            if (instance >= firstInsertEffect && instance < firstInsertEffect + insertEffectSlots)
            {
                records.SetEffectType (track, instance - firstInsertEffect, false, false, -1);
                continue;
            }
            if (instance == TrackProgramBuilder::programHeaderInstance)
            {
                records.SendPlayingHeader (track);
                continue;
            }
            records.SendRecord (track, instance, true);
        }
}

void VXDProjectRecordSender::SendGlobalRecords()
{
    for (const InstanceRun& run : globalSendOrder)
        for (int instance = run.first; instance < run.first + run.count; ++instance)
        {
            if (instance >= firstGlobalEffect && instance < firstGlobalEffect + globalEffectSlots)
            {
                records.SetEffectType (0, instance - firstGlobalEffect, false, false, -1);
                continue;
            }
            if (instance == mainMixerInstance && parts.parameterHandler.GetValue (P::syncMode) == 1.0f)
            {
                // A stand-alone host plays every channel through the main output.
                int length = 0;
                const int16_t* record = parts.programs->GetRecord (0, instance, length);
                if (! VXDModuleRecordEditor::IsPresent (record, length))
                    continue;
                std::vector<int16_t> copy (record, record + length);
                for (int input = 0; input < Mixer20Words::inputCount; ++input)
                {
                    const int column = Mixer20Words::StoredOutputColumn (input);
                    if (column < length)
                        copy[(size_t) column] = 0;
                }
                const std::vector<int16_t> image = TrackProgramBuilder::MakeEngineImage (copy, parts.engineData.sampleRate, 0);
                if (! image.empty())
                    parts.kernelProxy.SendSampleData (K::mixer20, ModuleInstanceTable::GetLevel (instance), 0,
                                                      ModuleInstanceTable::GetNumber (instance), image.data(), (int) image.size() * 2, true);
                continue;
            }
            records.SendRecord (0, instance, true);
        }
}

void VXDProjectRecordSender::ResendTrackLanes (int track)
{
    if (track < 0 || track >= P::trackCount)
        return;
    // The values are those the store holds when the kernel takes them, so a
    // rewrite still queued when a load comes carries the loaded values.
    for (const int base : laneParameterBases)
        parts.kernelProxy.SendStoredParameter (base + track, false, false, false, false, true);
    parts.kernelProxy.SendStoredParameter (panBase + track, false, false, false, false, true);
}

void VXDProjectRecordSender::ResendStoredParameters()
{
    // The kernel starts from defaults of its own, so every stored value goes,
    // applied (f0) as the store holds it when the kernel takes the command.
    for (int id = 0; id < VXDPresetChunkManager::presetParameterCount; ++id)
        if (IsResentValue (id))
            parts.kernelProxy.SendStoredParameter (id, true, false, false, false, false);
}

} // namespace NORVELL_VEXEL
