/*
 * Gives the editor's standard widgets their look: JUCE calls the draw methods, which choose an
 * embedded picture or a colour by the widget's state and paint it. The constructor loads the font
 * and the pictures and fills the colour table once, and the draw methods only read them. One
 * shared instance exists between CreateInstance and DeleteInstance. The free functions at the end
 * colour section labels and draw outlines without needing that instance.
 */
#include "VXDLookAndFeel.h"

#include "EmbeddedPictures.h"
#include "NJFontBundle.h"
#include "VXDDialogLookAndFeel.h"

namespace NORVELL_VEXEL
{
// Null before CreateInstance and again after DeleteInstance. No lock guards it, so both calls
// belong on one thread.
VXDLookAndFeel* VXDLookAndFeel::instance = nullptr;

namespace
{
using vexel_resources::LoosePicture;

const juce::Colour orange (255, 153, 0);
/** Texts of the property panel (the preferences page). */
const juce::Colour propertyTextColour (191, 223, 255);

// Pressed wins over hovered. The result refers to one of the arguments, so these must outlive its
// use, as the picture members do.
const juce::Image& ByState (bool down, bool over, const juce::Image& pressed, const juce::Image& hovered,
                            const juce::Image& normal)
{
    return down ? pressed : (over ? hovered : normal);
}
} // namespace

// A repeated call returns the existing object. Calls are not counted, so a single DeleteInstance
// ends it for every user.
VXDLookAndFeel* VXDLookAndFeel::CreateInstance()
{
    if (instance == nullptr)
        instance = new VXDLookAndFeel();
    return instance;
}

// Works without an instance too, since deleting null does nothing. Clearing the pointer lets a
// later CreateInstance build a new object. No component should still use the old one, as JUCE
// asserts on that in debug builds.
void VXDLookAndFeel::DeleteInstance()
{
    delete instance;
    instance = nullptr;
}

VXDLookAndFeel::VXDLookAndFeel()
    : mainTypeface (NJFontBundle::GetEmbedded().GetTypeface (mainFontEntry)),
      scrollbarTrack (EmbeddedPictures::Load (LoosePicture::scrollbarTrack)),
      scrollButtonPressed (EmbeddedPictures::Load (LoosePicture::scrollButtonPressed)),
      scrollButtonNormal (EmbeddedPictures::Load (LoosePicture::scrollButtonNormal)),
      scrollButtonHovered (EmbeddedPictures::Load (LoosePicture::scrollButtonHovered)),
      scrollThumbPressed (EmbeddedPictures::Load (LoosePicture::scrollThumbPressed)),
      scrollThumbNormal (EmbeddedPictures::Load (LoosePicture::scrollThumbNormal)),
      scrollThumbHovered (EmbeddedPictures::Load (LoosePicture::scrollThumbHovered)),
      propertySectionHeader (EmbeddedPictures::Load (LoosePicture::propertySectionHeader)),
      propertyRowNormal (EmbeddedPictures::Load (LoosePicture::propertyRowNormal)),
      propertyRowTall (EmbeddedPictures::Load (LoosePicture::propertyRowTall)),
      plusBox (EmbeddedPictures::Load (LoosePicture::plusBox)),
      minusBoxHovered (EmbeddedPictures::Load (LoosePicture::minusBoxHovered)),
      minusBox (EmbeddedPictures::Load (LoosePicture::minusBox)),
      tickBoxOff (EmbeddedPictures::Load (LoosePicture::tickBoxOff)),
      tickBoxHovered (EmbeddedPictures::Load (LoosePicture::tickBoxHovered)),
      tickBoxTicked (EmbeddedPictures::Load (LoosePicture::tickBoxTicked))
{
    // Without the embedded typeface the default font takes over at the same height, so the methods
    // that derive their fonts from mainFont need no check of their own.
    mainFont = mainTypeface != nullptr ? juce::Font (mainTypeface).withHeight (mainFontHeight) : juce::Font (mainFontHeight);

    const juce::Colour black = juce::Colours::black;
    const juce::Colour white = juce::Colours::white;
    setColour (juce::Label::textColourId, juce::Colour (226, 235, 250));
    // drawComboBox reads this colour for its arrow, not for a button face.
    setColour (juce::ComboBox::buttonColourId, highlightColour);
    setColour (juce::ComboBox::backgroundColourId, black);
    setColour (juce::ComboBox::outlineColourId, white);
    setColour (juce::ComboBox::textColourId, highlightColour);
    setColour (juce::GroupComponent::outlineColourId, lightGrey);
    setColour (juce::GroupComponent::textColourId, lightGrey);
    setColour (juce::TextEditor::backgroundColourId, textEditorBackground);
    setColour (juce::TextEditor::highlightedTextColourId, lightGrey);
    setColour (juce::TextEditor::textColourId, highlightColour);
    setColour (juce::TextEditor::highlightColourId, orange.withAlpha (0.4f));
    setColour (juce::CaretComponent::caretColourId, orange.withAlpha (0.6f));
    setColour (juce::TextEditor::outlineColourId, black.withAlpha (0.0f));
    setColour (juce::PopupMenu::headerTextColourId, black);
    // Fully clear, because drawPopupMenuBackground fills the menu's rounded shape itself.
    setColour (juce::PopupMenu::backgroundColourId, white.withAlpha (0.0f));
    setColour (juce::PopupMenu::textColourId, black);
    setColour (juce::PopupMenu::highlightedTextColourId, highlightColour);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, black.withAlpha (0.5f));
    setColour (juce::Slider::backgroundColourId, black.withAlpha (0.0f));
    setColour (juce::Slider::thumbColourId, highlightColour);
    setColour (juce::Slider::textBoxTextColourId, orange);
    setColour (juce::Slider::trackColourId, black.withAlpha (0.0f));
    setColour (juce::Slider::textBoxBackgroundColourId, black.withAlpha (0.0f));
    setColour (juce::Slider::textBoxOutlineColourId, black.withAlpha (0.0f));
    setColour (juce::TooltipWindow::backgroundColourId, textEditorBackground);
    setColour (juce::TooltipWindow::textColourId, lightGrey);
    setColour (juce::TooltipWindow::outlineColourId, lightGrey);
    // Bubbles read like tooltips: their texts are in the tooltip text colour.
    setColour (juce::BubbleComponent::backgroundColourId, textEditorBackground.withAlpha (0.95f));
    setColour (juce::BubbleComponent::outlineColourId, lightGrey);
}

