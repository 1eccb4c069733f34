/*
 * Keeps the sample files of the track programs in step with three places: the path map of each
 * program, the stream server that plays the opened files, and the Sample records that name the
 * opened objects. A path list is read whole, the tracks are switched to their other map, and the
 * entries are put into the map that is now active. LoadTrackSamples then opens what that map names
 * and writes the resulting number into both the map entry and the Sample record, while
 * ReleaseTrackSamples lets go of the set that was switched out. Record access goes through one
 * chain, Payload and then the field descriptor, which refuses a wrong kind, an unknown field or a
 * record too short.
 */
#include "VXDProjectSamples.h"

#include "PresetFileName.h"
#include "VXDParameterHandler.h"
#include "VXDProgramPreset.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/samples/SampleInstrumentLayout.h"
#include "VXD/modules/samples/SampleInstrumentLinker.h"
#include "VXD/modules/samples/SampleTypedFields.h"
#include "VXD/modules/samples/SampleWords.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/streaming/ResampledSampleCopy.h"
#include "VXD/streaming/StreamFacade.h"

#include "platform/dialogs/MessageThreadDialogs.h"

#include <algorithm>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
namespace K = ModuleKinds;
using namespace SampleInstrumentLayout;

// Means "no object" both as the answer of StreamOpenSampleObject and as the number written into a
// Sample record. A map entry marks the same state differently, with a negative handle, so the two
// must not be compared with each other.
constexpr uint16_t noSampleObject = 65535;
// Field numbers of the Sample record as GetField and SetSampleField take them, not byte offsets.
// LoadTrackSamples reads the direction, start and end before it opens a file and writes the handle
// afterwards.
constexpr int sampleHandleField = 1;
constexpr int sampleDirectionField = 4;
constexpr int sampleStartField = 8;
constexpr int sampleEndField = 9;
constexpr const char* loaderTitle = "AUDIO SAMPLES LOADER:";

/** The linking of new members over one program's stored records; the
    kernel hears of the changed records when the program is sent. */
class ProgramSampleRecords : public SampleInstrumentRecords
{
public:
    // Holds only a reference, so the program must outlive the object; the Allocate methods make
    // one on the stack for a single call.
    explicit ProgramSampleRecords (VXDProgramPreset& p) : program (p) {}
    int16_t* GetRecord (int instance, int& lengthWords) override { return program.GetRecord (instance, lengthWords); }
    void SendTypedField (int, int, int, const uint8_t*, int) override {}

private:
    VXDProgramPreset& program;
};

/** The fields a setter may write, by kind. */
bool IsSettableField (int kind, int field) noexcept
{
    // The gaps are deliberate limits on writing: zone fields 1, 10 and 46 are refused, and
    // SetField then answers -1. GetField does not ask here, so a field can be readable without
    // being settable.
    switch (kind)
    {
        case K::sampleZoneGroup: return field == 1 || field == 2 || (field >= 13 && field <= 76);
        case K::sampleZone:      return (field >= 2 && field <= 9) || (field >= 11 && field <= 45) || (field >= 47 && field <= 82);
        case K::sample:          return field >= 1 && field <= 10;
        default:                 return false;
    }
}

/** The payload bytes of a stored sample-instrument record of `kind`; null when the record is none of it. */
uint8_t* Payload (VXDProgramPreset& program, int instance, int kind, int& payloadBytes) noexcept
{
    // Lengths count 16-bit words while the result counts bytes: a record 20 words longer than its
    // header gives 40 payload bytes. The pointer leads into the program's own record, so a write
    // through it changes the stored program at once. The length is tested before the header is
    // read.
    int length = 0;
    int16_t* record = program.GetRecord (instance, length);
    payloadBytes = 0;
    if (record == nullptr || length < recordHeaderWords || ! ModuleRecordHeader::IsLong (record)
        || ModuleRecordHeader::GetKind (record) != kind)
        return nullptr;
    payloadBytes = (length - recordHeaderWords) * 2;
    return reinterpret_cast<uint8_t*> (record + recordHeaderWords);
}

// Copies bytes instead of assigning through a cast pointer, because a field's offset need not be
// aligned for T. The caller names T explicitly, since T alone decides how many bytes of the record
// are overwritten.
template <typename T>
void Store (uint8_t* at, T value) noexcept
{
    std::memcpy (at, &value, sizeof (T));
}

