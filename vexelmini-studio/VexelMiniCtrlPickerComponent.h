#pragma once

#include "ZorvCtrlPickerButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace NORVELL_MINI
{
/** The picture of the small controller's top panel with one transparent
    button over each control that can be chosen (58 of the 76 items). A click
    selects its button (one at a time) and broadcasts the decimal text of the
    item id + 1; the picture knows nothing of settings. */
class VexelMiniCtrlPickerComponent : public juce::Component, public juce::ActionBroadcaster, private juce::Button::Listener
{
public:
    VexelMiniCtrlPickerComponent();
    ~VexelMiniCtrlPickerComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The button of item `id`, null when it has none. */
    ZorvCtrlPickerButton* FindButton (int id) const;
    int GetButtonCount() const noexcept { return (int) buttons.size(); }
    ZorvCtrlPickerButton* GetButton (int index) const { return buttons[(size_t) index].get(); }
    ZorvCtrlPickerButton* GetLastClicked() const noexcept { return lastClicked; }

    /** The message of a click on item `id`. */
    static juce::String MessageOf (int id) { return juce::String (id + 1); }

private:
    void buttonClicked (juce::Button* button) override;

    std::vector<std::unique_ptr<ZorvCtrlPickerButton>> buttons;
    juce::Image background;
    ZorvCtrlPickerButton* lastClicked = nullptr;
};

} // namespace NORVELL_MINI
