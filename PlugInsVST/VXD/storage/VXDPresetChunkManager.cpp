#include "VXDPresetChunkManager.h"

#include "AssignmentSlot.h"
#include "ProgramBlob.h"
#include "ProjectBlob.h"
#include "VXDParameterHandler.h"
#include "VXDPreset.h"
#include "VariantValue.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleRecordDefaults.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/parameters/ParameterIdTable.h"
#include "VXD/parameters/ParameterReaderInterface.h"
#include "platform/folders/StrictXmlReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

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

/** The parameters that belong to one track, by the first id of their group
    and the ids a track takes in it (1, 6 or 12). */
struct TrackParameterGroup
{
    int base;
    int width;
};
constexpr TrackParameterGroup trackParameterGroups[] = {
    { 112, 1 }, { 124, 1 }, { 143, 1 }, { 159, 1 }, { 175, 1 }, { 287, 1 }, { 303, 1 }, { 319, 1 }, { 770, 1 },
    { 786, 1 }, { 802, 1 }, { 191, 1 }, { 207, 1 }, { 223, 1 }, { 239, 1 }, { 255, 1 }, { 271, 1 }, { 1602, 1 },
    { 1618, 1 }, { 1506, 6 }, { 1010, 6 }, { 1106, 6 }, { 1202, 6 }, { 1298, 6 }, { 1394, 6 }, { 335, 12 }, { 527, 12 },
};

/** A little-endian reader over a byte range that never reads past its end. */
class ByteReader
{
public:
    explicit ByteReader (std::span<const uint8_t> data) : bytes (data) {}