void Warn (const juce::String& message)
{
    platform::MessageThreadDialogs::Warn (loaderTitle, message);
}
} // namespace

// The program list is kept by reference, so a program replaced in it later is the one the methods
// here then see. The list and the handler must outlive this object.
VXDProjectSamples::VXDProjectSamples (Programs& programList, VXDParameterHandler& handler)
    : programs (programList), parameterHandler (handler)
{
}

// Turns a track number counted from 1 into an array index: track 16 reads programs[15], and track
// 0 gives null. Methods that take a track index counted from 0 add 1 before they call this.
VXDProgramPreset* VXDProjectSamples::Program (int track) const noexcept
{
    return track >= 1 && track <= trackCount ? programs[(size_t) (track - 1)].get() : nullptr;
}

SamplePathMap& VXDProjectSamples::GetTrackSampleMap (int track) noexcept
{
    static SamplePathMap none;
    none.clear();
    VXDProgramPreset* program = Program (track);
    return program != nullptr ? program->GetActiveSampleMap() : none;
}

juce::File VXDProjectSamples::GetTrackProjectFolder (int track) const
{
    return track >= 1 && track <= trackCount ? trackFolders[(size_t) (track - 1)] : juce::File();
}

//==============================================================================
int VXDProjectSamples::WriteSamplePaths (juce::OutputStream& stream, const juce::File& projectFolder)
{
    // Collects pointers to the live maps without copying them, so the maps must not change until
    // the list is written. All track programs must exist by then.
    std::array<const SamplePathMap*, trackCount> maps {};
    for (int t = 0; t < trackCount; ++t)
        maps[(size_t) t] = &programs[(size_t) t]->GetActiveSampleMap();
    // The list is built in memory first, so a build that fails has put nothing into the caller's
    // stream.
    ChunkMemoryStream list;
    if (SamplePathList::Write (list, maps, projectFolder) != 0)
        return -1;
    return stream.write (list.GetData(), list.GetSize()) ? 0 : -1;
}

void VXDProjectSamples::ApplySlot (const SamplePathList::Slot& slot, int targetTrackIndex, const juce::File& projectFolder)
{
    // An index out of range gives no program and returns here, before trackFolders is indexed with
    // it.
    VXDProgramPreset* program = Program (targetTrackIndex + 1);
    // A slot without entries leaves the track's map as it is; one whose
    // entries were all damaged leaves the track none (not another project's).
    if (program == nullptr || (slot.entries.empty() && ! slot.IsDamaged()))
        return;
    SamplePathMap& map = program->GetActiveSampleMap();
    // Clearing drops the handles without releasing them, so the track must have been switched
    // first; ApplySamplePaths and ReadSamplePaths both do that. Were two entries to name the same
    // instance, the later one would stand.
    map.clear();
    for (const auto& stored : slot.entries)
        map[stored.instance] = SamplePathList::ToEntry (stored, projectFolder);
    trackFolders[(size_t) targetTrackIndex] = projectFolder;
}

void VXDProjectSamples::ClearSamplePaths()
{
    for (int track = 1; track <= trackCount; ++track)
    {
        // The switch has to come before the clearing: opened files then stay listed in the map
        // that went out of use, where ReleaseTrackSamples finds them, and the other map is the one
        // emptied.
        SwitchTrackSampleSet (track);
        if (VXDProgramPreset* program = Program (track))
            program->GetActiveSampleMap().clear();
        trackFolders[(size_t) (track - 1)] = juce::File();
    }
}

void VXDProjectSamples::ApplySamplePaths (const SamplePathList::Slots& slots, const juce::File& projectFolder, bool recover)
{
    // Lives for one call, so "Skip all" silences the questions for the remaining entries of all
    // slots, but not for the next list.
    bool skipAll = false;
    // All tracks switch, also those whose slot is empty. Such a track, if it had opened files,
    // ends on its other map, which is empty once ReleaseTrackSamples has run.
    for (int a = 0; a < trackCount; ++a)
        SwitchTrackSampleSet (a + 1);
    for (const auto& slot : slots)
    {
        if (slot.entries.empty())
            continue;
        // The slot's track counts from 0 here, as an index into the programs.
        ApplySlot (slot, slot.track, projectFolder);
        for (auto& [instance, entry] : programs[(size_t) slot.track]->GetActiveSampleMap())
        {
            // The path is tested for being absolute first, because juce::File would resolve a
            // relative one against the working folder and might find an unrelated file. A relative
            // path therefore counts as missing.
            entry.exists = juce::File::isAbsolutePath (entry.path) && juce::File (entry.path).existsAsFile();
            if (! entry.exists && recover && ! skipAll)
                entry.exists = Recover (entry, projectFolder, skipAll);
        }
    }
}