VXDLookAndFeel::~VXDLookAndFeel() = default;

// Finds where to draw a thumb picture of fixed length, which is not stretched to thumbSize. The
// thumb's way past the first button is scaled from its own travel to the picture's, so both reach
// the ends of the bar together. With thumbStart 40, thumbSize 50, barLength 110, imageLength 20
// and buttonSize 10 the travel is 60, and the result is 10 + 30 / 60 * 90 = 55.
int VXDLookAndFeel::ThumbPicturePosition (int thumbStart, int thumbSize, int barLength, int imageLength, int buttonSize)
{
    // With nothing to scroll the thumb fills the bar: no travel, so no division.
    const int travel = barLength - thumbSize;
    if (travel <= 0)
        return buttonSize;
    return buttonSize + (int) ((double) (thumbStart - buttonSize) / (double) travel * (double) (barLength - imageLength));
}

//==============================================================================
void VXDLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isMouseOver,
                                       bool isButtonDown)
{
    const int h = button.getHeight();
    // The box gets a square as high as the button, but drawTickBox uses only its corner and paints
    // the picture at its own size.
    drawTickBox (g, button, 0.0f, 0.0f, (float) h, (float) h, button.getToggleState(), button.isEnabled(), isMouseOver,
                 isButtonDown);
    g.setColour (button.isEnabled() ? orange : orange.withMultipliedAlpha (0.5f));
    g.setFont (mainFont.withHeight (15.0f).withStyle (juce::Font::plain));
    // The text starts 8 px after the square, is raised by 3 px and ends 2 px before the right
    // edge: a 120 x 20 button has it from x 28 to 118. Long texts are squeezed to 70 % at most
    // before they are shortened.
    g.drawFittedText (button.getButtonText(), h + 8, -3, button.getWidth() - h - 10, h,
                      juce::Justification::centredLeft, 1, 0.7f);
}

void VXDLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float, float, bool ticked,
                                  bool, bool isMouseOver, bool)
{
    // A ticked box looks the same with or without the mouse over it; the enabled and pressed
    // states are ignored.
    const juce::Image& picture = ticked ? tickBoxTicked : (isMouseOver ? tickBoxHovered : tickBoxOff);
    // JUCE draws images with the opacity of the current colour, so a translucent colour set
    // earlier would fade the picture. The other picture methods reset it for the same reason.
    g.setOpacity (1.0f);
    g.drawImageAt (picture, (int) x, (int) y);
}

// Scales the picture into a square of side w; h serves only to centre it. Only the minus box has a
// hovered picture.
void VXDLookAndFeel::DrawPlusMinusBox (juce::Graphics& g, int x, int y, int w, int h, bool isPlus, bool isMouseOver)
{
    const juce::Image& picture = isPlus ? plusBox : (isMouseOver ? minusBoxHovered : minusBox);
    // A y of 0 asks for vertical centring: w 17 and h 25 give y 4. Another y is kept as it is.
    if (y == 0)
        y = (h - w) / 2;
    g.setOpacity (1.0f);
    g.drawImage (picture, x, y, w, w, 0, 0, picture.getWidth(), picture.getHeight());
}

void VXDLookAndFeel::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour,
                                               bool isOpen, bool isMouseOver)
{
    // A closed item shows the plus, hence the inverted flag.
    DrawPlusMinusBox (g, (int) area.getX(), (int) area.getY(), (int) area.getWidth(), (int) area.getHeight(), ! isOpen,
                      isMouseOver);
}

// Left empty so that text editors get no border, focused or not.
void VXDLookAndFeel::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) {}

juce::Button* VXDLookAndFeel::createFileBrowserGoUpButton()
{
    // The dialog look supplies the button while it exists. The comparison with this keeps the
    // method from calling itself without end when it runs on the dialog look.
    if (auto* dialog = VXDDialogLookAndFeel::GetInstance(); dialog != nullptr && dialog != this)
        return dialog->createFileBrowserGoUpButton();
    return LookAndFeel_V2::createFileBrowserGoUpButton();
}

//==============================================================================
void VXDLookAndFeel::drawScrollbarButton (juce::Graphics& g, juce::ScrollBar&, int, int, int buttonDirection, bool,
                                          bool isMouseOverButton, bool isButtonDown)
{
    const juce::Image& picture = ByState (isButtonDown, isMouseOverButton, scrollButtonPressed, scrollButtonHovered,
                                          scrollButtonNormal);
    const float w = (float) picture.getWidth();
    const float h = (float) picture.getHeight();
    // The picture points up; turn it to the button's direction and move it back into the button.
    juce::AffineTransform turn;
    switch (buttonDirection)
    {
        // A turn about the origin moves the picture out of the button, and the shift brings it
        // back. A quarter turn sends (x, y) to (-y, x), so a picture 14 px high covers x -14 to 0
        // and must move right by 14. The half turn needs both sides, and the three-quarter turn
        // only the width, downwards.
        case 1: turn = juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi).translated (h, 0.0f); break;
        case 2: turn = juce::AffineTransform::rotation (juce::MathConstants<float>::pi).translated (w, h); break;
        case 3: turn = juce::AffineTransform::rotation (juce::MathConstants<float>::pi * 1.5f).translated (0.0f, w); break;
        default: break;
    }
    g.setOpacity (1.0f);
    g.drawImageTransformed (picture, turn);
}

void VXDLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                    bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                                    bool isMouseDown)
{
    g.setOpacity (1.0f);
    // The track is stretched over the bar, unlike the thumb, which keeps its own size.
    g.drawImage (scrollbarTrack, x, y, width, height, 0, 0, scrollbarTrack.getWidth(), scrollbarTrack.getHeight());
    if (thumbSize <= 0)
        return; // the toolkit's way of saying there is no room for a thumb

    const juce::Image& thumb = ByState (isMouseDown, isMouseOver, scrollThumbPressed, scrollThumbHovered, scrollThumbNormal);
    const int barLength = isScrollbarVertical ? height : width;
    // The picture's height is its length along the bar in both directions, because the horizontal
    // case turns it.
    const int position = ThumbPicturePosition (thumbStartPosition, thumbSize, barLength, thumb.getHeight());
    // The thumb picture is made for a vertical bar. Turned by a quarter it lies to the left of the
    // origin, so its height is added to the shift: position 30 and height 20 make it cover x 30 to
    // 50.
    if (isScrollbarVertical)
        g.drawImageAt (thumb, 0, position);
    else
        g.drawImageTransformed (thumb, juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi)
                                           .translated ((float) (position + thumb.getHeight()), 0.0f));
}

// The thumb is painted unscaled, so a shorter one would answer the mouse on a smaller stretch than
// the picture shows.
int VXDLookAndFeel::getMinimumScrollbarThumbSize (juce::ScrollBar&) { return scrollThumbNormal.getHeight(); }
// The height serves horizontal bars as well, since drawScrollbarButton turns the picture along the
// bar.
int VXDLookAndFeel::getScrollbarButtonSize (juce::ScrollBar&) { return scrollButtonNormal.getHeight(); }

//==============================================================================
void VXDLookAndFeel::preparePopupMenuWindow (juce::Component& window)
{
    // The rounded, translucent background needs a window that is not opaque.
    window.setOpaque (false);
}

void VXDLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // The corners outside the rounded shape stay unpainted and let the desktop show through.
    g.setColour (juce::Colours::white.withAlpha (0.75f));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 5.0f);
}

juce::Font VXDLookAndFeel::getPopupMenuFont() { return mainFont.withHeight (13.0f); }

// No flags, so the desktop is not asked for the drop shadow that JUCE's own look requests.
int VXDLookAndFeel::getMenuWindowFlags() { return 0; }

void VXDLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                        bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                        const juce::String& text, const juce::String& shortcutKeyText,
                                        const juce::Drawable* icon, const juce::Colour* textColourToUse)
{
    const int width = area.getWidth();
    const int height = area.getHeight();
    // Restores the origin and the clip on every way out, including the early return for
    // separators. All coordinates below are relative to the item.
    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (area.getPosition());

    if (isSeparator)
    {
        // A dark line with a light one just below it reads as an engraved groove.
        const float y = (float) height * 0.5f;
        g.setColour (juce::Colours::black.withAlpha (0.2f));
        g.drawLine (5.5f, y, (float) width - 5.5f, y);
        g.setColour (juce::Colours::white.withAlpha (0.4f));
        g.drawLine (5.5f, y + 1.0f, (float) width - 5.5f, y + 1.0f);
        return;
    }

    // A colour given for the item beats the look's own, but the highlight below replaces both.
    juce::Colour textColour = textColourToUse != nullptr ? *textColourToUse : findColour (juce::PopupMenu::textColourId);
    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRoundedRectangle (1.0f, 1.0f, (float) width - 2.0f, (float) height - 2.0f, 3.0f);
        textColour = findColour (juce::PopupMenu::highlightedTextColourId);
    }
    // Inactive items are faded to 30 %. The tick, the texts and the arrow take this from the
    // current colour, while the icon needs it as an argument.
    const float opacity = isActive ? 1.0f : 0.3f;
    g.setColour (textColour.withMultipliedAlpha (opacity));

    juce::Font font = getPopupMenuFont();
    // Keeps the text inside low rows: a 13 px font stays as it is from a height of 17 up, and a
    // row of 13 reduces it to 10.
    if (font.getHeight() > (float) height / 1.3f)
        font.setHeight ((float) height / 1.3f);
    g.setFont (font);
    // Column for the icon or the tick, 25 px in a 20 px row. It is kept free even when the item
    // has neither, so that the texts line up.
    const int leftBorder = (height * 5) / 4;

    // The icon takes the tick's place, so a ticked item with an icon shows no tick.
    if (icon != nullptr)
    {
        icon->drawWithin (g, juce::Rectangle<float> (2.0f, 1.0f, (float) leftBorder - 4.0f, (float) height - 2.0f),
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, opacity);
    }
    else if (isTicked)
    {
        const juce::Path tick = getTickShape (1.0f);
        const float ascent = font.getAscent();
        g.fillPath (tick, tick.getTransformToScaleToFit (2.0f, (float) height * 0.5f - ascent * 0.5f,
                                                         (float) leftBorder - 4.0f, ascent, true));
    }

    g.drawFittedText (text, leftBorder, -3, width - leftBorder - 4, height, juce::Justification::centredLeft, 1, 0.7f);

    if (shortcutKeyText.isNotEmpty())
    {
        g.setFont (font.withHeight (font.getHeight() * 0.75f).withHorizontalScale (0.95f));
        g.drawText (shortcutKeyText, leftBorder, -3, width - leftBorder - 8, height, juce::Justification::centredRight, true);
    }

    if (hasSubMenu)
    {
        // The arrow follows the font, which may have been reduced above: an ascent of 10 makes it
        // 6 px high and 3.6 px wide. It starts 0.6 row heights before the right edge.
        const float arrowHeight = 0.6f * font.getAscent();
        const float x = (float) width - 0.6f * (float) height;
        const float cy = (float) height * 0.5f;
        juce::Path arrow;
        arrow.addTriangle (x, cy - arrowHeight * 0.5f, x, cy + arrowHeight * 0.5f, x + arrowHeight * 0.6f, cy);
        g.fillPath (arrow);
    }
}

//==============================================================================
void VXDLookAndFeel::drawComboBox (juce::Graphics& g, int, int height, bool, int buttonX, int, int, int,
                                   juce::ComboBox& box)
{
    // Only the arrow is drawn here, with no background or frame. A button position of 0 puts it 5
    // px from the left edge.
    const float x0 = buttonX == 0 ? 5.0f : (float) buttonX;
    // Cut to a whole pixel to keep the flat top edge sharp: height 21 gives 7, not 7.5.
    const float y0 = (float) (int) ((float) height * 0.5f - 3.0f);
    // The text label is a child that covers part of the box, and JUCE does not count a mouse over
    // a child as over its parent, so the first child is asked too.
    const bool over = box.isMouseOver() || (box.getNumChildComponents() > 0 && box.getChildComponent (0)->isMouseOver());
    const juce::Colour colour = box.findColour (juce::ComboBox::buttonColourId);
    juce::Path arrow;
    arrow.addTriangle (x0, y0, x0 + 4.0f, y0 + 6.0f, x0 + 8.0f, y0);
    g.setColour (over ? colour.brighter (0.5f) : colour);
    g.fillPath (arrow);
}

juce::Font VXDLookAndFeel::getComboBoxFont (juce::ComboBox&) { return mainFont; }

void VXDLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // A box without this property converts to false and gets the wide layout. The compact one
    // leaves 10 px at the right, enough for the 8 px arrow.
    if ((bool) box.getProperties()[compactComboProperty])
        label.setBounds (0, -3, box.getWidth() - 10, box.getHeight());
    else
        label.setBounds (20, 1, box.getWidth() - 20, box.getHeight() - 2);
    // The text follows the box's height, 18 px in a 20 px box, instead of keeping the height of
    // mainFont.
    label.setFont (getComboBoxFont (box).withHeight ((float) (box.getHeight() - 2)));
    label.setJustificationType (juce::Justification::centredLeft);
}