    size_t Remaining() const noexcept { return bytes.size() - position; }
    size_t GetPosition() const noexcept { return position; }
    bool Skip (size_t count) noexcept
    {
        if (count > Remaining())
            return false;
        position += count;
        return true;
    }
    bool ReadInt32 (int32_t& value) noexcept
    {
        if (Remaining() < 4)
            return false;
        const uint8_t* b = bytes.data() + position;
        value = (int32_t) ((uint32_t) b[0] | (uint32_t) b[1] << 8 | (uint32_t) b[2] << 16 | (uint32_t) b[3] << 24);
        position += 4;
        return true;
    }
    bool ReadInt16 (int16_t& value) noexcept
    {
        if (Remaining() < 2)
            return false;
        const uint8_t* b = bytes.data() + position;
        value = (int16_t) ((uint16_t) b[0] | (uint16_t) (b[1] << 8));
        position += 2;
        return true;
    }
    /** A blob with its 32-bit length in front; false for a negative length or one past the end. */
    bool ReadFramed (std::span<const uint8_t>& blob, size_t maxBytes) noexcept
    {
        int32_t length = 0;
        if (! ReadInt32 (length) || length < 0 || (size_t) length > maxBytes || (size_t) length > Remaining())
            return false;
        blob = bytes.subspan (position, (size_t) length);
        position += (size_t) length;
        return true;
    }
    std::span<const uint8_t> Rest() const noexcept { return bytes.subspan (position); }

private:
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

/** A decimal integer and nothing else (no sign but a leading minus). */
bool ReadInteger (const juce::String& text, int& value)
{
    const std::string s = text.toStdString();
    const char* end = s.data() + s.size();
    const auto [stop, failure] = std::from_chars (s.data(), end, value);
    return failure == std::errc() && stop == end;
}

/** A decimal number (or "inf" or "nan"), signed or not, and nothing else;
    one beyond the range of a double reads as NaN. */
bool ReadNumber (const juce::String& text, double& value)
{
    const std::string s = text.toStdString();
    const char* begin = s.data();
    const char* end = begin + s.size();
    if (end - begin > 1 && *begin == '+' && begin[1] != '-')
        ++begin;
    const auto [stop, failure] = std::from_chars (begin, end, value);
    if (failure == std::errc::result_out_of_range && stop == end)
    {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    return failure == std::errc() && stop == end;
}

/** The project blob must be one whose pattern store the reader can take. */
bool IsReadableProjectBlob (std::span<const uint8_t> blob) noexcept
{
    if (blob.size() < ProjectBlob::headBytes || ! ProjectBlob::HasMagic (blob))
        return false;
    size_t position = ProjectBlob::headBytes;
    return PatternStore::Skip (blob[ProjectBlob::magicBytes], blob, position);
}

bool IsReadableProgramBlob (std::span<const uint8_t> blob) noexcept
{
    return blob.size() >= ProgramBlob::headBytes && ProgramBlob::HasMagic (blob);
}

/** The id whose range holds a stored value: the id the value ends up in,
    which for the values a version-4 program's load exchanges is the other one. */
int RangeIdOf (int id, const VXDPresetChunkManager::ParsedDataPart& parsed) noexcept
{
    int track = -1;
    const int partner = DataPartUpgrade::ExchangePartner (id, track);
    if (partner < 0)
        return id;
    const std::span<const uint8_t> blob = parsed.programBlobs[(size_t) track];
    return blob.size() > ProgramBlob::magicBytes && blob[ProgramBlob::magicBytes] == DataPartUpgrade::exchangingProgramVersion ? partner
                                                                                                                                  : id;
}

/** The parameter list: text up to its zero byte or the end. A list that
    does not read whole (cut short, damaged, too large) refuses the data part:
    taking part of it would leave the other values at their defaults. */
bool ParseParameters (std::span<const uint8_t> rest, VXDPresetChunkManager::ParsedDataPart& parsed, juce::String& error)
{
    using C = VXDPresetChunkManager;
    const auto* text = reinterpret_cast<const char*> (rest.data());
    const size_t textLength = rest.empty() ? 0 : strnlen (text, rest.size());
    const auto root = textLength > 0 ? platform::StrictXmlReader::Parse (text, textLength, C::maxParameterListBytes,
                                                                          C::maxParameterElements)
                                     : nullptr;
    if (root == nullptr)
    {
        error = textLength == 0 ? "the parameter list is missing" : "the parameter list is cut short, damaged or too large";
        return false;
    }

    parsed.hasParameters = true;
    parsed.parameters.reserve ((size_t) root->getNumChildElements());
    for (auto* child : root->getChildIterator())
    {
        int id = -1;
        double value = 0.0;
        const bool idRead = ! child->hasAttribute ("id") || ReadInteger (child->getStringAttribute ("id"), id);
        const bool valueRead = ! child->hasAttribute ("value") || ReadNumber (child->getStringAttribute ("value"), value);
        if (! idRead || ! valueRead)
        {
            error = "the parameter list holds a value that is not a number";
            return false;
        }
        // Values that are no finite number (older lists may hold "inf") keep their defaults.
        if (! C::IsPresetParameterId (id) || ! std::isfinite (value))
            continue;
        // An id the table gives no form has no range to hold it to: it reads
        // back as the instance wrote it (818 to 833 start at 6).
        const int rangeId = RangeIdOf (id, parsed);
        if (ParameterIdTable::Describe (rangeId).range == ParameterRange::unlisted)
        {
            const double largest = std::numeric_limits<float>::max();
            parsed.parameters.emplace_back (id, (float) std::clamp (value, -largest, largest));
            continue;
        }
        const ParameterValueRange range = ParameterIdTable::GetValueRange (rangeId);
        parsed.parameters.emplace_back (id, (float) std::clamp (value, (double) range.lowest, (double) range.highest));
    }
    return true;
}

/** The project-wide values a preset's attributes give, when it is a project. */
void ReadAttributes (VXDParameterHandler& handler, const NorvellPreset* preset)
{
    if (const auto* project = dynamic_cast<const VXDPreset*> (preset))
        handler.GetStore().ReadProjectAttributes (*project);
}
/** A track's program from its stored blob; no blob gives the built-in program. */
void LoadProgramBlob (VXDProgramPreset& program, std::span<const uint8_t> blob)
{
    if (blob.empty())
    {
        program.Read (nullptr);
        return;
    }
    program.Reset (true);
    program.Parse (blob);
}

} // namespace

//==============================================================================
VXDPresetChunkManager::VXDPresetChunkManager (VXDParameterHandler& handler)
    : parameterHandler (handler),
      project (std::make_unique<VXDProjectPreset>()),
      samples (programs, handler),
      upgrade (handler, *project, programs, samples)
{
    for (int t = 0; t < programCount; ++t)
        programs[(size_t) t] = std::make_unique<VXDProgramPreset> (t + 1);
}

VXDPresetChunkManager::~VXDPresetChunkManager() = default;

juce::File VXDPresetChunkManager::FolderOf (const NorvellPreset* preset)
{
    return preset != nullptr && preset->GetFile() != juce::File() ? preset->GetFolder() : juce::File();
}

std::span<const uint8_t> VXDPresetChunkManager::Bytes (juce::InputStream& stream, juce::MemoryBlock& copy)
{
    // A data part already in memory (the usual case: inflated from its file) is read where it lies.
    if (auto* memory = dynamic_cast<juce::MemoryInputStream*> (&stream))
    {
        const auto position = (size_t) memory->getPosition();
        const auto size = memory->getDataSize();
        const auto* data = static_cast<const uint8_t*> (memory->getData());
        memory->setPosition ((juce::int64) size);
        return position <= size ? std::span<const uint8_t> (data + position, size - position) : std::span<const uint8_t>();
    }
    stream.readIntoMemoryBlock (copy, (juce::int64) maxDataPartBytes);
    return { static_cast<const uint8_t*> (copy.getData()), copy.getSize() };
}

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
        std::snprintf (value, sizeof (value), "%.9g", (double) parameterHandler.GetValue (id));
        child->setAttribute ("value", value);
    }
    return root.toString (juce::XmlElement::TextFormat().withoutHeader());
}

