#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class NorvellAttributeRegistry;
class NorvellPreset;
class ParameterReaderInterface;
class VXDPreset;
class VXDProjectAttributes;

/** The attribute keys of a project with their registered behaviour, the drum
    categories, and the texts the views make of attributes (bank names,
    instrument names, automation-lane names, effect-preset keys). */
class VXDPresetAttributes
{
public:
    static constexpr const char* characteristicsKey = "Characteristics";
    static constexpr const char* styleKey = "Style";
    static constexpr const char* bankKey = "Bank";
    static constexpr const char* libraryTagKey = "VexelByGenreVersion";
    static constexpr const char* drumNameKey = "Drum_name";             // per track
    static constexpr const char* presetAuthorKey = "PresetAuthor";
    static constexpr const char* authorImageKey = "PresetAuthorImage";
    static constexpr const char* kitNameKey = "KitName";
    static constexpr const char* kitKey = "Kit";
    static constexpr const char* oldExpansionKey = "KtlPreset";
    static constexpr const char* defaultBankName = "Default";
    static constexpr const char* trueText = "True";
    static constexpr const char* falseText = "False";

    // Library tags of factory projects.
    static constexpr const char* factoryTag = "JHW";
    static constexpr const char* vintageTag = "KTL";

    static constexpr int drumTypeCount = 19;
    static constexpr int otherDrumIndex = 18;
    static constexpr int automationLaneCount = 39;

    /** Registers the keys of a project but "Fact_User" (the preset manager
        registers that one after its first scan), with their flags, numbers
        and allowed values. */
    static void RegisterProjectKeys (NorvellAttributeRegistry& registry);
    /** Registers "Fact_User" with its values "Factory" and "User". */
    static void RegisterBankFolderKey (NorvellAttributeRegistry& registry);

    /** "Bank", or for a project that is not a user project the name of its
        library tag; "Default" when empty. */
    static juce::String GetBankName (const NorvellPreset& preset);
    /** The category of index 0 to 18 (14 reads as 13, 16 as 15); empty outside. */
    static juce::String GetDrumTypeName (int index);
    /** The index of a category name (the higher one of a name listed twice), 18 for an unknown name. */
    static int DrumIndexFromName (const juce::String& name);
    /** The drum kind a track's "Drum" attribute gives, in either of its
        stored forms: a category name (what headers hold now) or a category
        number 1 to 18 (what old headers held); 18 for anything else. */
    static int DrumIndexOfAttribute (const juce::String& value);
    static juce::String GetTrackDrumType (const VXDProjectAttributes& project, int track);
    /** The track's "Drum_name", or the project's name when that is blank. */
    static juce::String GetTrackInstrumentName (const VXDPreset& project, int track);
    static juce::String GetTrackFxPresetNumKey (int track, int slot);
    static juce::String GetTrackFxPresetModifiedKey (int track, int slot);
    /** The name of automation lane 0 to 38 of a track, as FormatDisplayName gives it. */
    static juce::String GetAutomationLaneName (int lane, int track, const VXDProjectAttributes& project,
                                               ParameterReaderInterface& parameterNames);
    /** Lower case with every word capitalised; a leading "LPF ", "BPF " or "HPF " is kept as it was. */
    static juce::String FormatDisplayName (const juce::String& text);

    VXDPresetAttributes() = delete;
};

} // namespace NORVELL_VEXEL
