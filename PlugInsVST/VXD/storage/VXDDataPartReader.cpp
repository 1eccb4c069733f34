/*
 * Puts stored data parts, or pieces of them, into the instance's parameters, project, programs and
 * samples, which it holds by reference and changes in place. The parser checks the bytes first;
 * the spans it returns point into the stream's memory or a local copy, so that storage must
 * outlive the apply step. A whole load resets the defaults, then applies attributes, sample paths,
 * programs, patterns and parameter values before the final upgrade. Kit and track reads reuse the
 * same helpers without the reset, and the pattern reads stop after the project blob.
 */
#include "VXDDataPartReader.h"

#include "ProjectBlob.h"
#include "VXDParameterHandler.h"
#include "VXDPreset.h"
#include "VXDProgramPreset.h"

#include <vector>

namespace NORVELL_VEXEL
{
namespace
{
/** The parameters that belong to one track, by the first id of their group
    and the ids a track takes in it (1, 6 or 12). */
struct TrackParameterGroup
{
    int base;
    int width;
};
// A track's ids start at base + width * track: in { 1506, 6 } track 2 holds 1518 to 1523.
// ReadTrack indexes its tables with these ids unchecked, so the last track's ids must stay below
// presetParameterCount.
constexpr TrackParameterGroup trackParameterGroups[] = {
    { 112, 1 }, { 124, 1 }, { 143, 1 }, { 159, 1 }, { 175, 1 }, { 287, 1 }, { 303, 1 }, { 319, 1 }, { 770, 1 },
    { 786, 1 }, { 802, 1 }, { 191, 1 }, { 207, 1 }, { 223, 1 }, { 239, 1 }, { 255, 1 }, { 271, 1 }, { 1602, 1 },
    { 1618, 1 }, { 1506, 6 }, { 1010, 6 }, { 1106, 6 }, { 1202, 6 }, { 1298, 6 }, { 1394, 6 }, { 335, 12 }, { 527, 12 },
};

/** The project-wide values a preset's attributes give, when it is a project. */
void ReadAttributes (VXDParameterHandler& handler, const NorvellPreset* preset)
{
    // A null preset, or one that is not a project, leaves the stored values as they are.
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
    // The parser checked only this blob's size and magic; its contents are first read here. The
    // reset has to come first, or it would undo what Parse sets.
    program.Reset (true);
    program.Parse (blob);
}

} // namespace

juce::File VXDDataPartReader::FolderOf (const NorvellPreset* preset)
{
    return preset != nullptr && preset->GetFile() != juce::File() ? preset->GetFolder() : juce::File();
}

void VXDDataPartReader::ApplyPrograms (const Parsed& parsed, NorvellPreset* target, NorvellPreset* source)
{
    for (int t = 0; t < programCount; ++t)
    {
        LoadProgramBlob (*programs[(size_t) t], parsed.programBlobs[(size_t) t]);
        samples.ForgetStoredHandles (t + 1);
        // Parts before version 6 carry no sample-path list, so their programs go through the
        // upgrade once loaded. A kit read names source track t; a whole load has no separate
        // source and passes -1.
        if (parsed.version < firstSamplePathVersion)
            upgrade.UpgradeLegacySampleProgram (t, target, source != nullptr ? t : -1, source);
    }
}

void VXDDataPartReader::ApplyParameters (const Parsed& parsed)
{
    // Values go in list order, so an id listed twice is set twice, the later value last. The
    // parser has already dropped non-finite values and clamped the others.
    for (const auto& [id, value] : parsed.parameters)
        parameterHandler.SetValue (id, value);
}

bool VXDDataPartReader::ReadDataPart (juce::InputStream* stream, NorvellPreset* preset)
{
    if (stream == nullptr)
    {
        lastReadError.clear();
        parameterHandler.ResetStoredDefaults();
        ReadAttributes (parameterHandler, preset);
        project.Read (nullptr);
        samples.ClearSamplePaths();
        for (auto& program : programs)
            program->Read (nullptr);
        return true;
    }

    // The version and everything else are checked before anything changes.
    juce::MemoryBlock copy;
    // The copy stays empty when the stream is already in memory. It is declared before the parsed
    // data and must stay in scope until ApplyDataPart returns.
    const std::span<const uint8_t> bytes = VXDDataPartParser::Bytes (*stream, copy);
    Parsed parsed;
    lastReadError.clear();
    if (! VXDDataPartParser::Parse (bytes.data(), bytes.size(), parsed, lastReadError))
        return false;
    ApplyDataPart (parsed, preset);
    return true;
}

void VXDDataPartReader::ApplyDataPart (const Parsed& parsed, NorvellPreset* preset)
{
    lastReadError.clear();
    // The reset precedes both the attributes and the parameter list, so an id the list leaves out
    // keeps its default instead of the previous project's value.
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
        project.Read (nullptr);
    else
    {
        const PatternStore::TrackValidation validation = upgrade.GetStepValidation();
        stepsValidated = project.ParseBlob (parsed.projectBlob, &validation) != VXDProjectPreset::wrongMagic;
    }
    ApplyParameters (parsed);
    // Runs after programs, patterns and parameters are all in place. The flag is still false for
    // the built-in project, whose steps did not pass through the validating read above.
    upgrade.ApplyLoadedProject (parsed.version, preset, stepsValidated);
    // With -1 for bank and pattern the upgrade is not narrowed to one of them; ReadBank and
    // ReadPattern pass their targets instead.
    upgrade.UpgradePatternLanes (parsed.version, -1, -1, -1);
}

bool VXDDataPartReader::ReadKit (juce::InputStream& stream, NorvellPreset* source, NorvellPreset* target)
{
    juce::MemoryBlock copy;
    const std::span<const uint8_t> bytes = VXDDataPartParser::Bytes (stream, copy);
    Parsed parsed;
    lastReadError.clear();
    if (! VXDDataPartParser::Parse (bytes.data(), bytes.size(), parsed, lastReadError))
        return false;
    lastReadError.clear();

    // No defaults are restored here, unlike in a whole load: a parameter missing from the kit's
    // list keeps the instance's current value.
    ReadAttributes (parameterHandler, source);
    // Only the kit's part of the project: track filters, mixers, effects and levels.
    if (parsed.projectBlob.empty())
        project.ReadGlobalRecords (nullptr);
    else
        project.ParseGlobalRecords (parsed.projectBlob);
    if (parsed.hasSamplePaths)
    {
        // Relative paths resolve against the source's folder, since the list was stored with that
        // project and not with the target.
        samples.ApplySamplePaths (parsed.samplePaths, FolderOf (source), true);
        samples.TellEntriesLeftOut (parsed.samplePaths, -1);
    }
    ApplyPrograms (parsed, target, source);
    ApplyParameters (parsed);
    upgrade.ApplyLoadedProject (parsed.version, target);
    return true;
}

bool VXDDataPartReader::ReadTrack (juce::InputStream& stream, int s, int t, NorvellPreset* source, NorvellPreset* target)
{
    if (s < 0 || s >= programCount || t < 0 || t >= programCount)
        return false;
    juce::MemoryBlock copy;
    const std::span<const uint8_t> bytes = VXDDataPartParser::Bytes (stream, copy);
    Parsed parsed;
    lastReadError.clear();
    if (! VXDDataPartParser::Parse (bytes.data(), bytes.size(), parsed, lastReadError))
        return false;
    lastReadError.clear();

    if (const auto* sourceProject = dynamic_cast<const VXDPreset*> (source))
        parameterHandler.GetStore().ReadTrackAttributes (*sourceProject, s, t);

    // Equality is enough because the parser refuses versions above 6. The opposite test below
    // sends parts without a path list to the legacy upgrade.
    if (parsed.version == firstSamplePathVersion)
    {
        samples.SwitchTrackSampleSet (t + 1);
        // The slot is picked by source track s but applied to target track t, as is the program
        // blob below.
        samples.ApplySlot (parsed.samplePaths[(size_t) s], t, FolderOf (source));
        samples.TellEntriesLeftOut (parsed.samplePaths, s);
    }
    LoadProgramBlob (*programs[(size_t) t], parsed.programBlobs[(size_t) s]);
    samples.ForgetStoredHandles (t + 1);
    if (parsed.version != firstSamplePathVersion)
        upgrade.UpgradeLegacySampleProgram (t, target, s, source);

    // The source's values of its track's parameters become the target track's.
    std::vector<float> table ((size_t) presetParameterCount, 0.0f);
    // Tells a listed value of 0 from an id that was not listed; the latter leaves the target
    // track's value alone.
    std::vector<bool> given ((size_t) presetParameterCount, false);
    for (const auto& [id, value] : parsed.parameters)
    {
        // The parser kept only ids from 0 to presetParameterCount - 1, so they can index the
        // tables directly.
        table[(size_t) id] = value;
        given[(size_t) id] = true;
    }
    for (const auto& group : trackParameterGroups)
        for (int j = 0; j < group.width; ++j)
        {
            // For { 335, 12 }, s = 2, t = 5 and j = 3, the value of id 362 goes to id 398.
            const int from = group.base + group.width * s + j;
            if (given[(size_t) from])
                parameterHandler.SetValue (group.base + group.width * t + j, table[(size_t) from]);
        }

    // Comes last because it needs the track's new program and its new parameter values.
    upgrade.SyncTrackParameters (t, target);
    return true;
}

bool VXDDataPartReader::ReadPatterns (juce::InputStream& stream)
{
    // Set up front so that each early return below reports it; cleared once the read has
    // succeeded.
    lastReadError = "its patterns are damaged";
    int version = 0;
    juce::MemoryBlock copy;
    std::span<const uint8_t> blob;
    // Also false for a project blob of length 0, so a part that stands for the built-in project
    // gives no patterns.
    if (! VXDDataPartParser::ReadVersionAndProjectBlob (stream, version, copy, blob))
        return false;
    size_t position = ProjectBlob::headBytes;
    // The byte behind the magic can be read unchecked, as the parser required a full head. The
    // position starts behind that head, where the pattern store begins.
    if (! project.GetPatternReader().ReadPatternStore (blob[ProjectBlob::magicBytes], blob, position))
        return false;
    upgrade.UpgradePatternLanes (version, -1, -1, -1);
    lastReadError.clear();
    return true;
}

bool VXDDataPartReader::ReadBank (juce::InputStream& stream, int sourceBank, int targetBank)
{
    lastReadError = "its patterns are damaged";
    int version = 0;
    juce::MemoryBlock copy;
    std::span<const uint8_t> blob;
    // Checked before the stream is touched and before the casts to uint8_t below, which would turn
    // a bank of 256 into 0.
    if (sourceBank < 0 || sourceBank > 3 || targetBank < 0 || targetBank > 3
        || ! VXDDataPartParser::ReadVersionAndProjectBlob (stream, version, copy, blob))
        return false;
    size_t position = ProjectBlob::headBytes;
    if (! project.GetPatternReader().ReadBankFrom (blob[ProjectBlob::magicBytes], blob, position, (uint8_t) sourceBank,
                                                    (uint8_t) targetBank))
        return false;
    // Only the target bank is upgraded, by the source part's version; the other banks did not come
    // from it.
    upgrade.UpgradePatternLanes (version, targetBank, -1, -1);
    lastReadError.clear();
    return true;
}

bool VXDDataPartReader::ReadPattern (juce::InputStream& stream, int sourceBank, int targetBank, int sourcePattern,
                                         int targetPattern)
{
    lastReadError = "its patterns are damaged";
    int version = 0;
    juce::MemoryBlock copy;
    std::span<const uint8_t> blob;
    if (sourceBank < 0 || sourceBank > 3 || targetBank < 0 || targetBank > 3 || sourcePattern < 0 || sourcePattern > 15
        || targetPattern < 0 || targetPattern > 15 || ! VXDDataPartParser::ReadVersionAndProjectBlob (stream, version, copy, blob))
        return false;
    size_t position = ProjectBlob::headBytes;
    if (! project.GetPatternReader().ReadPatternFrom (blob[ProjectBlob::magicBytes], blob, position, (uint8_t) sourceBank,
                                                       (uint8_t) sourcePattern, (uint8_t) targetBank, (uint8_t) targetPattern))
        return false;
    // Narrowed to the one pattern just replaced, so its neighbours in the bank are not upgraded by
    // a version that is not theirs.
    upgrade.UpgradePatternLanes (version, targetBank, targetPattern, -1);
    lastReadError.clear();
    return true;
}

} // namespace NORVELL_VEXEL
