/*
 * Draws alert boxes, file browsers, document windows and the controls inside them, partly from
 * embedded pictures and partly from gradients and paths. One shared object lives from
 * CreateInstance to DeleteInstance; its constructor loads the button skins and file icons and sets
 * the colours that the paint methods look up later. Scroll bars and popup menus are passed on to
 * the main look when there is one, so they match the rest of the interface. A document window is
 * put together by several methods that agree on fixed measures: the outline, the title text and
 * the close button have to be changed together.
 */
#include "VXDDialogLookAndFeel.h"

#include "EmbeddedPictures.h"

namespace NORVELL_VEXEL
{
// Null while no shared object exists. CreateInstance fills it and DeleteInstance clears it again.
VXDDialogLookAndFeel* VXDDialogLookAndFeel::instance = nullptr;

namespace
{
using vexel_resources::LoosePicture;

// These colours are set up during static initialisation. The look should not be created from the
// constructor of another global object, which could run before them and pick up colours that are
// not set yet.
const juce::Colour orange (255, 153, 0);
const juce::Colour paleBlue (191, 223, 255);
const juce::Colour blue (122, 172, 222);
const juce::Colour darkGrey (85, 85, 85);
const juce::Colour boxFill (45, 60, 75);
const juce::Colour listBackground (15, 29, 42);

// Picks the object that does the shared drawing: the main look if it has been created, otherwise
// the caller's own base class part. It asks again on each call, so a main look created or deleted
// later is noticed at the next paint.
VXDLookAndFeel& Main (VXDLookAndFeel& fallback)
{
    auto* main = VXDLookAndFeel::GetInstance();
    return main != nullptr ? *main : fallback;
}

// Builds a button that shows its pictures at their own size, without scaling. The caller takes
// over the new button. setImages makes its own copies of the drawables, which is why they can be
// locals here.
juce::DrawableButton* MakePictureButton (const juce::String& name, LoosePicture normal, LoosePicture over,
                                         LoosePicture down)
{
    auto* button = new juce::DrawableButton (name, juce::DrawableButton::ImageRaw);
    juce::DrawableImage normalPicture (EmbeddedPictures::Load (normal));
    juce::DrawableImage overPicture (EmbeddedPictures::Load (over));
    juce::DrawableImage downPicture (EmbeddedPictures::Load (down));
    button->setImages (&normalPicture, &overPicture, &downPicture);
    // Both background colours are cleared so that nothing is painted behind the picture in either
    // toggle state.
    button->setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    button->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    // The normal picture sets the size for all three states, so the hover and pressed pictures
    // should have the same dimensions. Layout code reads this size later, for example
    // layoutFileBrowserComponent for the path box.
    const auto size = normalPicture.getImage().getBounds();
    button->setSize (size.getWidth(), size.getHeight());
    return button;
}
} // namespace

// The first call builds the object and later calls return the same one. The pointer stays owned
// here: callers must not delete it, and it is dead after DeleteInstance.
VXDDialogLookAndFeel* VXDDialogLookAndFeel::CreateInstance()
{
    if (instance == nullptr)
        instance = new VXDDialogLookAndFeel();
    return instance;
}

void VXDDialogLookAndFeel::DeleteInstance()
{
    // Deleting null does nothing, so this may be called without an instance or twice in a row.
    // Clearing the pointer lets a later CreateInstance build a new object.
    delete instance;
    instance = nullptr;
}

// Members are initialised in the order the class declares them, whatever the order of this list.
// The two images therefore have to be declared ahead of the drawables that are built from them.
VXDDialogLookAndFeel::VXDDialogLookAndFeel()
    : buttonNormal (EmbeddedPictures::Load (LoosePicture::dialogButtonNormal)),
      buttonHover (EmbeddedPictures::Load (LoosePicture::dialogButtonHover)),
      buttonPressed (EmbeddedPictures::Load (LoosePicture::dialogButtonPressed)),
      folderImage (EmbeddedPictures::Load (LoosePicture::dialogFolder)),
      documentImage (EmbeddedPictures::Load (LoosePicture::dialogDocument)),
      folderDrawable (folderImage),
      documentDrawable (documentImage)
{
    setColour (juce::Label::textColourId, orange.withAlpha (0.7f));
    setColour (juce::ComboBox::textColourId, paleBlue);
    // With an alpha of zero JUCE does not mark the menu window as opaque, so places the menu
    // background leaves unpainted can show what lies behind.
    setColour (juce::PopupMenu::backgroundColourId, juce::Colours::white.withAlpha (0.0f));
    setColour (juce::PopupMenu::textColourId, juce::Colours::black);
    setColour (juce::PopupMenu::highlightedTextColourId, blue);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colours::black.withAlpha (0.5f));
    setColour (juce::ProgressBar::foregroundColourId, orange);
    setColour (juce::ListBox::backgroundColourId, listBackground);
    setColour (juce::ListBox::textColourId, paleBlue);
    setColour (juce::ListBox::outlineColourId, juce::Colours::black.withAlpha (0.0f));
    setColour (juce::TextEditor::highlightColourId, orange);
    setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, orange.withAlpha (0.5f));
    setColour (juce::DirectoryContentsDisplayComponent::textColourId, blue.withAlpha (0.7f));
    setColour (juce::FileChooserDialogBox::titleTextColourId, paleBlue);
    setColour (juce::TextButton::textColourOffId, paleBlue.withAlpha (0.85f));
    // The alert box draws its message in black on its light panel.
    setColour (juce::AlertWindow::textColourId, juce::Colours::black);
}

