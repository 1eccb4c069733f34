#pragma once

#include "BubblePlacement.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** A balloon that holds a content component instead of painting a text:
    placed beside a target on the allowed side with the most room (see
    BubblePlacement), drawn with a soft shadow, its content in the box the
    placement gives, inset by 3 pixels. The balloon takes no clicks itself;
    its content does. */
class NJBubbleComponent : public juce::Component
{
public:
    static constexpr int contentInset = 3;
    static constexpr float cornerSize = 5.0f;

    NJBubbleComponent();
    ~NJBubbleComponent() override;

    /** Takes `component` (not owned) as the only child. */
    void SetContentComponent (juce::Component* component);
    juce::Component* GetContentComponent() const noexcept { return content; }
    void SetAllowedPlacement (int sides) noexcept { allowedPlacements = sides; }

    /** Places the bubble beside `target`: its bounds in the bubble's parent
        (on the screen without a parent), inside the parent's bounds (the
        monitor's without one). */
    void SetPosition (juce::Component& target);
    const BubblePlacement::Result& GetPlacement() const noexcept { return placement; }

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    /** The size the content is given room for: the content's own by default. */
    virtual juce::Point<int> GetContentSize() const;

private:
    juce::Component* content = nullptr;
    int allowedPlacements = BubblePlacement::anySide;
    BubblePlacement::Result placement;
    juce::Path balloon;
    juce::DropShadowEffect shadow;
};

} // namespace NORVELL_VEXEL
