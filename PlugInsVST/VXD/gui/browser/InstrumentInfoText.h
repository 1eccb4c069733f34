#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace NORVELL_VEXEL
{
/** The instrument page's information rows for an instrument of a project:
    the project's shown name, genre and bank, and the type and engine of the
    track the instrument came from. */
struct InstrumentInfoText
{
    static constexpr int trackCount = 16;

    juce::String project, genre, bank, type, engine;

    using Attribute = std::function<juce::String (const juce::String& key)>;
    using TrackAttribute = std::function<juce::String (int track, const juce::String& key)>;

    /** `itemName` is the list text; the track whose "Drum_name" is that text
        (the last such) gives type and engine. A name the list suffixed with
        its project's name finds its track by the bare name. `previous` keeps
        its type and engine when no track matches. */
    static InstrumentInfoText Of (const juce::String& displayName, const Attribute& attribute, const TrackAttribute& trackAttribute,
                                  const juce::String& itemName, const InstrumentInfoText& previous);
};

} // namespace NORVELL_VEXEL
