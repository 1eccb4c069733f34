/*
 * Turns numbers and preset attributes into the short texts the library screen shows. Lookups go
 * through fixed tables, and values outside them fall back to a default instead of reading past the
 * end. The two engine descriptions gather their findings in the same three flags and share one
 * joining step, so they read alike whether they come from numbers or from saved texts.
 */
#include "LibraryKitText.h"

#include "VXD/storage/VXDPreset.h"

namespace NORVELL_VEXEL
{
namespace
{
// The position is the icon index. Some abbreviations stand twice, so a text does not lead back to
// one index.
constexpr const char* abbreviations[] = { "", "BD", "SD", "CH", "OH", "HT", "MT", "LT", "CR",
                                          "CP", "RS", "RD", "RD", "PC", "PC", "FX", "FX", "SY" };
constexpr int abbreviationCount = (int) (sizeof (abbreviations) / sizeof (abbreviations[0]));
// Indexed by engine type, with a blank for 0. The kind words below start at type 1, so kind k
// belongs to engine name k + 1.
constexpr const char* engineNames[] = { "", "Analog", "Physical Model", "Sample" };
constexpr const char* kindWords[] = { "Analog", "Physical", "Sample" };
constexpr const char* bankLetters[] = { "A", "B", "C", "D" };

// The order is that of the kinds, not of the tracks: a Sample track before an Analog one still
// gives "Analog / Sample".
juce::String Join (const std::array<bool, 3>& seen)
{
    juce::StringArray words;
    for (int kind = 0; kind < 3; ++kind)
        if (seen[(size_t) kind])
            words.add (kindWords[kind]);
    return words.joinIntoString (" / ");
}

// Gives null for a null preset and for one of another type, so callers must test the result.
const VXDPreset* AsProject (const NorvellPreset* preset) { return dynamic_cast<const VXDPreset*> (preset); }
} // namespace

juce::String LibraryKitText::DrumAbbreviation (int iconIndex)
{
    return iconIndex >= 0 && iconIndex < abbreviationCount ? abbreviations[iconIndex] : "";
}

juce::String LibraryKitText::EngineName (int engineType) { return engineType >= 0 && engineType < 4 ? engineNames[engineType] : ""; }

juce::String LibraryKitText::BankLetter (int bank) { return bankLetters[bank >= 0 && bank < 4 ? bank : 0]; }

juce::StringArray LibraryKitText::PatternNames (const juce::String& letter)
{
    juce::StringArray names;
    for (int p = 1; p <= patternCount; ++p)
        names.add (letter + " " + juce::String (p));
    return names;
}

juce::String LibraryKitText::DescribeEngineTypes (const std::array<int, drumCount>& engineTypes)
{
    std::array<bool, 3> seen {};
    for (int type : engineTypes)
    {
        // The range test also keeps the index within the three flags.
        if (type >= 1 && type <= 3)
            seen[(size_t) (type - 1)] = true;
        // Once all three kinds are found, further tracks cannot change the text.
        if (seen[0] && seen[1] && seen[2])
            break;
    }
    return Join (seen);
}

juce::String LibraryKitText::DescribeGenerators (const NorvellPreset* preset)
{
    const VXDPreset* project = AsProject (preset);
    if (project == nullptr)
        return {};
    std::array<bool, 3> seen {};
    for (int track = 0; track < drumCount; ++track)
    {
        const juce::String generator = project->GetTrackAttribute (track, "Generator");
        // Compared as exact, case-sensitive text; any other generator adds nothing.
        for (int kind = 0; kind < 3; ++kind)
            if (generator == engineNames[kind + 1])
                seen[(size_t) kind] = true;
    }
    return Join (seen);
}

int LibraryKitText::LibraryIconOf (const juce::String& drumText, int track)
{
    const int value = drumText.getIntValue();
    // "7" gives 7 on any track, while an empty text on track 4 gives 5.
    return value != 0 ? value : track + 1;
}

LibraryKitText::Line LibraryKitText::InstrumentLine (const NorvellPreset& preset, int track, const juce::String& generator)
{
    const VXDPreset* project = AsProject (&preset);
    juce::String name = project != nullptr ? project->GetTrackAttribute (track, "Drum_name") : juce::String();
    if (name.isEmpty())
        name = preset.GetName();
    const int icon = project != nullptr ? project->GetTrackAttribute (track, "Drum").getIntValue() : 0;
    // Track 0 with generator "Sample", drum 1 and name "Kick" gives "1 ", " | SAMPLE" and " | BD |
    // Kick".
    return { juce::String (track + 1) + " ", " | " + generator.toUpperCase(), " | " + DrumAbbreviation (icon) + " | " + name };
}

juce::String LibraryKitText::KitName (const NorvellPreset& preset)
{
    const juce::String kit = preset.GetAttribute ("Kit");
    return kit.isNotEmpty() ? kit : preset.GetName();
}

juce::String LibraryKitText::StatusText (const juce::String& text, float progress)
{
    // Only exactly -1 hides the text among negative values; at -0.5 the text shows while the bar
    // below has no width.
    return progress != -1.0f && progress < 1.0f ? text.substring (0, statusLength) : juce::String();
}

int LibraryKitText::StatusBarWidth (int labelWidth, float progress)
{
    if (progress == -1.0f || progress >= 1.0f || progress < 0.0f)
        return 0;
    const float width = (float) labelWidth * progress;
    // A label 200 wide at 0.25 gives 50; at 0.004 the 0.8 pixel counts as no bar.
    return width >= 1.0f ? (int) width : 0;
}

} // namespace NORVELL_VEXEL
