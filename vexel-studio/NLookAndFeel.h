#pragma once

#include "studio-common/StudioLookAndFeelBase.h"

namespace NORVELL_STUDIO
{
/** The program's look and feel, one per process: buttons on their picture
    (its 10-pixel ends and a 2-pixel middle column stretched between them,
    31 pixels high), dark blue alert boxes, tabs on their pictures, white
    popup menus with a pale blue highlight and an orange progress bar, every
    text in the embedded typeface. */
class NLookAndFeel final : public StudioLookAndFeelBase
{
public:
    static constexpr int buttonHeight = 31;
    static constexpr int buttonEnd = 10;
    static constexpr int buttonColumn = 2;
    static constexpr float buttonFontHeight = 15.0f;
    static constexpr int tabWidth = 116;

    static constexpr juce::uint32 buttonWell = 0xff555555;
    static constexpr juce::uint32 alertOutline = 0xA6000000; // black at 0.65
    static constexpr juce::uint32 alertFill = 0xff213f55;    // 33, 63, 85
    static constexpr juce::uint32 alertText = 0xffa8c2d5;    // 168, 194, 213
    static constexpr juce::uint32 highlight = 0xff7aacde;    // 122, 172, 222
    static constexpr juce::uint32 progress = 0xffff9900;

    static NLookAndFeel* CreateInstance();
    static NLookAndFeel* GetInstance() noexcept { return instance; }
    static void DeleteInstance();

    NLookAndFeel();
    ~NLookAndFeel() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool isMouseOverButton,
                               bool isButtonDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea, juce::TextLayout&) override;
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowFont() override;

    void drawTabButtonText (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    int getTabButtonOverlap (int tabDepth) override;
    int getTabButtonSpaceAroundImage() override;
    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;

private:
    juce::Image buttonNormal, buttonOver, buttonDown, tabFront, tabOther;

    static NLookAndFeel* instance;
};

} // namespace NORVELL_STUDIO
