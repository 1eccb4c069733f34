/*
 * Reads a sheet tool's command line as pairs of option and folder, and prints the usage when a
 * needed folder was not given.
 */
#include "SheetToolFolders.h"

#include <cstdio>
#include <cstring>

namespace
{
juce::File FromArgument (const char* text)
{
    // An absolute path is kept as it is, since getChildFile returns such a path unchanged.
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (text));
}
} // namespace

bool ReadSheetToolFolders (int argc, char** argv, const char* tool, bool withScreens, SheetToolFolders& folders)
{
    // The bound keeps argv[i + 1] in range, so a last option without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp (argv[i], "--fonts") == 0)
            folders.fonts = FromArgument (argv[i + 1]);
        else if (std::strcmp (argv[i], "--sheets") == 0)
            folders.sheets = FromArgument (argv[i + 1]);
        else if (withScreens && std::strcmp (argv[i], "--screens") == 0)
            folders.screens = FromArgument (argv[i + 1]);
    }
    if (folders.fonts == juce::File() || folders.sheets == juce::File() || (withScreens && folders.screens == juce::File()))
    {
        std::fprintf (stderr, "usage: %s --fonts <folder> --sheets <folder>%s\n", tool, withScreens ? " --screens <folder>" : "");
        return false;
    }
    return true;
}
