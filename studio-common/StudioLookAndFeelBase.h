#pragma once

#include "TooltipLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_STUDIO
{
/** What the look and feels of both configuration programs share: every text
    in the embedded typefaces (the sans face, its bold face for bold fonts),
    never in a system font, so a screenshot is the same on every machine; the
    base font of height 11; the combo-box colours both programs set; and the
    tooltips (plain text of height 12, at most 400 pixels wide). */
class StudioLookAndFeelBase : public juce::LookAndFeel_V2
{
public:
    static constexpr float baseFontHeight = 11.0f;
    static constexpr juce::uint32 comboOutline = 0xff959595;
    static constexpr juce::uint32 comboButton = 0xffd7d7d7;
    static constexpr juce::uint32 comboArrow = 0xff595959;

    /** Makes the typefaces from the embedded set, which is freed again at once. */
    StudioLookAndFeelBase();

    /** A copy of the base font (the sans face at height 11). */
    juce::Font GetBaseFont() const { return baseFont; }
    bool HasEmbeddedTypefaces() const noexcept { return sans != nullptr; }

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& text, juce::Point<int> screenPosition,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;

private:
    juce::Typeface::Ptr sans, bold;
    juce::Font baseFont;
};

} // namespace NORVELL_STUDIO
