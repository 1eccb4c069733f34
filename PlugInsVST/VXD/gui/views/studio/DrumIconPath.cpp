/*
 * Picks the stem paths to try for a drum's picture and converts between such paths and files.
 * Candidates takes its stem from StemFor and drops each path that IsConfined refuses. FileFor runs
 * the same check again, so a path that reaches it by another way is also tested.
 */
#include "DrumIconPath.h"

namespace NORVELL_VEXEL
{
namespace
{
// Indexed by icon index. Entry 0 is never read, since NormaliseIndex turns 0 into 17; the table
// must reach fallbackIndex.
constexpr const char* stems[] = { "",   "BD", "SD", "CH", "OH",   "HT",   "MT", "LT", "CR",
                                  "CP", "RS", "RD", "RD", "PERC", "PERC", "FX", "FX", "FX" };
constexpr const char* ownDefaultTags[] = { "DUB", "EDM" };

bool UsesKitPath (const juce::String& drumIcon)
{
    // An icon that names the default set anywhere in its path counts as no choice of its own, so
    // the kit's folder is tried.
    return drumIcon.isEmpty() || drumIcon.containsIgnoreCase (DrumIconPath::defaultSet);
}

juce::String Joined (const juce::String& folder, const juce::String& stem) { return folder + "\\" + stem; }
} // namespace

int DrumIconPath::NormaliseIndex (int iconIndex) noexcept
{
    return iconIndex >= 1 && iconIndex <= fallbackIndex ? iconIndex : fallbackIndex;
}

juce::String DrumIconPath::StemFor (int iconIndex) { return stems[NormaliseIndex (iconIndex)]; }

bool DrumIconPath::IsConfined (const juce::String& stemPath)
{
    // With one separator left, a single set of checks covers both spellings.
    const juce::String path = stemPath.replaceCharacter ('\\', '/').trim();
    if (path.isEmpty() || path.startsWithChar ('/') || path.startsWithChar ('~') || path.containsChar (':')
        || path.containsChar ('\0'))
        return false;
    juce::StringArray parts;
    parts.addTokens (path, "/", {});
    // Whole parts are compared: "kit/../BD" is refused, "kit..a/BD" passes.
    for (const juce::String& part : parts)
        if (part == ".." || part == ".")
            return false;
    return true;
}

std::vector<DrumIconPath::Candidate> DrumIconPath::Candidates (const Project& project, int iconIndex, bool small)
{
    const juce::String stem = StemFor (iconIndex);
    const juce::String kitFolder = project.kit.isNotEmpty() ? project.kit : project.name;
    std::vector<Candidate> tried;
    const auto add = [&tried] (const juce::String& path, bool size, bool remember) {
        if (IsConfined (path))
            tried.push_back ({ path, size, remember });
    };

    bool remember = UsesKitPath (project.drumIcon);
    juce::String first = remember ? Joined (kitFolder, stem) : project.drumIcon;
    // For these tags the default set replaces the first path, even one the track chose itself;
    // remember keeps its value.
    for (const char* tag : ownDefaultTags)
        if (project.libraryTag == tag)
            first = Joined (defaultSet, stem);
    add (first, small, remember);

    // A kit without small icons of its own shows its large picture scaled down.
    if (small)
    {
        remember = UsesKitPath (project.drumIcon);
        add (remember ? Joined (kitFolder, stem) : project.drumIcon, false, remember);
    }
    // Kit "K", no icon, index 1, small: K\BD small, K\BD large, then default\BD small, each with
    // remember set.
    add (Joined (defaultSet, stem), small, remember);
    return tried;
}

juce::File DrumIconPath::FileFor (const juce::File& iconsFolder, const juce::String& stemPath, bool small)
{
    const juce::String path = (IsConfined (stemPath) ? stemPath : Joined (defaultSet, StemFor (fallbackIndex)))
                                  .replaceCharacter ('\\', '/');
    return iconsFolder.getChildFile (path + (small ? smallSuffix : largeSuffix));
}

juce::String DrumIconPath::AttributeFor (const juce::File& iconsFolder, const juce::File& file)
{
    if (! file.isAChildOf (iconsFolder))
        return {};
    const juce::String relative = file.getRelativePathFrom (iconsFolder).replaceCharacter ('/', '\\');
    const int cut = relative.lastIndexOfChar ('_');
    // The last "_" starts the size suffix, so "My_Kit\BD_32x32.png" gives "My_Kit\BD".
    return cut > 0 ? relative.substring (0, cut) : relative;
}

} // namespace NORVELL_VEXEL