bool VXDPresetChunkManager::WriteDataPart (juce::OutputStream& stream, NorvellPreset* preset)
{
    if (! stream.writeShort ((short) dataPartVersion) || project->Write (stream) != 0
        || samples.WriteSamplePaths (stream, FolderOf (preset)) != 0)
        return false;
    for (const auto& program : programs)
        if (program->Write (stream) != 0)
            return false;
    return stream.writeString (CreateParameterXml());
}

bool VXDPresetChunkManager::ParseDataPart (const void* data, size_t size, ParsedDataPart& parsed, juce::String& error)
{
    parsed = ParsedDataPart();
    ByteReader reader ({ static_cast<const uint8_t*> (data), data != nullptr ? size : 0 });

    int16_t version = 0;
    if (! reader.ReadInt16 (version) || version < 1 || version > dataPartVersion)
    {
        error = "the data part has an unknown version";
        return false;
    }
    parsed.version = version;

    if (! reader.ReadFramed (parsed.projectBlob, ProjectBlob::maxStoredBytes))
    {
        error = "the project blob is truncated";
        return false;
    }
    if (! parsed.projectBlob.empty() && ! IsReadableProjectBlob (parsed.projectBlob))
    {
        error = "the project blob is damaged";
        return false;
    }

    if (version >= firstSamplePathVersion)
    {
        const size_t listBytes = SamplePathList::ListBytes (reader.Rest());
        juce::MemoryInputStream list (reader.Rest().data(), std::min (listBytes, reader.Remaining()), false);
        if (listBytes == 0 || listBytes > reader.Remaining() || ! SamplePathList::Read (list, parsed.samplePaths, error)
            || ! reader.Skip (listBytes))
        {
            error = "the sample-path list is damaged (" + error + ")";
            return false;
        }
        parsed.hasSamplePaths = true;
    }

    for (auto& blob : parsed.programBlobs)
    {
        if (! reader.ReadFramed (blob, ProgramBlob::maxStoredBytes))
        {
            error = "a program blob is truncated";
            return false;
        }
        if (! blob.empty() && ! IsReadableProgramBlob (blob))
        {
            error = "a program blob is damaged";
            return false;
        }
    }
    return ParseParameters (reader.Rest(), parsed, error);
}

