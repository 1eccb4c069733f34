#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class VXDProjectDroppedListener;

/** The current project's name on the library screen; a project row
    dropped on it loads that project (its listener decides). */
class VXDLabelProject : public juce::Label, public juce::DragAndDropTarget
{
public:
    VXDLabelProject (const juce::String& name, VXDProjectDroppedListener* listener);

    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

private:
    VXDProjectDroppedListener* listener;
};

} // namespace NORVELL_VEXEL
