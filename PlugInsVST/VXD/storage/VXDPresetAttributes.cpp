/*
 * Turns a project's attributes into the texts and numbers the views show, and registers the
 * attribute keys with the values they may take. The functions are static and keep no state: they
 * read the project or registry passed in and a few fixed tables. Drum categories go both ways
 * through one table, from index to name and from stored text back to index. Lane names come from
 * fixed words, track attributes or parameter names, and all pass through the same formatting.
 */
#include "VXDPresetAttributes.h"

#include "NorvellAttributeRegistry.h"
#include "VXDPreset.h"

#include "VXD/parameters/ParameterReaderInterface.h"

namespace NORVELL_VEXEL
{
namespace
{
using Registry = NorvellAttributeRegistry;

// The position in this table is the category number that old headers stored, so entries must keep
// their places.
constexpr const char* drumTypes[VXDPresetAttributes::drumTypeCount] = {
    "", "Bass Drum", "Snare Drum", "Closed Hi-Hat", "Open Hi-Hat", "Hi-Tom", "Mid-Tom", "Low-Tom", "Crash", "Clap",
    "Rimshot", "Ride", "Cym", "Perc", "", "Fx", "", "Synth", "Synth",
};

constexpr const char* characteristics[] = {
    "Acid", "Agressive", "Ambient", "Bizarre", "Bright", "Complex", "Dark", "Digital", "Ensemble",
    "Funky", "Hard", "Long", "Noise", "Quiet", "Short", "Simple", "Soft", "Soundtrack",
};

struct TagName
{
    const char* tag;
    const char* bank;
};
// Tags must stay distinct: GetBankName does not stop at the first hit, so a later duplicate would
// win.
constexpr TagName libraryTagBanks[] = {
    { "DUB", "Dubstep" }, { "HIPHOP", "Hip-Hop" }, { "EDM", "EDM" }, { "JHW", "Factory" }, { "KTL", "Vintage" },
};

constexpr const char* fixedLaneNames[] = { "Cutoff", "Resonance", "Volume", "Panning", "Aux 1", "Aux 2" };
constexpr const char* lastLaneNames[] = { "Repeat", "Shift", "Velocity" };

constexpr int firstAssignedLane = 6;
constexpr int firstModuleLane = 12;
constexpr int secondModuleLane = 24;
constexpr int firstLastLane = 36;
// The lane number is added without taking off the first lane of its group; both bases already
// allow for that. Over tracks 0 to 15, lanes 12 to 23 cover 323 + 12 = 335 up to 323 + 180 + 23 =
// 526, and lanes 24 to 35 go on from 503 + 24 = 527 up to 718.
constexpr int firstModuleLaneParameter = 323;
constexpr int secondModuleLaneParameter = 503;
constexpr int laneParametersPerTrack = 12;
} // namespace

void VXDPresetAttributes::RegisterProjectKeys (NorvellAttributeRegistry& registry)
{
    constexpr int saved = Registry::savedFlag | Registry::unqueriedFlag;
    registry.RegisterAttribute (characteristicsKey, saved | Registry::multiValuedFlag, 0);
    for (const char* value : characteristics)
        registry.AddAllowedValue (characteristicsKey, value);
    registry.RegisterAttribute (VXDProjectAttributes::projectBpmKey, saved, -1);
    registry.RegisterAttribute (styleKey, saved, 1);
    registry.RegisterAttribute (bankKey, saved | Registry::unionFlag, 1);
    registry.RegisterAttribute (libraryTagKey, saved | Registry::unionFlag, 1);
    registry.RegisterAttribute (VXDProjectAttributes::drumKey, saved, 2);
    registry.RegisterAttribute (VXDProjectAttributes::generatorKey, saved, 4);
    for (const char* value : { VXDProjectAttributes::analogGenerator, VXDProjectAttributes::physicalModelGenerator,
                               VXDProjectAttributes::sampleGenerator })
        registry.AddAllowedValue (VXDProjectAttributes::generatorKey, value);
}

void VXDPresetAttributes::RegisterBankFolderKey (NorvellAttributeRegistry& registry)
{
    registry.RegisterAttribute (NorvellPreset::factoryUserKey, Registry::savedFlag | Registry::unqueriedFlag, -1);
    registry.AddAllowedValue (NorvellPreset::factoryUserKey, NorvellPreset::factoryValue);
    registry.AddAllowedValue (NorvellPreset::factoryUserKey, NorvellPreset::userValue);
}

juce::String VXDPresetAttributes::GetBankName (const NorvellPreset& preset)
{
    juce::String bank = preset.GetAttribute (bankKey);
    // The tag only counts for a project that is not a user project. There "HIPHOP" reads "Hip-Hop"
    // whatever "Bank" says, while an unknown tag leaves the "Bank" text in place.
    if (! preset.IsUser())
    {
        const juce::String tag = preset.GetAttribute (libraryTagKey);
        for (const auto& entry : libraryTagBanks)
            if (tag == entry.tag)
                bank = entry.bank;
    }
    return bank.isEmpty() ? juce::String (defaultBankName) : bank;
}

juce::String VXDPresetAttributes::GetDrumTypeName (int index)
{
    if (index < 0 || index >= drumTypeCount)
        return {};
    // The two empty entries read as the category before them.
    if (index == 14 || index == 16)
        --index;
    return drumTypes[index];
}

int VXDPresetAttributes::DrumIndexFromName (const juce::String& name)
{
    // Searching from the top gives "Synth" 18 rather than 17, the same number as an unknown name.
    // An empty name meets the empty entry at 16, which is why DrumIndexOfAttribute tests for empty
    // text before calling.
    for (int index = drumTypeCount - 1; index >= 0; --index)
        if (name == drumTypes[index])
            return index;
    return otherDrumIndex;
}

int VXDPresetAttributes::DrumIndexOfAttribute (const juce::String& value)
{
    const juce::String text = value.trim();
    // Two digits are enough for 1 to 18, and the limit keeps longer digit strings away from the
    // conversion. "07" gives 7, "0" and "19" give 18, and "100" is looked up as a name and also
    // ends at 18.
    if (text.isNotEmpty() && text.length() <= 2 && text.containsOnly ("0123456789"))
    {
        const int number = text.getIntValue();
        return number >= 1 && number < drumTypeCount ? number : otherDrumIndex;
    }
    // The empty entries of the table name no category.
    return text.isEmpty() ? otherDrumIndex : DrumIndexFromName (text);
}

juce::String VXDPresetAttributes::GetTrackDrumType (const VXDProjectAttributes& project, int track)
{
    return project.GetTrackAttribute (track, VXDProjectAttributes::drumKey);
}

juce::String VXDPresetAttributes::GetTrackInstrumentName (const VXDPreset& project, int track)
{
    const juce::String name = project.GetTrackAttribute (track, drumNameKey);
    return name.trim().isEmpty() ? project.GetName() : name;
}

juce::String VXDPresetAttributes::GetTrackFxPresetNumKey (int track, int slot)
{
    return "Track_" + juce::String (track) + "_FX_" + juce::String (slot) + "_PresetNum";
}

juce::String VXDPresetAttributes::GetTrackFxPresetModifiedKey (int track, int slot)
{
    return "Track_" + juce::String (track) + "_FX_" + juce::String (slot) + "_PresetModified";
}

juce::String VXDPresetAttributes::GetAutomationLaneName (int lane, int track, const VXDProjectAttributes& project,
                                                         ParameterReaderInterface& parameterNames)
{
    juce::String name;
    if (lane >= 0 && lane < firstAssignedLane)
        name = fixedLaneNames[lane];
    else if (lane >= firstAssignedLane && lane < firstModuleLane)
    {
        // Lane 8 reads the key ending in 2 and, when the track has no text there, becomes
        // "Parameter 3".
        name = project.GetTrackAttribute (track, VXDProjectAttributes::assignParameterKey + juce::String (lane - firstAssignedLane));
        if (name.isEmpty())
            name = "Parameter " + juce::String (lane - firstAssignedLane + 1);
    }
    else if (lane >= firstModuleLane && lane < secondModuleLane)
        name = parameterNames.GetParameterName (firstModuleLaneParameter + laneParametersPerTrack * track + lane);
    else if (lane >= secondModuleLane && lane < firstLastLane)
        name = parameterNames.GetParameterName (secondModuleLaneParameter + laneParametersPerTrack * track + lane);
    else if (lane >= firstLastLane && lane < automationLaneCount)
        name = lastLaneNames[lane - firstLastLane];
    // A lane outside 0 to 38 arrives here with an empty name and stays empty.
    return FormatDisplayName (name);
}

juce::String VXDPresetAttributes::FormatDisplayName (const juce::String& text)
{
    juce::String result = text.toLowerCase();
    // The prefix is tested on the text as given, before lower-casing: "LPF CUTOFF" becomes "LPF
    // Cutoff", but "lpf cutoff" becomes "Lpf Cutoff".
    for (const char* prefix : { "LPF ", "BPF ", "HPF " })
        if (text.startsWith (prefix))
            result = text.substring (0, 4) + result.substring (4);

    juce::String out;
    bool capitalise = true;
    for (auto p = result.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const juce::juce_wchar c = *p;
        out << juce::String::charToString (capitalise ? juce::CharacterFunctions::toUpperCase (c) : c);
        // Only a space starts a new word, so "HI-HAT" ends as "Hi-hat".
        capitalise = c == ' ';
    }
    return out;
}

} // namespace NORVELL_VEXEL