void VXDPresetChunkManager::ApplyPrograms (const ParsedDataPart& parsed, NorvellPreset* target, NorvellPreset* source)
{
    for (int t = 0; t < programCount; ++t)
    {
        LoadProgramBlob (*programs[(size_t) t], parsed.programBlobs[(size_t) t]);
        samples.ForgetStoredHandles (t + 1);
        if (parsed.version < firstSamplePathVersion)
            upgrade.UpgradeLegacySampleProgram (t, target, source != nullptr ? t : -1, source);
    }
}

void VXDPresetChunkManager::ApplyParameters (const ParsedDataPart& parsed)
{
    for (const auto& [id, value] : parsed.parameters)
        parameterHandler.SetValue (id, value);
}

bool VXDPresetChunkManager::ReadDataPart (juce::InputStream* stream, NorvellPreset* preset)
{
    if (stream == nullptr)
    {
        lastReadError.clear();
        parameterHandler.ResetStoredDefaults();
        ReadAttributes (parameterHandler, preset);
        project->Read (nullptr);
        samples.ClearSamplePaths();
        for (auto& program : programs)
            program->Read (nullptr);
        return true;
    }

    // The version and everything else are checked before anything changes.
    juce::MemoryBlock copy;
    const std::span<const uint8_t> bytes = Bytes (*stream, copy);
    ParsedDataPart parsed;
    lastReadError.clear();
    if (! ParseDataPart (bytes.data(), bytes.size(), parsed, lastReadError))
        return false;
    ApplyDataPart (parsed, preset);
    return true;
}

void VXDPresetChunkManager::ApplyDataPart (const ParsedDataPart& parsed, NorvellPreset* preset)
{
    lastReadError.clear();
    parameterHandler.ResetStoredDefaults();
    ReadAttributes (parameterHandler, preset);
    if (parsed.hasSamplePaths)
    {
        samples.ApplySamplePaths (parsed.samplePaths, FolderOf (preset), true);
        samples.TellEntriesLeftOut (parsed.samplePaths, -1);
    }
    // The programs come first: they say how each track's steps are validated,
    // which is then done as the pattern store is read, while its steps are at
    // hand, instead of in a second pass over the whole store.
    ApplyPrograms (parsed, preset, nullptr);
    // A blob too short for its store leaves the store as it was: validated below.
    bool stepsValidated = false;
    if (parsed.projectBlob.empty())
        project->Read (nullptr);
    else
    {
        const PatternStore::TrackValidation validation = upgrade.GetStepValidation();
        stepsValidated = project->ParseBlob (parsed.projectBlob, &validation) != VXDProjectPreset::wrongMagic;
    }
    ApplyParameters (parsed);
    upgrade.ApplyLoadedProject (parsed.version, preset, stepsValidated);
    upgrade.UpgradePatternLanes (parsed.version, -1, -1, -1);
}

bool VXDPresetChunkManager::ReadKit (juce::InputStream& stream, NorvellPreset* source, NorvellPreset* target)
{
    juce::MemoryBlock copy;
    const std::span<const uint8_t> bytes = Bytes (stream, copy);
    ParsedDataPart parsed;
    lastReadError.clear();
    if (! ParseDataPart (bytes.data(), bytes.size(), parsed, lastReadError))
        return false;
    lastReadError.clear();

    ReadAttributes (parameterHandler, source);
    // Only the kit's part of the project: track filters, mixers, effects and levels.
    if (parsed.projectBlob.empty())
        project->ReadGlobalRecords (nullptr);
    else
        project->ParseGlobalRecords (parsed.projectBlob);
    if (parsed.hasSamplePaths)
    {
        samples.ApplySamplePaths (parsed.samplePaths, FolderOf (source), true);
        samples.TellEntriesLeftOut (parsed.samplePaths, -1);
    }
    ApplyPrograms (parsed, target, source);
    ApplyParameters (parsed);
    upgrade.ApplyLoadedProject (parsed.version, target);
    return true;
}

