/*
 * Checks what a JUCE look and feel paints by having it draw straight onto transparent images and
 * comparing single pixels, colours or ink positions with expected values. The helpers supply the
 * blank image, find where ink begins or where two renderings part, and compare colours within a
 * tolerance that absorbs rounding and antialiasing. The fixture holds the toolkit and the look and
 * feel, and GoogleTest builds a fresh one for each test, so nothing carries over between them.
 * Reference pictures are loaded through EmbeddedPictures and compared with what was drawn. Just
 * one test opens a real window, and it skips itself when there is no display.
 */
#include "VXD/gui/shell/EmbeddedPictures.h"
#include "VXD/gui/shell/ListBoxLookAndFeel.h"
#include "VXD/gui/shell/VXDLookAndFeel.h"

#include "tests/support/TestDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>


using namespace NORVELL_VEXEL;
using vexel_resources::LoosePicture;

namespace
{
// The last argument clears the image to transparent, so an alpha of 0 in a test means that nothing
// was painted there.
juce::Image Canvas (int w, int h) { return juce::Image (juce::Image::ARGB, w, h, true); }

/** The first row where two renderings differ, or -1. */
int FirstDifferingRow (const juce::Image& a, const juce::Image& b)
{
    // Only the size of the first image bounds the loops, so both images should have the same size.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return y;
    // Identical images give -1, which after subtracting the ink offset can't equal a positive
    // expected row, so a thumb that was never drawn fails the test.
    return -1;
}

/** The first row of a picture with any ink. */
int FirstInkRow (const juce::Image& picture)
{
    // Any alpha above 0 counts here, unlike in InkBounds, because the result has to match
    // FirstDifferingRow, which also reacts to the faintest change.
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getPixelAt (x, y).getAlpha() > 0)
                return y;
    return -1;
}

// Smallest rectangle around the pixels with an alpha above 40; the threshold drops faint
// antialiased fringes that would widen it. An image without such pixels gives an empty rectangle.
juce::Rectangle<int> InkBounds (const juce::Image& image)
{
    juce::Rectangle<int> ink;
    bool any = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 40)
            {
                // A pixel counts as a 1 x 1 rectangle, so the union includes both ends: ink at x =
                // 3 and x = 5 gives a width of 3.
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                ink = any ? ink.getUnion (pixel) : pixel;
                any = true;
            }
    return ink;
}

// Compares channel by channel, alpha included, so two equal colours of different opacity are not
// near. The channels are 8-bit values that promote to int before the subtraction, so a negative
// difference survives until std::abs.
bool Near (juce::Colour a, juce::Colour b, int tolerance = 6)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

class VXDLookAndFeelTest : public ::testing::Test
{
protected:
    // Declared before the look and feel because members are built in order and destroyed in
    // reverse: JUCE is running before fonts and colours are set up, and until they are gone.
    juce::ScopedJuceInitialiser_GUI toolkit;
    VXDLookAndFeel lookAndFeel;
};
} // namespace

