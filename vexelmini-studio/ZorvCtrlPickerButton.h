#pragma once

#include "PickerButtonLook.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_MINI
{
/** A transparent button over one control of the controller's picture: it
    carries the item id in its "id" property, belongs to radio group 1, and
    shows hover, press and selection as faint fills with corner brackets. */
class ZorvCtrlPickerButton : public juce::Button
{
public:
    static constexpr const char* idProperty = "id";
    static constexpr int radioGroup = 1;
    static constexpr int initialWidth = 60;
    static constexpr int initialHeight = 40;

    explicit ZorvCtrlPickerButton (int itemId);
    ~ZorvCtrlPickerButton() override;

    int GetItemId() const;
    virtual PickerButtonLook::Kind GetKind() const noexcept { return PickerButtonLook::Kind::plain; }
    PickerButtonLook::State GetState() const noexcept;

    void resized() override;
    void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

protected:
    virtual juce::Path GetFillShape() const;
    void PaintMarks (juce::Graphics& g, const PickerButtonLook::Marks& marks) const;

    PickerButtonLook::Marks hoverMarks, selectedMarks;
};

} // namespace NORVELL_MINI
