#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** Draws a folder tree's row as the look and feel draws a file browser's,
    which asks for the list the row belongs to: here an empty one. */
class VXDTreeRowPainter : public juce::Component, public juce::DirectoryContentsDisplayComponent
{
public:
    VXDTreeRowPainter();
    ~VXDTreeRowPainter() override;

    /** Main font at 15, no icon; size and time texts may be empty. */
    void Paint (juce::Graphics& g, juce::LookAndFeel& lookAndFeel, int width, int height, const juce::File& file, const juce::String& text, const juce::String& size,
                const juce::String& time, bool isFolder, bool selected, int index);

    int getNumSelectedFiles() const override { return 0; }
    juce::File getSelectedFile (int) const override { return {}; }
    void deselectAllFiles() override {}
    void scrollToTop() override {}
    void setSelectedFile (const juce::File&) override {}

private:
    juce::TimeSliceThread idle { "VXDTreeRowPainter" };
    juce::DirectoryContentsList none { nullptr, idle };
};

} // namespace NORVELL_VEXEL