bool VXDPresetChunkManager::ReadTrack (juce::InputStream& stream, int s, int t, NorvellPreset* source, NorvellPreset* target)
{
    if (s < 0 || s >= programCount || t < 0 || t >= programCount)
        return false;
    juce::MemoryBlock copy;
    const std::span<const uint8_t> bytes = Bytes (stream, copy);
    ParsedDataPart parsed;
    lastReadError.clear();
    if (! ParseDataPart (bytes.data(), bytes.size(), parsed, lastReadError))
        return false;
    lastReadError.clear();

    if (const auto* project = dynamic_cast<const VXDPreset*> (source))
        parameterHandler.GetStore().ReadTrackAttributes (*project, s, t);

    if (parsed.version == firstSamplePathVersion)
    {
        samples.SwitchTrackSampleSet (t + 1);
        samples.ApplySlot (parsed.samplePaths[(size_t) s], t, FolderOf (source));
        samples.TellEntriesLeftOut (parsed.samplePaths, s);
    }
    LoadProgramBlob (*programs[(size_t) t], parsed.programBlobs[(size_t) s]);
    samples.ForgetStoredHandles (t + 1);
    if (parsed.version != firstSamplePathVersion)
        upgrade.UpgradeLegacySampleProgram (t, target, s, source);

    // The source's values of its track's parameters become the target track's.
    std::vector<float> table ((size_t) presetParameterCount, 0.0f);
    std::vector<bool> given ((size_t) presetParameterCount, false);
    for (const auto& [id, value] : parsed.parameters)
    {
        table[(size_t) id] = value;
        given[(size_t) id] = true;
    }
    for (const auto& group : trackParameterGroups)
        for (int j = 0; j < group.width; ++j)
        {
            const int from = group.base + group.width * s + j;
            if (given[(size_t) from])
                parameterHandler.SetValue (group.base + group.width * t + j, table[(size_t) from]);
        }

    upgrade.SyncTrackParameters (t, target);
    return true;
}

bool VXDPresetChunkManager::ResetTrack (int generatorKind, int track)
{
    if (track < 0 || track >= programCount)
        return false;
    return programs[(size_t) track]->ResetToGenerator (generatorKind) >= 0;
}

bool VXDPresetChunkManager::ReadVersionAndProjectBlob (juce::InputStream& stream, int& version, juce::MemoryBlock& copy,
                                                       std::span<const uint8_t>& blob)
{
    // Only the version and the project blob: nothing after it is read.
    char versionBytes[2];
    if (stream.read (versionBytes, 2) != 2)
        return false;
    version = (int16_t) juce::ByteOrder::littleEndianShort (versionBytes);
    char lengthBytes[4];
    if (version < 1 || version > dataPartVersion || stream.read (lengthBytes, 4) != 4)
        return false;
    const auto length = (int32_t) juce::ByteOrder::littleEndianInt (lengthBytes);
    const juce::int64 remaining = stream.getNumBytesRemaining();
    if (length <= 0 || (size_t) length > ProjectBlob::maxStoredBytes || (remaining >= 0 && remaining < length))
        return false;
    if (auto* memory = dynamic_cast<juce::MemoryInputStream*> (&stream))
    {
        blob = { static_cast<const uint8_t*> (memory->getData()) + memory->getPosition(), (size_t) length };
        memory->setPosition (memory->getPosition() + length);
    }
    else
    {
        if (stream.readIntoMemoryBlock (copy, length) != (size_t) length)
            return false;
        blob = { static_cast<const uint8_t*> (copy.getData()), copy.getSize() };
    }
    return IsReadableProjectBlob (blob);
}

