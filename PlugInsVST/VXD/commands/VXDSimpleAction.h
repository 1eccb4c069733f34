#pragma once

#include "VXDUndoableAction.h"

namespace NORVELL_VEXEL
{
/** One parameter the controller moved and released: the move has happened
    when the action is handed over, so the first perform does nothing; undo
    and redo set the old or the new value (stored and sent). */
class VXDSimpleAction : public VXDUndoableAction
{
public:
    VXDSimpleAction (int id, float newValue, float oldValue, VXDUIEventManager& eventManager);

    bool perform() override;
    bool undo() override;
    juce::String GetName() const override;
    bool IsStepEdit() const override { return false; }
    /** Only the controller shows it; no view redraws. */
    void ShowStatus (const juce::String& text, bool stepEdit) override;

private:
    int id;
    float newValue, oldValue;
    bool undone = false;
};

} // namespace NORVELL_VEXEL