VXDDialogLookAndFeel::~VXDDialogLookAndFeel() = default;

//==============================================================================
juce::Array<int> VXDDialogLookAndFeel::MiddleSlicePositions (int width)
{
    // Gives the left edges of the middle slices between the two end caps. With a cap of 10, a
    // middle of 20 and a width of 75, say, the result is 10, 30 and 50. The last slice then runs
    // to 70, 5 pixels into the right cap. A width of two caps or less gives an empty list.
    juce::Array<int> positions;
    for (int x = buttonCapWidth; x < width - buttonCapWidth; x += buttonMiddleWidth)
        positions.add (x);
    return positions;
}

void VXDDialogLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool isMouseOver, bool isButtonDown)
{
    // The button keeps the height its layout gave it (the skin's, see GetButtonHeight):
    // painting never resizes a component.
    const int w = button.getWidth();
    const int h = button.getHeight();
    // A dark grey rounded box with a black one a pixel smaller on each side leaves a thin grey
    // frame. The skin goes on top of it.
    g.setColour (darkGrey);
    g.fillRoundedRectangle (4.0f, 4.0f, (float) (w - 8), (float) (h - 8), 2.0f);
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (5.0f, 5.0f, (float) (w - 10), (float) (h - 10), 2.0f);

    // Pressed wins over hover. If the chosen picture did not load, the plain framed box above
    // remains as the whole button.
    const juce::Image& skin = isButtonDown ? buttonPressed : (isMouseOver ? buttonHover : buttonNormal);
    if (! skin.isValid())
        return;
    const int sw = skin.getWidth();
    const int sh = skin.getHeight();
    // drawImage uses the current opacity, so it is set to full before the skin is drawn.
    g.setOpacity (1.0f);
    // The caps keep their width and only stretch in height; the middle strip is repeated rather
    // than stretched sideways. The right cap comes last because the final middle slice may reach
    // under it.
    g.drawImage (skin, 0, 0, buttonCapWidth, h, 0, 0, buttonCapWidth, sh);
    for (const int x : MiddleSlicePositions (w))
        g.drawImage (skin, x, 0, buttonMiddleWidth, h, buttonCapWidth, 0, buttonMiddleWidth, sh);
    g.drawImage (skin, w - buttonCapWidth, 0, buttonCapWidth, h, sw - buttonCapWidth, 0, buttonCapWidth, sh);
}

juce::Font VXDDialogLookAndFeel::getTextButtonFont (juce::TextButton&, int) { return GetMainFont().withHeight (15.0f); }

void VXDDialogLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (button.findColour (juce::TextButton::textColourOffId));
    g.setFont (getTextButtonFont (button, button.getHeight()));
    // Taking 5 pixels off the height centres the text a little above the button's middle. A long
    // caption is squeezed to 70 percent of its width at most before it is shortened. The colour is
    // the "off" one in both toggle states.
    g.drawFittedText (button.getButtonText(), 0, 0, button.getWidth(), button.getHeight() - 5,
                      juce::Justification::centred, 1, 0.7f);
}

void VXDDialogLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isMouseOver,
                                             bool isButtonDown)
{
    // The fill has to come before the inherited drawing, which would otherwise be covered by it.
    g.setColour (boxFill);
    g.fillRect (0, 0, 17, 17);
    VXDLookAndFeel::drawToggleButton (g, button, isMouseOver, isButtonDown);
}

void VXDDialogLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w,
                                        float h, bool ticked, bool isEnabled, bool isMouseOver, bool isButtonDown)
{
    g.setColour (boxFill);
    g.fillRect (juce::Rectangle<float> (x, y, w, h));
    VXDLookAndFeel::drawTickBox (g, component, x, y, w, h, ticked, isEnabled, isMouseOver, isButtonDown);
}

//==============================================================================
void VXDDialogLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                         juce::TextLayout& textLayout)
{
    const float w = (float) alert.getWidth();
    const float h = (float) alert.getHeight();
    // The layers go from back to front: outline, white sheet, blue-grey gradient, text. The sheet
    // starts one pixel in, so it leaves the outline visible.
    g.setColour (juce::Colours::black.withAlpha (0.65f));
    g.drawRect (alert.getLocalBounds(), 1);
    g.setColour (juce::Colours::white.withAlpha (0.75f));
    g.fillRect (1.0f, 1.0f, w - 2.0f, h - 2.0f);
    juce::ColourGradient panel (juce::Colour (143, 145, 146).withAlpha (0.75f), 0.0f, 0.0f,
                                juce::Colour (0, 73, 129).withAlpha (0.65f), w, h, false);
    g.setGradientFill (panel);
    g.fillRoundedRectangle (5.0f, 5.0f, w - 10.0f, h - 10.0f, 5.0f);
    // The layout holds the message in the box's text colour, black here.
    textLayout.draw (g, textArea.toFloat());
}

// drawAlertBox paints with partly transparent colours, which only blend with what is behind the
// box if its window supports transparency.
int VXDDialogLookAndFeel::getAlertBoxWindowFlags() { return juce::ComponentPeer::windowIsSemiTransparent; }

int VXDDialogLookAndFeel::getAlertWindowButtonHeight() { return GetButtonHeight(); }

juce::Font VXDDialogLookAndFeel::getAlertWindowMessageFont() { return GetMainFont(); }

//==============================================================================
void VXDDialogLookAndFeel::drawScrollbarButton (juce::Graphics& g, juce::ScrollBar& bar, int width, int height,
                                                int buttonDirection, bool isScrollbarVertical, bool isMouseOverButton,
                                                bool isButtonDown)
{
    // Naming the class in the call switches off virtual dispatch. When Main falls back to this
    // object, a plain call would land in this same override again and never end. The other calls
    // through Main to overridden methods need it for the same reason.
    Main (*this).VXDLookAndFeel::drawScrollbarButton (g, bar, width, height, buttonDirection, isScrollbarVertical,
                                                      isMouseOverButton, isButtonDown);
}

void VXDDialogLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                          bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                          bool isMouseOver, bool isMouseDown)
{
    Main (*this).VXDLookAndFeel::drawScrollbar (g, bar, x, y, width, height, isScrollbarVertical, thumbStartPosition,
                                                thumbSize, isMouseOver, isMouseDown);
}

int VXDDialogLookAndFeel::getMinimumScrollbarThumbSize (juce::ScrollBar& bar)
{
    return Main (*this).VXDLookAndFeel::getMinimumScrollbarThumbSize (bar);
}

int VXDDialogLookAndFeel::getScrollbarButtonSize (juce::ScrollBar& bar)
{
    return Main (*this).VXDLookAndFeel::getScrollbarButtonSize (bar);
}