TEST_F (VXDLookAndFeelTest, RegistersItsColourSchemeAndTheEmbeddedMainFont)
{
    const juce::Colour highlight (122, 172, 222), orange (255, 153, 0), grey (189, 191, 192), dark (30, 30, 29);
    const struct
    {
        int id;
        juce::Colour colour;
    } table[] = {
        { juce::Label::textColourId, juce::Colour (226, 235, 250) },
        { juce::ComboBox::buttonColourId, highlight },
        { juce::ComboBox::backgroundColourId, juce::Colours::black },
        { juce::ComboBox::outlineColourId, juce::Colours::white },
        { juce::ComboBox::textColourId, highlight },
        { juce::GroupComponent::outlineColourId, grey },
        { juce::GroupComponent::textColourId, grey },
        { juce::TextEditor::backgroundColourId, dark },
        { juce::TextEditor::highlightedTextColourId, grey },
        { juce::TextEditor::textColourId, highlight },
        { juce::TextEditor::highlightColourId, orange.withAlpha (0.4f) },
        { juce::CaretComponent::caretColourId, orange.withAlpha (0.6f) },
        { juce::TextEditor::outlineColourId, juce::Colours::transparentBlack },
        { juce::PopupMenu::headerTextColourId, juce::Colours::black },
        { juce::PopupMenu::backgroundColourId, juce::Colours::white.withAlpha (0.0f) },
        { juce::PopupMenu::textColourId, juce::Colours::black },
        { juce::PopupMenu::highlightedTextColourId, highlight },
        { juce::PopupMenu::highlightedBackgroundColourId, juce::Colours::black.withAlpha (0.5f) },
        { juce::Slider::backgroundColourId, juce::Colours::transparentBlack },
        { juce::Slider::thumbColourId, highlight },
        { juce::Slider::textBoxTextColourId, orange },
        { juce::Slider::trackColourId, juce::Colours::transparentBlack },
        { juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack },
        { juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack },
        { juce::TooltipWindow::backgroundColourId, dark },
        { juce::TooltipWindow::textColourId, grey },
        { juce::TooltipWindow::outlineColourId, grey },
    };
    // A tolerance of 1 allows for alphas given as fractions, which are rounded to 8 bits. The id
    // is printed in hex to match the way JUCE's headers write colour ids.
    for (const auto& entry : table)
        EXPECT_TRUE (Near (lookAndFeel.findColour (entry.id), entry.colour, 1)) << "colour id " << std::hex << entry.id;

    EXPECT_EQ (lookAndFeel.GetDefaultTextHeight(), 11);
    EXPECT_EQ (lookAndFeel.GetHighlightColour(), highlight);
    const juce::Font font = lookAndFeel.GetMainFont();
    EXPECT_FLOAT_EQ (font.getHeight(), 11.0f);
    // A font taken from the system would have another Typeface class, and the cast would then give
    // null.
    EXPECT_NE (dynamic_cast<juce::CustomTypeface*> (font.getTypefacePtr().get()), nullptr) << "the embedded typeface";
    EXPECT_EQ (lookAndFeel.getMenuWindowFlags(), 0) << "no drop shadow";
}

TEST_F (VXDLookAndFeelTest, TheComboArrowSitsAtTheButtonOrFivePixelsIn)
{
    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);
    const struct
    {
        // x0 and y0 are the top left corner of the arrow. A button at 0 puts it at x = 5, one at
        // 30 leaves it at 30. Its 6 rows are centred and rounded down: (20 - 6) / 2 = 7 and (25 -
        // 6) / 2 = 9.5, so 9.
        int buttonX, height, x0, y0;
    } cases[] = { { 0, 20, 5, 7 }, { 30, 20, 30, 7 }, { 0, 25, 5, 9 } };
    for (const auto& c : cases)
    {
        box.setSize (100, c.height);
        juce::Image image = Canvas (100, c.height);
        {
            // The inner scope ends the Graphics object before the pixels are read.
            juce::Graphics g (image);
            lookAndFeel.drawComboBox (g, 100, c.height, false, c.buttonX, 0, 20, c.height, box);
        }
        // Inside the triangle (x0, y0), (x0 + 4, y0 + 6), (x0 + 8, y0), and around it.
        EXPECT_TRUE (Near (image.getPixelAt (c.x0 + 4, c.y0 + 2), lookAndFeel.GetHighlightColour(), 10))
            << "button x " << c.buttonX;
        EXPECT_EQ (image.getPixelAt (c.x0 - 2, c.y0 + 2).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (c.x0 + 4, c.y0 + 8).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (c.x0 + 4, c.y0 - 2).getAlpha(), 0);
    }
    // The box refers to the look and feel without owning it, so the link is cleared before either
    // goes away.
    box.setLookAndFeel (nullptr);
}

