/*
 * Checks the dialog look-and-feel by its results: colours registered, bounds handed out and pixels
 * painted into off-screen images. Drawing methods are called directly where a test needs exact
 * arguments, and through real JUCE components where the layout matters. A component does not own
 * its look-and-feel, so the tests that set one detach it again before they end. Only the alert
 * window needs a display.
 */
#include "VXD/gui/shell/EmbeddedPictures.h"
#include "VXD/gui/shell/VXDDialogLookAndFeel.h"

#include "tests/support/TestDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>


using namespace NORVELL_VEXEL;
using vexel_resources::LoosePicture;

namespace
{
// Cleared to transparent, so that any alpha found later was put there by the drawing under test.
juce::Image Canvas (int w, int h) { return juce::Image (juce::Image::ARGB, w, h, true); }

// Tells whether anything was drawn in the area. The alpha must exceed 30 of 255, so faint traces
// do not count; right and bottom edges are exclusive, as in juce::Rectangle.
bool InkIn (const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 30)
                return true;
    return false;
}

// The toolkit comes first so that JUCE is running before the look-and-feel is built and until
// after it is destroyed.
class VXDDialogLookAndFeelTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI toolkit;
    VXDDialogLookAndFeel dialog;
};
} // namespace

TEST_F (VXDDialogLookAndFeelTest, RegistersTheDialogColours)
{
    const juce::Colour orange (255, 153, 0), pale (191, 223, 255), blue (122, 172, 222);
    const struct
    {
        int id;
        juce::Colour colour;
    } table[] = {
        { juce::Label::textColourId, orange.withAlpha (0.7f) },
        { juce::ComboBox::textColourId, pale },
        { juce::PopupMenu::backgroundColourId, juce::Colours::white.withAlpha (0.0f) },
        { juce::PopupMenu::textColourId, juce::Colours::black },
        { juce::PopupMenu::highlightedTextColourId, blue },
        { juce::PopupMenu::highlightedBackgroundColourId, juce::Colours::black.withAlpha (0.5f) },
        { juce::ProgressBar::foregroundColourId, orange },
        { juce::ListBox::backgroundColourId, juce::Colour (15, 29, 42) },
        { juce::ListBox::textColourId, pale },
        { juce::ListBox::outlineColourId, juce::Colours::black.withAlpha (0.0f) },
        { juce::TextEditor::highlightColourId, orange },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, orange.withAlpha (0.5f) },
        { juce::DirectoryContentsDisplayComponent::textColourId, blue.withAlpha (0.7f) },
        { juce::FileChooserDialogBox::titleTextColourId, pale },
        { juce::TextButton::textColourOffId, pale.withAlpha (0.85f) },
    };
    // Compared as ARGB values, so the alpha has to match as well as the colour; the id is printed
    // in hex on a failure.
    for (const auto& entry : table)
        EXPECT_EQ (dialog.findColour (entry.id).getARGB(), entry.colour.getARGB()) << "colour id " << std::hex << entry.id;
    EXPECT_EQ (dialog.getAlertBoxWindowFlags(), juce::ComponentPeer::windowIsSemiTransparent);
}

TEST_F (VXDDialogLookAndFeelTest, ButtonSkinsStretchTheirMiddleColumnBetweenTenPixelCaps)
{
    // The caps take 10 pixels on each side, which leaves 20 of the 40 for slices two pixels wide:
    // 10, 12 and so on up to 28.
    juce::Array<int> forty;
    for (int x = 10; x <= 28; x += 2)
        forty.add (x);
    EXPECT_EQ (VXDDialogLookAndFeel::MiddleSlicePositions (40), forty) << "10 slices from x = 10 to 28";
    // Two pixels are left between the caps, enough for one slice; at 20 the caps meet and there is
    // none.
    EXPECT_EQ (VXDDialogLookAndFeel::MiddleSlicePositions (22), juce::Array<int> { 10 });
    EXPECT_TRUE (VXDDialogLookAndFeel::MiddleSlicePositions (20).isEmpty());

    const juce::Image skin = EmbeddedPictures::Load (LoosePicture::dialogButtonNormal);
    // The skin must hold both caps and one middle slice, or the columns sampled below would not
    // lie where the test expects them.
    ASSERT_GE (skin.getWidth(), 22);
    juce::TextButton button ("Ok");
    button.setLookAndFeel (&dialog);
    button.setSize (40, skin.getHeight());
    juce::Image image = Canvas (40, skin.getHeight());
    {
        // The block ends the Graphics object before the image is read.
        juce::Graphics g (image);
        dialog.drawButtonBackground (g, button, {}, false, false);
    }
    const int y = skin.getHeight() / 2;
    // Caps are copied unscaled: column 3 matches column 3, and column 36, the fourth from the
    // right of 40, matches the fourth from the right of the skin.
    EXPECT_EQ (image.getPixelAt (3, y), skin.getPixelAt (3, y)) << "left cap";
    EXPECT_EQ (image.getPixelAt (36, y), skin.getPixelAt (skin.getWidth() - 4, y)) << "right cap";
    // The slice that starts at 20 repeats the skin's columns 10 and 11, so column 21 shows column
    // 11.
    EXPECT_EQ (image.getPixelAt (21, y), skin.getPixelAt (11, y)) << "a middle slice";
    button.setLookAndFeel (nullptr);
}