//==============================================================================
const juce::Drawable* VXDDialogLookAndFeel::getDefaultFolderImage() { return &folderDrawable; }
// This and the folder picture are handed out as pointers to members, so the caller must not delete
// them and may use them only while this object lives.
const juce::Drawable* VXDDialogLookAndFeel::getDefaultDocumentFileImage() { return &documentDrawable; }

juce::AttributedString VXDDialogLookAndFeel::createFileChooserHeaderText (const juce::String& title,
                                                                          const juce::String& instructions)
{
    // The toolkit lays the header out as one text: title, then the instructions under it.
    const juce::Font font = GetMainFont().withHeight (15.0f);
    const juce::Colour colour = findColour (juce::FileChooserDialogBox::titleTextColourId);
    juce::AttributedString text;
    text.setJustification (juce::Justification::centredLeft);
    // The two line breaks end the title and leave one empty line above the instructions.
    text.append (title + "\n\n", font, colour);
    text.append (instructions, font, colour);
    return text;
}

void VXDDialogLookAndFeel::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File&,
                                               const juce::String& filename, juce::Image* icon,
                                               const juce::String& fileSizeDescription, const juce::String&,
                                               bool isDirectory, bool isItemSelected, int,
                                               juce::DirectoryContentsDisplayComponent& list)
{
    if (isItemSelected)
    {
        juce::ColourGradient fill (juce::Colour (148, 118, 76), 0.0f, 0.0f, juce::Colour (147, 122, 86), 0.0f,
                                   (float) height, false);
        g.setGradientFill (fill);
        // The list interface is not itself a Component, so its width can only be had through a
        // cast. If that fails, the row gets a plain rectangle of its own width.
        if (auto* listComponent = dynamic_cast<juce::Component*> (&list))
        {
            // Curved corners; the row spans the list's visible width.
            const float w = (float) juce::jmax (width, listComponent->getWidth());
            // The corner radius is 5, but never more than half the row's size, so opposite corners
            // cannot overlap. A row 8 pixels high gets a vertical radius of 4.
            const float rx = juce::jmin (5.0f, w * 0.5f);
            const float ry = juce::jmin (5.0f, (float) height * 0.5f);
            // Distance of the curve's control points from the corner. With a radius of 5 they lie
            // 2.25 away from it, which gives a nearly circular arc. The path below runs clockwise
            // from the top left.
            const float hx = rx * 0.45f, hy = ry * 0.45f;
            const float hgt = (float) height;
            juce::Path shape;
            shape.startNewSubPath (rx, 0.0f);
            shape.lineTo (w - rx, 0.0f);
            shape.cubicTo (w - hx, 0.0f, w, hy, w, ry);
            shape.lineTo (w, hgt - ry);
            shape.cubicTo (w, hgt - hy, w - hx, hgt, w - rx, hgt);
            shape.lineTo (rx, hgt);
            shape.cubicTo (hx, hgt, 0.0f, hgt - hy, 0.0f, hgt - ry);
            shape.lineTo (0.0f, ry);
            shape.cubicTo (0.0f, hy, hx, 0.0f, rx, 0.0f);
            shape.closeSubPath();
            g.fillPath (shape);
        }
        else
        {
            g.fillRect (0, 0, width, height);
        }
    }

    // Text scales with the row: a height of 20 gives a name of 14 and, further down, a file size
    // of 7.
    const juce::Font font = GetMainFont().withHeight ((float) height * 0.7f);
    const juce::Colour textColour = isItemSelected ? listBackground : paleBlue;

    // The icon column ends at 30 and the name starts at 32. Icons are shrunk to fit the column but
    // never enlarged.
    const juce::Rectangle<float> iconArea (2.0f, 2.0f, 28.0f, (float) height - 4.0f);
    g.setOpacity (1.0f);
    // The icon handed in comes first; the folder or document picture is used when it is missing or
    // invalid.
    if (icon != nullptr && icon->isValid())
        g.drawImage (*icon, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    else if (const juce::Drawable* picture = isDirectory ? getDefaultFolderImage() : getDefaultDocumentFileImage())
        picture->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);

    g.setColour (textColour);
    g.setFont (font);
    // Folders and narrow rows give the name all the width and show no size.
    if (width < 101 || isDirectory)
    {
        g.drawFittedText (filename, 32, 0, width - 32, height, juce::Justification::centredLeft, 1, 0.7f);
        return;
    }
    // The name gets the left 80 percent. In a row 200 wide it runs from 32 to 160, and the size is
    // right-aligned between 160 and 192, 8 pixels before the edge.
    const int nameWidth = (int) ((float) width * 0.8f);
    g.drawFittedText (filename, 32, 0, nameWidth - 32, height, juce::Justification::centredLeft, 1, 0.7f);
    g.setFont (font.withHeight (font.getHeight() * 0.5f));
    g.setColour (juce::Colours::darkgrey.withAlpha (0.4f));
    g.drawText (fileSizeDescription, nameWidth, 0, width - nameWidth - 8, height, juce::Justification::centredRight, true);
}

