/*
 * Decides by kind alone without looking at the path, so a directory scan using this filter lists
 * folders and leaves out every file.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The folder tree shows folders only. */
class VXDFileTreeFileFilter : public juce::FileFilter
{
public:
    VXDFileTreeFileFilter() : juce::FileFilter ("VXDFileTreeFileFilter") {}

    bool isFileSuitable (const juce::File&) const override { return false; }
    bool isDirectorySuitable (const juce::File&) const override { return true; }
};

} // namespace NORVELL_VEXEL