void VXDProjectSamples::TellEntriesLeftOut (const SamplePathList::Slots& slots, int onlySlot)
{
    // With onlySlot -1 all slots are looked at; with 3 only slots[3] is. The descriptions are
    // gathered first so that the user gets one box, not one for each damaged slot.
    juce::StringArray damaged;
    for (int i = 0; i < trackCount; ++i)
        if ((onlySlot < 0 || i == onlySlot) && slots[(size_t) i].IsDamaged())
            damaged.add (slots[(size_t) i].DescribeDamage());
    if (! damaged.isEmpty())
        Warn ("Some sample entries of the project are damaged and were left out: " + damaged.joinIntoString ("; ")
              + ". The other samples are loaded.");
}

bool VXDProjectSamples::Recover (SamplePathEntry& entry, const juce::File& projectFolder, bool& skipAll)
{
    // Answers true only when the entry has been given a file that exists. On the other ways out
    // the entry keeps its old path, so that path is not lost when the project is saved again.
    platform::MessageBoxRequest alert;
    alert.icon = juce::MessageBoxIconType::WarningIcon;
    alert.title = "File not found";
    alert.message = "Can not find " + entry.path;
    alert.buttons = { { "Yes", locateAnswer }, { "Skip", skipAnswer }, { "Skip all", skipAllAnswer } };
    const int answer = platform::MessageThreadDialogs::Ask (alert, skipAnswer);
    if (answer == skipAllAnswer)
    {
        // The flag belongs to the loop in ApplySamplePaths, which tests it before it asks about
        // the next file.
        skipAll = true;
        return false;
    }
    if (answer != locateAnswer)
        return false;

    platform::FileChooserRequest chooser;
    chooser.kind = platform::FileChooserRequest::Kind::openFile;
    chooser.title = "Please locate file...";
    chooser.initialLocation = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    chooser.patterns = sampleFilePatterns;
    const std::optional<juce::File> chosen = platform::MessageThreadDialogs::Choose (chooser);
    // A cancelled chooser and a name typed for a file that is not there both end like a skip.
    if (! chosen.has_value() || ! chosen->existsAsFile())
        return false;
    entry.path = chosen->getFullPathName();
    // Relative is worked out anew, since the chosen file may lie elsewhere than the lost one.
    // Without a project folder it is false.
    entry.relative = projectFolder != juce::File() && PresetFileName::IsInside (*chosen, projectFolder);
    return true;
}

int VXDProjectSamples::ReadSamplePathsWithRecovery (juce::InputStream& stream, const juce::File& projectFolder)
{
    SamplePathList::Slots slots;
    juce::String error;
    if (! SamplePathList::Read (stream, slots, error))
        return -1;
    // Tracks are touched only after the whole list was read. Questions about missing files come
    // before the single report on damaged entries.
    ApplySamplePaths (slots, projectFolder, true);
    TellEntriesLeftOut (slots, -1);
    return 0;
}

int VXDProjectSamples::ReadSamplePaths (juce::InputStream& stream, int sourceSlot, int targetTrackIndex,
                                        const juce::File& projectFolder)
{
    SamplePathList::Slots slots;
    juce::String error;
    // The indices are tested before Read, so a bad one leaves the stream where it was. A list that
    // cannot be read leaves the track unswitched.
    if (sourceSlot < 0 || sourceSlot >= trackCount || targetTrackIndex < 0 || targetTrackIndex >= trackCount
        || ! SamplePathList::Read (stream, slots, error))
        return -1;
    // The two numbers are independent: sourceSlot 2 with targetTrackIndex 5 puts slots[2] into
    // track 6. The switch happens even when that slot turns out to be empty.
    SwitchTrackSampleSet (targetTrackIndex + 1);
    ApplySlot (slots[(size_t) sourceSlot], targetTrackIndex, projectFolder);
    return 0;
}