juce::Button* VXDDialogLookAndFeel::createFileBrowserGoUpButton()
{
    return MakePictureButton ("up", LoosePicture::goUpNormal, LoosePicture::goUpHover, LoosePicture::goUpPressed);
}

void VXDDialogLookAndFeel::layoutFileBrowserComponent (juce::FileBrowserComponent& browser,
                                                       juce::DirectoryContentsDisplayComponent* fileList,
                                                       juce::FilePreviewComponent* preview, juce::ComboBox* currentPathBox,
                                                       juce::TextEditor* filenameBox, juce::Button* goUpButton)
{
    const int w = browser.getWidth();
    const int h = browser.getHeight();
    // Without an up button its width counts as zero and the path box grows by that much.
    const int b = goUpButton != nullptr ? goUpButton->getWidth() : 0;
    // With a width of 400 and a button 30 wide, the box runs from 8 to 356 and the button from 362
    // to 392, which keeps the right margin at 8. The button is only moved, since its picture has
    // already set its size.
    if (currentPathBox != nullptr)
        currentPathBox->setBounds (8, 6, w - 16 - b - 6, 22);
    if (goUpButton != nullptr)
        goUpButton->setTopLeftPosition (w - 16 - b + 8, 0);

    int listWidth = w - 16;
    if (preview != nullptr)
    {
        preview->setBounds (w - 208, 32, 200, h);
        // Makes room for the preview: at a width of 400 the list ends at 188 and the preview
        // starts at 192.
        listWidth = w - 220;
    }
    // Used when there is no list component to ask. It equals the bottom edge set below: for a
    // height of 300 both give 270, and the name box then takes 274 to 296.
    int listBottom = 32 + h - 62;
    if (auto* listComponent = dynamic_cast<juce::Component*> (fileList))
    {
        listComponent->setBounds (8, 32, listWidth, h - 62);
        listBottom = listComponent->getBottom();
    }
    // Choosing happens in the list, so the name box is laid out out of sight;
    // a save has to name its file, so there it stays in view.
    if (filenameBox != nullptr)
        filenameBox->setBounds (browser.isSaveMode() ? 8 : hiddenFileNameBoxX, listBottom + 4, listWidth - 50, 22);
}

//==============================================================================
void VXDDialogLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    Main (*this).VXDLookAndFeel::drawPopupMenuBackground (g, width, height);
}

void VXDDialogLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                              bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                              const juce::String& text, const juce::String& shortcutKeyText,
                                              const juce::Drawable* icon, const juce::Colour* textColour)
{
    Main (*this).VXDLookAndFeel::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                                                    text, shortcutKeyText, icon, textColour);
}

juce::Font VXDDialogLookAndFeel::getPopupMenuFont() { return GetMainFont().withHeight (13.0f); }

void VXDDialogLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                         juce::ComboBox&)
{
    g.setColour (listBackground.withAlpha (0.75f));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 5.0f);
    // Rounded down so that the arrow's upper edge falls on a whole pixel. A box 22 high gives 8,
    // so the arrow spans 8 to 14.
    const float m = (float) (int) ((float) height / 2.0f - 3.0f);
    juce::Path arrow;
    arrow.addTriangle ((float) width - 10.0f, m, (float) width - 6.0f, m + 6.0f, (float) width - 2.0f, m);
    // The arrow takes its colour from the main look at each paint, so it follows a change of
    // highlight there.
    g.setColour (Main (*this).GetHighlightColour());
    g.fillPath (arrow);
}

void VXDDialogLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    const juce::Colour outline = label.findColour (juce::Label::outlineColourId);
    // While the label is edited its text editor shows the text. Drawing it here as well would put
    // it on screen twice.
    if (label.isBeingEdited() && label.isEnabled())
    {
        g.setColour (outline);
        g.drawRect (label.getLocalBounds(), 1);
        return;
    }
    const float alpha = label.isEnabled() ? 1.0f : 0.5f;
    const juce::Font font = GetMainFont().withHeight (15.0f);
    const auto textArea = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
    g.setFont (font);
    // The number of lines is what fits at full font height, at least one. An area 40 high with a
    // font of 15 allows two.
    g.drawFittedText (label.getText(), textArea, label.getJustificationType(),
                      juce::jmax (1, (int) ((float) textArea.getHeight() / font.getHeight())),
                      label.getMinimumHorizontalScale());
    g.setColour (outline.withMultipliedAlpha (alpha));
    g.drawRect (label.getLocalBounds(), 1);
}

//==============================================================================
void VXDDialogLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool, bool)
{
    // Three slanted grooves, 4 pixels apart, each a dark line with a light one a pixel further
    // from the corner. For a size of 16 the dark lines start at x 12, 8 and 4.
    for (int i = 0; i < 3; ++i)
    {
        g.setColour (darkGrey);
        g.drawLine ((float) (w - 4 - 4 * i), (float) (h - 2), (float) (w - 2), (float) (h - 4 - 4 * i));
        g.setColour (juce::Colour (211, 211, 211));
        g.drawLine ((float) (w - 5 - 4 * i), (float) (h - 2), (float) (w - 2), (float) (h - 5 - 4 * i));
    }
}

// Traces a window with a tab at the top left for the title; `t` is the width of the title text.
// The rest of the top edge lies 18 pixels lower. With a text of 100 and a close button the tab is
// flat up to 130 and has come down to the body at 150. The extra 20 matches the title's start at
// 25 instead of 5 in drawDocumentWindowTitleBar.
juce::Path VXDDialogLookAndFeel::WindowOutline (float width, float height, float t, bool withCloseButton)
{
    const float a = withCloseButton ? 20.0f : 0.0f;
    juce::Path outline;
    outline.startNewSubPath (10.0f, 0.0f);
    outline.lineTo (t + a + 10.0f, 0.0f);
    outline.cubicTo (t + a + 20.0f, 0.0f, t + a + 20.0f, 18.0f, t + a + 30.0f, 18.0f);
    outline.lineTo (width - 10.0f, 18.0f);
    outline.quadraticTo (width, 18.0f, width, 28.0f);
    outline.lineTo (width, height - 10.0f);
    outline.quadraticTo (width, height, width - 10.0f, height);
    outline.lineTo (10.0f, height);
    outline.quadraticTo (0.0f, height, 0.0f, height - 10.0f);
    outline.lineTo (0.0f, 10.0f);
    outline.quadraticTo (0.0f, 0.0f, 10.0f, 0.0f);
    outline.closeSubPath();
    return outline;
}

void VXDDialogLookAndFeel::fillResizableWindowBackground (juce::Graphics& g, int w, int h, const juce::BorderSize<int>&,
                                                          juce::ResizableWindow& window)
{
    // Measured with the same font and height as the title bar uses. If one changes without the
    // other, the tab no longer fits its text.
    const float titleWidth = GetMainFont().withHeight (15.0f).getStringWidthFloat (window.getName());
    auto* document = dynamic_cast<juce::DocumentWindow*> (&window);
    // A window that is not a DocumentWindow has no close button to ask for and gets the shorter
    // tab.
    const bool withClose = document != nullptr && document->getCloseButton() != nullptr;
    juce::ColourGradient fill (juce::Colour (29, 54, 75), 0.0f, 0.0f, juce::Colour (24, 38, 51), 0.0f, (float) h, false);
    g.setGradientFill (fill);
    g.fillPath (WindowOutline ((float) w, (float) h, titleWidth, withClose));
}

void VXDDialogLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int, int,
                                                       int titleSpaceX, int titleSpaceW, const juce::Image* icon, bool)
{
    const juce::Font font = GetMainFont().withHeight (15.0f);
    const float opacity = window.isActiveWindow() ? 1.0f : 0.6f;
    // Leaves room for the close button at the left. The difference of 20 is the same one
    // WindowOutline adds to the tab.
    int x = window.getCloseButton() != nullptr ? 25 : 5;
    int iconWidth = 0;
    if (icon != nullptr && icon->isValid())
        iconWidth = (int) ((float) icon->getWidth() * font.getHeight() / (float) juce::jmax (1, icon->getHeight())) + 4;
    const int textWidth = (int) std::ceil (font.getStringWidthFloat (window.getName()));
    // Moved left when it would pass the end of the title space.
    x = juce::jmax (0, juce::jmin (x, titleSpaceX + titleSpaceW - textWidth - iconWidth));
    if (iconWidth > 0)
    {
        g.setOpacity (opacity);
        g.drawImage (*icon, juce::Rectangle<float> ((float) x, 2.0f, (float) (iconWidth - 4), font.getHeight()),
                     juce::RectanglePlacement::centred);
        x += iconWidth;
    }
    g.setColour (paleBlue);
    g.setFont (font);
    g.drawText (window.getName(), x, 2, textWidth + 2, 15, juce::Justification::centredLeft, false);
}

juce::Button* VXDDialogLookAndFeel::createDocumentWindowButton (int buttonType)
{
    // Only the close button has pictures of its own; the other types come from JUCE's V2 look. The
    // caller takes over the new button.
    if (buttonType == juce::DocumentWindow::closeButton)
        return MakePictureButton ("close", LoosePicture::windowCloseNormal, LoosePicture::windowCloseHover,
                                  LoosePicture::windowCloseOn);
    return LookAndFeel_V2::createDocumentWindowButton (buttonType);
}

void VXDDialogLookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY,
                                                          int titleBarW, int titleBarH, juce::Button* minimiseButton,
                                                          juce::Button* maximiseButton, juce::Button* closeButton,
                                                          bool positionTitleBarButtonsOnLeft)
{
    // Buttons are an eighth narrower than the bar is high, in whole numbers: a bar of 26 gives 26
    // - 3 = 23.
    const int bw = titleBarH - titleBarH / 8;
    if (! positionTitleBarButtonsOnLeft)
    {
        // From the right edge come close, maximise and minimise. For a bar from 0 to 300 with a
        // height of 26 they stand at 272, 244 and 221. The steps are taken for absent buttons too,
        // so the others keep their places.
        int x = titleBarX + titleBarW - bw / 4 - bw;
        if (closeButton != nullptr)
            closeButton->setTopLeftPosition (x, 5);
        x -= bw + bw / 4;
        if (maximiseButton != nullptr)
            maximiseButton->setBounds (x, titleBarY, bw, titleBarH);
        x -= bw;
        if (minimiseButton != nullptr)
            minimiseButton->setBounds (x, titleBarY, bw, titleBarH);
        return;
    }
    int x = titleBarX + 4;
    // The close button is moved but not resized, because stretching its bounds would no longer
    // match its unscaled picture. From the left the order is close, minimise, maximise.
    if (closeButton != nullptr)
        closeButton->setTopLeftPosition (x, 5);
    x += bw;
    if (minimiseButton != nullptr)
        minimiseButton->setBounds (x, titleBarY, bw, titleBarH);
    x += bw;
    if (maximiseButton != nullptr)
        maximiseButton->setBounds (x, titleBarY, bw, titleBarH);
}

} // namespace NORVELL_VEXEL
