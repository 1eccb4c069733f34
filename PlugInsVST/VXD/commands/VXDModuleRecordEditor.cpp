#include "VXDModuleRecordEditor.h"
#include "EffectSlotValues.h"
#include "VXDDisplayValues.h"
#include "VXDUIEventParts.h"

#include "StoredTrackProgram.h"
#include "TrackProgramBuilder.h"

#include "VXD/kernel/AudioKernelProxy.h"
#include "VXD/kernel/KernelCommands.h"
#include "VXD/kernel/ProgramImage.h"
#include "VXD/kernel/VXDKernelGlobals.h"
#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/modules/effects/EffectKnobTable.h"
#include "VXD/modules/effects/EffectSlotTable.h"
#include "VXD/modules/handlers/ModuleHandlerContext.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDTrackProgramAccess.h"

#include <algorithm>
#include <vector>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;

constexpr int notPresent = -1;

int InstanceByte (int track, int instance) noexcept
{
    return track == 0 ? instance - CommandFraming::globalInstanceByteBase : instance;
}
} // namespace

bool VXDModuleRecordEditor::IsTrack (int track) noexcept { return track >= 1 && track <= P::trackCount; }

bool VXDModuleRecordEditor::IsPresent (const int16_t* record, int length) noexcept
{
    if (record == nullptr || length < ModuleRecordHeader::shortHeaderWords)
        return false;
    if (ModuleRecordHeader::IsLong (record))
        return length >= ModuleRecordHeader::longHeaderWords && ModuleRecordHeader::IsValid (record);
    return length > ModuleRecordHeader::shortHeaderWords && record[ModuleRecordHeader::shortHeaderWords] != notPresent;
}

void VXDModuleRecordEditor::ChangeEffectKind (int track, int instance, int kind)
{
    // A slot changes its effect as the mixer's menu changes it, so its record,
    // its stored values and the kernel keep one kind; a kind the slot does not
    // offer changes nothing.
    const int slot = instance - (track == 0 ? firstGlobalEffect : firstInsertEffect);
    int length = 0, slotInstance = -1;
    const int16_t* record = EffectRecord (track, slot, length, slotInstance);
    if (slotInstance == instance
        && (! IsPresent (record, length) || ModuleRecordHeader::GetKind (record + EffectSlotRecord::nestedFirstWord) != kind))
        SetEffectType (track, slot, false, true, kind);
}

bool VXDModuleRecordEditor::MakeInsertRecord (int track, int slot, int kind)
{
    // A track program does not use an insert it has never used (the factory
    // kit's use none): picking a kind the track offers makes it present.
    if (! IsTrack (track) || slot < 0 || slot >= insertEffectSlots || IsEffectTypeUnavailableForSlot (kind, track - 1))
        return false;
    return parts.programs->AddModule (track, firstInsertEffect + slot) == 0;
}

bool VXDModuleRecordEditor::SendWordsOf (int track, int instance, int column, int rawValue)
{
    int length = 0;
    const int16_t* record = parts.programs->GetRecord (track, instance, length);
    const int kind = ModuleInstanceTable::GetKind (instance);
    if (record == nullptr || kind < 0)
        return false;
    const int dspBytes = ProgramImage::GetRecordBytes (instance) - ModuleStateWords::headerBytes;
    std::vector<int16_t> image = TrackProgramBuilder::MakeEngineImage ({ record, (size_t) length }, parts.engineData.sampleRate,
                                                                       track == 0 ? 0 : dspBytes);
    if (image.empty())
        return false;
    const ModuleStateWords state = ModuleStateWords::OfImage (reinterpret_cast<uint8_t*> (image.data()), image.size() * 2);
    ParameterReport report;
    ModuleParameterHandlers::Set (kind, rawValue, column, report, state, ModuleHandlerContext::ForRate (parts.engineData.sampleRate));
    int indexes[ParameterReport::maxWords + 1] {};
    for (int k = 0; k < ParameterReport::maxWords; ++k)
        indexes[k] = report.words[k];
    return parts.kernelProxy.SendWordList (track, InstanceByte (track, instance), indexes, ParameterReport::maxWords, report.values);
}

bool VXDModuleRecordEditor::SetModuleParameter (int track, int instance, int column, int rawValue, bool send)
{
    int length = 0;
    int16_t* record = parts.programs->GetRecord (track, instance, length);
    if (record == nullptr || column < ModuleRecordHeader::shortHeaderWords || column >= length)
        return false;
    record[column] = (int16_t) rawValue;
    if (IsTrack (track))
        parts.programs->UpdateAssignmentsOfInstance (track, instance);
    if (! send)
        return true;

    // The two amplifiers of a program share their gain: both go.
    if (IsTrack (track) && (instance == firstAmplifier || instance == secondAmplifier))
    {
        const int other = instance == firstAmplifier ? secondAmplifier : firstAmplifier;
        int otherLength = 0;
        if (int16_t* otherRecord = parts.programs->GetRecord (track, other, otherLength); otherRecord != nullptr && column < otherLength)
            otherRecord[column] = (int16_t) rawValue;
        const bool first = SendWordsOf (track, firstAmplifier, column, rawValue);
        const bool second = SendWordsOf (track, secondAmplifier, column, rawValue);
        return first && second;
    }
    return SendWordsOf (track, instance, column, rawValue);
}

