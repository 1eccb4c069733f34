#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace NORVELL_VEXEL
{
/** Where a drum's picture lies in the icons folder: the stem of its
    category, the stem paths tried in turn (the kit's own set, the large
    picture of the kit for a small icon, the default set), and the stored
    "Drum_icon" form of a found file. Stem paths are joined with a
    backslash, as stored; a stem path that would leave the icons folder
    (absolute, a drive, "..") is never tried. Plain logic. */
class DrumIconPath
{
public:
    static constexpr const char* iconsFolderName = "Icons";
    static constexpr const char* defaultSet = "default";
    static constexpr const char* smallSuffix = "_32x32.png";
    static constexpr const char* largeSuffix = "_224x125.png";
    static constexpr int smallSize = 32;
    static constexpr int largeWidth = 224;
    static constexpr int largeHeight = 125;
    /** The category every index outside the table (0 and 18 among them) shows. */
    static constexpr int fallbackIndex = 17;

    /** What the lookup reads of the project. */
    struct Project
    {
        juce::String libraryTag; // "VexelByGenreVersion"
        juce::String drumIcon;   // the track's "Drum_icon"
        juce::String kit;        // "Kit"
        juce::String name;       // the project's name
    };

    struct Candidate
    {
        juce::String stemPath;
        bool small = true;
        /** A file found here is stored as the track's "Drum_icon". */
        bool remember = false;

        bool operator== (const Candidate&) const = default;
    };

    /** 0 and 18 (and anything outside 1 to 17) read as 17. */
    static int NormaliseIndex (int iconIndex) noexcept;
    /** "BD", "SD" ... "FX" for a normalised index. */
    static juce::String StemFor (int iconIndex);
    /** The stem paths in the order they are tried, unsafe ones left out. */
    static std::vector<Candidate> Candidates (const Project& project, int iconIndex, bool small);
    /** The file of a stem path, or a default file when the path would leave the folder. */
    static juce::File FileFor (const juce::File& iconsFolder, const juce::String& stemPath, bool small);
    /** Whether a stem path stays inside the icons folder. */
    static bool IsConfined (const juce::String& stemPath);
    /** The stored form of a file in the folder: its relative path with
        backslashes, cut before its last "_"; empty for a file outside it. */
    static juce::String AttributeFor (const juce::File& iconsFolder, const juce::File& file);

    DrumIconPath() = delete;
};

} // namespace NORVELL_VEXEL
