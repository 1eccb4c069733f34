#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace NORVELL_VEXEL
{
/** The small caption of a button or knob (component name "shortcut"): bold
    text of height 10 with a little less spacing, centred, in the skin's
    caption colour, or its highlight colour while highlighted. */
class ShortcutLabel : public juce::Label
{
public:
    static constexpr const char* componentName = "shortcut";
    static constexpr float fontHeight = 10.0f;
    static constexpr float kerning = -0.03f;
    static constexpr int initialWidth = 200;
    static constexpr int initialHeight = 40;

    explicit ShortcutLabel (const juce::String& text);

    /** The caption look of `parent`'s skin; the highlight colour when `on`. */
    void SetHighlighted (bool on, const juce::Component& colourSource);
};

/** A caption with the look above, added visible to `parent`; null without a parent. */
std::unique_ptr<ShortcutLabel> CreateShortcutLabel (const juce::String& text, juce::Component* parent);

/** The first skin's caption colours, (160, 218, 255) and orange (255, 153, 0). */
juce::Colour GetShortcutLabelColour();
juce::Colour GetShortcutLabelHighlightColour();

} // namespace NORVELL_VEXEL