TEST_F (VXDDialogLookAndFeelTest, PaintingAButtonLeavesItsHeightToTheLayout)
{
    // The skin's height is given when the dialog lays its buttons out; painting never resizes.
    juce::TextButton button ("Ok");
    button.setLookAndFeel (&dialog);
    // 50 is an arbitrary layout height; the check is that painting leaves it alone, since a resize
    // while painting would disturb the layout and call for another paint.
    button.setBounds (10, 10, 60, 50);
    juce::Image image = Canvas (60, 50);
    {
        juce::Graphics g (image);
        button.paintEntireComponent (g, true);
    }
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (10, 10, 60, 50));
    button.setLookAndFeel (nullptr);
}

TEST_F (VXDDialogLookAndFeelTest, AlertBoxesLayTheirButtonsOutAtTheSkinHeight)
{
    if (! vexel_test::PrepareTestDisplay())
        GTEST_SKIP() << "the alert window needs a display (run under xvfb-run)";
    juce::AlertWindow alert ("Title", "Message", juce::MessageBoxIconType::NoIcon);
    // Set before the buttons are added, so that they are laid out under this look-and-feel.
    alert.setLookAndFeel (&dialog);
    alert.addButton ("Ok", 1);
    alert.addButton ("Cancel", 0);
    ASSERT_GT (dialog.GetButtonHeight(), 0);
    // Counted so that the test cannot pass merely because the loop found no buttons.
    int buttons = 0;
    for (auto* child : alert.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child))
        {
            EXPECT_EQ (b->getHeight(), dialog.GetButtonHeight()) << b->getButtonText().toStdString();
            ++buttons;
        }
    EXPECT_EQ (buttons, 2);
    alert.setLookAndFeel (nullptr);
}

TEST_F (VXDDialogLookAndFeelTest, FileRowsShowTheSizeOnlyWhenWiderThan100)
{
    juce::TimeSliceThread thread ("rows");
    // The row is drawn from the arguments given below; the list and its thread, which is never
    // started, are there because the list component requires them.
    juce::DirectoryContentsList contents (nullptr, thread);
    juce::FileListComponent list (contents);
    list.setLookAndFeel (&dialog);
    // Paints one row onto a clear canvas. The file icon is null, so a file row has to fall back on
    // the default document picture.
    const auto render = [&] (int width, bool folder) {
        juce::Image image = Canvas (width, 20);
        juce::Graphics g (image);
        dialog.drawFileBrowserRow (g, width, 20, juce::File(), "a.wav", nullptr, "123 KB", "", folder, false, 0, list);
        return image;
    };
    // The size column: from 80% of the width to 8 pixels before the right edge. A width of 100
    // gives x = 80 and 12 pixels, and 101 still gives x = 80, because 80.8 is cut, but 13 pixels.
    const auto sizeArea = [] (int width) { return juce::Rectangle<int> ((int) (width * 0.8f), 0, width - (int) (width * 0.8f) - 8, 20); };
    EXPECT_FALSE (InkIn (render (100, false), sizeArea (100))) << "100 pixels: the name only";
    EXPECT_TRUE (InkIn (render (101, false), sizeArea (101))) << "101 pixels: the size as well";
    // At 200 the row is wide enough, so it is the folder flag alone that keeps the size out.
    EXPECT_FALSE (InkIn (render (200, true), sizeArea (200))) << "folders show no size";
    EXPECT_TRUE (InkIn (render (100, false), { 2, 2, 28, 16 })) << "the default document picture";
    list.setLookAndFeel (nullptr);
}