TEST_F (VXDLookAndFeelTest, TheScrollThumbRunsFromBelowTheButtonToTheEndOfTheBar)
{
    const juce::Image thumb = EmbeddedPictures::Load (LoosePicture::scrollThumbNormal);
    // The expected positions below are worked out from this height, so a picture of another size
    // stops the test here.
    ASSERT_EQ (thumb.getHeight(), 142);
    // The picture may begin with transparent rows. The first visible change then lies this far
    // below the top of the thumb, and the offset is subtracted to get the top back.
    const int inkOffset = FirstInkRow (thumb);

    juce::ScrollBar bar (true);
    bar.setSize (18, 300);
    const int area = 300 - 28; // between the two 14-pixel buttons
    const auto render = [&] (int thumbStart, int thumbSize) {
        juce::Image image = Canvas (18, 300);
        juce::Graphics g (image);
        lookAndFeel.drawScrollbar (g, bar, 0, 14, 18, area, true, thumbStart, thumbSize, false, false);
        return image;
    };
    // A thumb of size 0 leaves the bare track, the baseline against which the other renderings are
    // compared.
    const juce::Image trackOnly = render (14, 0);

    // The thumb picture keeps its 142 pixels whatever size is passed, so the position is rescaled.
    // Half way, the start has moved 86 of 272 - 100 = 172 pixels, and the picture moves the same
    // half of its own 272 - 142 = 130, which is 65. When the thumb fills the bar both the offset
    // and the travel are 0, and the top must stay at 14.
    const struct
    {
        const char* what;
        int thumbStart, thumbSize, expectedTop;
    } cases[] = {
        { "first position", 14, 100, 14 },
        { "half way", 14 + 86, 100, 14 + 65 },
        { "last position", 14 + area - 100, 100, 14 + area - 142 },
        { "nothing to scroll: the thumb fills the bar", 14, area, 14 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (FirstDifferingRow (render (c.thumbStart, c.thumbSize), trackOnly) - inkOffset, c.expectedTop) << c.what;

    EXPECT_EQ (lookAndFeel.getMinimumScrollbarThumbSize (bar), 142);
    EXPECT_EQ (lookAndFeel.getScrollbarButtonSize (bar), 14);
}

TEST_F (VXDLookAndFeelTest, ListBoxScrollbarsPlaceTheirThumbOnTheWholeBarHeight)
{
    // Both sets go through the same checks; only the thumb picture differs between them.
    for (int set = 0; set < 2; ++set)
    {
        ListBoxLookAndFeel& list = lookAndFeel.GetListBoxLookAndFeel (set);
        EXPECT_EQ (list.GetSet(), set);
        const juce::Image thumb = EmbeddedPictures::Load (set == 0 ? LoosePicture::listSet0ThumbNormal : LoosePicture::listSet1ThumbNormal);
        const int inkOffset = FirstInkRow (thumb);
        juce::ScrollBar bar (true);
        bar.setSize (18, 300);
        const auto render = [&] (int thumbStart, int thumbSize) {
            juce::Image image = Canvas (18, 300);
            juce::Graphics g (image);
            list.drawScrollbar (g, bar, 0, 14, 18, 272, true, thumbStart, thumbSize, false, false);
            return image;
        };
        const juce::Image trackOnly = render (14, 0);
        // y = 14 + (start - 14) / (300 - size) x (300 - 63)
        EXPECT_EQ (FirstDifferingRow (render (14, 100), trackOnly) - inkOffset, 14) << "set " << set;
        // Here the travel is taken from the bar height of 300 and not from the 272 between the
        // buttons: 172 / 200 x 237 = 203.82, cut to 203.
        EXPECT_EQ (FirstDifferingRow (render (186, 100), trackOnly) - inkOffset, 14 + 203) << "set " << set;
        // A size of 300 makes the divisor 300 - size zero, and the thumb must still land at 14.
        EXPECT_EQ (FirstDifferingRow (render (14, 300), trackOnly) - inkOffset, 14) << "a thumb as long as the bar";
        EXPECT_EQ (list.getDefaultScrollbarWidth(), 18);
        EXPECT_EQ (list.getScrollbarButtonSize (bar), 14);
        EXPECT_EQ (list.getMinimumScrollbarThumbSize (bar), 63);
    }
}

TEST_F (VXDLookAndFeelTest, ScrollButtonsTurnTheirPictureToTheirDirection)
{
    const juce::Image picture = EmbeddedPictures::Load (LoosePicture::scrollButtonNormal);
    const int w = picture.getWidth(), h = picture.getHeight();
    juce::ScrollBar bar (true);
    const auto render = [&] (int direction) {
        // Quarter turns swap width and height, so a square with the longer side holds the picture
        // in all four directions.
        juce::Image image = Canvas (juce::jmax (w, h), juce::jmax (w, h));
        juce::Graphics g (image);
        lookAndFeel.drawScrollbarButton (g, bar, w, h, direction, true, false, false);
        return image;
    };
    const juce::Image up = render (0), right = render (1), down = render (2), left = render (3);
    // Mismatches are counted and checked once, so a wrong rotation gives one failure instead of
    // one for each pixel.
    int mismatches = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Each source pixel is looked up where the turn should have put it. The top left one
            // (0, 0) belongs at (h - 1, 0) for right, (w - 1, h - 1) for down and (0, w - 1) for
            // left.
            const juce::Colour p = picture.getPixelAt (x, y);
            mismatches += Near (up.getPixelAt (x, y), p, 3) ? 0 : 1;
            mismatches += Near (down.getPixelAt (w - 1 - x, h - 1 - y), p, 3) ? 0 : 1;
            mismatches += Near (right.getPixelAt (h - 1 - y, x), p, 3) ? 0 : 1;
            mismatches += Near (left.getPixelAt (y, w - 1 - x), p, 3) ? 0 : 1;
        }
    EXPECT_EQ (mismatches, 0);
}

TEST_F (VXDLookAndFeelTest, PopupMenusHaveARoundedTranslucentBorder)
{
    juce::Image image = Canvas (100, 60);
    {
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuBackground (g, 100, 60);
    }
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "the corner is rounded off";
    EXPECT_EQ (image.getPixelAt (99, 59).getAlpha(), 0);
    // 0.75 x 255 is 191.25, stored as 191.
    EXPECT_NEAR (image.getPixelAt (50, 0).getAlpha(), 191, 3) << "the top border, white at 0.75";
    EXPECT_NEAR (image.getPixelAt (0, 30).getAlpha(), 191, 3);
    EXPECT_TRUE (Near (image.getPixelAt (50, 30), juce::Colours::white.withAlpha (0.75f), 3));
    // Pixel (1, 1) lies on the curve of the corner, so it is covered only in part and must stay
    // well below the full 191.
    EXPECT_LT (image.getPixelAt (1, 1).getAlpha(), 150);
}

TEST_F (VXDLookAndFeelTest, MenuItemsKeepTheirBorderAndShrinkTheirFontToFit)
{
    // The text is all capitals without descenders, so the height of its ink follows the font size
    // directly.
    const auto render = [&] (int height, bool separator, bool highlighted) {
        juce::Image image = Canvas (160, height);
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 160, height }, separator, true, highlighted, false, false, "WMWM", {},
                                       nullptr, nullptr);
        return image;
    };
    const juce::Rectangle<int> ink20 = InkBounds (render (20, false, false));
    EXPECT_GE (ink20.getX(), 25) << "left border of 20 x 5 / 4";
    EXPECT_LT (ink20.getX(), 29);
    const juce::Rectangle<int> ink40 = InkBounds (render (40, false, false));
    const juce::Rectangle<int> ink10 = InkBounds (render (10, false, false));
    EXPECT_NEAR (ink40.getHeight(), ink20.getHeight(), 1) << "the 13-pixel font fits both";
    // The font is limited to the row height divided by 1.3. A row of 20 allows 15.4, so 13 fits; a
    // row of 10 allows 7.7, about 0.59 of 13 and well under the 0.8 tested.
    EXPECT_LT ((float) ink10.getHeight(), (float) ink20.getHeight() * 0.8f) << "reduced to 10 / 1.3";

    // Separator: a dark line at half height, a light one a pixel lower, from x = 5.5.
    const juce::Image separator = render (20, true, false);
    // Rows 9 and 11 are sampled and row 10 is left out, because the dark and light lines meet
    // there and their colours would mix.
    EXPECT_GT (separator.getPixelAt (50, 9).getAlpha(), 0);
    EXPECT_LT (separator.getPixelAt (50, 9).getRed(), 40) << "black at half height";
    EXPECT_GT (separator.getPixelAt (50, 11).getAlpha(), 0);
    EXPECT_GT (separator.getPixelAt (50, 11).getRed(), 215) << "white a pixel lower";
    EXPECT_EQ (separator.getPixelAt (50, 13).getAlpha(), 0);
    EXPECT_EQ (separator.getPixelAt (50, 7).getAlpha(), 0);
    EXPECT_EQ (separator.getPixelAt (3, 10).getAlpha(), 0) << "the lines start at 5.5";

    const juce::Image highlighted = render (20, false, true);
    EXPECT_EQ (highlighted.getPixelAt (0, 0).getAlpha(), 0);
    // The sample sits left of the text, which starts at 25 or beyond, so only the highlight is
    // measured: 0.5 x 255 is about 128.
    EXPECT_NEAR (highlighted.getPixelAt (4, 17).getAlpha(), 128, 3) << "black at 0.5 behind the item";
}

