/*
 * Edits a track's sample instrument, a tree of one instrument, groups, zones and samples kept as
 * records in the track's program. A parent names its children by slot numbers counted from the
 * first instance of their kind; a negative number is an empty slot. Edits find or take records
 * through ItemBytes and TakeFreeInstance, write them in place and then send the changed record or
 * field to the kernel. A sample also has an entry in the track's path map and, once opened, a
 * stream object whose handle sits in its record; these must stay in step. Previews remember
 * replaced files for ReloadPendingSamples.
 */
#include "VXDSampleInstrumentEditor.h"

#include "VXD/streaming/SoundFileReaders.h"

#include "VXD/modules/handlers/ParameterWord.h"
#include "VXDUIEventManager.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleRecordDefaults.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/curves/ParameterCurves.h"
#include "VXD/modules/samples/SampleTypedFields.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/AssignmentSlot.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/PresetFileName.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/VXDTrackProgramAccess.h"
#include "VXD/streaming/ResampledSampleCopy.h"
#include "VXD/streaming/SampleFileFormat.h"
#include "VXD/streaming/SampleRange.h"
#include "VXD/streaming/StreamFacade.h"
#include "platform/dialogs/DialogService.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace NORVELL_VEXEL
{
namespace
{
using Editor = VXDSampleInstrumentEditor;
namespace K = ModuleKinds;
// Added to a track index of 0 to 15 to reach that track's generator type parameter.
constexpr int trackTypeBase = ParameterIds::generatorCode;
constexpr int progSpecInstance = 55;
constexpr int fullRange = ParameterWord::fullScale;
constexpr float fullRangeFloat = (float) ParameterWord::fullScale;
// Envelope words the fit drives.
constexpr int attackTimeWord = 8;
constexpr int decayTimeWord = 9;
constexpr int releaseTimeWord = 10;
constexpr int attackSlopeWord = 12;
constexpr int releaseSlopeWord = 16;
constexpr int decayStart = 81;
constexpr int releaseStart = 162;

// Records and path maps count tracks from 1, while the item and layer functions take a track index
// from 0 and add 1. IsTrack checks the first form, IsTrackIndex the second; mixing them up edits
// the neighbouring track.
bool IsTrack (int track) noexcept { return track >= 1 && track <= VXDSampleInstrumentEditor::trackCount; }
bool IsTrackIndex (int track) noexcept { return track >= 0 && track < VXDSampleInstrumentEditor::trackCount; }
bool IsGroup (int instance) noexcept { return instance >= Editor::firstGroup && instance <= Editor::lastGroup; }
bool IsZone (int instance) noexcept { return instance >= Editor::firstZone && instance <= Editor::lastZone; }
bool IsSample (int instance) noexcept { return instance >= Editor::firstSample && instance <= Editor::lastSample; }

/** Record bytes a sample-instrument instance's record needs for the fields the editor reads. */
int NeededBytes (int instance) noexcept
{
    // The size covers the slot table for a zone, group or instrument, at two bytes a slot, and
    // reaches past the range end for a sample. An instance outside the three ranges is treated as
    // the instrument.
    if (IsSample (instance))
        return Editor::sampleEndByte + 8;
    if (IsZone (instance))
        return Editor::zoneFirstSlotByte + 2 * Editor::zoneSlotCount;
    if (IsGroup (instance))
        return Editor::groupFirstSlotByte + 2 * Editor::groupZoneSlots;
    return Editor::instrumentFirstSlotByte + 2 * Editor::instrumentGroupSlots;
}

float ReadFloat (const uint8_t* bytes) noexcept
{
    float value;
    std::memcpy (&value, bytes, sizeof (value));
    return value;
}

StreamingService::SampleRange RangeOf (const uint8_t* record) noexcept
{
    StreamingService::SampleRange range;
    range.mode = record[VXDSampleInstrumentEditor::sampleRangeFlagByte];
    // The range holds whole percents, so a stored 33.9 becomes 33.
    range.startPercent = (int32_t) ReadFloat (record + VXDSampleInstrumentEditor::sampleStartByte);
    range.endPercent = (int32_t) ReadFloat (record + VXDSampleInstrumentEditor::sampleEndByte);
    return range;
}

int16_t ReadSlot (const uint8_t* zone, int slot) noexcept
{
    int16_t value;
    std::memcpy (&value, zone + VXDSampleInstrumentEditor::zoneFirstSlotByte + 2 * slot, sizeof (value));
    return value;
}

void WriteSlot (uint8_t* zone, int slot, int16_t value) noexcept
{
    std::memcpy (zone + VXDSampleInstrumentEditor::zoneFirstSlotByte + 2 * slot, &value, sizeof (value));
}

int16_t ReadWord (const uint8_t* at) noexcept
{
    int16_t value;
    std::memcpy (&value, at, sizeof (value));
    return value;
}

void WriteWord (uint8_t* at, int16_t value) noexcept { std::memcpy (at, &value, sizeof (value)); }

template <typename T>
void Store (uint8_t* at, T value) noexcept
{
    std::memcpy (at, &value, sizeof (T));
}

/** A value from the editor window limited to what a field of `type` holds. */
int64_t Whole (double value, double lowest, double highest) noexcept
{
    // Infinity and NaN become 0 before the rounding, for which they have no integer result. A
    // finite value is clamped first and then rounded, so 300 in an unsigned byte field becomes 255
    // and 2.6 becomes 3.
    if (! std::isfinite (value))
        return 0;
    return (int64_t) std::llround (std::clamp (value, lowest, highest));
}

/** The sample's length in milliseconds, or a negative value when the file cannot be read. */
double MeasureMs (const juce::File& file)
{
    const std::unique_ptr<juce::AudioFormatReader> reader = SoundFileReaders::Open (file);
    if (reader == nullptr || reader->sampleRate <= 0.0)
        return -1.0;
    return (double) reader->lengthInSamples / reader->sampleRate * 1000.0;
}
} // namespace

VXDSampleInstrumentEditor::VXDSampleInstrumentEditor (VXDUIEventManager& manager) : eventManager (manager) {}

// The returned pointer leads into the record itself, so writes through it change the program.
// GetRecord counts 16-bit words, hence length * 2: a record of 20 words passes a need of 40 bytes
// and fails one of 41.
uint8_t* VXDSampleInstrumentEditor::RecordBytes (int track, int instance, int minimumBytes)
{
    VXDTrackProgramAccess* programs = eventManager.GetProgramAccess();
    if (programs == nullptr || ! IsTrack (track))
        return nullptr;
    int length = 0;
    int16_t* record = programs->GetRecord (track, instance, length);
    if (record == nullptr || length * 2 < minimumBytes)
        return nullptr;
    return reinterpret_cast<uint8_t*> (record);
}

std::FILE* VXDSampleInstrumentEditor::OpenForEngine (const juce::File& file, StreamingService::SampleFileFormat& format)
{
    // The engine plays every sample at its own rate: other rates go through the resampled copy.
    auto opened = StreamingService::ResampledSampleCopy::Open (file.getFullPathName().toStdString(), eventManager.GetEngineSampleRate());
    if (! opened.IsOpen())
        return nullptr;
    format = opened.format;
    return opened.file;
}

//==============================================================================
uint8_t* VXDSampleInstrumentEditor::ItemBytes (int track, int instance, int minimumBytes)
{
    // The need is raised to at least the header, since the header words are read next. A record
    // without the long header or of another kind counts as absent, so callers test only for null;
    // whether the item is taken is a separate question that IsTaken answers.
    uint8_t* bytes = RecordBytes (track, instance, std::max (minimumBytes, recordHeaderBytes));
    const auto* record = reinterpret_cast<const int16_t*> (bytes);
    if (record == nullptr || ! ModuleRecordHeader::IsLong (record) || ModuleRecordHeader::GetKind (record) != ModuleInstanceTable::GetKind (instance))
        return nullptr;
    return bytes;
}

bool VXDSampleInstrumentEditor::IsTaken (int track, int instance)
{
    const auto* record = reinterpret_cast<const int16_t*> (ItemBytes (track, instance, recordHeaderBytes));
    return record != nullptr && ModuleRecordHeader::IsValid (record);
}

// Walks the range upward and returns the first instance that is not taken, that AddModule accepts
// with 0 and whose record is large enough; -1 means none was left. Passing the same instance as
// first and last asks for exactly that one, which is how the instrument and the first zone are
// made.
int VXDSampleInstrumentEditor::TakeFreeInstance (int track, int first, int last)
{
    VXDTrackProgramAccess* programs = eventManager.GetProgramAccess();
    if (programs == nullptr)
        return -1;
    for (int candidate = first; candidate <= last; ++candidate)
    {
        if (IsTaken (track, candidate) || programs->AddModule (track, candidate) != 0)
            continue;
        int length = 0;
        int16_t* record = programs->GetRecord (track, candidate, length);
        if (record == nullptr || length * 2 < NeededBytes (candidate) || ! ModuleRecordHeader::IsLong (record))
            continue;
        // A record given back earlier may still hold what it held: a new item starts from its defaults.
        std::vector<int16_t> defaults ((size_t) std::max (length, 4096), 0);
        // The defaults are copied only when their length matches the record exactly; otherwise the
        // record keeps its contents.
        if (ModuleRecordDefaults::WriteForInstance (candidate, defaults) == length)
            std::copy (defaults.begin(), defaults.begin() + length, record);
        // Set after the copy, which overwrites this header word when it runs.
        record[1] = (int16_t) (uint16_t) ((uint16_t) record[1] | ModuleRecordHeader::presentBit);
        // A new sample must start without a stream handle, or ReleaseSample could later release an
        // object that belongs to something else.
        if (IsSample (candidate))
            std::memcpy (reinterpret_cast<uint8_t*> (record) + sampleHandleByte, &noStreamHandle, sizeof (noStreamHandle));
        return candidate;
    }
    return -1;
}

// Resets a record to its defaults, sends it and only then gives the instance back. The order
// matters: once RemoveModule has run, the item may no longer count as present and the cleared
// contents would not go out. Callers that still need slot numbers or the stream handle must read
// them first, because they are overwritten here.
void VXDSampleInstrumentEditor::ClearItem (int track, int instance)
{
    VXDTrackProgramAccess* programs = eventManager.GetProgramAccess();
    int length = 0;
    int16_t* record = programs != nullptr ? programs->GetRecord (track, instance, length) : nullptr;
    if (record == nullptr || length < ModuleRecordHeader::longHeaderWords || ! ModuleRecordHeader::IsLong (record))
        return;
    std::vector<int16_t> defaults ((size_t) std::max (length, 4096), 0);
    if (ModuleRecordDefaults::WriteForInstance (instance, defaults) == length)
        std::copy (defaults.begin(), defaults.begin() + length, record);
    // Present for its last send, so the kernel's copy is cleared too.
    record[1] = (int16_t) (uint16_t) ((uint16_t) record[1] | ModuleRecordHeader::presentBit);
    if (IsSample (instance) && length * 2 >= sampleHandleByte + 2)
        std::memcpy (reinterpret_cast<uint8_t*> (record) + sampleHandleByte, &noStreamHandle, sizeof (noStreamHandle));
    ResendItem (track, instance);
    programs->RemoveModule (track, instance);
}

// Takes a sample out of all three places in a fixed order: its record is cleared and sent, its
// path entry erased, and its stream object released last. The handle is read before ClearItem
// overwrites it. Slots that name the sample are not touched, so the caller has to empty them
// first.
void VXDSampleInstrumentEditor::ReleaseSample (int track, int sampleInstance)
{
    if (! IsSample (sampleInstance) || ! IsTaken (track, sampleInstance))
        return;
    uint16_t handle = noStreamHandle;
    if (const uint8_t* sample = ItemBytes (track, sampleInstance, sampleHandleByte + 2))
        std::memcpy (&handle, sample + sampleHandleByte, sizeof (handle));
    ClearItem (track, sampleInstance);
    if (IsTrack (track))
        Paths (track).erase (sampleInstance);
    if (handle != noStreamHandle)
        StreamingService::StreamReleaseSampleObject (eventManager.GetStreamClient(), handle);
}

// Copies the slot numbers before ClearItem wipes them, then releases the samples from the last
// slot to the first. A number that is negative or past the last sample is skipped. The group slot
// naming this zone is left to the caller.
void VXDSampleInstrumentEditor::ClearZoneAndSamples (int track, int zone)
{
    if (! IsZone (zone) || ! IsTaken (track, zone))
        return;
    int samples[zoneSlotCount];
    const uint8_t* zoneBytes = ItemBytes (track, zone, NeededBytes (zone));
    for (int slot = 0; slot < zoneSlotCount; ++slot)
        samples[slot] = zoneBytes != nullptr ? ReadSlot (zoneBytes, slot) : -1;
    ClearItem (track, zone);
    for (int slot = zoneSlotCount - 1; slot >= 0; --slot)
        if (samples[slot] >= 0 && samples[slot] <= lastSample - firstSample)
            ReleaseSample (track, firstSample + samples[slot]);
}

// Must run before the track's program is reset, because the handles are read from the records that
// the reset replaces. Only the stream objects and the path map are dropped; the records stay as
// they are for the reset to overwrite.
void VXDSampleInstrumentEditor::DropTrackSamples (int track)
{
    // The program that held them is replaced: their stream objects go with it.
    if (! IsTrack (track))
        return;
    for (const auto& [instance, entry] : Paths (track))
    {
        uint16_t handle = noStreamHandle;
        if (const uint8_t* sample = ItemBytes (track, instance, sampleHandleByte + 2))
            std::memcpy (&handle, sample + sampleHandleByte, sizeof (handle));
        if (handle != noStreamHandle)
            StreamingService::StreamReleaseSampleObject (eventManager.GetStreamClient(), handle);
    }
    Paths (track).clear();
}

// The map belongs to the chunk manager's sample list, so changes through the reference last. Track
// counts from 1 and is not checked here; callers have to test it.
SamplePathMap& VXDSampleInstrumentEditor::Paths (int track) const
{
    return eventManager.GetChunkManager().GetSamples().GetTrackSampleMap (track);
}

void VXDSampleInstrumentEditor::SetPath (int track, int sampleInstance, const juce::File& file, uint16_t handle, bool withFlags)
{
    SamplePathEntry entry;
    entry.handle = handle != noStreamHandle ? handle : -1; // none yet: the next project send opens it
    entry.path = file.getFullPathName();
    entry.exists = true;
    if (withFlags)
    {
        // Stored relative when it lies in the project's folder; marked factory content inside a "Factory" folder.
        NorvellPreset* project = eventManager.GetCurrentProject().GetCurrentPreset();
        entry.relative = project != nullptr && project->GetFile() != juce::File()
                         && PresetFileName::IsInside (file, project->GetFile().getParentDirectory());
        // Climbs at most ten folders and stops at the root, whose parent is itself. For a file in
        // Factory/Kicks the first step looks at Kicks, the second finds Factory and ends the
        // search.
        juce::File folder = file.getParentDirectory();
        for (int level = 0; level < 10 && ! entry.factory && folder != folder.getParentDirectory(); ++level, folder = folder.getParentDirectory())
            entry.factory = folder.getFileName() == NorvellPreset::factoryValue;
    }
    Paths (track)[sampleInstance] = entry;
}

void VXDSampleInstrumentEditor::ResendItem (int track, int instance)
{
    // A record chunk names its instance in one byte, so samples from number
    // 256 on go as their whole payload field, which names the full instance.
    if (! eventManager.ResendModuleRecord (track, instance) && IsSample (instance) && IsTaken (track, instance))
        SendField (track, instance, 0);
}

void VXDSampleInstrumentEditor::Warn (const juce::String& message)
{
    platform::MessageBoxRequest box;
    box.icon = juce::MessageBoxIconType::WarningIcon;
    box.title = boxTitle;
    box.message = message;
    box.buttons.push_back ({ "OK", 1 });
    platform::DialogService::Get().ShowMessageBox (box);
}

void VXDSampleInstrumentEditor::DumpSamplePaths (int track) const
{
    eventManager.GetChunkManager().GetSamples().DumpSamplePaths (track);
}

//==============================================================================
namespace
{
/** Writes `value`, limited to what the field holds, into a typed field of a
    record of `recordBytes` bytes; false for a field the record has not. */
bool WriteTypedField (uint8_t* record, int recordBytes, int kind, int field, double value, ModuleParamDescriptor& descriptor)
{
    // Get fills the descriptor that the size test then uses, so the order of the conditions
    // matters. Offsets count from the end of the header: with an offset of 10 and a size of 4, the
    // record needs recordHeaderBytes + 14 bytes.
    if (record == nullptr || ! SampleTypedFields::Get (kind, field, descriptor)
        || Editor::recordHeaderBytes + descriptor.offset + descriptor.size > recordBytes)
        return false;
    uint8_t* at = record + Editor::recordHeaderBytes + descriptor.offset;
    switch (descriptor.type)
    {
        case SampleTypedFields::unsignedByte: Store<uint8_t> (at, (uint8_t) Whole (value, 0, 255)); return true;
        case SampleTypedFields::signedByte:   Store<int8_t> (at, (int8_t) Whole (value, -128, 127)); return true;
        case SampleTypedFields::twoBytes:     Store<int16_t> (at, (int16_t) Whole (value, -32768, 32767)); return true;
        case SampleTypedFields::integer:      Store<int32_t> (at, (int32_t) Whole (value, -2147483648.0, 2147483647.0)); return true;
        case SampleTypedFields::eightBytes:   Store<int64_t> (at, Whole (value, -9.0e18, 9.0e18)); return true;
        case SampleTypedFields::floatValue:
            Store<float> (at, std::isfinite (value) ? (float) std::clamp (value, -1.0e9, 1.0e9) : 0.0f);
            return true;
        default: return false;
    }
}
} // namespace

// Changes the record first and sends from it, so the kernel gets the limited value rather than the
// one passed in. An item that is not taken leaves record null, which WriteTypedField refuses, and
// nothing is sent.
bool VXDSampleInstrumentEditor::StoreAndSendField (int track, int instance, int kind, int field, double value)
{
    VXDTrackProgramAccess* programs = eventManager.GetProgramAccess();
    int length = 0;
    int16_t* record = programs != nullptr && IsTaken (track, instance) ? programs->GetRecord (track, instance, length) : nullptr;
    ModuleParamDescriptor descriptor;
    if (! WriteTypedField (reinterpret_cast<uint8_t*> (record), length * 2, kind, field, value, descriptor))
        return false;
    SendField (track, instance, field);
    return true;
}

// Sends the field's bytes as the record holds them now, so the record has to be written
// beforehand. A missing record, an unknown field or one that runs past the record's end sends
// nothing and is not reported.
void VXDSampleInstrumentEditor::SendField (int track, int instance, int field)
{
    VXDTrackProgramAccess* programs = eventManager.GetProgramAccess();
    int length = 0;
    const int16_t* record = programs != nullptr ? programs->GetRecord (track, instance, length) : nullptr;
    ModuleParamDescriptor descriptor;
    if (record == nullptr || ! SampleTypedFields::Get (ModuleInstanceTable::GetKind (instance), field, descriptor)
        || recordHeaderBytes + descriptor.offset + descriptor.size > length * 2)
        return;
    eventManager.SendTypedValue (track, instance, field, reinterpret_cast<const uint8_t*> (record) + recordHeaderBytes + descriptor.offset,
                                 descriptor.size);
}

//==============================================================================
int VXDSampleInstrumentEditor::AddSample (const juce::File& file, int track, int zone, int slot, bool spread)
{
    // Builds the sample completely before the zone names it: take an instance, open the file,
    // write the start fields, open the stream object, enter the path, send the record, and only
    // then fill the slot. Returns the new sample instance, or -1 before any slot is written.
    VXDTrackProgramAccess* programs = eventManager.GetProgramAccess();
    if (programs == nullptr || ! IsTrack (track) || ! IsZone (zone) || slot < 0 || slot >= zoneSlotCount)
        return -1;
    // The simple editor's zone is made with a track's first sample; any other must be there.
    if (! IsTaken (track, zone) && (zone != firstZone || TakeFreeInstance (track, zone, zone) != zone))
        return -1;

    const int instance = TakeFreeInstance (track, firstSample, lastSample);
    if (instance < 0)
    {
        Warn ("Too Many Samples");
        return -1;
    }
    uint8_t* sample = ItemBytes (track, instance, NeededBytes (instance));
    StreamingService::SampleFileFormat format;
    std::FILE* opened = sample != nullptr ? OpenForEngine (file, format) : nullptr;
    if (opened == nullptr)
    {
        // Nothing of a sample that cannot be played stays taken.
        programs->RemoveModule (track, instance);
        return -1;
    }
    // A new sample plays at its own pitch, forward, whole, at unit gain.
    int length = 0;
    programs->GetRecord (track, instance, length);
    ModuleParamDescriptor descriptor;
    // Field 4 is the range flag, 8 and 9 the start and end in percent, as
    // SetSampleInstrumentItemField also treats them. They have to be written before RangeOf reads
    // the record for the stream object.
    static constexpr std::pair<int, double> startFields[] = { { 3, 1.0 }, { 4, 1.0 }, { 2, 0.0 }, { 8, 0.0 }, { 9, 100.0 }, { 10, 1.0 } };
    for (const auto& [field, value] : startFields)
        WriteTypedField (sample, length * 2, K::sample, field, value, descriptor);

    const uint16_t handle = StreamingService::StreamOpenSampleObject (eventManager.GetStreamClient(), opened, RangeOf (sample), format);
    if (handle == noStreamHandle)
        std::fclose (opened); // the server took nothing; the project send opens it again
    std::memcpy (sample + sampleHandleByte, &handle, sizeof (handle));
    SetPath (track, instance, file, handle, true);
    ResendItem (track, instance);

    // A sample the slot held is replaced (once the new one could be opened):
    // it would otherwise stay taken with nothing naming it.
    if (const uint8_t* held = ItemBytes (track, zone, NeededBytes (zone)); held != nullptr && ReadSlot (held, slot) >= 0)
        RemoveSample (track, zone, firstSample + ReadSlot (held, slot), slot, false);
    uint8_t* zoneBytes = ItemBytes (track, zone, NeededBytes (zone));
    if (zoneBytes == nullptr)
        return instance;
    // The replaced sample has left the path map by now, so the count passed to Spread covers the
    // new sample but not the old one.
    WriteSlot (zoneBytes, slot, (int16_t) (instance - firstSample));
    if (spread)
        Spread (track, zone, (int) Paths (track).size());
    ResendItem (track, zone);
    return instance;
}

// Divides 127 evenly: 3 samples give 127 / 3 = 42 and boundaries at 42 and 84, the rest set to
// noBoundary. One sample needs no boundary, and with 0 the loop ends before the division. Only the
// record changes, so the caller has to resend the zone.
void VXDSampleInstrumentEditor::Spread (int track, int zone, int sampleCount)
{
    uint8_t* zoneBytes = ItemBytes (track, zone, NeededBytes (zone));
    if (zoneBytes == nullptr)
        return;
    std::memset (zoneBytes + zoneFirstBoundaryByte, noBoundary, zoneBoundaryBytes);
    for (int k = 0; k + 1 < sampleCount && k < zoneBoundaryBytes; ++k)
        zoneBytes[zoneFirstBoundaryByte + k] = (uint8_t) ((k + 1) * (127 / sampleCount));
}

int VXDSampleInstrumentEditor::SampleCount (int track, int zone)
{
    const uint8_t* zoneBytes = ItemBytes (track, zone, NeededBytes (zone));
    int count = 0;
    for (int slot = 0; zoneBytes != nullptr && slot < zoneSlotCount; ++slot)
        if (ReadSlot (zoneBytes, slot) >= 0)
            ++count;
    return count;
}

void VXDSampleInstrumentEditor::RemoveSample (int track, int zone, int sampleInstance, int slot, bool spread)
{
    if (! IsTrack (track) || ! IsZone (zone) || slot < 0 || slot >= zoneSlotCount || ! IsSample (sampleInstance))
        return;
    uint8_t* zoneBytes = ItemBytes (track, zone, NeededBytes (zone));
    if (zoneBytes == nullptr)
        return;
    // The slot named may not be the sample's: only the slot that holds it is
    // emptied, and a sample the zone does not hold stays (another zone plays it).
    const int16_t number = (int16_t) (sampleInstance - firstSample);
    int holder = ReadSlot (zoneBytes, slot) == number ? slot : -1;
    for (int s = 0; s < zoneSlotCount && holder < 0; ++s)
        if (ReadSlot (zoneBytes, s) == number)
            holder = s;
    if (holder < 0)
        return;
    WriteSlot (zoneBytes, holder, -1);
    if (spread)
        Spread (track, zone, SampleCount (track, zone));
    // The zone goes out without the sample's number before the sample itself is cleared, so the
    // kernel's zone does not name a cleared record.
    ResendItem (track, zone);
    ReleaseSample (track, sampleInstance);
    std::printf ("AFTER REMOVE SAMPLE\n");
    DumpSamplePaths (track);
}

// Swaps the file behind a sample and keeps its instance, range and other settings. With a stream
// object, the new file is opened in that same object, so the handle in the record stays and the
// record is not resent. Without one, the file is opened only to prove it can be opened and is then
// closed.
bool VXDSampleInstrumentEditor::ChangeSampleFile (int track, int sampleInstance, const juce::File& file)
{
    const uint8_t* sample = ItemBytes (track, sampleInstance, NeededBytes (sampleInstance));
    if (sample == nullptr || ! IsSample (sampleInstance) || ! IsTaken (track, sampleInstance))
        return false;
    StreamingService::SampleFileFormat format;
    std::FILE* opened = OpenForEngine (file, format);
    if (opened == nullptr)
    {
        Warn (unsupportedFile);
        return false;
    }
    uint16_t handle = noStreamHandle;
    std::memcpy (&handle, sample + sampleHandleByte, sizeof (handle));
    const StreamingService::SampleRange range = RangeOf (sample);
    if (handle != noStreamHandle && StreamingService::StreamOpenAudioHelper (eventManager.GetStreamClient(), handle, opened, &range, format) < 0)
    {
        Warn (unsupportedFile);
        return false;
    }
    if (handle == noStreamHandle)
        std::fclose (opened);
    SetPath (track, sampleInstance, file, handle, false);
    return true;
}

juce::File VXDSampleInstrumentEditor::GetSampleFile (int track, int sampleInstance) const
{
    if (! IsTrack (track))
        return {};
    const SamplePathMap& paths = Paths (track);
    const auto found = paths.find (sampleInstance);
    if (found == paths.end() || found->second.path.isEmpty())
        return {};
    // Paths read from a project may be relative to its folder.
    const juce::String& path = found->second.path;
    return juce::File::isAbsolutePath (path) ? juce::File (path)
                                             : eventManager.GetChunkManager().GetSamples().GetTrackProjectFolder (track).getChildFile (path);
}

// Layer n is slot n of the track's first zone. The track index counts from 0 and the slot number
// from firstSample, so both are shifted before the path lookup.
juce::File VXDSampleInstrumentEditor::GetLayerSampleFile (int track, int layer)
{
    const uint8_t* zoneBytes = ItemBytes (track + 1, firstZone, NeededBytes (firstZone));
    if (zoneBytes == nullptr || layer < 0 || layer >= layerCount)
        return {};
    const int number = ReadSlot (zoneBytes, layer);
    return number >= 0 ? GetSampleFile (track + 1, firstSample + number) : juce::File();
}

// Clears or fills one layer, and optionally resets the track's generator first. An empty file
// means unload. For a type other than sampleGenerator, or with loadSample false, the work ends
// after the reset. The return value tells whether the track and layer were in range, not whether
// the file could be loaded.
bool VXDSampleInstrumentEditor::SetLayerSample (int track, int layer, int type, const juce::File& file, bool resetType, bool loadSample)
{
    if (track < 0 || track >= trackCount || layer < 0 || layer >= layerCount)
        return false;
    if (resetType)
    {
        DropTrackSamples (track + 1);
        eventManager.ResetInstrumentType (track, type);
    }
    if (! loadSample || type != sampleGenerator)
        return true;
    const uint8_t* zoneBytes = ItemBytes (track + 1, firstZone, NeededBytes (firstZone));
    const int number = zoneBytes != nullptr ? ReadSlot (zoneBytes, layer) : -1;
    if (file != juce::File())
    {
        // No spreading here, as AddSample spreads the boundaries afterwards; a plain unload below
        // has nothing after it and spreads them itself.
        if (number >= 0)
            RemoveSample (track + 1, firstZone, firstSample + number, layer, false);
        AddSample (file, track + 1, firstZone, layer, true);
    }
    else if (number >= 0)
    {
        RemoveSample (track + 1, firstZone, firstSample + number, layer, true);
    }
    return true;
}

bool VXDSampleInstrumentEditor::UnloadSample (int track, int layer) { return SetLayerSample (track, layer, sampleGenerator, {}, false, true); }

// Takes the files in the order RenderSlicesToWav returns them: with 6 layers, index 20 is track 20
// / 6 = 3, layer 20 % 6 = 2. An empty entry adds no sample, entries past the last track's layers
// are ignored, and the result counts the samples that could be added.
int VXDSampleInstrumentEditor::LoadSampleFiles (const juce::Array<juce::File>& files)
{
    VXDTrackProgramAccess* programs = eventManager.GetProgramAccess();
    if (programs == nullptr)
        return 0;
    int received[trackCount] {};
    bool reached[trackCount] {};
    int placed = 0;
    for (int i = 0; i < files.size() && i < trackCount * layerCount; ++i)
    {
        const int track = i / layerCount, layer = i % layerCount;
        // A track is reset once, at its first entry, even if that entry is empty. Doing it again
        // for a later layer would throw away the samples just added.
        if (! reached[track])
        {
            reached[track] = true;
            DropTrackSamples (track + 1);
            programs->ResetToGenerator (track + 1, sampleGenerator);
            eventManager.SetParameter (trackTypeBase + track, (float) sampleGenerator, false, true, false, false, false, false, false);
        }
        if (files[i] == juce::File())
            continue;
        if (AddSample (files[i], track + 1, firstZone, layer, false) >= 0)
        {
            ++received[track];
            ++placed;
        }
    }
    for (int track = 0; track < trackCount; ++track)
    {
        uint8_t* zoneBytes = ItemBytes (track + 1, firstZone, NeededBytes (firstZone));
        if (zoneBytes == nullptr)
            continue;
        zoneBytes[zoneSelectionModeByte] = velocityStepMode;
        // The boundaries follow the number of files that loaded: with n = 3, 127 / 3 gives 42 and
        // 84. The importer's velocities for three layers, 1, 63 and 126, then fall one into each
        // part. With n of 0 or 1 the loop does not run.
        const int n = received[track];
        for (int k = 0; k + 1 < n; ++k)
            zoneBytes[zoneFirstBoundaryByte + k] = (uint8_t) ((127 / n) * (k + 1));
    }
    return placed;
}

//==============================================================================
int VXDSampleInstrumentEditor::ChooseSampleFileForZone (const SampleInstrumentItem& item, int slot)
{
    if (! IsTrackIndex (item.track) || ! IsZone (item.zone) || slot < 0 || slot >= zoneSlotCount)
        return -1;
    platform::FileChooserRequest request;
    request.title = chooserTitle;
    request.patterns = "*.wav;*.aif;*.aiff";
    request.initialLocation = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    const std::optional<juce::File> chosen = platform::DialogService::Get().ChooseFile (request);
    if (! chosen.has_value())
        return -1;
    return AddSample (*chosen, item.track + 1, item.zone, slot, true);
}

// The level names the parent here, not the new item: instrumentLevel adds a group, groupLevel a
// zone and zoneLevel a sample chosen by the user. The result is the new instance or -1.
int VXDSampleInstrumentEditor::AddSampleInstrumentItem (int level, const SampleInstrumentItem& item, int slot)
{
    if (! IsTrackIndex (item.track))
        return -1;
    const int track = item.track + 1;
    switch (level)
    {
        case instrumentLevel:
        {
            if (slot < 0 || slot >= instrumentGroupSlots)
                return -1;
            if (! IsTaken (track, instrument) && TakeFreeInstance (track, instrument, instrument) != instrument)
                return -1;
            uint8_t* parent = ItemBytes (track, instrument, NeededBytes (instrument));
            // A slot that holds a group keeps it: overwriting it would orphan the group and all below it.
            if (parent == nullptr || ReadWord (parent + instrumentFirstSlotByte + 2 * slot) >= 0)
                return -1;
            const int group = TakeFreeInstance (track, firstGroup, lastGroup);
            if (group < 0)
            {
                Warn ("No More Available Zone Group");
                return -1;
            }
            WriteWord (parent + instrumentFirstSlotByte + 2 * slot, (int16_t) (group - firstGroup));
            // The new group goes out before the slot that names it, so the kernel is sent its
            // record before the parent refers to it.
            ResendItem (track, group);
            SendField (track, instrument, SampleTypedFields::instrumentFirstGroupSlotField + slot);
            return group;
        }
        case groupLevel:
        {
            if (slot < 0 || slot >= groupZoneSlots || ! IsGroup (item.group) || ! IsTaken (track, item.group))
                return -1;
            uint8_t* parent = ItemBytes (track, item.group, NeededBytes (item.group));
            if (parent == nullptr || ReadWord (parent + groupFirstSlotByte + 2 * slot) >= 0)
                return -1;
            // The slot is checked before an instance is taken, so a refused slot leaves no zone
            // behind that nothing names.
            const int zone = TakeFreeInstance (track, firstZone, lastZone);
            if (zone < 0)
            {
                Warn ("No More Available Sample Zone");
                return -1;
            }
            WriteWord (parent + groupFirstSlotByte + 2 * slot, (int16_t) (zone - firstZone));
            ResendItem (track, zone);
            SendField (track, item.group, SampleTypedFields::groupFirstZoneSlotField + slot);
            return zone;
        }
        case zoneLevel:
            return ChooseSampleFileForZone (item, slot);
        default:
            return -1;
    }
}

// Here the level names the item to be removed, unlike in AddSampleInstrumentItem. A group takes
// its zones and their samples with it and a zone its samples, whose stream objects go through
// ReleaseSample.
void VXDSampleInstrumentEditor::RemoveSampleInstrumentItem (int level, const SampleInstrumentItem& item)
{
    const int track = item.track + 1;
    switch (level)
    {
        case instrumentLevel:
            std::printf ("VXDUIEventManager::RemoveSampleInstrumentItem -> REMOVE ????\n");
            return;
        case groupLevel:
        {
            std::printf ("VXDUIEventManager::RemoveSampleInstrumentItem -> REMOVE GROUP\n");
            if (! IsTrackIndex (item.track) || ! IsGroup (item.group) || ! IsTaken (track, item.group))
                return;
            if (const uint8_t* group = ItemBytes (track, item.group, NeededBytes (item.group)))
            {
                int zones[groupZoneSlots];
                for (int slot = 0; slot < groupZoneSlots; ++slot)
                    zones[slot] = ReadWord (group + groupFirstSlotByte + 2 * slot);
                for (int slot = groupZoneSlots - 1; slot >= 0; --slot)
                    if (zones[slot] >= 0 && zones[slot] <= lastZone - firstZone)
                        ClearZoneAndSamples (track, firstZone + zones[slot]);
            }
            ClearItem (track, item.group);
            // The instrument no longer names the group it gave back.
            if (uint8_t* parent = ItemBytes (track, instrument, NeededBytes (instrument)))
                for (int slot = 0; slot < instrumentGroupSlots; ++slot)
                    if (ReadWord (parent + instrumentFirstSlotByte + 2 * slot) == item.group - firstGroup)
                    {
                        // The slot is emptied in place and the other groups keep their positions
                        // in the instrument; a group's zones, by contrast, are packed when one is
                        // removed.
                        WriteWord (parent + instrumentFirstSlotByte + 2 * slot, -1);
                        SendField (track, instrument, SampleTypedFields::instrumentFirstGroupSlotField + slot);
                    }
            return;
        }
        case zoneLevel:
        {
            std::printf ("VXDUIEventManager::RemoveSampleInstrumentItem -> REMOVE ZONE\n");
            if (! IsTrackIndex (item.track) || ! IsGroup (item.group) || ! IsZone (item.zone))
                return;
            // Only a zone of the item's group goes: another group would still name it.
            uint8_t* group = IsTaken (track, item.group) ? ItemBytes (track, item.group, NeededBytes (item.group)) : nullptr;
            uint8_t* slots = group != nullptr ? group + groupFirstSlotByte : nullptr;
            for (int slot = 0; slots != nullptr && slot < groupZoneSlots; ++slot)
                if (ReadWord (slots + 2 * slot) == item.zone - firstZone)
                {
                    // Closes the gap: zone numbers 4, 7, 9 become 4, 9 when 7 goes, and the freed
                    // last slot is set to -1. For the last slot the move has length 0.
                    std::memmove (slots + 2 * slot, slots + 2 * (slot + 1), (size_t) (2 * (groupZoneSlots - 1 - slot)));
                    WriteWord (slots + 2 * (groupZoneSlots - 1), -1);
                    // Several slots may have shifted, so the whole group is sent rather than one
                    // field, and it goes before the zone it no longer names is cleared.
                    ResendItem (track, item.group);
                    ClearZoneAndSamples (track, item.zone);
                    return;
                }
            return;
        }
        case sampleLevel:
            std::printf ("VXDUIEventManager::RemoveSampleInstrumentItem -> REMOVE SAMPLE\n");
            std::printf ("BEFORE REMOVE SAMPLE\n");
            DumpSamplePaths (track);
            if (IsTrackIndex (item.track))
                RemoveSample (track, item.zone, item.sample, item.childNumber, true);
            return;
        default:
            return;
    }
}

// The parent level names the kind of container: groupLevel moves a zone between groups, zoneLevel
// a sample between zones. Both cases fill the same set of variables, so that the slot handling
// below is shared. The moved record itself does not change; only the two slot tables do, and a
// request that fails a check leaves both as they were.
void VXDSampleInstrumentEditor::MoveSampleInstrumentItem (int parentLevel, const SampleInstrumentItem& source, const juce::Array<int>&,
                                                          const SampleInstrumentItem& destination, int childNumber)
{
    // Items move within their track: a zone into another group, a sample into another zone.
    if (! IsTrackIndex (source.track) || source.track != destination.track)
        return;
    const int track = source.track + 1;
    int from = -1, to = -1, moved = -1, slotCount = 0, firstSlotByte = 0, firstSlotField = 0, number = -1;
    switch (parentLevel)
    {
        case groupLevel:
            if (! IsGroup (source.group) || ! IsGroup (destination.group) || ! IsZone (source.zone))
                return;
            from = source.group;
            to = destination.group;
            moved = source.zone;
            number = moved - firstZone;
            slotCount = groupZoneSlots;
            firstSlotByte = groupFirstSlotByte;
            firstSlotField = SampleTypedFields::groupFirstZoneSlotField;
            break;
        case zoneLevel:
            if (! IsZone (source.zone) || ! IsZone (destination.zone) || ! IsSample (source.sample))
                return;
            from = source.zone;
            to = destination.zone;
            moved = source.sample;
            number = moved - firstSample;
            slotCount = zoneSlotCount;
            firstSlotByte = zoneFirstSlotByte;
            firstSlotField = SampleTypedFields::zoneFirstSampleSlotField;
            break;
        default:
            return;
    }
    if (from == to || childNumber < 0 || childNumber >= slotCount || ! IsTaken (track, from) || ! IsTaken (track, to)
        || ! IsTaken (track, moved))
        return;
    uint8_t* fromBytes = ItemBytes (track, from, NeededBytes (from));
    uint8_t* toBytes = ItemBytes (track, to, NeededBytes (to));
    // A filled slot keeps what it holds.
    if (fromBytes == nullptr || toBytes == nullptr || ReadWord (toBytes + firstSlotByte + 2 * childNumber) >= 0)
        return;
    for (int slot = 0; slot < slotCount; ++slot)
    {
        // The destination is written only once the item has been found in the source, so a request
        // naming the wrong source changes nothing.
        if (ReadWord (fromBytes + firstSlotByte + 2 * slot) != number)
            continue;
        uint8_t* slots = fromBytes + firstSlotByte;
        if (parentLevel == groupLevel)
        {
            // A group's zones stay packed, as after a removal.
            std::memmove (slots + 2 * slot, slots + 2 * (slot + 1), (size_t) (2 * (slotCount - 1 - slot)));
            WriteWord (slots + 2 * (slotCount - 1), -1);
            ResendItem (track, from);
        }
        else
        {
            // A zone's other slots keep their positions, so one field is enough to tell the
            // kernel.
            WriteWord (slots + 2 * slot, -1);
            SendField (track, from, firstSlotField + slot);
        }
        WriteWord (toBytes + firstSlotByte + 2 * childNumber, (int16_t) number);
        SendField (track, to, firstSlotField + childNumber);
        return;
    }
}

// Field numbers depend on the level: a group's 0 and 1 are its typed fields 1 and 2, a zone's 0 to
// 6 are typed fields 2 to 8, and a sample's are used unshifted. Returns true when the value was
// stored; the item itself changes only when a new file is chosen.
bool VXDSampleInstrumentEditor::SetSampleInstrumentItemField (int level, SampleInstrumentItem& item, int field, double value)
{
    if (! IsTrackIndex (item.track))
        return false;
    const int track = item.track + 1;
    switch (level)
    {
        case groupLevel:
            // The matrix position x and y, each 0 to 1.
            return IsGroup (item.group) && field >= 0 && field <= 1
                   && StoreAndSendField (track, item.group, K::sampleZoneGroup, field + 1, std::isfinite (value) ? std::clamp (value, 0.0, 1.0) : 0.0);
        case zoneLevel:
            DumpSamplePaths (track);
            // Lowest and highest note and velocity, the selection mode and the matrix sizes.
            return IsZone (item.zone) && field >= 0 && field <= 6 && StoreAndSendField (track, item.zone, K::sampleZone, field + 2, value);
        case sampleLevel:
            break;
        default:
            return false;
    }
    if (! IsSample (item.sample) || ! IsTaken (track, item.sample))
        return false;
    switch (field)
    {
        case 1:
        {
            platform::FileChooserRequest request;
            request.title = chooserTitle;
            request.patterns = "*.wav;*.aif;*.aiff";
            request.initialLocation = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
            const std::optional<juce::File> chosen = platform::DialogService::Get().ChooseFile (request);
            if (! chosen.has_value() || ! ChangeSampleFile (track, item.sample, *chosen))
                return false;
            item.file = *chosen;
            return true;
        }
        case 4:
        case 8:
        case 9:
        {
            // The play range lives in the stream object: it changes there, not in the kernel.
            uint8_t* sample = ItemBytes (track, item.sample, NeededBytes (item.sample));
            if (sample == nullptr)
                return false;
            // The values go into the record even when there is no stream object yet; RangeOf takes
            // the range from the record whenever a file is opened.
            if (field == 4)
                sample[sampleRangeFlagByte] = (uint8_t) Whole (value, 0, 255);
            else
                Store<float> (sample + (field == 8 ? sampleStartByte : sampleEndByte), std::isfinite (value) ? (float) std::clamp (value, 0.0, 100.0) : 0.0f);
            uint16_t handle = noStreamHandle;
            std::memcpy (&handle, sample + sampleHandleByte, sizeof (handle));
            if (handle != noStreamHandle)
                StreamingService::StreamUpdateSampleRange (handle, RangeOf (sample));
            return true;
        }
        case 2:
        case 3:
        case 5:
        case 6:
        case 7:
        case 10:
            return StoreAndSendField (track, item.sample, K::sample, field, value);
        default:
            return false;
    }
}

//==============================================================================
void VXDSampleInstrumentEditor::FitEnvelopesToSampleLength (int track)
{
    if (! IsTrackIndex (track))
        return;
    double longest = -1.0;
    int position = -1, measured = 0;
    // Finds the longest sample among the files that can be read. position counts only those files,
    // in the map's order, and is handed on as the layer; of two equally long ones the first wins.
    for (const auto& [instance, entry] : Paths (track + 1))
    {
        const juce::File file = GetSampleFile (track + 1, instance);
        const double ms = file.existsAsFile() ? MeasureMs (file) : -1.0;
        if (ms < 0.0)
            continue;
        if (ms > longest)
        {
            longest = ms;
            position = measured;
        }
        ++measured;
    }
    // Without a sample there is no length to fit to: the envelope stays as it is.
    if (measured > 0)
        SetEnvelopeFromSampleLength (track, (float) longest, position, true);
}

// Rewrites assignments that drive the envelope feeding the track's amplifier, so that their end
// values follow the sample's length. An assignment record too short for the last slot, no such
// envelope or an unusable length ends the method before anything is written.
void VXDSampleInstrumentEditor::SetEnvelopeFromSampleLength (int track, float lengthMs, int layer, bool resendLanes)
{
    VXDTrackProgramAccess* programs = eventManager.GetProgramAccess();
    if (programs == nullptr || ! IsTrackIndex (track) || ! std::isfinite (lengthMs) || lengthMs < 0.0f)
        return;
    int length = 0;
    int16_t* assignments = programs->GetRecord (track + 1, progSpecInstance, length);
    const int envelope = eventManager.FindEnvelopeFeedingAmplifier (track);
    if (assignments == nullptr || envelope < 0 || length < AssignmentSlot::FirstWordOf (AssignmentSlot::parameterCount - 1, AssignmentSlot::slotsPerParameter - 1) + AssignmentSlot::words)
        return;
    const int envelopeNumber = ModuleInstanceTable::GetNumber (envelope);

    // Only the layer's play range sounds; it scales the length once.
    float ms = lengthMs;
    if (layer >= 0 && layer < layerCount)
    {
        // With the layer's start at 0.25 and end at 0.75, a sample of 2000 ms counts as 1000 ms. A
        // range of 0 or less is ignored and the full length stays; so it does for a layer outside
        // 0 to layerCount - 1.
        const float range = eventManager.GetParameter (ParameterIds::layerReleaseEnd + 6 * track + layer)
                            - eventManager.GetParameter (ParameterIds::layerAttackStart + 6 * track + layer);
        if (range > 0.0f)
            ms *= range;
    }
    // Turns the length into a setting on the envelope's time curve; anything longer than
    // longestEnvelopeMs is held at that limit.
    const float v = InverseCurveGeometric15 (std::min (ms / longestEnvelopeMs, 1.0f));

    using A = AssignmentSlot;
    for (int parameter = 0; parameter < A::parameterCount; ++parameter)
    {
        int16_t* first = assignments + A::FirstWordOf (parameter, 0);
        const int id = first[A::parameterId];
        // Slot 0 decides: only a parameter whose first slot drives the attack or decay time of
        // this envelope is changed, and its other slots are then fitted to match.
        if (first[A::type] != A::moduleParameterType || first[A::moduleKind] != K::envelope || first[A::moduleInstance] != envelopeNumber
            || (id != attackTimeWord && id != decayTimeWord))
            continue;
        first[A::start] = (int16_t) (id == decayTimeWord ? decayStart : 0);
        first[A::end] = (int16_t) (v * fullRangeFloat);

        auto drives = [first, envelopeNumber] (const int16_t* target, int word) {
            return target[A::type] == A::moduleParameterType && target[A::moduleKind] == K::envelope
                   && target[A::moduleLevel] == first[A::moduleLevel] && target[A::moduleInstance] == envelopeNumber
                   && target[A::parameterId] == word;
        };
        // Fills in the slot's whole destination and range, since a free one may hold old values;
        // target and level come from slot 0 so that both act on the same place.
        auto drive = [first, envelopeNumber] (int16_t* target, int word, int start, int end) {
            target[A::type] = (int16_t) A::moduleParameterType;
            target[A::target] = first[A::target];
            target[A::moduleLevel] = first[A::moduleLevel];
            target[A::moduleKind] = (int16_t) K::envelope;
            target[A::moduleInstance] = (int16_t) envelopeNumber;
            target[A::parameterId] = (int16_t) word;
            target[A::start] = (int16_t) start;
            target[A::end] = (int16_t) end;
        };
        if (id == decayTimeWord)
        {
            // The release follows the decay, and one target opens the release slope.
            bool slopeWritten = false;
            for (int slot = 1; slot < A::slotsPerParameter; ++slot)
            {
                int16_t* target = assignments + A::FirstWordOf (parameter, slot);
                if (drives (target, releaseTimeWord))
                {
                    // The release runs to one and a half times the decay setting: v = 0.5 gives
                    // 0.75 of the full range, and from v = 2/3 on it is held at the full range.
                    // Slots that drive the release time are adjusted, none is added.
                    target[A::start] = (int16_t) releaseStart;
                    target[A::end] = (int16_t) (std::min (1.5f * v, 1.0f) * fullRangeFloat);
                }
                else if (! slopeWritten && (target[A::type] == A::freeType || drives (target, releaseSlopeWord)))
                {
                    // slopeWritten limits this to one slot, either free or already driving the
                    // release slope; further free slots stay free.
                    drive (target, releaseSlopeWord, 0, fullRange);
                    slopeWritten = true;
                }
            }
        }
        else
        {
            // The attack slope goes the other way as the attack grows.
            for (int slot = 1; slot < A::slotsPerParameter; ++slot)
            {
                int16_t* target = assignments + A::FirstWordOf (parameter, slot);
                if (target[A::type] == A::freeType || drives (target, attackSlopeWord))
                {
                    // Start and end are swapped against the release slope, so the slope falls from
                    // full range to 0 as the control rises. The first fitting slot is enough,
                    // hence the break.
                    drive (target, attackSlopeWord, fullRange, 0);
                    break;
                }
            }
        }
    }
    if (resendLanes)
        eventManager.ResendTrackLanes (track);
}

//==============================================================================
bool VXDSampleInstrumentEditor::LoadPreviewedSample (const juce::File& file)
{
    // The order below matters: the layer's own file and, for another generator type, the whole
    // project are kept before MakeSampleType and SetLayerSample change the track. False means the
    // file has no sample file name or the layer's present sample could not be put back later; no
    // sample has been replaced then.
    if (! VXDUIEventManager::IsSampleFileName (file))
        return false;
    int track = 0, layer = 0;
    eventManager.GetSelectedLayer (track, layer);
    auto& pending = pendingSamplePaths[(size_t) track][(size_t) layer];
    // The layer's own file is kept once, however many files are previewed over it.
    if (! pending.has_value())
    {
        // A sample whose file is not known here could not be put back: it is not previewed over.
        const uint8_t* zoneBytes = ItemBytes (track + 1, firstZone, NeededBytes (firstZone));
        const juce::File own = GetLayerSampleFile (track, layer);
        if (zoneBytes != nullptr && ReadSlot (zoneBytes, layer) >= 0 && own == juce::File())
            return false;
        // An empty file is kept too: it records that the layer had no sample, and putting it back
        // unloads the preview.
        pending = own;
    }
    eventManager.ReleasePadNote (track, 1);
    // An analog or modelled drum previewed over loses its program to a sample
    // one: the project as it is now is kept, so the track can come back whole.
    const bool otherType = eventManager.GetParameter (trackTypeBase + track) != (float) sampleGenerator;
    // pendingTracks is set only if the copy was kept; otherwise the layers are put back one by
    // one.
    if (otherType && ! pendingTracks[(size_t) track] && eventManager.KeepPreviewCopy())
        pendingTracks[(size_t) track] = true;
    const bool resetType = eventManager.MakeSampleType (track);
    SetLayerSample (track, layer, sampleGenerator, file, resetType, true);
    FitEnvelopesToSampleLength (track);
    return true;
}

// Undoes the pending previews. A track with a kept copy is restored whole; the others get their
// files back layer by layer. The pending marks are cleared before each restore, so a restore is
// tried once and a failed one is not repeated at the next call.
void VXDSampleInstrumentEditor::ReloadPendingSamples()
{
    for (int track = 0; track < trackCount; ++track)
    {
        auto& layers = pendingSamplePaths[(size_t) track];
        if (pendingTracks[(size_t) track])
        {
            // The whole track, its program and samples, as it was before the preview.
            pendingTracks[(size_t) track] = false;
            for (auto& pending : layers)
                pending.reset();
            if (eventManager.WaitAndRestoreTrack (track))
                continue;
        }
        bool any = false;
        for (int layer = 0; layer < layerCount; ++layer)
        {
            auto& pending = layers[(size_t) layer];
            if (! pending.has_value())
                continue;
            const juce::File file = *pending;
            pending.reset();
            SetLayerSample (track, layer, sampleGenerator, file, false, true);
            any = true;
        }
        // The fit measures the track's samples together, so it runs once, after the last layer.
        if (any)
            FitEnvelopesToSampleLength (track);
    }
}

// True also for a layer that was empty before the preview, as the kept empty file counts as a
// value.
bool VXDSampleInstrumentEditor::HasPendingSample (int track, int layer) const noexcept
{
    return IsTrackIndex (track) && layer >= 0 && layer < layerCount && pendingSamplePaths[(size_t) track][(size_t) layer].has_value();
}

} // namespace NORVELL_VEXEL