//==============================================================================
void VXDLookAndFeel::drawPropertyPanelSectionHeader (juce::Graphics& g, const juce::String& name, bool isOpen,
                                                     int width, int height)
{
    // The y of 4 is not 0, so DrawPlusMinusBox does not centre the box. An open section shows the
    // minus.
    DrawPlusMinusBox (g, 4, 4, 17, 17, ! isOpen, false);
    g.setOpacity (1.0f);
    g.drawImageAt (propertySectionHeader, 0, 0);
    g.setColour (propertyTextColour);
    g.setFont (mainFont.withHeight (15.0f).withStyle (juce::Font::plain));
    g.drawText (name, 27, -4, width - 31, height, juce::Justification::centredLeft, true);
}

void VXDLookAndFeel::drawPropertyComponentBackground (juce::Graphics& g, int, int height, juce::PropertyComponent&)
{
    g.setOpacity (1.0f);
    // Only the exact tall height selects the tall picture; other heights get the normal one, and
    // neither is scaled.
    g.drawImageAt (height == propertyRowTallHeight ? propertyRowTall : propertyRowNormal, 0, 0);
}

void VXDLookAndFeel::drawPropertyComponentLabel (juce::Graphics& g, int, int, juce::PropertyComponent& component)
{
    const auto content = getPropertyComponentContentPosition (component);
    g.setColour (propertyTextColour.withMultipliedAlpha (component.isEnabled() ? 1.0f : 0.6f));
    g.setFont (mainFont.withHeight (13.0f));
    // The name fills the space left of the content: with content at x 256 it runs from 3 to 254,
    // on up to two lines.
    g.drawFittedText (component.getName(), 3, content.getY(), content.getX() - 5, content.getHeight(),
                      juce::Justification::centredLeft, 2, 0.7f);
}

juce::Rectangle<int> VXDLookAndFeel::getPropertyComponentContentPosition (juce::PropertyComponent&)
{
    // Fixed for all rows, so that names and controls line up in columns. The content ends at x 712
    // whatever the row's width, so a panel must be at least that wide to show it whole.
    return { 256, 4, 456, 17 };
}

//==============================================================================
void GetSectionLabelColour (int kind, bool on, bool alternate, juce::Colour& colour)
{
    // Kinds 1 and 2 are mirror images: when on, without alternate, 1 is white and 2 dark orange,
    // and alternate swaps them. Kind 0 goes with 1, and kind 3 ignores alternate.
    const juce::Colour white = juce::Colours::white.withAlpha (0.8f);
    const juce::Colour darkOrange = orange.darker (0.6f);
    switch (kind)
    {
        case 3: colour = on ? orange : juce::Colour (48, 194, 255); break;
        case 0:
        case 1: colour = ! on ? juce::Colours::black : (alternate ? darkOrange : white); break;
        case 2: colour = ! on ? juce::Colours::black : (alternate ? white : darkOrange); break;
        // An unknown kind leaves the colour untouched, so the caller must give it a value first.
        default: break;
    }
}

void DrawRoundedOutline (juce::Graphics& g, int x, int y, int width, int height, float lineThickness)
{
    // Uses the colour already set in g. JUCE centres the line on the edge, so the inset of 1 px
    // keeps lines up to 2 px thick inside the rectangle.
    g.drawRoundedRectangle ((float) (x + 1), (float) (y + 1), (float) (width - 2), (float) (height - 2), 4.0f, lineThickness);
}

void DrawLearnOutline (juce::Graphics& g, int learnType, int x, int y, int width, int height)
{
    // Sets its own colour, unlike DrawRoundedOutline, and leaves it set in g. Types other than 1
    // to 3 are drawn in red.
    switch (learnType)
    {
        case 1: g.setColour (juce::Colours::yellow); break;
        case 2: g.setColour (juce::Colour (0, 128, 0)); break;
        case 3: g.setColour (juce::Colours::blue); break;
        default: g.setColour (juce::Colours::red); break;
    }
    g.drawRoundedRectangle ((float) (x + 1), (float) (y + 1), (float) (width - 1), (float) (height - 1), 4.0f, 1.0f);
}

} // namespace NORVELL_VEXEL
