#include "StoredTrackProgram.h"

#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/ProgramRecordColumns.h"
#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/storage/AssignmentSlot.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/effects/EffectKnobTable.h"
#include "VXD/parameters/ParameterIdTable.h"
#include "VXD/storage/AssignmentSlot.h"
#include "VXD/storage/DataPartUpgrade.h"
#include "VXD/storage/VXDProgramPreset.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int notPresent = -1;
constexpr int validWord = 3;
// The range mode of a slot: the parameter sweeps its word from start to end.
constexpr int rangeMode = 0;
// The insert slots' records and the column of their effect's kind (kind x 256 + number).
constexpr int firstInsert = 49;
constexpr int effectKindColumn = 11;

/** The value of an insert effect knob at which it writes the word its slot holds now. */
std::optional<float> InsertKnobValue (VXDProgramPreset& program, const ParameterIdInfo& info)
{
    using R = ParameterRange;
    const bool mainPage = info.range == R::insertEffectKnob || info.range == R::insertEffectKnobAutomation;
    if (! mainPage && info.range != R::insertEffectSecondPage)
        return std::nullopt;
    int length = 0;
    const int16_t* record = program.GetRecord (firstInsert + info.slot, length);
    if (record == nullptr || length <= effectKindColumn)
        return std::nullopt;
    const int kind = (int) ((uint16_t) record[effectKindColumn] >> 8);
    const int nested = GetEffectKnobColumn (kind, info.index, mainPage);
    const int column = nested + EffectKnobTable::containerColumnOffset;
    if (nested == EffectKnobTable::noSuchKnob || column < 0 || column >= length)
        return std::nullopt;
    const int most = mainPage ? GetEffectKnobMax (kind, info.index) : EffectKnobTable::fullScale;
    if (most <= 0)
        return std::nullopt;
    // Half a step in, so that the truncation of most x value gives the word itself.
    return std::clamp (((float) record[column] + 0.5f) / (float) most, 0.0f, 1.0f);
}

/** What an assignment slot drives holds now: the word of a module record
    (Type 1) or the amount of a connection (Type 2). */
std::optional<int> DrivenWord (VXDProgramPreset& program, const int16_t* slot)
{
    const int instance = ModuleInstanceTable::FindInstance (slot[AssignmentSlot::moduleLevel], slot[AssignmentSlot::moduleKind],
                                                            slot[AssignmentSlot::moduleInstance]);
    if (slot[AssignmentSlot::type] == AssignmentSlot::moduleParameterType)
    {
        const int16_t* word = program.GetRecordWord (instance, slot[AssignmentSlot::parameterId]);
        return word != nullptr ? std::optional<int> (*word) : std::nullopt;
    }
    if (slot[AssignmentSlot::type] != AssignmentSlot::connectionAmountType)
        return std::nullopt;
    const int destination = ModuleInstanceTable::FindInstance (slot[AssignmentSlot::destinationLevel], slot[AssignmentSlot::destinationKind],
                                                               slot[AssignmentSlot::destinationInstance]);
    const ConnectionManager& table = program.GetConnectionManager();
    const int index = instance < 0 || destination < 0 ? -1
                                                      : table.IndexOfEndpoints (instance, slot[AssignmentSlot::sourceOutputPort], 0,
                                                                                destination, slot[AssignmentSlot::destinationInputPort]);
    return index >= 0 ? std::optional<int> (table.GetEntries()[index].amount) : std::nullopt;
}

bool IsPresent (const int16_t* record, int length) noexcept
{
    if (record == nullptr || length < ModuleRecordHeader::shortHeaderWords)
        return false;
    return ModuleRecordHeader::IsLong (record) ? ModuleRecordHeader::IsValid (record)
                                               : length > validWord && record[validWord] != notPresent;
}
} // namespace

TrackProgramBuilder StoredTrackProgram::ToBuilder (const VXDProgramPreset& program, int track)
{
    TrackProgramBuilder builder (track);
    for (int instance = 0; instance <= VXDProgramPreset::lastInstance; ++instance)
    {
        int length = 0;
        const int16_t* record = program.GetRecord (instance, length);
        // A read keeps no stored header (it leaves the defaults), so every
        // track plays with the pads' header (its pad's note range, the play
        // mode the kits are voiced for): a program sounds the same whether it
        // was just made or saved and loaded again.
        if (instance == TrackProgramBuilder::programHeaderInstance || ! IsPresent (record, length))
            continue;
        builder.SetRecord (std::span<const int16_t> (record, (size_t) length));
    }
    SetPlayingHeader (builder);

    auto& stored = const_cast<VXDProgramPreset&> (program).GetConnectionManager();
    for (int i = 0; i < stored.GetConnectionCount(); ++i)
        builder.AddConnectionEntry (stored.GetEntries()[i]);
    return builder;
}