bool VXDPresetChunkManager::ReadPatterns (juce::InputStream& stream)
{
    lastReadError = "its patterns are damaged";
    int version = 0;
    juce::MemoryBlock copy;
    std::span<const uint8_t> blob;
    if (! ReadVersionAndProjectBlob (stream, version, copy, blob))
        return false;
    size_t position = ProjectBlob::headBytes;
    if (! project->GetPatternReader().ReadPatternStore (blob[ProjectBlob::magicBytes], blob, position))
        return false;
    upgrade.UpgradePatternLanes (version, -1, -1, -1);
    lastReadError.clear();
    return true;
}

bool VXDPresetChunkManager::ReadBank (juce::InputStream& stream, int sourceBank, int targetBank)
{
    lastReadError = "its patterns are damaged";
    int version = 0;
    juce::MemoryBlock copy;
    std::span<const uint8_t> blob;
    if (sourceBank < 0 || sourceBank > 3 || targetBank < 0 || targetBank > 3
        || ! ReadVersionAndProjectBlob (stream, version, copy, blob))
        return false;
    size_t position = ProjectBlob::headBytes;
    if (! project->GetPatternReader().ReadBankFrom (blob[ProjectBlob::magicBytes], blob, position, (uint8_t) sourceBank,
                                                    (uint8_t) targetBank))
        return false;
    upgrade.UpgradePatternLanes (version, targetBank, -1, -1);
    lastReadError.clear();
    return true;
}

bool VXDPresetChunkManager::ReadPattern (juce::InputStream& stream, int sourceBank, int targetBank, int sourcePattern,
                                         int targetPattern)
{
    lastReadError = "its patterns are damaged";
    int version = 0;
    juce::MemoryBlock copy;
    std::span<const uint8_t> blob;
    if (sourceBank < 0 || sourceBank > 3 || targetBank < 0 || targetBank > 3 || sourcePattern < 0 || sourcePattern > 15
        || targetPattern < 0 || targetPattern > 15 || ! ReadVersionAndProjectBlob (stream, version, copy, blob))
        return false;
    size_t position = ProjectBlob::headBytes;
    if (! project->GetPatternReader().ReadPatternFrom (blob[ProjectBlob::magicBytes], blob, position, (uint8_t) sourceBank,
                                                       (uint8_t) sourcePattern, (uint8_t) targetBank, (uint8_t) targetPattern))
        return false;
    upgrade.UpgradePatternLanes (version, targetBank, targetPattern, -1);
    lastReadError.clear();
    return true;
}

//==============================================================================
void VXDPresetChunkManager::DumpPitchAssignments (ParameterReaderInterface* parameters, bool verbose, juce::OutputStream* out,
                                                  int (&counters)[pitchAssignmentCounterCount])
{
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

VXDProgramPreset* VXDPresetChunkManager::GetTrackProgram (int track) noexcept
{
    return GetProgramAt (track - 1);
}

void VXDPresetChunkManager::SetCurrentTrack (int track) noexcept
{
    if (track >= 1 && track <= programCount)
        currentTrack = track;
}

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
    return const_cast<VXDPresetChunkManager*> (this)->GetModuleRecord (track, instance, lengthWords);
}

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
    if (kind < K::sample || kind > K::sampleInstrument)
        return nullptr;
    int length = 0;
    int16_t* record = GetModuleRecord (track, instance, length);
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

int VXDPresetChunkManager::AddModule (int track, int instance)
{
    VXDProgramPreset* program = GetTrackProgram (track);
    int length = 0;
    int16_t* record = program != nullptr ? program->GetRecord (instance, length) : nullptr;
    if (record == nullptr || length < ModuleRecordHeader::shortHeaderWords)
        return -1;
    const bool isLong = ModuleRecordHeader::IsLong (record);
    if (isLong ? ModuleRecordHeader::IsValid (record) : length > validWord && record[validWord] != notPresent)
        return 0;
    if (instance <= VXDProgramPreset::lastVoiceInstance)
        return program->AddModule (instance, 0, -1, -1);
    if (ModuleRecordDefaults::WriteForInstance (instance, { record, (size_t) length }) <= 0)
        return -1;
    if (ModuleRecordHeader::IsLong (record))
        record[1] = (int16_t) ((uint16_t) record[1] | ModuleRecordHeader::presentBit);
    else if (length > validWord)
        record[validWord] = 0;
    return 0;
}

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

