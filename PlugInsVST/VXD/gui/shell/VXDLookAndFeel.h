#pragma once

#include "ListBoxLookAndFeel.h"
#include "NJLookAndFeel.h"

#include <memory>

namespace NORVELL_VEXEL
{
/** The editor's main look and feel, one per process: its colour scheme, the
    main font (the embedded typeface), and picture-based scrollbars, tick
    boxes, toggle buttons, combo-box arrows, popup menus and property panels.
    Read-only after construction, so every editor shares it without a lock. */
class VXDLookAndFeel : public NJLookAndFeel
{
public:
    static VXDLookAndFeel* CreateInstance();
    static VXDLookAndFeel* GetInstance() noexcept { return instance; }
    static void DeleteInstance();

    /** Name of the combo-box property that asks for the compact text layout. */
    static constexpr const char* compactComboProperty = "VXDCompactCombo";

    static constexpr float mainFontHeight = 11.0f;
    static constexpr int mainFontEntry = 1;

    VXDLookAndFeel();
    ~VXDLookAndFeel() override;

    const juce::Colour& GetHighlightColour() const noexcept { return highlightColour; }
    juce::Font GetMainFont() const { return mainFont; }
    juce::Colour GetTextEditorBackground() const noexcept { return textEditorBackground; }
    juce::Colour GetLightGrey() const noexcept { return lightGrey; }
    /** Two further greys the views use for their own texts. */
    juce::Colour GetPaleGrey() const noexcept { return paleGrey; }
    juce::Colour GetDimGrey() const noexcept { return dimGrey; }

    /** List boxes take one of these as their look and feel by a flag of their own. */
    ListBoxLookAndFeel& GetListBoxLookAndFeel (int set) noexcept { return set == 1 ? listBoxSet1 : listBoxSet0; }

    // buttons and boxes
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isMouseOver, bool isButtonDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool isMouseOver, bool isButtonDown) override;
    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area, juce::Colour backgroundColour,
                                   bool isOpen, bool isMouseOver) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    juce::Button* createFileBrowserGoUpButton() override;

    // scrollbars
    void drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                              bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    int getMinimumScrollbarThumbSize (juce::ScrollBar&) override;
    int getScrollbarButtonSize (juce::ScrollBar&) override;

    // popup menus
    void preparePopupMenuWindow (juce::Component&) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    int getMenuWindowFlags() override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    // combo boxes
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    // property panels
    void drawPropertyPanelSectionHeader (juce::Graphics&, const juce::String& name, bool isOpen, int width,
                                         int height) override;
    void drawPropertyComponentBackground (juce::Graphics&, int width, int height, juce::PropertyComponent&) override;
    void drawPropertyComponentLabel (juce::Graphics&, int width, int height, juce::PropertyComponent&) override;
    juce::Rectangle<int> getPropertyComponentContentPosition (juce::PropertyComponent&) override;

    /** The plus or minus box, scaled into (x, y, w, w); a y of 0 centres it in the height. */
    void DrawPlusMinusBox (juce::Graphics&, int x, int y, int w, int h, bool isPlus, bool isMouseOver);

    /** Where a scroll thumb picture of `imageLength` starts along a bar: at 14
        for the first position, at the end of the bar for the last; a thumb
        that fills the whole bar (nothing to scroll) stays at the start. */
    static int ThumbPicturePosition (int thumbStart, int thumbSize, int barLength, int imageLength,
                                     int buttonSize = scrollButtonLength);

    static constexpr int scrollButtonLength = 14;
    static constexpr int propertyRowTallHeight = 30;

private:
    juce::Colour textEditorBackground { 30, 30, 29 };
    juce::Colour lightGrey { 189, 191, 192 };
    juce::Font mainFont;
    juce::Colour highlightColour { 122, 172, 222 };
    juce::Colour paleGrey { 214, 215, 217 };
    juce::Colour dimGrey { 175, 178, 176 };
    juce::Typeface::Ptr mainTypeface;

    juce::Image scrollbarTrack;
    juce::Image scrollButtonPressed, scrollButtonNormal, scrollButtonHovered;
    juce::Image scrollThumbPressed, scrollThumbNormal, scrollThumbHovered;
    juce::Image propertySectionHeader, propertyRowNormal, propertyRowTall;
    juce::Image plusBox, minusBoxHovered, minusBox;
    juce::Image tickBoxOff, tickBoxHovered, tickBoxTicked;

    ListBoxLookAndFeel listBoxSet1 { 1 };
    ListBoxLookAndFeel listBoxSet0 { 0 };

    static VXDLookAndFeel* instance;
};

/** The colour of a controller-panel label: kind 3 orange when on, (48, 194, 255)
    when off; kinds 0 to 2 black when off, and when on orange darkened by 0.6
    or white at 0.8 alpha by the alternate flag (kind 2 the other way round).
    Any other kind leaves `colour` unchanged. */
void GetSectionLabelColour (int kind, bool on, bool alternate, juce::Colour& colour);

/** The outline of a rounded rectangle, corner 4, at (x + 1, y + 1, width - 2, height - 2). */
void DrawRoundedOutline (juce::Graphics&, int x, int y, int width, int height, float lineThickness);

/** A control's MIDI-learn outline: red (type 0 and unknown types), yellow (1),
    green (0, 128, 0) (2) or blue (3), corner 4, one pixel, at (x + 1, y + 1, width - 1, height - 1). */
void DrawLearnOutline (juce::Graphics&, int learnType, int x, int y, int width, int height);

} // namespace NORVELL_VEXEL