TEST_F (VXDLookAndFeelTest, PropertyRowsOfHeight30TakeTheTallPicture)
{
    // PropertyComponent is abstract because of refresh, so a minimal subclass stands in as the
    // row.
    struct Row : juce::PropertyComponent
    {
        Row() : PropertyComponent ("row") {}
        void refresh() override {}
    } row;
    const juce::Image tall = EmbeddedPictures::Load (LoosePicture::propertyRowTall);
    const juce::Image normal = EmbeddedPictures::Load (LoosePicture::propertyRowNormal);
    // The two pictures must differ at the sampled pixel, or the comparison below would pass
    // whichever one was drawn.
    ASSERT_NE (tall.getPixelAt (100, 12), normal.getPixelAt (100, 12));
    // 29 and 31 show that the tall picture is tied to exactly 30 and is not a threshold.
    for (const int height : { 25, 29, 30, 31 })
    {
        juce::Image image = Canvas (715, height);
        {
            juce::Graphics g (image);
            lookAndFeel.drawPropertyComponentBackground (g, 715, height, row);
        }
        const juce::Image& expected = height == 30 ? tall : normal;
        EXPECT_EQ (image.getPixelAt (100, 12), expected.getPixelAt (100, 12)) << "height " << height;
    }
    EXPECT_EQ (lookAndFeel.getPropertyComponentContentPosition (row), juce::Rectangle<int> (256, 4, 456, 17));
}