//==============================================================================
void VXDProjectSamples::SwitchTrackSampleSet (int track) noexcept
{
    // Only a set the engine may be playing is kept aside: a set that was read
    // but never opened is simply read over, so no opened set is ever lost.
    VXDProgramPreset* program = Program (track);
    if (program == nullptr)
        return;
    // One opened entry is enough to switch. If map 0 has an opened file and map 1 has none, the
    // first call makes map 1 active and a second call changes nothing. The set switched out must
    // be released before the track is replaced once more, because the next switch makes that map
    // active again and filling it clears it.
    const SamplePathMap& active = program->GetActiveSampleMap();
    if (std::any_of (active.begin(), active.end(), [] (const auto& item) { return item.second.handle >= 0; }))
        program->ToggleSampleMap();
}

void VXDProjectSamples::SwitchAllSampleSets() noexcept
{
    for (int track = 1; track <= trackCount; ++track)
        SwitchTrackSampleSet (track);
}

int VXDProjectSamples::LoadTrackSamples (int track)
{
    VXDProgramPreset* program = Program (track);
    if (program == nullptr)
        return -1;
    // A file that does not open loses only its own sample: the others are still opened.
    int result = 0;
    for (auto& [instance, entry] : program->GetActiveSampleMap())
    {
        // Entries already opened are passed over, so a repeated call only tries again those that
        // failed before.
        if (entry.handle >= 0)
            continue;
        std::FILE* file = nullptr;
        StreamingService::SampleFileFormat format;
        if (OpenSampleFile (entry.path, trackFolders[(size_t) (track - 1)], file, format) != 0)
        {
            // Writing "no object" replaces whatever number the record held, which could otherwise
            // name a different sample. The entry's own handle stays negative, so
            // ReleaseTrackSamples will not try to release it.
            SetSampleField (track - 1, instance, sampleHandleField, VariantValue::FromInt64 (noSampleObject));
            result = -1;
            continue;
        }

        // The range comes from the Sample record and has to be known before the object is opened.
        // A field that cannot be read falls back to mode 0 and to the span from 0 to 100 percent,
        // the whole file. A fraction is cut off, not rounded: 99.7 becomes 99.
        StreamingService::SampleRange range;
        double value = 0.0;
        range.mode = GetField (track - 1, instance, sampleDirectionField, value) ? (int32_t) value : 0;
        range.startPercent = GetField (track - 1, instance, sampleStartField, value) ? (int32_t) value : 0;
        range.endPercent = GetField (track - 1, instance, sampleEndField, value) ? (int32_t) value : 100;

        const uint16_t object = StreamingService::StreamOpenSampleObject (streamClient, file, range, format);
        if (object == noSampleObject)
        {
            // The server took no object, so the file still belongs to this method and is closed
            // here. After a success nothing here closes it.
            std::fclose (file);
            SetSampleField (track - 1, instance, sampleHandleField, VariantValue::FromInt64 (noSampleObject));
            result = -1;
            continue;
        }
        // The number goes to both places: the map entry serves the later release, and the record
        // carries it with the program.
        entry.handle = object;
        SetSampleField (track - 1, instance, sampleHandleField, VariantValue::FromInt64 (object));
    }
    // Reached after failures as well, since a failed file only moves the loop on to the next
    // entry.
    program->SetBothSampleMapsInUse (true);
    return result;
}

void VXDProjectSamples::ForgetStoredHandles (int track)
{
    if (Program (track) == nullptr)
        return;
    // Walks the whole range of sample instances without asking which are used; SetField answers -1
    // for a slot that holds no Sample record, and that answer is ignored. This must run before
    // LoadTrackSamples: afterwards it would wipe the new numbers, and a second load would not
    // restore them because it skips opened entries.
    for (int instance = firstSampleInstance; instance < firstSampleInstance + sampleCount; ++instance)
        SetSampleField (track - 1, instance, sampleHandleField, VariantValue::FromInt64 (noSampleObject));
}

int VXDProjectSamples::ReleaseTrackSamples (int track)
{
    VXDProgramPreset* program = Program (track);
    if (program == nullptr)
        return 0;
    // There are two maps, so 1 - active names the other one: 0 gives 1 and 1 gives 0.
    const int active = program->GetActiveSampleMapIndex();
    SamplePathMap& inactive = program->GetSampleMap (1 - active);
    for (const auto& [instance, entry] : inactive)
        if (entry.handle >= 0)
            StreamingService::StreamReleaseSampleObject (streamClient, entry.handle);
    // Emptying the map is what makes a second call harmless: it finds no handle left to release.
    inactive.clear();
    return 0;
}

