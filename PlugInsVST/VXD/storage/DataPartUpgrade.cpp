/*
 * Brings loaded projects of older versions to the present form and copies what the module records
 * hold into the parameters. ApplyLoadedProject treats the project as a whole and runs
 * SyncTrackParameters for each track, UpgradePatternLanes rewrites stored pitch values, and
 * UpgradeLegacySampleProgram replaces a track's old sample oscillator by the sample player, with
 * its connections, assignments and files. They all work in place on the handler, project, program
 * list and sample store given to the constructor. Some steps, such as the exchange of two
 * parameters, undo or distort their own result when repeated, so loaded data should pass through
 * them once.
 */
#include "DataPartUpgrade.h"

#include "AssignmentSlot.h"
#include "LegacySamplePaths.h"
#include "PresetFileName.h"
#include "VXDParameterHandler.h"
#include "VXDPreset.h"
#include "VXDPresetAttributes.h"
#include "VXDProgramPreset.h"
#include "VXDProjectPreset.h"
#include "VXDProjectSamples.h"

#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/modules/effects/EffectKnobTable.h"
#include "VXD/modules/samples/SampleInstrumentLayout.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/ParameterIdTable.h"

#include <algorithm>
#include <vector>

namespace NORVELL_VEXEL
{
namespace
{
namespace K = ModuleKinds;
namespace P = ParameterIds;

// Parameters the steps derive (t = track index 0 to 15).
constexpr int oldProjectValueParameter = 1634;
// The ids in this table and the next are those of track 0, and track t adds t. Entries lie 16
// apart, so 770 covers 770 to 785 and 786 begins the next range.
constexpr int secondAssignTarget[3] = { 770, 786, 802 };
constexpr int exchangedWithTarget[3] = { 335, 351, 367 };
constexpr int oldTargetParameter[3] = { 143, 159, 175 };
constexpr int secondThreeKnobs[3] = { 287, 303, 319 };

constexpr int firstInsertEffect = 49;
constexpr int firstProjectEffect = 1164;
constexpr int projectEffectCount = 4;
constexpr int kernelSettingsInstance = 1171;
constexpr int firstChokeWord = 10;
constexpr int closedHat = 3;
constexpr int openHat = 4;

// The old programs' sample oscillator and the sample player that takes its place.
constexpr int oldSampleOscillator = 41;
constexpr int samplePlayer = 45;
constexpr int oldOscillatorPitchInput = 3;
constexpr int progSpecInstance = 55;
constexpr int firstOldLayer = 32;
constexpr int validWord = 3;
constexpr int fullScale = 16256;
constexpr int maxMatrixValues = 128;

// Fields of the sample-instrument records.
constexpr int zoneLowNote = 2, zoneHighNote = 3, zoneLowVelocity = 4, zoneHighVelocity = 5, zonePlayMode = 6;
constexpr int zoneValueCount1 = 7, zoneValueCount2 = 8, zoneSampleCount = 9, zoneFirstSplit = 11;
constexpr int samplePitch = 2, samplePitchMode = 3, sampleDirection = 4, sampleStart = 8, sampleEnd = 9, sampleGain = 10;
constexpr int velocityStepsMode = 3, matrixMode = 5;
constexpr int maxZoneSamples = SampleInstrumentLayout::zoneSampleSlots;

/** The old oscillator's play modes in the order the new zone numbers them. */
int ZonePlayModeOf (int oldMode) noexcept
{
    // Modes outside 0 to 3 pass through unchanged.
    switch (oldMode)
    {
        case 0: return 3;
        case 1: return 2;
        case 2: return 0;
        case 3: return 1;
        default: return oldMode;
    }
}

// A dynamic_cast of null gives null, so callers may hand in a missing preset and test only the
// result.
const VXDPreset* AsProject (const NorvellPreset* preset) noexcept { return dynamic_cast<const VXDPreset*> (preset); }

// Skips the record's header, so index 0 is the first parameter word and count leaves the header
// out. A missing record gives null and a count of 0.
int16_t* ParameterWords (VXDProgramPreset& program, int instance, int& count) noexcept
{
    int length = 0;
    int16_t* record = program.GetRecord (instance, length);
    count = record != nullptr ? length - ModuleRecordHeader::GetHeaderWords (record) : 0;
    return record != nullptr ? record + ModuleRecordHeader::GetHeaderWords (record) : nullptr;
}
} // namespace

DataPartUpgrade::DataPartUpgrade (VXDParameterHandler& handler, VXDProjectPreset& projectPreset, Programs& programList,
                                  VXDProjectSamples& projectSamples)
    : parameterHandler (handler), project (projectPreset), programs (programList), samples (projectSamples)
{
}

// Snaps a value from 0 to 1 onto a grid of 1/48. Both casts cut toward zero, and the second one
// works on the distance from the middle, so values move toward 0.5 from either side: 0.53 gives m
// = 1 and 25/48, 0.47 gives m = -1 and 23/48, and 0.51 gives 0.5.
float DataPartUpgrade::QuantizePitch (float x) noexcept
{
    const int n = (int) (x * 16256.0f);
    const float y = (float) n * (1.0f / 16256.0f) - 0.5f;
    const int m = (int) (y * 48.0f);
    return (float) (m + 24) * (1.0f / 48.0f);
}

// A negative result means there is no usable record, which callers take as a sign to leave things
// as they are; an empty slot is a valid answer of its own. The length test keeps the nested header
// inside the record.
int DataPartUpgrade::EffectKindOf (const int16_t* record, int lengthWords) noexcept
{
    if (record == nullptr || lengthWords < EffectSlotRecord::lengthWords)
        return -1;
    const int16_t* nested = record + EffectSlotRecord::nestedFirstWord;
    const int kind = ModuleRecordHeader::GetKind (nested);
    // An empty slot holds no nested record: it is the bypass.
    return kind == 0 ? EffectSlotRecord::emptyKind : kind;
}

// The ids lie in two blocks, parameters 0 to 2 in one and those from 3 on in the other, with 16
// ids per parameter. Parameter 4 on track 2 is assignableKnob4 + 18.
int DataPartUpgrade::AssignableParameterId (int parameter, int trackIndex) noexcept
{
    return parameter < 3 ? P::assignableKnob1 + 16 * parameter + trackIndex : P::assignableKnob4 + 16 * (parameter - 3) + trackIndex;
}

// Works both ways: 772 gives track 2 and partner 337, and 337 gives track 2 and partner 772. An id
// outside the six ranges gives -1 for both results.
int DataPartUpgrade::ExchangePartner (int id, int& trackIndex) noexcept
{
    for (int k = 0; k < 3; ++k)
    {
        if (id >= secondAssignTarget[k] && id < secondAssignTarget[k] + trackCount)
        {
            trackIndex = id - secondAssignTarget[k];
            return exchangedWithTarget[k] + trackIndex;
        }
        if (id >= exchangedWithTarget[k] && id < exchangedWithTarget[k] + trackCount)
        {
            trackIndex = id - exchangedWithTarget[k];
            return secondAssignTarget[k] + trackIndex;
        }
    }
    trackIndex = -1;
    return -1;
}

// Writes the parameter's present value into the effect record of its track, so the parameter has
// to be set before the call.
void DataPartUpgrade::StoreInsertKnobInRecord (int id)
{
    const ParameterIdInfo info = ParameterIdTable::Describe (id);
    // Ids that do not describe an insert effect knob of a valid track and slot end here, so a
    // caller need not sort them out first.
    if (info.range != ParameterRange::insertEffectKnob || info.track < 0 || info.track >= trackCount || info.slot < 0 || info.slot > 1)
        return;
    VXDProgramPreset& program = *programs[(size_t) info.track];
    int length = 0;
    int16_t* record = program.GetRecord (firstInsertEffect + info.slot, length);
    const int kind = EffectKindOf (record, length);
    if (kind < 0)
        return;
    // The column is first counted within the nested record and then moved by the container's
    // offset. The noSuchKnob test below looks at the value before the move, since the sum would no
    // longer match it.
    const int nested = GetEffectKnobColumn (kind, info.index, true);
    const int column = nested + EffectKnobTable::containerColumnOffset;
    const int most = GetEffectKnobMax (kind, info.index);
    if (nested == EffectKnobTable::noSuchKnob || column < 0 || column >= length || most <= 0)
        return;
    // The clamp keeps the product within 0 to most, and the cast below cuts the fraction off: with
    // most at 127, a value of 0.5 is stored as 63.
    const float value = std::clamp (parameterHandler.GetValue (id), 0.0f, 1.0f);
    record[column] = (int16_t) std::clamp ((int) ((float) most * value), 0, most);
}

//==============================================================================
PatternStore::TrackValidation DataPartUpgrade::GetStepValidation() const noexcept
{
    PatternStore::TrackValidation validation {};
    for (int t = 0; t < trackCount; ++t)
    {
        // Kinds 1 and 2 are also the ones whose lanes QuantizePitchLanes rewrites, so the two
        // tests belong together.
        const int pitch = programs[(size_t) t]->GetPitchAssignmentKind (0);
        validation[(size_t) t] = pitch == 1 || pitch == 2;
    }
    return validation;
}

// Order matters here: the tracks are synchronised before the hats are paired, and the tempo
// fallback comes last. Without a project preset, SyncTrackParameters leaves the drum kinds as they
// are.
void DataPartUpgrade::ApplyLoadedProject (int version, NorvellPreset* preset, bool stepsValidated)
{
    if (version < 2)
    {
        parameterHandler.SetValue (P::velocityEmphasis, 0.0f);
        parameterHandler.SetValue (P::swingRange, 1.0f);
        parameterHandler.SetValue (oldProjectValueParameter, 1.0f);
    }
    for (int slot = 0; slot < projectEffectCount; ++slot)
    {
        // An instance without stored words yields length 0, hence a negative kind, and the
        // parameter keeps its value.
        const std::span<const int16_t> record = project.GetStoredRecordWords (firstProjectEffect + slot);
        const int kind = EffectKindOf (record.data(), (int) record.size());
        if (kind >= 0)
            parameterHandler.SetValue (P::masterEffect1Kind + slot, (float) (kind - effectKindBase));
    }
    parameterHandler.SetValue (P::shift, 0.0f);
    parameterHandler.SetValue (P::slicerBypass, 1.0f);
    for (int t = 0; t < trackCount; ++t)
        SyncTrackParameters (t, preset, ! stepsValidated);
    // Has to follow the loop above, which sets the drum kinds that the pairing reads.
    if (version < 4)
        PairHiHats();
    parameterHandler.GetStore().ApplyLoadedTempoFallback();
}

void DataPartUpgrade::PairHiHats()
{
    // Greedy: each hat takes the first later unpaired hat of the other kind.
    bool paired[trackCount] {};
    // Group numbers count up from 1, one for each pair found. Closed hats on tracks 0 and 1 with
    // open hats on 2 and 3 give group 1 to tracks 0 and 2, and group 2 to tracks 1 and 3.
    int count = 0;
    auto drumOf = [this] (int t) { return (int) parameterHandler.GetValue (P::drumIcon + t); };
    for (int a = 0; a < trackCount; ++a)
    {
        // A hat that finds no partner keeps the choke group it had.
        const int kind = drumOf (a);
        if (paired[a] || (kind != closedHat && kind != openHat))
            continue;
        const int other = kind == closedHat ? openHat : closedHat;
        for (int b = a + 1; b < trackCount; ++b)
        {
            if (paired[b] || drumOf (b) != other)
                continue;
            ++count;
            for (const int t : { a, b })
            {
                // The number goes into the parameter and into the stored kernel record, so that
                // both tell the same group.
                parameterHandler.SetValue (P::chokeGroup + t, (float) count);
                project.SetStoredRecordWord (kernelSettingsInstance, firstChokeWord + t, count);
                paired[t] = true;
            }
            break;
        }
    }
}

// Carries the state of one track's program into the parameters. The conversions inside follow the
// program's own version, not the project's, so tracks of one project may take different branches.
void DataPartUpgrade::SyncTrackParameters (int t, NorvellPreset* preset, bool validateSteps)
{
    if (t < 0 || t >= trackCount)
        return;
    VXDProgramPreset& program = *programs[(size_t) t];

    const int pitch = program.GetPitchAssignmentKind (0);
    parameterHandler.SetValue (P::assignableKnob1Mode + t, (float) pitch);
    // ApplyLoadedProject passes false when the steps were validated before, which spares a second
    // pass over them.
    if (validateSteps)
        project.GetPatternReader().ValidateTrackSteps ((uint8_t) t, GetStepValidation()[(size_t) t]);

    for (int slot = 0; slot < 2; ++slot)
    {
        // The words are read through this pointer; GetRecord is called below only to learn the
        // length, which stays 0 when there is no record.
        const int16_t* record = program.GetEffectRecord (slot);
        int length = 0;
        if (record != nullptr)
            program.GetRecord (firstInsertEffect + slot, length);
        const int kind = EffectKindOf (record, length);
        if (kind >= 0)
            parameterHandler.SetValue ((slot == 0 ? P::insertEffect1Kind : P::insertEffect2Kind) + t, (float) (kind - effectKindBase));
    }

    const int blobVersion = program.GetVersion();
    for (int k = 0; k < 3; ++k)
    {
        const int target = secondAssignTarget[k] + t;
        // The targets are kept without the track number. The oldest programs get the fixed ids
        // 143, 159 and 175, the same on every track, and have the matching second knobs set to
        // zero.
        if (blobVersion <= 2)
        {
            parameterHandler.SetValue (secondThreeKnobs[k] + t, 0.0f);
            parameterHandler.SetValue (target, (float) oldTargetParameter[k]);
        }
        else if (blobVersion == 3)
        {
            // Version 3 values have the track number added: 148 on track 5 becomes 143.
            parameterHandler.SetValue (target, parameterHandler.GetValue (target) - (float) t);
        }
        else if (blobVersion == exchangingProgramVersion)
        {
            const int other = exchangedWithTarget[k] + t;
            // One value must be held aside, since the first SetValue overwrites it.
            const float kept = parameterHandler.GetValue (target);
            parameterHandler.SetValue (target, parameterHandler.GetValue (other));
            parameterHandler.SetValue (other, kept);
            // The exchange changed this parameter, so its effect record is brought in line; the
            // call does nothing when the id is no insert effect knob.
            StoreInsertKnobInRecord (other);
        }
    }

    // Mute and solo are cleared on every run, whatever was loaded.
    parameterHandler.SetValue (P::trackMute + t, 0.0f);
    parameterHandler.SetValue (P::trackSolo + t, 0.0f);
    // A generator code of zero is raised to 1; other values stay.
    if (parameterHandler.GetValue (P::generatorCode + t) == 0.0f)
        parameterHandler.SetValue (P::generatorCode + t, 1.0f);

    // The drum kind in either stored form of the attribute (see DrumIndexOfAttribute).
    if (const VXDPreset* attributes = AsProject (preset))
        parameterHandler.SetValue (P::drumIcon + t, (float) VXDPresetAttributes::DrumIndexOfAttribute (
                                                         attributes->GetTrackAttribute (t, VXDProjectAttributes::drumKey)));
}

//==============================================================================
void DataPartUpgrade::UpgradePatternLanes (int version, int bank, int pattern, int track)
{
    // A negative bank, pattern or track stands for all of them, while any other value limits its
    // loop to that one index.
    VXDPatternRecallInfoReader& reader = project.GetPatternReader();
    if (version < 3)
    {
        for (int b = bank < 0 ? 0 : bank; b <= (bank < 0 ? 3 : bank); ++b)
            for (int p = pattern < 0 ? 0 : pattern; p <= (pattern < 0 ? 15 : pattern); ++p)
                for (int t = track < 0 ? 0 : track; t <= (track < 0 ? 15 : track); ++t)
                {
                    // An index above its range still enters its loop once and is turned away here,
                    // before it reaches the program list. Tracks whose first parameter has pitch
                    // kind 0 keep their lanes.
                    if (b > 3 || p > 15 || t > 15 || programs[(size_t) t]->GetPitchAssignmentKind (0) == 0)
                        continue;
                    for (int step = 0; step < 64; ++step)
                    {
                        // The first of the four sub-steps is copied over the other three, so 0.25,
                        // 0.5, 0, 0 becomes 0.25 four times.
                        const float first = reader.GetLaneValue (pitchLane, (uint8_t) b, (uint8_t) p, (uint8_t) t, (uint8_t) step, 0);
                        for (int sub = 1; sub < 4; ++sub)
                            reader.SetLaneValue (pitchLane, (uint8_t) b, (uint8_t) p, (uint8_t) t, (uint8_t) step, (uint8_t) sub, first);
                    }
                }
    }
    // Comes after the copying, so the copied sub-steps are snapped to the grid as well. Version 3
    // data needs only this step.
    if (version <= 3)
        QuantizePitchLanes();
}

void DataPartUpgrade::QuantizePitchLanes()
{
    VXDPatternRecallInfoReader& reader = project.GetPatternReader();
    for (int t = 0; t < trackCount; ++t)
        for (int i = 0; i < AssignmentSlot::parameterCount; ++i)
        {
            // Parameters with another kind keep their lane and knob values untouched.
            const int kind = programs[(size_t) t]->GetPitchAssignmentKind (i);
            if (kind != 1 && kind != 2)
                continue;
            // Each pitch parameter has its own lane, 6 + i.
            const auto lane = (uint8_t) (pitchLane + i);
            for (uint8_t b = 0; b < 4; ++b)
                for (uint8_t p = 0; p < 16; ++p)
                {
                    // Skipping a lane without data saves its 256 reads, 64 steps of 4 sub-steps.
                    if (! reader.LaneHasData (b, p, (uint8_t) t, lane))
                        continue;
                    for (uint8_t step = 0; step < 64; ++step)
                        for (uint8_t sub = 0; sub < 4; ++sub)
                        {
                            const float x = reader.GetLaneValue (lane, b, p, (uint8_t) t, step, sub);
                            // The marker for an unset step must stay exact; snapped to the grid it
                            // would turn into a real value.
                            if (x != unsetLaneValue)
                                reader.SetLaneValue (lane, b, p, (uint8_t) t, step, sub, QuantizePitch (x));
                        }
                }
            // The knob's own value gets the same grid as its lane.
            const int id = AssignableParameterId (i, t);
            parameterHandler.SetValue (id, QuantizePitch (parameterHandler.GetValue (id)));
        }
}

//==============================================================================
void DataPartUpgrade::RetargetLegacyConnections (VXDProgramPreset& program)
{
    // Moves each connection of the old oscillator to the sample player by rebuilding the whole
    // table: the entries are copied and changed first, then the table is cleared and filled again.
    ConnectionManager& connections = program.GetConnectionManager();
    const ConnectionEntry* entries = connections.GetEntries();
    std::vector<ConnectionEntry> kept;
    for (int i = connections.GetConnectionCount() - 1; i >= 0; --i)
    {
        // A copy, because the table it comes from is cleared before the entries are added back.
        ConnectionEntry entry = entries[i];
        const uint32_t w = entry.word;
        int source = ConnectionWord::GetSourceInstance (w);
        int destination = ConnectionWord::GetDestinationInstance (w);
        // The old pitch input gets no counterpart on the player, so connections into it are
        // dropped. This test must precede the retargeting, which would hide the old destination.
        if (destination == oldSampleOscillator && ConnectionWord::GetDestinationPort (w) == oldOscillatorPitchInput)
            continue;
        if (destination == oldSampleOscillator)
            destination = samplePlayer;
        if (source == oldSampleOscillator)
            source = samplePlayer;
        // The instances are fields within the packed word, so a changed one means packing the word
        // anew from its parts.
        entry.word = ConnectionWord::Pack (ConnectionWord::GetSignalClass (w), source, ConnectionWord::GetSourcePort (w),
                                           ConnectionWord::GetSubIndex (w), destination, ConnectionWord::GetDestinationPort (w),
                                           ConnectionWord::GetMode (w), ConnectionWord::GetFlag (w));
        kept.push_back (entry);
    }
    // The entries were gathered from last to first, and the reverse walk below puts them back in
    // their first order.
    connections.ClearTable();
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        connections.AddConnection (ConnectionWord::GetSignalClass (it->word), ConnectionWord::GetSourceInstance (it->word),
                                   ConnectionWord::GetSourcePort (it->word), ConnectionWord::GetSubIndex (it->word),
                                   ConnectionWord::GetDestinationInstance (it->word), ConnectionWord::GetDestinationPort (it->word),
                                   it->amount, it->value2, ConnectionWord::GetMode (it->word));
}

void DataPartUpgrade::RetargetLegacyAssignments (VXDProgramPreset& program)
{
    for (int parameter = 0; parameter < AssignmentSlot::parameterCount; ++parameter)
        for (int slot = 0; slot < AssignmentSlot::slotsPerParameter; ++slot)
        {
            // Only slots that name a module parameter of the old oscillator's kind are rewritten;
            // a missing word or any other assignment is passed over.
            int16_t* s = program.GetRecordWord (progSpecInstance, AssignmentSlot::FirstWordOf (parameter, slot));
            if (s == nullptr || s[AssignmentSlot::type] != AssignmentSlot::moduleParameterType
                || s[AssignmentSlot::moduleKind] != K::sampleOscillator)
                continue;
            // Parameter 7 becomes parameter 5 of the sample player at voice level, while 13 and 14
            // become 1 and 2 of the zone group at program level. Other ids leave the slot as it
            // is.
            switch (s[AssignmentSlot::parameterId])
            {
                case 7:
                    s[AssignmentSlot::moduleKind] = K::samplePlayer;
                    s[AssignmentSlot::moduleLevel] = voiceLevel;
                    s[AssignmentSlot::moduleInstance] = 0;
                    s[AssignmentSlot::parameterId] = 5;
                    break;
                case 13:
                case 14:
                    s[AssignmentSlot::parameterId] = (int16_t) (s[AssignmentSlot::parameterId] == 13 ? 1 : 2);
                    s[AssignmentSlot::moduleKind] = K::sampleZoneGroup;
                    s[AssignmentSlot::moduleLevel] = programLevel;
                    s[AssignmentSlot::moduleInstance] = 0;
                    break;
                default:
                    break;
            }
        }
}

// Rebuilds the program of track c in place. The old settings are read first, then the modules are
// exchanged, and last a zone is made and filled with the samples the attributes name. When no zone
// can be allocated the modules stay exchanged, but without samples.
void DataPartUpgrade::UpgradeLegacySampleProgram (int c, NorvellPreset* target, int sourceTrack, NorvellPreset* source)
{
    if (c < 0 || c >= trackCount)
        return;
    auto* targetProject = dynamic_cast<VXDPreset*> (target);
    const NorvellPreset* attributes = target;
    int attributeTrack = c;
    // The sample attributes come from the source only when it is a project and its track is valid;
    // otherwise from the target's own track c.
    if (sourceTrack >= 0 && sourceTrack < trackCount && AsProject (source) != nullptr)
    {
        attributes = source;
        attributeTrack = sourceTrack;
    }
    VXDProgramPreset& program = *programs[(size_t) c];
    // The calls that switch sets or allocate groups, zones and samples count tracks from 1, while
    // those that set or get fields take the zero-based c. Mixing the two would reach a
    // neighbouring track.
    const int track = c + 1;

    // An opened set stays aside for the engine; the program's new samples start empty.
    samples.SwitchTrackSampleSet (track);
    program.GetActiveSampleMap().clear();

    int words = 0;
    int16_t* oscillator = ParameterWords (program, oldSampleOscillator, words);
    // The length test covers the reads up to word 8, and a first word of -1 marks a record that is
    // not in use.
    if (oscillator != nullptr && words > 8 && oscillator[0] != -1)
    {
        // Copied out now, before the module changes below touch the program. The two counts are
        // limited to 0 to 128.
        const int oldPlayMode = oscillator[6];
        const int valueCount1 = std::clamp<int> (oscillator[7], 0, maxMatrixValues);
        const int valueCount2 = std::clamp<int> (oscillator[8], 0, maxMatrixValues);

        int x = -1, y = -1;
        // The position has to be fetched before it is removed, so the player can take the same
        // place; without one it is added at -1, -1.
        const bool placed = program.GetModulePosition (oldSampleOscillator, x, y);
        program.SetValidWord (oldSampleOscillator, -1);
        program.RemoveModulePosition (oldSampleOscillator);
        program.CountModules();
        program.AddModule (samplePlayer, 0, placed ? x : -1, placed ? y : -1);
        // Both calls follow AddModule, so the player is in the program before anything is pointed
        // at it.
        RetargetLegacyConnections (program);
        RetargetLegacyAssignments (program);

        // A failed group leaves the zone at -1 as well, and the block that fills the zone is then
        // skipped.
        const int group = samples.AllocateZoneGroup (track, SampleInstrumentLayout::instrumentInstance, 0);
        const int zone = group >= 0 ? samples.AllocateSampleZone (track, group, 0) : -1;
        if (zone >= 0)
        {
            // The zone starts out covering the full note and velocity range, 0 to 127.
            for (const auto& [field, value] : { std::pair { zoneLowNote, 0 }, std::pair { zoneHighNote, 127 },
                                                std::pair { zoneLowVelocity, 0 }, std::pair { zoneHighVelocity, 127 } })
                samples.SetSampleZoneField (c, zone, field, VariantValue::FromInt64 (value));

            // The target's own library root comes first, then the folder of an existing finder
            // instance; failing both, the empty file means there is no library.
            const juce::File library = target != nullptr && target->GetLibraryRoot() != juce::File()
                                           ? target->GetLibraryRoot()
                                           : (NorvellFindFolder::GetExistingInstance() != nullptr
                                                  ? NorvellFindFolder::GetExistingInstance()->GetLibraryFolder()
                                                  : juce::File());
            // The generator is read from the target's track c, even when the sample attributes
            // come from a source.
            const juce::String generator = targetProject != nullptr
                                               ? targetProject->GetTrackAttribute (c, VXDProjectAttributes::generatorKey)
                                               : juce::String();
            if (generator == VXDProjectAttributes::sampleGenerator)
            {
                const int made = LegacySampleLayers (c, zone, *attributes, attributeTrack, library, attributes->GetName());
                // One sample or none takes the velocity mode; several keep the old play mode in
                // its new numbering, so old mode 0 becomes 3.
                samples.SetSampleZoneField (c, zone, zonePlayMode,
                                            VariantValue::FromInt64 (made <= 1 ? velocityStepsMode : ZonePlayModeOf (oldPlayMode)));
            }
            else if (generator == VXDProjectAttributes::physicalModelGenerator && target != nullptr)
            {
                samples.SetSampleZoneField (c, zone, zonePlayMode, VariantValue::FromInt64 (matrixMode));
                // Both counts must be stored before LegacyMultiSamples runs, because it reads them
                // back from the zone as its loop limits.
                samples.SetSampleZoneField (c, zone, zoneValueCount1, VariantValue::FromInt64 (valueCount1));
                samples.SetSampleZoneField (c, zone, zoneValueCount2, VariantValue::FromInt64 (valueCount2));
                LegacyMultiSamples (c, zone, *attributes, attributeTrack, *target, library, attributes->GetName());
            }
        }
    }

    // The target's old path attributes are emptied even when there was no oscillator to convert; a
    // separate source keeps its own.
    if (targetProject != nullptr)
    {
        for (int n = 0; n < LegacySamplePaths::layerCount; ++n)
            targetProject->SetTrackAttribute (c, "SAMPLE_PATH_" + juce::String (n), {}, false);
        targetProject->SetTrackAttribute (c, "ROOT_PATH", {}, false);
    }
}

// Makes one sample per layer that has a path and returns how many were made. The velocity range is
// then split by whole division: three samples give splits at 42 and 84, and a single sample needs
// none.
int DataPartUpgrade::LegacySampleLayers (int c, int zone, const NorvellPreset& attributes, int attributeTrack,
                                          const juce::File& library, const juce::String& projectName)
{
    const auto* source = AsProject (&attributes);
    VXDProgramPreset& program = *programs[(size_t) c];
    const int track = c + 1;
    int made = 0;
    for (int layer = 0; layer < LegacySamplePaths::layerCount; ++layer)
    {
        const juce::String path = source != nullptr
                                      ? LegacySamplePaths::GetLegacySamplePath (*source, attributeTrack, layer, projectName, library)
                                      : juce::String();
        if (path.isEmpty())
            continue;
        // made serves as the place in the zone, so layers without a path leave no gap: paths on
        // layers 0 and 2 become samples 0 and 1. Their old records are still found by layer, at 32
        // and 34.
        const int sample = samples.AllocateSample (track, zone, made);
        if (sample < 0)
            break;
        ++made;

        // A path that is not absolute is taken from the library folder.
        const juce::File file (juce::File::isAbsolutePath (path) ? juce::File (path) : library.getChildFile (path));
        SamplePathEntry entry;
        entry.path = file.getFullPathName();
        // getRelativePathFrom can hand back the full path when the two places share no root, so
        // equal texts mean the file cannot be kept relative to the library.
        entry.relative = library != juce::File() && file.getRelativePathFrom (library) != file.getFullPathName();
        entry.factory = library != juce::File() && PresetFileName::IsInside (file, library.getChildFile (NorvellPreset::factoryValue));
        program.GetActiveSampleMap()[sample] = entry;

        int count = 0;
        int16_t* layerWords = ParameterWords (program, firstOldLayer + layer, count);
        // Words are read as unsigned, so one above 32767 does not turn negative, and a missing
        // record or word counts as 0.
        auto w = [&] (int i) { return layerWords != nullptr && i < count ? (float) (uint16_t) layerWords[i] : 0.0f; };
        samples.SetSampleField (c, sample, samplePitchMode, VariantValue::FromInt64 (1));
        samples.SetSampleField (c, sample, sampleDirection, VariantValue::FromInt64 (w (0) != 0.0f ? 2 : 1));
        samples.SetSampleField (c, sample, samplePitch, VariantValue::FromFloat (0.0f));
        // Start and end become percentages and the gain a fraction: a word of 8128 gives 50
        // percent or a gain of 0.5.
        samples.SetSampleField (c, sample, sampleStart, VariantValue::FromFloat (w (2) * 100.0f / (float) fullScale));
        samples.SetSampleField (c, sample, sampleEnd, VariantValue::FromFloat (w (3) * 100.0f / (float) fullScale));
        samples.SetSampleField (c, sample, sampleGain, VariantValue::FromFloat (w (5) / (float) fullScale));
        // Must stay behind the reads above, since the first word also decides the sample's
        // direction.
        if (layerWords != nullptr && count > 0)
            layerWords[0] = -1; // the old layer record is not in use any more
    }
    // The velocity splits share the range evenly between the samples.
    for (int k = 0; k + 1 < made; ++k)
        samples.SetSampleZoneField (c, zone, zoneFirstSplit + k, VariantValue::FromInt64 ((127 / made) * (k + 1)));
    return made;
}

// Fills the zone from a folder with one file per pair of values and layer. The layer changes
// fastest, then the second value, then the first, and that order sets the samples' places in the
// zone.
void DataPartUpgrade::LegacyMultiSamples (int c, int zone, const NorvellPreset& attributes, int attributeTrack,
                                          const NorvellPreset& target, const juce::File& library,
                                          const juce::String& projectName)
{
    const auto* source = AsProject (&attributes);
    const auto* targetProject = AsProject (&target);
    if (source == nullptr || targetProject == nullptr)
        return;
    // Layer -1 asks for the folder instead of a single file.
    const juce::String folderPath = LegacySamplePaths::GetLegacySamplePath (*source, attributeTrack, -1, projectName, library);
    // An empty or relative path leaves an empty file here, which is no directory, so the loops do
    // not run and the zone gets a sample count of 0.
    const juce::File folder (folderPath.isNotEmpty() && juce::File::isAbsolutePath (folderPath) ? juce::File (folderPath)
                                                                                              : juce::File());
    // The counts are the ones the caller stored in the zone just before.
    double count1 = 0.0, count2 = 0.0;
    samples.GetField (c, zone, zoneValueCount1, count1);
    samples.GetField (c, zone, zoneValueCount2, count2);
    VXDProgramPreset& program = *programs[(size_t) c];
    const int track = c + 1;
    int made = 0;
    // The zone holds at most 36 samples; a folder that is not there holds none.
    for (int a = 0; folder.isDirectory() && a < (int) count1 && made < maxZoneSamples; ++a)
        for (int b = 0; b < (int) count2 && made < maxZoneSamples; ++b)
            for (int layer = 0; layer < LegacySamplePaths::layerCount && made < maxZoneSamples; ++layer)
            {
                // The values come from the target's track c although the folder was found through
                // the source's attributes. A missing attribute reads as 0.
                const int value1 = targetProject->GetTrackAttribute (c, "PARAM1_SAMPLE_VAL_" + juce::String (a)).getIntValue();
                const int value2 = targetProject->GetTrackAttribute (c, "PARAM2_SAMPLE_VAL_" + juce::String (b)).getIntValue();
                // Combinations without a file are passed over and take no place in the zone.
                const juce::File file = LegacySamplePaths::FindLayerSampleFile (folder, value1, value2, layer);
                if (file == juce::File())
                    continue;
                const int sample = samples.AllocateSample (track, zone, made);
                if (sample < 0)
                    return;
                ++made;
                SamplePathEntry entry;
                entry.path = file.getFullPathName();
                entry.relative = true;
                entry.factory = true;
                program.GetActiveSampleMap()[sample] = entry;
                samples.SetSampleField (c, sample, samplePitchMode, VariantValue::FromInt64 (1));
                samples.SetSampleField (c, sample, sampleDirection, VariantValue::FromInt64 (1));
                samples.SetSampleField (c, sample, samplePitch, VariantValue::FromFloat (0.0f));
                // Start 0 and end 100 are percentages, so the whole file is played.
                samples.SetSampleField (c, sample, sampleStart, VariantValue::FromFloat (0.0f));
                samples.SetSampleField (c, sample, sampleEnd, VariantValue::FromFloat (100.0f));
            }
    // Stores the samples really made, which may be fewer than the two counts and the layers
    // multiply to.
    samples.SetSampleZoneField (c, zone, zoneSampleCount, VariantValue::FromInt64 (made));
}

} // namespace NORVELL_VEXEL
