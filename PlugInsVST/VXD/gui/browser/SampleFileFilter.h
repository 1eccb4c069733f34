#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The audio files the disk page lists and previews: WAV and AIFF, whatever
    the case of their extension (".WAV" as ".wav"); folders are always shown. */
class SampleFileFilter : public juce::FileFilter
{
public:
    SampleFileFilter() : juce::FileFilter ("Audio files") {}

    static bool IsSampleFile (const juce::File& file);

    bool isFileSuitable (const juce::File& file) const override { return IsSampleFile (file); }
    bool isDirectorySuitable (const juce::File&) const override { return true; }
};

} // namespace NORVELL_VEXEL
