#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** How the disk page hears its folder tree and file list. The sender is the
    tree's or the list's own file-browser listener. */
class VXDFileBrowserListener
{
public:
    virtual ~VXDFileBrowserListener() = default;

    virtual void FileSelected (const juce::File& file, juce::FileBrowserListener* sender, bool anyRowSelected, bool autoPlay) = 0;
    virtual void FileDoubleClicked (const juce::File& file, juce::FileBrowserListener* sender) = 0;
    virtual void AddToFavorites (const juce::File& file) = 0;
};

} // namespace NORVELL_VEXEL
