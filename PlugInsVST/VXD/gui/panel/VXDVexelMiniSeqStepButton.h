#pragma once

#include "VXDHWSeqStepButton.h"

namespace NORVELL_VEXEL
{
/** The small controller's step key: a step key as on the full-size panel;
    while the keys select patterns (3844 = 2) a pattern key is dragged onto
    another to copy it there (Ctrl: swap), which the editor does on GUI
    message 17. A drop lights the target for half a second. */
class VXDVexelMiniSeqStepButton : public VXDHWSeqStepButton, public juce::DragAndDropTarget, private juce::Timer
{
public:
    static constexpr int dropLightMs = 500;
    static constexpr int dragThreshold = 4;

    VXDVexelMiniSeqStepButton (NJGuiInterface* gui, int index);
    ~VXDVexelMiniSeqStepButton() override;

    void mouseDrag (const juce::MouseEvent&) override;
    /** The copy or swap the drag will ask for (Ctrl at its last move: swap). */
    int GetDragAction() const noexcept { return dragAction; }

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override { SetLit (true); }
    void itemDragExit (const SourceDetails&) override { SetLit (false); }
    void itemDropped (const SourceDetails&) override;

private:
    void timerCallback() override;
    bool DragsPatterns() const;

    int dragAction = 2;
};

} // namespace NORVELL_VEXEL
