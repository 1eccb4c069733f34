#pragma once

#include "ShortcutLabel.h"
#include "ShortcutLabelPlacement.h"

#include "VXD/gui/shell/NJListenerRegistration.h"

#include <memory>

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class NJParameterListener;

/** The caption a button or a knob may carry: a ShortcutLabel in another
    component (usually the control's parent), shown while a label parameter
    is not 0 and placed beside the control at its first layout. The control
    owns it: a new caption releases the old one and its parameter, and the
    caption goes with its control. */
class ShortcutCaption
{
public:
    /** Replaces any previous caption. No label parameter (-1) keeps the
        caption hidden; a colour that is not fully transparent becomes its
        text colour. `owner` is the control's parameter listener. */
    void Set (NJGuiInterface* gui, NJParameterListener* owner, const juce::String& text, juce::Component* parent,
              int labelParameterId, int x, int y, juce::Colour colour);

    /** For the label parameter: shows (not 0) or hides (0) the caption and
        returns true; false for any other id. */
    bool HandleParameter (int id, float value);
    /** Puts the caption beside a control at `control` (in the caption's parent). */
    void Layout (juce::Rectangle<int> control);
    void SetHighlighted (bool on);

    ShortcutLabel* GetLabel() const noexcept { return label.get(); }
    int GetLabelParameterId() const noexcept { return labelParameterId; }

private:
    NJListenerRegistration registration;
    std::unique_ptr<ShortcutLabel> label;
    int labelParameterId = -1;
    ShortcutLabelPlacement placement;
};

} // namespace NORVELL_VEXEL