std::vector<int16_t> StoredTrackProgram::PlayingHeader (int track)
{
    TrackProgramBuilder builder (track);
    SetPlayingHeader (builder);
    std::vector<int16_t> header = *builder.FindRecord (TrackProgramBuilder::programHeaderInstance);
    const int note = TrackProgramBuilder::firstPadNote + builder.GetTrack() - 1;
    if ((int) header.size() > TrackProgramBuilder::highNoteColumn)
    {
        header[TrackProgramBuilder::lowNoteColumn] = (int16_t) note;
        header[TrackProgramBuilder::highNoteColumn] = (int16_t) note;
    }
    return header;
}

void StoredTrackProgram::SetPlayingHeader (TrackProgramBuilder& program)
{
    using namespace ProgramRecordColumns;
    constexpr int header = TrackProgramBuilder::programHeaderInstance;
    program.SetColumn (header, HeaderColumn::playMode, 1);
    program.SetColumn (header, HeaderColumn::enableVelocity, 1);
    program.SetColumn (header, HeaderColumn::unison, 1);
    program.SetColumn (header, HeaderColumn::polyphony, 8);
}

void StoredTrackProgram::Store (const TrackProgramBuilder& builder, VXDProgramPreset& program)
{
    program.Reset (false);
    for (const auto& [instance, words] : builder.GetRecords())
    {
        int length = 0;
        int16_t* record = program.GetRecord (instance, length);
        if (record == nullptr || length < ModuleRecordHeader::shortHeaderWords)
            continue;
        // The record keeps the length of its place.
        const int lengthWord = ModuleRecordHeader::IsLong (record) ? 3 : 2;
        const int16_t ownLength = record[lengthWord];
        std::copy_n (words.begin(), std::min<size_t> (words.size(), (size_t) length), record);
        record[lengthWord] = ownLength;
    }
    ConnectionManager& connections = program.GetConnectionManager();
    for (int i = 0; i < builder.GetConnectionCount(); ++i)
    {
        const ConnectionEntry& entry = builder.GetConnections()[i];
        connections.AddConnection (ConnectionWord::GetSignalClass (entry.word), ConnectionWord::GetSourceInstance (entry.word),
                                   ConnectionWord::GetSourcePort (entry.word), ConnectionWord::GetSubIndex (entry.word),
                                   ConnectionWord::GetDestinationInstance (entry.word),
                                   ConnectionWord::GetDestinationPort (entry.word), entry.amount, entry.value2,
                                   ConnectionWord::GetMode (entry.word));
    }
    // The program is what a read of its own blob makes of it (a read takes
    // no stored header and plays in the mode of read programs), so a project
    // saved and loaded again plays as it did.
    const std::vector<uint8_t> blob = program.Serialize();
    program.Reset (true);
    program.Parse (blob);
}

std::vector<std::pair<int, float>> StoredTrackProgram::KnobSettings (VXDProgramPreset& program, int track)
{
    std::vector<std::pair<int, float>> settings;
    if (track < 1 || track > DataPartUpgrade::trackCount)
        return settings;
    for (int parameter = 0; parameter < AssignmentSlot::parameterCount; ++parameter)
    {
        const int16_t* slot = program.SlotWords (parameter, 0);
        if (slot == nullptr || slot[AssignmentSlot::mode] != rangeMode)
            continue;
        const std::optional<int> word = DrivenWord (program, slot);
        const int start = slot[AssignmentSlot::start];
        const int span = slot[AssignmentSlot::end] - start;
        if (! word || span == 0)
            continue;
        // Half a step in, so that the truncation of start + span x value gives the word itself.
        const float value = std::clamp (((float) (*word - start) + 0.5f) / (float) span, 0.0f, 1.0f);
        settings.emplace_back (DataPartUpgrade::AssignableParameterId (parameter, track - 1), value);
    }
    // The insert effects' knobs write their slot's columns as well.
    for (int id = 0; id < ParameterIds::presetCount; ++id)
    {
        const ParameterIdInfo info = ParameterIdTable::Describe (id);
        if (info.track == track - 1 && (info.slot == 0 || info.slot == 1))
            if (const std::optional<float> value = InsertKnobValue (program, info))
                settings.emplace_back (id, *value);
    }
    return settings;
}

} // namespace NORVELL_VEXEL