int VXDProjectSamples::OpenSampleFile (const juce::String& path, const juce::File& projectFolder, std::FILE*& file,
                                       StreamingService::SampleFileFormat& format)
{
    using Copy = StreamingService::ResampledSampleCopy;
    // Set first, so that the caller holds null after any failure.
    file = nullptr;
    // A path that is not absolute becomes an empty file name and is not looked up in the working
    // folder.
    const juce::File source (juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File());
    const double rate = parameterHandler.GetValue (ParameterIds::sampleRate);
    const bool beside = projectFolder != juce::File() && PresetFileName::IsInside (source, projectFolder);
    const Copy::Result result = Copy::Open (source.getFullPathName().toStdString(), rate, Copy::DefaultCacheFolder(), beside);

    switch (result.status)
    {
        case Copy::Status::sameRate:
        case Copy::Status::copyOpened:
        case Copy::Status::copyCreated:
            file = result.file;
            format = result.format;
            return 0;
        case Copy::Status::unsupportedEngineRate:
            // The processor refuses such a rate itself, once, and stays
            // silent: a box per sample would only repeat it.
            return -1;
        case Copy::Status::sourceNotFound:
        case Copy::Status::sourceUnreadable:
        case Copy::Status::copyFailed:
            // Only these three failures go on to the report below; the successes and the
            // unsupported rate have returned already.
            break;
    }
    // The reason is added to the missing-file box only when it says more than "it does not exist",
    // which the words "No file" already tell.
    const juce::String why = juce::String::fromUTF8 (result.openError.c_str());
    std::printf ("===========================\nopen input_file: %s (%s)\n===========================\n", path.toRawUTF8(),
                 result.status == Copy::Status::sourceNotFound ? why.toRawUTF8() : StreamingService::DescribeSampleFileError (result.error));
    // A file that is there but is no sample, or cannot be copied to the
    // engine's rate, is told as what it is, not as a missing file.
    if (result.status == Copy::Status::sourceUnreadable)
        Warn ("The sample \"" + path + "\" cannot be read (" + StreamingService::DescribeSampleFileError (result.error) + ")");
    else if (result.status == Copy::Status::copyFailed)
        Warn ("The sample \"" + path + "\" cannot be played: its copy at the engine's sample rate cannot be written");
    else
        Warn ("No file \"" + path + "\"" + (why.isNotEmpty() && why != "it does not exist" ? " (" + why + ")" : juce::String()));
    return -1;
}

void VXDProjectSamples::DumpSamplePaths (int track) const
{
    const VXDProgramPreset* program = Program (track);
    if (program == nullptr)
        return;
    // Numbers the lines from 0 in map order; the id printed beside it is the instance, which need
    // not follow on.
    int counter = 0;
    for (const auto& [instance, entry] : const_cast<VXDProgramPreset*> (program)->GetActiveSampleMap())
        std::printf ("[%02d] id %d path \"%s\"\n", counter++, instance, entry.path.toRawUTF8());
}

//==============================================================================
int VXDProjectSamples::AllocateZoneGroup (int track, int instrumentInstance, int slot)
{
    // A program has a single instrument instance, and any other number is refused before the
    // linker is asked.
    VXDProgramPreset* program = Program (track);
    if (program == nullptr || instrumentInstance != SampleInstrumentLayout::instrumentInstance)
        return -1;
    ProgramSampleRecords records (*program);
    return SampleInstrumentLinker::AddGroup (records, slot);
}

// The Allocate methods count tracks from 1, while the field setters below count from 0: a zone
// made in track 1 is filled with trackIndex 0. Whether groupInstance is a usable parent is left to
// the linker.
int VXDProjectSamples::AllocateSampleZone (int track, int groupInstance, int slot)
{
    VXDProgramPreset* program = Program (track);
    if (program == nullptr)
        return -1;
    ProgramSampleRecords records (*program);
    return SampleInstrumentLinker::AddZone (records, groupInstance, slot);
}

int VXDProjectSamples::AllocateSample (int track, int zoneInstance, int slot)
{
    VXDProgramPreset* program = Program (track);
    if (program == nullptr)
        return -1;
    ProgramSampleRecords records (*program);
    return SampleInstrumentLinker::AddSample (records, zoneInstance, slot);
}

// Each of the three setters fixes the kind, so an instance of another kind fails in Payload and is
// not written with the wrong layout.
int VXDProjectSamples::SetZoneGroupField (int trackIndex, int instance, int field, const VariantValue& value)
{
    return SetField (trackIndex, instance, K::sampleZoneGroup, field, value);
}

