/*
 * Gives text buttons, alert windows and tabs the program's own look, drawn from pictures that are
 * fetched once in the constructor. JUCE calls the draw and measure methods while it paints and
 * lays out, and these have to agree: the height reported for alert buttons is the one the button
 * painting enforces. One shared instance is made by CreateInstance and lives until DeleteInstance.
 * Where a picture is invalid, painting leaves it out and goes on.
 */
#include "NLookAndFeel.h"

#include "StudioImages.h"

namespace NORVELL_STUDIO
{
using vexel_studio_resources::StudioPicture;

NLookAndFeel* NLookAndFeel::instance = nullptr;

NLookAndFeel* NLookAndFeel::CreateInstance()
{
    // Later calls return the same object, so callers may ask repeatedly but must not delete it
    // themselves.
    if (instance == nullptr)
        instance = new NLookAndFeel();
    return instance;
}

void NLookAndFeel::DeleteInstance()
{
    delete instance;
    // Cleared so that a second call deletes nothing and CreateInstance can start afresh. JUCE
    // components do not own their look and feel, so none may still be using it at this point.
    instance = nullptr;
}

NLookAndFeel::NLookAndFeel()
    : buttonNormal (StudioImages::Get (StudioPicture::buttonNormal)),
      buttonOver (StudioImages::Get (StudioPicture::buttonOver)),
      buttonDown (StudioImages::Get (StudioPicture::buttonDown)),
      tabFront (StudioImages::Get (StudioPicture::tabFront)),
      tabOther (StudioImages::Get (StudioPicture::tabOther))
{
    setColour (juce::PopupMenu::backgroundColourId, juce::Colours::white);
    setColour (juce::PopupMenu::textColourId, juce::Colours::black);
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (highlight));
    // Half-transparent black over the white menu background shows as a mid grey.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colours::black.withAlpha (0.5f));
    setColour (juce::ProgressBar::foregroundColourId, juce::Colour (progress));
    setColour (juce::AlertWindow::textColourId, juce::Colour (alertText));
    setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colour (0xffb2cbdf));
    setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colours::white);
}

NLookAndFeel::~NLookAndFeel() = default;

void NLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool isMouseOverButton,
                                         bool isButtonDown)
{
    // Every text button takes the picture's height, the first time it is painted.
    if (buttonNormal.isValid() && button.getHeight() != buttonNormal.getHeight())
        button.setSize (button.getWidth(), buttonNormal.getHeight());

    // Read after the possible resize above, so the drawing uses the new height.
    const int w = button.getWidth(), h = button.getHeight();
    g.setColour (juce::Colour (buttonWell));
    g.fillRoundedRectangle (4.0f, 4.0f, (float) (w - 8), (float) (h - 8), 2.0f);
    g.setColour (juce::Colours::black);
    // Inset one pixel more than the fill before it, which leaves a rim one pixel wide in the
    // well's colour.
    g.fillRoundedRectangle (5.0f, 5.0f, (float) (w - 10), (float) (h - 10), 2.0f);

    // A pressed button is normally under the mouse as well, so the pressed state is tested first.
    const juce::Image& image = isButtonDown ? buttonDown : (isMouseOverButton ? buttonOver : buttonNormal);
    // Below this width the two end pieces would overlap, so a very narrow button shows just the
    // well.
    if (! image.isValid() || w < 2 * buttonEnd)
        return;
    const int ih = image.getHeight(), iw = image.getWidth();
    // The picture is drawn in three parts, so that its ends keep their width however wide the
    // button is.
    g.drawImage (image, 0, 0, buttonEnd, h, 0, 0, buttonEnd, ih);
    // The middle repeats one narrow column of the picture, and the last copy is squeezed into what
    // remains. With ends of 10 and columns of 4, say, a button 45 wide has 25 pixels to fill: six
    // full columns and one of a single pixel.
    for (int x = buttonEnd; x < w - buttonEnd; x += buttonColumn)
        g.drawImage (image, x, 0, juce::jmin (buttonColumn, w - buttonEnd - x), h, buttonEnd, 0, buttonColumn, ih);
    g.drawImage (image, w - buttonEnd, 0, buttonEnd, h, iw - buttonEnd, 0, buttonEnd, ih);
}

juce::Font NLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    // The button height passed in is ignored, so text buttons share one font size.
    return GetBaseFont().withHeight (buttonFontHeight);
}

void NLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (juce::Colours::white.withAlpha (0.85f));
    g.setFont (getTextButtonFont (button, button.getHeight()));
    // Centring in an area 5 pixels shorter lifts the text by about 2.5 pixels. It stays on one
    // line and may be narrowed to 70 percent before it is cut short.
    g.drawFittedText (button.getButtonText(), 0, 0, button.getWidth(), button.getHeight() - 5, juce::Justification::centred, 1, 0.7f);
}

void NLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                 juce::TextLayout& layout)
{
    const auto bounds = alert.getLocalBounds().toFloat();
    g.setColour (juce::Colour (alertOutline));
    g.drawRoundedRectangle (bounds, 10.0f, 1.0f);
    g.setColour (juce::Colour (alertFill));
    g.fillRoundedRectangle (bounds, 10.0f);
    const float width = layout.getWidth();
    // Centres the text block in its area by its own width: a layout 200 wide in an area 300 wide
    // at x 20 starts at 20 + 50 = 70.
    layout.draw (g, juce::Rectangle<float> ((float) textArea.getX() + ((float) textArea.getWidth() - width) * 0.5f,
                                            (float) textArea.getY(), width, layout.getHeight()));
}

int NLookAndFeel::getAlertBoxWindowFlags()
{
    // The box has rounded corners, so the window must be semi-transparent or its unpainted corners
    // would show.
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow
           | juce::ComponentPeer::windowIsSemiTransparent;
}

int NLookAndFeel::getAlertWindowButtonHeight()
{
    // Has to match the height that drawButtonBackground forces on a button, or the alert would be
    // laid out for buttons of another size. The constant serves when there is no picture.
    return buttonNormal.isValid() ? buttonNormal.getHeight() : buttonHeight;
}

juce::Font NLookAndFeel::getAlertWindowFont()
{
    return GetBaseFont();
}

void NLookAndFeel::drawTabButtonText (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    // Names the V2 version outright; it picks up the two tab text colours set in the constructor.
    juce::LookAndFeel_V2::drawTabButtonText (button, g, isMouseOver, isMouseDown);
}

int NLookAndFeel::getTabButtonOverlap (int)
{
    // Tabs sit edge to edge, so neighbouring pictures do not cover one another.
    return 0;
}

int NLookAndFeel::getTabButtonSpaceAroundImage()
{
    return 0;
}

int NLookAndFeel::getTabButtonBestWidth (juce::TabBarButton&, int)
{
    // Fixed, whatever the length of the tab's text, so tabs of one bar look alike.
    return tabWidth;
}

void NLookAndFeel::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    const juce::Image& image = button.isFrontTab() ? tabFront : tabOther;
    // Stretches the picture over the whole tab. The text follows it, as the picture would
    // otherwise cover it, and is drawn even without a picture.
    if (image.isValid())
        g.drawImage (image, button.getLocalBounds().toFloat());
    drawTabButtonText (button, g, isMouseOver, isMouseDown);
}

} // namespace NORVELL_STUDIO