TEST_F (VXDLookAndFeelTest, SectionLabelColoursFollowKindStateAndAlternate)
{
    const juce::Colour orange (255, 153, 0), blue (48, 194, 255), black = juce::Colours::black;
    const juce::Colour darkOrange = orange.darker (0.6f), white = juce::Colours::white.withAlpha (0.8f);
    // A marker colour that no kind produces. Kinds 4 and -1 must leave the caller's colour alone,
    // and the marker shows whether they did.
    const juce::Colour untouched (1, 2, 3);
    // The alternate flag works in opposite ways for kinds 0 and 2 when on: it gives kind 0 the
    // dark orange and kind 2 the white. Kind 3 ignores it when on.
    const struct
    {
        int kind;
        bool on, alternate;
        juce::Colour expected;
    } cases[] = {
        { 3, true, false, orange }, { 3, true, true, orange }, { 3, false, true, blue },
        { 0, false, true, black },  { 0, true, true, darkOrange }, { 0, true, false, white },
        { 1, true, true, darkOrange }, { 2, true, true, white }, { 2, true, false, darkOrange },
        { 2, false, false, black }, { 4, true, true, untouched }, { -1, false, false, untouched },
    };
    for (const auto& c : cases)
    {
        juce::Colour colour = untouched;
        GetSectionLabelColour (c.kind, c.on, c.alternate, colour);
        EXPECT_EQ (colour, c.expected) << "kind " << c.kind << " on " << c.on << " alternate " << c.alternate;
    }
}

