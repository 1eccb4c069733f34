#pragma once

#include "DrumSetIcon.h"

namespace NORVELL_VEXEL
{
/** A drum icon that also takes drops of its own kind: drum icons take
    drums, kit icons kits. While one hovers it is tinted orange. */
class DrumSetIconDropTarget : public DrumSetIcon, public juce::DragAndDropTarget
{
public:
    DrumSetIconDropTarget (NJGuiInterface* gui, int drum, const juce::String& name, int iconIndex,
                           VXDDrumsDroppedListener* listener, bool noteListening);

    bool IsDragOver() const noexcept { return dragOver; }
    /** Whether an icon of this index takes a drag of that description. */
    static bool Accepts (int iconIndex, const juce::String& description);

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

protected:
    void paintButton (juce::Graphics& g, bool over, bool down) override;
    bool IsDropTarget() const noexcept override { return true; }

private:
    bool dragOver = false;
};

} // namespace NORVELL_VEXEL