TEST_F (VXDDialogLookAndFeelTest, TheFileNameBoxIsOutOfSightExceptWhenSaving)
{
    const struct
    {
        int flags;
        bool visible;
    } cases[] = {
        { juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles, false },
        { juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories, false },
        { juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles, true },
    };
    for (const auto& c : cases)
    {
        juce::FileBrowserComponent browser (c.flags, juce::File::getSpecialLocation (juce::File::tempDirectory), nullptr, nullptr);
        browser.setLookAndFeel (&dialog);
        browser.setSize (500, 400);
        // The browser has no accessors for these children, so they are found by type; the asserts
        // below stop the test if either is absent.
        juce::TextEditor* nameBox = nullptr;
        juce::ComboBox* pathBox = nullptr;
        for (auto* child : browser.getChildren())
        {
            if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
                nameBox = editor;
            if (auto* box = dynamic_cast<juce::ComboBox*> (child))
                pathBox = box;
        }
        ASSERT_NE (nameBox, nullptr);
        ASSERT_NE (pathBox, nullptr);
        // The name box stays a visible child in JUCE's sense; hiding means placing it outside the
        // browser's bounds, so the test asks whether the two rectangles meet.
        EXPECT_EQ (browser.getLocalBounds().intersects (nameBox->getBounds()), c.visible) << "flags " << c.flags;
        if (! c.visible)
        {
            EXPECT_EQ (nameBox->getX(), VXDDialogLookAndFeel::hiddenFileNameBoxX);
        }
        EXPECT_EQ (pathBox->getBounds().getTopLeft(), juce::Point<int> (8, 6));
        browser.setLookAndFeel (nullptr);
    }
}

TEST_F (VXDDialogLookAndFeelTest, WindowButtonsArePlacedFromTheTitleBarHeight)
{
    juce::DocumentWindow window ("Window", juce::Colours::black, juce::DocumentWindow::allButtons, false);
    juce::TextButton minimise, maximise, close;
    // Only the close button has a size beforehand. It must keep its 16 by 16, while the other two
    // take the computed width and the bar's height.
    close.setSize (16, 16);
    const int bw = 24 - 24 / 8; // 21
    dialog.positionDocumentWindowButtons (window, 0, 0, 300, 24, &minimise, &maximise, &close, false);
    // With bw = 21 and bw / 4 = 5 in whole numbers, close starts at x = 274, maximise at 248 and
    // minimise at 227.
    EXPECT_EQ (close.getBounds(), juce::Rectangle<int> (300 - bw / 4 - bw, 5, 16, 16)) << "keeps its size";
    EXPECT_EQ (maximise.getBounds(), juce::Rectangle<int> (300 - bw / 4 - bw - bw - bw / 4, 0, bw, 24));
    EXPECT_EQ (minimise.getBounds(), juce::Rectangle<int> (300 - bw / 4 - bw - bw - bw / 4 - bw, 0, bw, 24));

    // On the left the order changes to close, minimise, maximise, at x = 4, 25 and 46.
    dialog.positionDocumentWindowButtons (window, 0, 0, 300, 24, &minimise, &maximise, &close, true);
    EXPECT_EQ (close.getBounds(), juce::Rectangle<int> (4, 5, 16, 16));
    EXPECT_EQ (minimise.getBounds(), juce::Rectangle<int> (4 + bw, 0, bw, 24));
    EXPECT_EQ (maximise.getBounds(), juce::Rectangle<int> (4 + 2 * bw, 0, bw, 24));
}

TEST_F (VXDDialogLookAndFeelTest, WindowBackgroundsHaveATitleTab)
{
    const float title = 60.0f;
    for (const bool withClose : { false, true })
    {
        // A close button widens the title tab by 20, so the probes along the tab shift with it.
        const float a = withClose ? 20.0f : 0.0f;
        const juce::Path outline = VXDDialogLookAndFeel::WindowOutline (400.0f, 300.0f, title, withClose);
        // The outline fills the whole window in both cases; the probes below tell the tab, the
        // body and the gaps apart.
        EXPECT_EQ (outline.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 400.0f, 300.0f));
        EXPECT_TRUE (outline.contains (title + a, 5.0f)) << "under the tab";
        // For the plain window this is x = 100 and with the close button x = 120, 40 pixels past
        // the title's width, where the top strip must be open.
        EXPECT_FALSE (outline.contains (title + a + 40.0f, 8.0f)) << "beside the tab, above the body";
        EXPECT_TRUE (outline.contains (390.0f, 40.0f));
        EXPECT_FALSE (outline.contains (1.0f, 1.0f)) << "rounded corner";
    }
}