TEST_F (VXDLookAndFeelTest, LearnOutlinesTakeTheColourOfTheirType)
{
    const struct
    {
        int type;
        // Type 9 has no colour of its own and falls back to the red of type 0.
        juce::Colour colour;
    } cases[] = { { 0, juce::Colours::red }, { 1, juce::Colours::yellow }, { 2, juce::Colour (0, 128, 0) },
                  { 3, juce::Colours::blue }, { 9, juce::Colours::red } };
    for (const auto& c : cases)
    {
        juce::Image image (juce::Image::ARGB, 40, 20, true);
        {
            juce::Graphics g (image);
            DrawLearnOutline (g, c.type, 0, 0, 40, 20);
        }
        // The outline runs along x = 1 on the left; the inside stays clear.
        const juce::Colour edge = image.getPixelAt (1, 10);
        EXPECT_GT (edge.getAlpha(), 100) << "type " << c.type;
        // Antialiasing leaves the edge partly transparent, so its alpha is set to full before the
        // colours are compared.
        EXPECT_TRUE (Near (edge.withAlpha (1.0f), c.colour, 2)) << "type " << c.type;
        EXPECT_EQ (image.getPixelAt (20, 10).getAlpha(), 0);
    }
}

TEST_F (VXDLookAndFeelTest, AShownPopupMenuIsATranslucentWindowWithoutShadow)
{
    if (! vexel_test::PrepareTestDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    // The menu takes its look and feel by pointer, so the fixture's object has to outlive the
    // window; the end of the test sees to that.
    juce::PopupMenu menu;
    menu.setLookAndFeel (&lookAndFeel);
    menu.addItem (1, "One");
    menu.addItem (2, "Two");
    // The window opens at once; it is looked at before the loop runs, since a
    // display without a window manager gives the menu no focus and it closes.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ 100, 100, 10, 10 }));

    // The menu hands out no pointer to its window, so it is searched for by component name among
    // the desktop's top-level components. The desktop list doesn't pass ownership, and the pointer
    // must not be used after the menu is dismissed.
    juce::Component* window = nullptr;
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* c = juce::Desktop::getInstance().getComponent (i); c != nullptr && c->getName() == "menu")
            window = c;
    ASSERT_NE (window, nullptr) << "the menu window is on the desktop";
    EXPECT_FALSE (window->isOpaque());
    ASSERT_NE (window->getPeer(), nullptr);
    // The flags are read from the native peer, which shows that the value of getMenuWindowFlags
    // reached the actual window.
    EXPECT_EQ (window->getPeer()->getStyleFlags() & juce::ComponentPeer::windowHasDropShadow, 0);
    // The snapshot paints the component into an image instead of reading the screen, so what lies
    // behind the window can't affect the alpha values.
    const juce::Image snapshot = window->createComponentSnapshot (window->getLocalBounds());
    EXPECT_EQ (snapshot.getPixelAt (0, 0).getAlpha(), 0) << "rounded corner";
    EXPECT_NEAR (snapshot.getPixelAt (snapshot.getWidth() / 2, 0).getAlpha(), 191, 4) << "top border";

    juce::PopupMenu::dismissAllActiveMenus();
    // Dismissal is finished by messages, so the loop runs for 50 ms to let the window close while
    // the look and feel still exists.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}
