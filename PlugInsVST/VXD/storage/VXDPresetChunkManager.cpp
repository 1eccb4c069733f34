/*
 * Holds the live data of the drum machine, one set of project-wide records plus one program per
 * track, and hands out, edits, writes and restores it. A whole data part is written here; reading
 * one, or pieces of another project, goes to the reader, and stream copies of single tracks go to
 * the snapshot helper, with all of them working on the same project and programs. In the record
 * calls track 0 means the project-wide records and tracks from 1 mean the programs, while the
 * calls of the chunk interface count tracks from 0.
 */
#include "VXDPresetChunkManager.h"

#include "AssignmentSlot.h"
#include "VXDParameterHandler.h"
#include "VXDPreset.h"
#include "VariantValue.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleRecordDefaults.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/parameters/ParameterReaderInterface.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace NORVELL_VEXEL
{
namespace
{
namespace K = ModuleKinds;

constexpr int firstGlobalInstance = VXDProjectPreset::firstInstance;
constexpr int lastGlobalInstance = VXDProjectPreset::lastInstance;
constexpr int lastProgramInstance = VXDProgramPreset::lastInstance;
/** The valid word of a short-header record; -1 there marks an instance the program does not use. */
constexpr int validWord = 3;
constexpr int notPresent = -1;

} // namespace

//==============================================================================
VXDPresetChunkManager::VXDPresetChunkManager (VXDParameterHandler& handler)
    : parameterHandler (handler),
      project (std::make_unique<VXDProjectPreset>()),
      samples (programs, handler),
      upgrade (handler, *project, programs, samples),
      reader (handler, *project, programs, samples, upgrade),
      snapshots (*project, programs, samples)
{
    // The helpers were handed `programs` before this loop fills it, so their constructors cannot
    // use a program yet. `project` has to be declared ahead of the helpers in the class, because
    // their initialisers dereference it. Slot 0 gets the program numbered 1.
    for (int t = 0; t < programCount; ++t)
        programs[(size_t) t] = std::make_unique<VXDProgramPreset> (t + 1);
}

VXDPresetChunkManager::~VXDPresetChunkManager() = default;

//==============================================================================
juce::String VXDPresetChunkManager::CreateParameterXml()
{
    // The toolkit appends a child by walking its siblings: the children go in
    // front one by one, last first, so the writing stays linear.
    juce::XmlElement root ("VstParams");
    for (int id = presetParameterCount - 1; id >= 0; --id)
    {
        auto* child = new juce::XmlElement ("VstParam");
        root.prependChildElement (child);
        child->setAttribute ("id", id);
        child->setAttribute ("name", parameterHandler.GetParameterNameString (id));
        char value[32];
        // Nine significant digits are enough to read a float back unchanged, and the longest such
        // text, like "-1.17549435e-38" with 15 characters, fits the buffer.
        std::snprintf (value, sizeof (value), "%.9g", (double) parameterHandler.GetValue (id));
        child->setAttribute ("value", value);
    }
    return root.toString (juce::XmlElement::TextFormat().withoutHeader());
}

// The pieces are written one after another, so a reader must take them in the same order: version,
// project records, sample paths, programs from the first track on, parameter XML. A failure
// returns at once and leaves in the stream what was written so far.
bool VXDPresetChunkManager::WriteDataPart (juce::OutputStream& stream, NorvellPreset* preset)
{
    if (! stream.writeShort ((short) dataPartVersion) || project->Write (stream) != 0
        || samples.WriteSamplePaths (stream, VXDDataPartReader::FolderOf (preset)) != 0)
        return false;
    for (const auto& program : programs)
        if (program->Write (stream) != 0)
            return false;
    return stream.writeString (CreateParameterXml());
}

//==============================================================================
void VXDPresetChunkManager::DumpPitchAssignments (ParameterReaderInterface* parameters, bool verbose, juce::OutputStream* out,
                                                  int (&counters)[pitchAssignmentCounterCount])
{
    // The counters are cleared first and only filled in the short form; with `verbose` set they
    // all stay 0.
    for (int& counter : counters)
        counter = 0;
    juce::String noPitch, multiple, handled;
    for (int t = 0; t < programCount; ++t)
    {
        const VXDProgramPreset& program = *programs[(size_t) t];
        if (verbose)
        {
            if (out != nullptr)
                *out << "\tDrum " << juce::String (t + 1) << "\n";
            std::printf ("instr %i\n", t + 1);
            for (int p = 0; p < AssignmentSlot::parameterCount; ++p)
            {
                const int id = DataPartUpgrade::AssignableParameterId (p, t);
                const float value = parameters != nullptr ? parameters->GetParameter (id) : parameterHandler.GetValue (id);
                const juce::String name = parameters != nullptr ? parameters->GetParameterName (id) : juce::String();
                std::printf ("param %i val %f %s\n", p + 1, (double) value, name.toRawUTF8());
                if (out != nullptr)
                    *out << "\t\tParam " << juce::String (p + 1) << ": " << juce::String (value) << "\n";
            }
            continue;
        }
        int pitchParameters = 0;
        bool parameterHandled = false;
        for (int p = 0; p < AssignmentSlot::parameterCount; ++p)
        {
            // Any kind but 0 counts as pitch, and kind 2 counts as handled only past the first
            // parameter. With kind 1 on parameter 0 and kind 2 on parameter 1, the track has two
            // pitch parameters and is listed under both `multiple` and `handled`.
            const int kind = program.GetPitchAssignmentKind (p);
            pitchParameters += kind != 0 ? 1 : 0;
            parameterHandled = parameterHandled || (kind == 2 && p > 0);
        }
        const juce::String mark = " [" + juce::String (t + 1) + "] ";
        if (pitchParameters == 0)
        {
            ++counters[0];
            noPitch << mark;
        }
        else if (pitchParameters > 1)
        {
            ++counters[1];
            multiple << mark;
        }
        if (parameterHandled)
        {
            ++counters[2];
            handled << mark;
        }
    }
    if (! verbose && out != nullptr)
    {
        *out << "\tInstrument with no pitch: " << juce::String (counters[0]) << noPitch << "\n";
        *out << "\tInstrument with multiple param pitch: " << juce::String (counters[1]) << multiple << "\n";
        *out << "\tInstrument with param handling multi pitch: " << juce::String (counters[2]) << handled << "\n";
    }
}

//==============================================================================
VXDProgramPreset* VXDPresetChunkManager::GetProgramAt (int index) noexcept
{
    return index >= 0 && index < programCount ? programs[(size_t) index].get() : nullptr;
}

// Tracks count from 1 here. Track 0 becomes index -1 and gives null, which is how the calls that
// start with this lookup turn the project-wide track away.
VXDProgramPreset* VXDPresetChunkManager::GetTrackProgram (int track) noexcept
{
    return GetProgramAt (track - 1);
}

void VXDPresetChunkManager::SetCurrentTrack (int track) noexcept
{
    // A track out of range, 0 included, leaves the current one as it was.
    if (track >= 1 && track <= programCount)
        currentTrack = track;
}

// The pointer leads into the live record, so writing through it changes the program or project
// directly. `lengthWords` counts 16-bit words and is set to 0 first, so an unknown track or an
// instance outside the program range gives null with length 0.
int16_t* VXDPresetChunkManager::GetModuleRecord (int track, int instance, int& lengthWords) noexcept
{
    lengthWords = 0;
    if (track == 0)
    {
        int16_t* record = project->GetStoredRecord (instance);
        lengthWords = record != nullptr ? (int) project->GetStoredRecordWords (instance).size() : 0;
        return record;
    }
    VXDProgramPreset* program = GetTrackProgram (track);
    return program != nullptr && instance >= 0 && instance <= lastProgramInstance ? program->GetRecord (instance, lengthWords)
                                                                                   : nullptr;
}

const int16_t* VXDPresetChunkManager::GetModuleRecord (int track, int instance, int& lengthWords) const
{
    // Casting const away picks the other overload, which does the lookup; without the cast this
    // function would call itself without end. The pointer becomes read-only again on return.
    return const_cast<VXDPresetChunkManager*> (this)->GetModuleRecord (track, instance, lengthWords);
}

// For a program, -1 stands for an unknown track, instance or word. A stored word can be -1 as
// well, as in a short-header record that is not in use, so the value alone does not prove that the
// record is missing.
int VXDPresetChunkManager::GetRecordWord (int track, int instance, int word) const noexcept
{
    if (track == 0)
        return project->GetStoredRecordWord (instance, word);
    int length = 0;
    const int16_t* record = GetModuleRecord (track, instance, length);
    return record != nullptr && word >= 0 && word < length ? record[word] : -1;
}

ModuleInstance* VXDPresetChunkManager::GetEngineModuleRecord (int track, int instance) noexcept
{
    if (track == 0)
        return project->GetEngineRecord (instance);
    VXDProgramPreset* program = GetTrackProgram (track);
    return program != nullptr ? program->GetEngineRecord (instance) : nullptr;
}

int16_t* VXDPresetChunkManager::GetSampleRecordData (int track, int instance) noexcept
{
    const int kind = ModuleInstanceTable::GetKind (instance);
    // One range test covers the kinds from `sample` to `sampleInstrument`, so their numbers must
    // stay next to each other.
    if (kind < K::sample || kind > K::sampleInstrument)
        return nullptr;
    int length = 0;
    int16_t* record = GetModuleRecord (track, instance, length);
    // The data begins right behind the long header. A record that ends there has none and gives
    // null, like a missing one.
    return record != nullptr && length > ModuleRecordHeader::longHeaderWords ? record + ModuleRecordHeader::longHeaderWords
                                                                             : nullptr;
}

bool VXDPresetChunkManager::SetModuleParameter (int track, int instance, int column, int rawValue) noexcept
{
    if (track == 0)
        return project->SetStoredRecordWord (instance, column, rawValue);
    VXDProgramPreset* program = GetTrackProgram (track);
    return program != nullptr && program->SetRecordWord (instance, column, rawValue);
}

bool VXDPresetChunkManager::SetModuleParameterAndEngineWords (int track, int instance, int column, int rawValue,
                                                              std::span<const EngineRecordWords::Word> engineWords) noexcept
{
    // Project-wide records take only the stored word; `engineWords` is used for programs, which
    // get both in one call.
    if (track == 0)
        return project->SetStoredRecordWord (instance, column, rawValue);
    VXDProgramPreset* program = GetTrackProgram (track);
    return program != nullptr && program->SetRecordWordAndEngine (instance, column, rawValue, engineWords);
}

ConnectionManager* VXDPresetChunkManager::GetTrackConnectionManager (int track) noexcept
{
    VXDProgramPreset* program = GetTrackProgram (track);
    return program != nullptr ? &program->GetConnectionManager() : nullptr;
}

int VXDPresetChunkManager::GetAmpEnvelopeVca (int trackIndex) const noexcept
{
    return trackIndex >= 0 && trackIndex < programCount ? programs[(size_t) trackIndex]->FindEnvelopeVca() : -1;
}

float VXDPresetChunkManager::GetAssignmentValue (int track, int knob, int entry) const
{
    return track >= 1 && track <= programCount ? programs[(size_t) (track - 1)]->GetAssignmentValue (knob, entry) : 0.0f;
}

//==============================================================================
int16_t* VXDPresetChunkManager::GetRecord (int track, int instance, int& lengthWords)
{
    return GetModuleRecord (track, instance, lengthWords);
}

ConnectionManager* VXDPresetChunkManager::GetConnections (int track)
{
    return GetTrackConnectionManager (track);
}

// Returns 0 when the module is there already, with its record left as it was, so a second call
// does not reset its settings. An unknown track, a record too short for a header or defaults that
// cannot be written give -1.
int VXDPresetChunkManager::AddModule (int track, int instance)
{
    VXDProgramPreset* program = GetTrackProgram (track);
    int length = 0;
    int16_t* record = program != nullptr ? program->GetRecord (instance, length) : nullptr;
    if (record == nullptr || length < ModuleRecordHeader::shortHeaderWords)
        return -1;
    // Presence is kept in one of two places: a long header has its own validity test, while a
    // short one uses its fourth word, where -1 means unused. The length test keeps that read
    // inside the record.
    const bool isLong = ModuleRecordHeader::IsLong (record);
    if (isLong ? ModuleRecordHeader::IsValid (record) : length > validWord && record[validWord] != notPresent)
        return 0;
    // Voice modules are added by the program itself; records of higher instances are filled and
    // marked below.
    if (instance <= VXDProgramPreset::lastVoiceInstance)
        return program->AddModule (instance, 0, -1, -1);
    if (ModuleRecordDefaults::WriteForInstance (instance, { record, (size_t) length }) <= 0)
        return -1;
    // The header is asked again because the defaults have just been written to the record, so the
    // earlier answer in `isLong` may no longer hold.
    if (ModuleRecordHeader::IsLong (record))
        record[1] = (int16_t) ((uint16_t) record[1] | ModuleRecordHeader::presentBit);
    else if (length > validWord)
        record[validWord] = 0;
    return 0;
}

// Outside the voice modules only the present mark and the connections go; the other words stay
// until AddModule writes the defaults again. Removing such a module a second time also returns 0.
int VXDPresetChunkManager::RemoveModule (int track, int instance)
{
    VXDProgramPreset* program = GetTrackProgram (track);
    int length = 0;
    int16_t* record = program != nullptr ? program->GetRecord (instance, length) : nullptr;
    if (record == nullptr || length < ModuleRecordHeader::shortHeaderWords)
        return -1;
    if (instance <= VXDProgramPreset::lastVoiceInstance)
        return program->RemoveModule (instance);
    // Program-level and sample records are not among the counted modules.
    if (ModuleRecordHeader::IsLong (record))
        record[1] = (int16_t) ((uint16_t) record[1] & ~ModuleRecordHeader::presentBit);
    else if (length > validWord)
        record[validWord] = notPresent;
    // This branch does not pass through the program's own RemoveModule, so the connections are
    // taken out here; otherwise they would still name a module marked as unused.
    program->GetConnectionManager().RemoveConnectionsOfModule (instance);
    return 0;
}

int VXDPresetChunkManager::AddConnection (int track, int source, int output, int destination, int input, int amount)
{
    VXDProgramPreset* program = GetTrackProgram (track);
    return program != nullptr ? program->AddConnection (source, output, destination, input, amount) : -1;
}

int VXDPresetChunkManager::RemoveConnection (int track, int source, int output, int destination, int input)
{
    VXDProgramPreset* program = GetTrackProgram (track);
    return program != nullptr ? program->RemoveConnection (source, output, destination, input) : -1;
}

bool VXDPresetChunkManager::SetTypedField (int track, int instance, int field, const ParameterTarget::TypedValueBlock& value)
{
    if (GetTrackProgram (track) == nullptr)
        return false;
    VariantValue typed;
    // A float travels as raw bytes, so its bytes are copied and not converted. Any other type is
    // read as one signed byte: 0x7F gives 127 and 0xFF gives -1.
    if (value.type == ParameterTarget::typedFloat)
    {
        float number = 0.0f;
        std::memcpy (&number, value.value, sizeof (number));
        typed = VariantValue::FromFloat (number);
    }
    else
    {
        typed = VariantValue::FromInt64 ((int8_t) value.value[0]);
    }
    // The kind of the instance picks the setter. The setters count tracks from 0 and return 0 on
    // success; any other kind of module is refused with false.
    switch (ModuleInstanceTable::GetKind (instance))
    {
        case K::sampleZoneGroup: return samples.SetZoneGroupField (track - 1, instance, field, typed) == 0;
        case K::sampleZone: return samples.SetSampleZoneField (track - 1, instance, field, typed) == 0;
        case K::sample: return samples.SetSampleField (track - 1, instance, field, typed) == 0;
        default: return false;
    }
}

void VXDPresetChunkManager::UpdateAssignmentsOfInstance (int track, int instance)
{
    VXDProgramPreset* program = GetTrackProgram (track);
    if (program == nullptr)
        return;
    // A slot names its module by level, kind and number, so these are turned into an instance
    // before comparing. The search goes on after a match because several slots can point at the
    // same module.
    for (int parameter = 0; parameter < AssignmentSlot::parameterCount; ++parameter)
        for (int slot = 0; slot < AssignmentSlot::slotsPerParameter; ++slot)
            if (const int16_t* s = program->SlotWords (parameter, slot);
                s != nullptr && s[AssignmentSlot::type] == AssignmentSlot::moduleParameterType
                && ModuleInstanceTable::FindInstance (s[AssignmentSlot::moduleLevel], s[AssignmentSlot::moduleKind],
                                                      s[AssignmentSlot::moduleInstance])
                       == instance)
                program->UpdateAssignmentValue (parameter, slot);
}

void VXDPresetChunkManager::UpdateAssignmentsOfConnection (int track, uint32_t connectionWord)
{
    VXDProgramPreset* program = GetTrackProgram (track);
    if (program == nullptr)
        return;
    // Only the two modules are compared, not the output or input, so slots for any connection
    // between this pair are updated.
    const int source = ConnectionWord::GetSourceInstance (connectionWord);
    const int destination = ConnectionWord::GetDestinationInstance (connectionWord);
    for (int parameter = 0; parameter < AssignmentSlot::parameterCount; ++parameter)
        for (int slot = 0; slot < AssignmentSlot::slotsPerParameter; ++slot)
            if (const int16_t* s = program->SlotWords (parameter, slot);
                s != nullptr && s[AssignmentSlot::type] == AssignmentSlot::connectionAmountType
                && ModuleInstanceTable::FindInstance (s[AssignmentSlot::moduleLevel], s[AssignmentSlot::moduleKind],
                                                      s[AssignmentSlot::moduleInstance])
                       == source
                && ModuleInstanceTable::FindInstance (s[AssignmentSlot::destinationLevel], s[AssignmentSlot::destinationKind],
                                                      s[AssignmentSlot::destinationInstance])
                       == destination)
                program->UpdateAssignmentValue (parameter, slot);
}

// The arguments change places and the track goes from counting from 1 to counting from 0: track 5
// becomes index 4. Track 0 becomes -1, which ResetTrack refuses.
bool VXDPresetChunkManager::ResetToGenerator (int track, int generator)
{
    return ResetTrack (generator, track - 1);
}

//==============================================================================
bool VXDPresetChunkManager::WriteGlobalRecords (juce::OutputStream& stream) { return snapshots.WriteGlobalRecords (stream); }
bool VXDPresetChunkManager::ReadGlobalRecords (juce::InputStream& stream) { return snapshots.ReadGlobalRecords (stream); }
bool VXDPresetChunkManager::WriteTrackProgram (int track, juce::OutputStream& stream) { return snapshots.WriteTrackProgram (track, stream); }
bool VXDPresetChunkManager::ReadTrackProgram (int track, juce::InputStream& stream) { return snapshots.ReadTrackProgram (track, stream); }
bool VXDPresetChunkManager::WriteSamplePaths (int track, juce::OutputStream& stream) { return snapshots.WriteSamplePaths (track, stream); }
bool VXDPresetChunkManager::ReadSamplePaths (int track, juce::InputStream& stream) { return snapshots.ReadSamplePaths (track, stream); }

//==============================================================================
bool VXDPresetChunkManager::ReadDataPart (juce::InputStream* stream, NorvellPreset* preset) { return reader.ReadDataPart (stream, preset); }

bool VXDPresetChunkManager::ReadKit (juce::InputStream& stream, NorvellPreset* source, NorvellPreset* target)
{
    return reader.ReadKit (stream, source, target);
}

bool VXDPresetChunkManager::ReadTrack (juce::InputStream& stream, int s, int t, NorvellPreset* source, NorvellPreset* target)
{
    return reader.ReadTrack (stream, s, t, source, target);
}

bool VXDPresetChunkManager::ResetTrack (int generatorKind, int track)
{
    if (track < 0 || track >= programCount)
        return false;
    // Any result from 0 up counts as success, unlike the write calls above, which must return
    // exactly 0.
    return programs[(size_t) track]->ResetToGenerator (generatorKind) >= 0;
}

bool VXDPresetChunkManager::ReadPatterns (juce::InputStream& stream) { return reader.ReadPatterns (stream); }

// Bank and pattern numbers are not tested at this level, so the false that the interface promises
// for something that cannot be taken has to come from the reader.
bool VXDPresetChunkManager::ReadBank (juce::InputStream& stream, int sourceBank, int targetBank)
{
    return reader.ReadBank (stream, sourceBank, targetBank);
}

bool VXDPresetChunkManager::ReadPattern (juce::InputStream& stream, int sourceBank, int targetBank, int sourcePattern, int targetPattern)
{
    return reader.ReadPattern (stream, sourceBank, targetBank, sourcePattern, targetPattern);
}

} // namespace NORVELL_VEXEL
