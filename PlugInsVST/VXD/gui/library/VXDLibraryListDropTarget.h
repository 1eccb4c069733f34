#pragma once

#include "VXDCurrentProjectList.h"

namespace NORVELL_VEXEL
{
/** An edit list of the current project (banks or patterns) that takes
    drags from the matching library list: banks on the bank edit list,
    patterns on the pattern edit list. It reports where they hover and
    land; a pattern drag selects the next or previous row as it nears an
    edge, so the list scrolls along. */
class VXDLibraryListDropTarget : public VXDCurrentProjectList, public juce::DragAndDropTarget
{
public:
    VXDLibraryListDropTarget (const juce::String& listName, const juce::String& dragId, VXDLibraryListListener* listener,
                              const LibraryListPictures& pictures, bool scrollbarSet1);

    int GetLastDragY() const noexcept { return lastDragY; }

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

private:
    bool IsPatternList() const;
    int lastDragY;
};

} // namespace NORVELL_VEXEL
