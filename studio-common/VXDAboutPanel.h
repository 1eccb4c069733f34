#pragma once

#include "CScrollableText.h"
#include "NJPanel.h"

namespace NORVELL_STUDIO
{
/** The about box of a configuration program: the about picture, the
    program's heading (AboutText) and the scrolling credits. It is as large as
    its parent's area it is centred in; a click anywhere on it hides it. */
class VXDAboutPanel : public NJPanel
{
public:
    static constexpr float headingHeight = 16.0f;
    static constexpr float headingAlpha = 0.7f;
    static constexpr int creditsWidth = 500;
    static constexpr int creditsHeight = 232;
    static constexpr int creditsTop = 80;

    /** `heading` is AboutText::Make's; `font` gives the typeface of the texts. */
    VXDAboutPanel (const juce::Image& picture, juce::String heading, juce::Font font);
    ~VXDAboutPanel() override;

    /** The names scrolling by. */
    static juce::StringArray GetCreditLines();

    const juce::String& GetHeading() const noexcept { return heading; }
    CScrollableText& GetCredits() noexcept { return credits; }
    juce::Rectangle<int> GetPictureArea() const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void setVisible (bool shouldBeVisible) override;
    void mouseDown (const juce::MouseEvent& event) override;

private:
    juce::Image picture;
    juce::String heading;
    juce::Font font;
    CScrollableText credits;
};

} // namespace NORVELL_STUDIO
