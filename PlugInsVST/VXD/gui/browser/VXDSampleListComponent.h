#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The disk page's rows of folders and audio files (name, size, date) on a
    dark rounded box. */
class VXDSampleListComponent : public juce::FileListComponent
{
public:
    explicit VXDSampleListComponent (juce::DirectoryContentsList& contents);

    void paint (juce::Graphics& g) override;
};

} // namespace NORVELL_VEXEL