int VXDProjectSamples::SetSampleZoneField (int trackIndex, int instance, int field, const VariantValue& value)
{
    return SetField (trackIndex, instance, K::sampleZone, field, value);
}

int VXDProjectSamples::SetSampleField (int trackIndex, int instance, int field, const VariantValue& value)
{
    return SetField (trackIndex, instance, K::sample, field, value);
}

int VXDProjectSamples::SetField (int trackIndex, int instance, int kind, int field, const VariantValue& value)
{
    VXDProgramPreset* program = Program (trackIndex + 1);
    ModuleParamDescriptor descriptor;
    int payloadBytes = 0;
    uint8_t* payload = program != nullptr ? Payload (*program, instance, kind, payloadBytes) : nullptr;
    // The order of the tests matters: the descriptor is filled by Get and only then read. The last
    // test guards records shorter than the layout: offset 38 with size 4 needs 42 bytes and is
    // refused in a payload of 40.
    if (payload == nullptr || ! IsSettableField (kind, field) || ! SampleTypedFields::Get (kind, field, descriptor)
        || descriptor.offset + descriptor.size > payloadBytes)
        return -1;

    uint8_t* at = payload + descriptor.offset;
    int64_t whole = 0;
    float single = 0.0f;
    switch (descriptor.type)
    {
        case SampleTypedFields::unsignedByte:
        case SampleTypedFields::signedByte:
            // Conversion comes before the store, here and in the cases below, so a value that does
            // not convert leaves the record unchanged. Both byte types store the same bits and
            // differ only in how GetField reads them. Only the low byte is kept: 300 is stored as
            // 44.
            if (value.ToInt64 (whole) != 0)
                return -1;
            Store<uint8_t> (at, (uint8_t) whole);
            return 0;
        case SampleTypedFields::twoBytes:
            if (value.ToInt64 (whole) != 0)
                return -1;
            // Only the low 16 bits are kept: 65535 is stored as the bits of -1, and GetField gives
            // it back as -1.
            Store<int16_t> (at, (int16_t) whole);
            return 0;
        case SampleTypedFields::integer:
            if (value.ToInt64 (whole) != 0)
                return -1;
            Store<int32_t> (at, (int32_t) whole);
            return 0;
        case SampleTypedFields::floatValue:
            if (value.ToFloat (single) != 0)
                return -1;
            Store<float> (at, single);
            return 0;
        case SampleTypedFields::eightBytes:
            if (value.ToInt64 (whole) != 0)
                return -1;
            Store<int64_t> (at, whole);
            return 0;
        default:
            return -1;
    }
}

bool VXDProjectSamples::GetField (int trackIndex, int instance, int field, double& value) const
{
    VXDProgramPreset* program = Program (trackIndex + 1);
    // The kind follows from the instance number here, where SetField gets it from its caller. On
    // false the value is left untouched, which is why LoadTrackSamples picks its defaults by the
    // result and not by the value.
    const int kind = ModuleInstanceTable::GetKind (instance);
    ModuleParamDescriptor descriptor;
    int payloadBytes = 0;
    const uint8_t* payload = program != nullptr ? Payload (*program, instance, kind, payloadBytes) : nullptr;
    if (payload == nullptr || ! SampleTypedFields::Get (kind, field, descriptor) || descriptor.offset + descriptor.size > payloadBytes)
        return false;
    const uint8_t* at = payload + descriptor.offset;
    switch (descriptor.type)
    {
        case SampleTypedFields::unsignedByte: value = at[0]; return true;
        // The cast brings the sign back: a stored byte 200 reads as -56 here and as 200 in the
        // unsigned case.
        case SampleTypedFields::signedByte:   value = (int8_t) at[0]; return true;
        case SampleTypedFields::twoBytes:     { int16_t v; std::memcpy (&v, at, 2); value = v; return true; }
        case SampleTypedFields::integer:      { int32_t v; std::memcpy (&v, at, 4); value = v; return true; }
        case SampleTypedFields::floatValue:   { float v; std::memcpy (&v, at, 4); value = v; return true; }
        // A double holds whole numbers exactly only up to 2 to the power of 53; larger ones are
        // rounded.
        case SampleTypedFields::eightBytes:   { int64_t v; std::memcpy (&v, at, 8); value = (double) v; return true; }
        default: return false;
    }
}

} // namespace NORVELL_VEXEL
