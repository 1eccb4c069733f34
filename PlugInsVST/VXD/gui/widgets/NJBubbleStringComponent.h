#pragma once

#include "BubbleText.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The bubble of a free text, left or right of its target. */
class NJBubbleStringComponent : public juce::BubbleComponent
{
public:
    NJBubbleStringComponent();

    void SetText (const juce::String& text);
    const juce::String& GetText() const noexcept { return text.GetText(); }

protected:
    void getContentSize (int& width, int& height) override;
    void paintContent (juce::Graphics& g, int width, int height) override;

private:
    BubbleText text;
};

} // namespace NORVELL_VEXEL
