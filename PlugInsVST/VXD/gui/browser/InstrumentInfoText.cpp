#include "InstrumentInfoText.h"

namespace NORVELL_VEXEL
{
InstrumentInfoText InstrumentInfoText::Of (const juce::String& displayName, const Attribute& attribute,
                                           const TrackAttribute& trackAttribute, const juce::String& itemName,
                                           const InstrumentInfoText& previous)
{
    InstrumentInfoText info;
    info.type = previous.type;
    info.engine = previous.engine;
    // The list names an instrument "name (project)" when its name does not
    // begin with the project's: that suffix is no part of the track's name.
    const juce::String suffix = " (" + displayName.trimCharactersAtEnd ("*") + ")";
    const juce::String bare = itemName.endsWith (suffix) ? itemName.dropLastCharacters (suffix.length()) : itemName;
    for (int track = 0; track < trackCount; ++track)
    {
        const juce::String name = trackAttribute (track, "Drum_name");
        if (name == itemName || name == bare)
        {
            info.type = trackAttribute (track, "Drum");
            info.engine = trackAttribute (track, "Generator");
        }
    }
    info.project = displayName;
    info.genre = attribute ("Style");
    info.bank = attribute ("Fact_User") == "Factory" ? attribute ("VexelByGenreVersion") : attribute ("Bank");
    return info;
}

} // namespace NORVELL_VEXEL
