#pragma once

#include "VXDLookAndFeel.h"

namespace NORVELL_VEXEL
{
/** The look and feel of alert boxes, file choosers, the browser window and
    the plug-in's document windows, one per process. Buttons wear a picture
    skin with 10-pixel end caps around a stretchable middle; the button
    height is the skin's, given at layout (getAlertWindowButtonHeight,
    GetButtonHeight), never changed while painting. */
class VXDDialogLookAndFeel : public VXDLookAndFeel
{
public:
    static VXDDialogLookAndFeel* CreateInstance();
    static VXDDialogLookAndFeel* GetInstance() noexcept { return instance; }
    static void DeleteInstance();

    static constexpr int buttonCapWidth = 10;
    static constexpr int buttonMiddleWidth = 2;

    VXDDialogLookAndFeel();
    ~VXDDialogLookAndFeel() override;

    /** The height a dialog gives its text buttons when it lays them out: the skin's. */
    int GetButtonHeight() const noexcept { return buttonNormal.getHeight(); }

    // buttons
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOver, bool isButtonDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOver, bool isButtonDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isMouseOver, bool isButtonDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool isMouseOver, bool isButtonDown) override;

    // alert boxes
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowMessageFont() override;

    // scrollbars, through the main look and feel
    void drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                              bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    int getMinimumScrollbarThumbSize (juce::ScrollBar&) override;
    int getScrollbarButtonSize (juce::ScrollBar&) override;

    // file choosers
    const juce::Drawable* getDefaultFolderImage() override;
    const juce::Drawable* getDefaultDocumentFileImage() override;
    juce::AttributedString createFileChooserHeaderText (const juce::String& title,
                                                        const juce::String& instructions) override;
    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File& file,
                             const juce::String& filename, juce::Image* icon, const juce::String& fileSizeDescription,
                             const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                             int itemIndex, juce::DirectoryContentsDisplayComponent&) override;
    juce::Button* createFileBrowserGoUpButton() override;
    void layoutFileBrowserComponent (juce::FileBrowserComponent&, juce::DirectoryContentsDisplayComponent*,
                                     juce::FilePreviewComponent*, juce::ComboBox* currentPathBox,
                                     juce::TextEditor* filenameBox, juce::Button* goUpButton) override;

    // menus, combo boxes and labels
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

    // windows
    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    void fillResizableWindowBackground (juce::Graphics&, int w, int h, const juce::BorderSize<int>&,
                                        juce::ResizableWindow&) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                        int titleBarH, juce::Button* minimiseButton, juce::Button* maximiseButton,
                                        juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

    /** The tab-shaped outline of a window's background for a title `titleWidth` wide. */
    static juce::Path WindowOutline (float width, float height, float titleWidth, bool withCloseButton);

    /** The x positions of the skin's middle slices for a button `width` wide. */
    static juce::Array<int> MiddleSlicePositions (int width);

    /** The file name box of a file browser is laid out this far to the right, out of sight. */
    static constexpr int hiddenFileNameBoxX = 5008;

private:
    juce::Image buttonNormal, buttonHover, buttonPressed;
    juce::Image folderImage, documentImage;
    juce::DrawableImage folderDrawable, documentDrawable;

    static VXDDialogLookAndFeel* instance;
};

} // namespace NORVELL_VEXEL
