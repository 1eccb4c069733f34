/*
 * Places a balloon beside a target and draws it around a content component. SetPosition computes
 * the placement, resized derives the content's bounds and the balloon's path from it, and paint
 * draws that stored path.
 */
#include "NJBubbleComponent.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int shadowRadius = 5;
constexpr float shadowOpacity = 0.35f;
constexpr float outlineThickness = 1.0f;
constexpr float maxArrowBase = 15.0f;
} // namespace

NJBubbleComponent::NJBubbleComponent()
{
    shadow.setShadowProperties (juce::DropShadow (juce::Colours::black.withAlpha (shadowOpacity), shadowRadius, {}));
    setComponentEffect (&shadow);
    setInterceptsMouseClicks (false, true);
}

// The component holds a bare pointer to the effect, and the shadow member is destroyed before the
// base class, so it is detached first.
NJBubbleComponent::~NJBubbleComponent() { setComponentEffect (nullptr); }

void NJBubbleComponent::SetContentComponent (juce::Component* component)
{
    // This detaches the former content without deleting it; its owner keeps it. A null component
    // leaves the bubble empty.
    removeAllChildren();
    content = component;
    if (content != nullptr)
        addAndMakeVisible (content);
    resized();
}

juce::Point<int> NJBubbleComponent::GetContentSize() const
{
    return content != nullptr ? juce::Point<int> (content->getWidth(), content->getHeight()) : juce::Point<int>();
}

void NJBubbleComponent::SetPosition (juce::Component& target)
{
    juce::Rectangle<int> targetArea, area;
    if (auto* parent = getParentComponent())
    {
        // Converts the target's bounds to the parent's coordinates, so the target need not be a
        // sibling of the bubble.
        targetArea = parent->getLocalArea (&target, target.getLocalBounds());
        area = parent->getLocalBounds();
    }
    else
    {
        targetArea = target.getScreenBounds();
        // If no display is found, the target's own rectangle serves as the area.
        area = juce::Desktop::getInstance().getDisplays().getDisplayForRect (targetArea) != nullptr
                   ? juce::Desktop::getInstance().getDisplays().getDisplayForRect (targetArea)->userArea
                   : targetArea;
    }
    placement = BubblePlacement::Place (targetArea, area, GetContentSize(), allowedPlacements);
    setBounds (placement.bounds);
    // setBounds calls resized only when the size changes, but a new placement of the same size can
    // still move the arrow tip, so the path is rebuilt here in any case.
    resized();
}

void NJBubbleComponent::resized()
{
    const juce::Rectangle<int> box = BubblePlacement::ContentBox (placement, GetContentSize());
    if (content != nullptr)
        content->setBounds (box.reduced (contentInset));

    // The balloon around the box, its arrow reaching the tip; made here so painting makes nothing.
    const juce::Rectangle<float> body = box.toFloat();
    const juce::Point<float> tip = placement.arrowTip;
    balloon.clear();
    // Half a pixel of inset keeps the one-pixel outline inside the box, and the union lets the
    // arrow reach its tip. The arrow's base is at most a fifth of the shorter side: a 100 x 40 box
    // gives min (15, 20, 8) = 8.
    if (! body.isEmpty())
        balloon.addBubble (body.reduced (0.5f), body.getUnion ({ tip.x, tip.y, 1.0f, 1.0f }), tip, cornerSize,
                           juce::jmin (maxArrowBase, body.getWidth() * 0.2f, body.getHeight() * 0.2f));
}

void NJBubbleComponent::paint (juce::Graphics& g)
{
    g.setColour (getLookAndFeel().findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (balloon);
    g.setColour (getLookAndFeel().findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (balloon, juce::PathStrokeType (outlineThickness));
}

} // namespace NORVELL_VEXEL