int16_t* VXDModuleRecordEditor::EffectRecord (int track, int slot, int& lengthWords, int& instance) const
{
    lengthWords = 0;
    instance = -1;
    if (IsTrack (track) && slot >= 0 && slot < insertEffectSlots)
        instance = firstInsertEffect + slot;
    else if (track == 0 && slot >= 0 && slot < globalEffectSlots)
        instance = firstGlobalEffect + slot;
    else
        return nullptr;
    int16_t* record = parts.programs->GetRecord (track, instance, lengthWords);
    return lengthWords >= EffectSlotRecord::lengthWords ? record : nullptr;
}

bool VXDModuleRecordEditor::SetEffectParameter (int track, int slot, int column, int rawValue)
{
    int length = 0, instance = -1;
    if (EffectRecord (track, slot, length, instance) == nullptr)
        return false;
    return SetModuleParameter (track, instance, column, rawValue, true);
}

bool VXDModuleRecordEditor::SendPlayingHeader (int track)
{
    // Every track plays with the pads' header, its range the track's pad
    // note, whatever header the program stores (a read keeps none): a
    // program sounds the same whether it was just made or saved and loaded.
    int length = 0;
    if (parts.programs->GetRecord (track, TrackProgramBuilder::programHeaderInstance, length) == nullptr)
        return false;
    const std::vector<int16_t> header = StoredTrackProgram::PlayingHeader (track);
    return SendStoredRecord (track, TrackProgramBuilder::programHeaderInstance, header.data(), (int) header.size(), true);
}

bool VXDModuleRecordEditor::SendRecord (int track, int instance, bool flag)
{
    int length = 0;
    const int16_t* record = parts.programs->GetRecord (track, instance, length);
    return SendStoredRecord (track, instance, record, length, flag);
}

bool VXDModuleRecordEditor::SendStoredRecord (int track, int instance, const int16_t* record, int length, bool flag)
{
    // A record chunk names its instance by one byte: a higher number would land on another record.
    if (! IsPresent (record, length) || ModuleInstanceTable::GetNumber (instance) > TrackProgramBuilder::maxChunkNumber)
        return false;
    // Stored records come from files: one whose header names another instance is not sent as this one.
    if (ModuleInstanceTable::FindInstance (ModuleRecordHeader::GetLevel (record), ModuleRecordHeader::GetKind (record),
                                           ModuleRecordHeader::GetInstance (record))
        != instance)
        return false;
    const int dspBytes = track == 0 ? 0 : ProgramImage::GetRecordBytes (instance) - ModuleStateWords::headerBytes;
    const std::vector<int16_t> image = TrackProgramBuilder::MakeEngineImage ({ record, (size_t) length }, parts.engineData.sampleRate, dspBytes);
    if (image.empty())
        return false;
    return parts.kernelProxy.SendSampleData (ModuleInstanceTable::GetKind (instance), ModuleInstanceTable::GetLevel (instance), track,
                                             ModuleInstanceTable::GetNumber (instance), image.data(), (int) image.size() * 2, flag);
}

bool VXDModuleRecordEditor::SetEffectType (int track, int slot, bool blockFlag, bool resetRecord, int kind)
{
    int length = 0, instance = -1;
    int16_t* record = EffectRecord (track, slot, length, instance);
    // A slot the program does not use keeps its stored values and sends
    // nothing on a refresh; picking a kind makes it present.
    if (! IsPresent (record, length) && resetRecord && MakeInsertRecord (track, slot, kind))
        record = EffectRecord (track, slot, length, instance);
    if (! IsPresent (record, length))
        return false;
    const int16_t* nested = record + EffectSlotRecord::nestedFirstWord;
    if (resetRecord)
    {
        // A picked kind starts from its defaults, its extra ones and its mix; the
        // extra defaults are not written on a refresh, which would undo the
        // user's own settings of those words at every send.
        const int newKind = kind >= 0 ? kind : ModuleRecordHeader::GetKind (nested);
        const int number = ModuleInstanceTable::GetNumber (instance);
        const int channel = IsTrack (track) ? track - 1
                                            : EffectSlotTable::GetChannelOfContainer (ModuleInstanceTable::GetLevel (instance), number);
        if (! InitEffectRecordForType (newKind, channel, number, { record, (size_t) length }))
            return false;
        ApplyEffectTypeExtraDefaults (newKind, { record, (size_t) length });
    }
    // The slot's stored values follow its record: its kind and both knob pages.
    for (const auto& [id, value] : EffectSlotValues::FromRecord (track, slot, { record, (size_t) length }))
        shown.StoreRecordValue (id, value);
    return SendRecord (track, instance, blockFlag);
}

bool VXDModuleRecordEditor::AddModule (int track, int instance)
{
    if (! IsTrack (track) || parts.programs->AddModule (track, instance) != 0)
        return false;
    return SendRecord (track, instance, false);
}

bool VXDModuleRecordEditor::RemoveModule (int track, int instance)
{
    if (! IsTrack (track) || parts.programs->RemoveModule (track, instance) != 0)
        return false;
    return parts.kernelProxy.SendModuleInstance (track, ModuleInstanceTable::GetLevel (instance), ModuleInstanceTable::GetKind (instance),
                                                 ModuleInstanceTable::GetNumber (instance));
}

bool VXDModuleRecordEditor::SendTypedValue (int track, int instance, int field, const uint8_t* bytes, int size)
{
    return parts.kernelProxy.SendTypedValue (track, instance, field, bytes, size) != 0;
}

} // namespace NORVELL_VEXEL
