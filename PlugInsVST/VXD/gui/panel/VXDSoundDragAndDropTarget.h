#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** A drop target for a drum icon dragged out of the library page: it takes
    the drag description "VXD_DRUMS", and a drop from a library drum with a
    selected project row is handed on. */
class VXDSoundDragAndDropTarget : public juce::DragAndDropTarget
{
public:
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails&) override {}
    void itemDragMove (const SourceDetails&) override {}
    void itemDragExit (const SourceDetails&) override {}
    void itemDropped (const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    virtual void SoundDropped (int libraryItem, int sourceDrum) = 0;
};

} // namespace NORVELL_VEXEL