bool VXDPresetChunkManager::ResetToGenerator (int track, int generator)
{
    return ResetTrack (generator, track - 1);
}

//==============================================================================
bool VXDPresetChunkManager::WriteGlobalRecords (juce::OutputStream& stream)
{
    bool written = true;
    for (int instance = VXDProjectPreset::firstInstance; instance <= VXDProjectPreset::lastInstance; ++instance)
    {
        const std::span<const int16_t> record = project->GetStoredRecordWords (instance);
        written = stream.writeInt ((int) record.size()) && written;
        if (! record.empty())
            written = stream.write (record.data(), record.size() * sizeof (int16_t)) && written;
    }
    return written;
}

bool VXDPresetChunkManager::ReadGlobalRecords (juce::InputStream& stream)
{
    // Read and checked whole first: the records keep their lengths.
    std::vector<std::vector<int16_t>> read;
    for (int instance = VXDProjectPreset::firstInstance; instance <= VXDProjectPreset::lastInstance; ++instance)
    {
        const int length = (int) project->GetStoredRecordWords (instance).size();
        // Snapshot streams (decompressors) may not know their length: the read says what came.
        char lengthBytes[4];
        if (stream.read (lengthBytes, 4) != 4 || (int) juce::ByteOrder::littleEndianInt (lengthBytes) != length
            || length > maxSnapshotRecordWords)
            return false;
        std::vector<int16_t> words ((size_t) length);
        const auto bytes = (int) (words.size() * sizeof (int16_t));
        if (bytes > 0 && stream.read (words.data(), bytes) != bytes)
            return false;
        read.push_back (std::move (words));
    }
    for (int instance = VXDProjectPreset::firstInstance; instance <= VXDProjectPreset::lastInstance; ++instance)
    {
        const std::vector<int16_t>& words = read[(size_t) (instance - VXDProjectPreset::firstInstance)];
        if (! words.empty())
            std::memcpy (project->GetStoredRecord (instance), words.data(), words.size() * sizeof (int16_t));
    }
    return true;
}

bool VXDPresetChunkManager::WriteTrackProgram (int track, juce::OutputStream& stream)
{
    VXDProgramPreset* program = GetProgramAt (track);
    return program != nullptr && program->Write (stream) == 0;
}

bool VXDPresetChunkManager::ReadTrackProgram (int track, juce::InputStream& stream)
{
    VXDProgramPreset* program = GetProgramAt (track);
    if (program == nullptr)
        return false;
    // Read whole and tried on a scratch program first, so that bytes that do
    // not read leave the track's program as it was.
    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock (bytes);
    auto scratch = std::make_unique<VXDProgramPreset> (track + 1);
    juce::MemoryInputStream trial (bytes, false);
    if (scratch->Read (&trial) != 0)
        return false;
    juce::MemoryInputStream in (bytes, false);
    return program->Read (&in) == 0;
}

bool VXDPresetChunkManager::WriteSamplePaths (int track, juce::OutputStream& stream)
{
    return track >= 0 && track < programCount && samples.WriteSamplePaths (stream, samples.GetTrackProjectFolder (track + 1)) == 0;
}

bool VXDPresetChunkManager::ReadSamplePaths (int track, juce::InputStream& stream)
{
    return track >= 0 && track < programCount
           && samples.ReadSamplePaths (stream, track, track, samples.GetTrackProjectFolder (track + 1)) == 0;
}

} // namespace NORVELL_VEXEL
