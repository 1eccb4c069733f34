/*
 * Paints the stage and the two keys of a cover flow in code, without source pictures. Draw looks
 * up a picture's size in the catalogue and hands it to Stage or Key; the three states of a key
 * come from the same function, so they differ in lighting and a slight shift but not in layout.
 * IsCoverFlowPicture tells which catalogue entries belong here.
 */
#include "CoverFlowArt.h"

#include "CaptionFonts.h"
#include "PanelPainter.h"

namespace vexel_tools
{
namespace
{
using R = juce::Rectangle<float>;
using vexel_resources::LoosePicture;

// The last two double as lamp colours that tell the keys apart: orange for EDIT, highlight for
// LOAD.
const juce::Colour screenDeep (10, 16, 32);
const juce::Colour screenBlue (30, 44, 84);
const juce::Colour highlight (122, 172, 222);
const juce::Colour orange (255, 153, 0);
// Where the covers' information column ends (the view's left edge).
constexpr float infoWidth = 130.0f;

juce::Image Stage (int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    const R area = image.getBounds().toFloat();
    // Screen glass: deep at the top, a lit floor two thirds down where the covers stand.
    const float floorY = area.getHeight() * 0.66f;
    // Two gradients meet at the floor line. The lower one starts brighter than the upper one ends,
    // and that step makes the horizon; a picture 200 high has it at 132.
    g.setGradientFill (juce::ColourGradient (screenDeep, 0.0f, 0.0f, screenBlue, 0.0f, floorY, false));
    g.fillRect (area.withBottom (floorY));
    g.setGradientFill (juce::ColourGradient (screenBlue.brighter (0.25f), 0.0f, floorY, screenDeep, 0.0f, area.getBottom(), false));
    g.fillRect (area.withTop (floorY));
    // A soft spotlight behind the front cover.
    const R stage = area.withTrimmedLeft (infoWidth);
    // A radial gradient centred 40 pixels left of the stage's middle, fading to nothing at 45
    // percent of the stage's width. Filling the stage rectangle alone keeps the light out of the
    // information column.
    g.setGradientFill (juce::ColourGradient (highlight.withAlpha (0.28f), stage.getCentreX() - 40.0f, floorY * 0.55f,
                                             highlight.withAlpha (0.0f), stage.getCentreX() - 40.0f + stage.getWidth() * 0.45f,
                                             floorY * 0.55f, true));
    g.fillRect (stage);
    g.setColour (highlight.withAlpha (0.45f));
    g.drawHorizontalLine ((int) floorY, infoWidth, area.getRight());
    // Scan lines of the glass.
    g.setColour (juce::Colours::black.withAlpha (0.12f));
    // Drawn across the full width before the information column, whose plate is then painted over
    // them.
    for (int y = 0; y < height; y += 3)
        g.drawHorizontalLine (y, 0.0f, area.getRight());
    // The information column: a recessed plate with a hairline to the stage.
    const R info = area.withWidth (infoWidth).reduced (2.0f);
    PanelPainter::Recess (g, info, 4.0f, screenDeep.darker (0.4f), highlight.withAlpha (0.35f), 2.0f);
    g.setColour (highlight.withAlpha (0.5f));
    g.drawVerticalLine ((int) infoWidth - 1, 2.0f, area.getBottom() - 2.0f);
    g.setColour (highlight.withAlpha (0.25f));
    g.drawHorizontalLine (26, 6.0f, infoWidth - 8.0f);
    g.drawHorizontalLine (54, 6.0f, infoWidth - 8.0f);
    return image;
}

/** A rubber key with its legend: state 0 normal, 1 under the mouse, 2 pressed. */
juce::Image Key (int width, int height, const juce::String& legend, juce::Colour lamp, int state)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    const R area = image.getBounds().toFloat().reduced (1.0f);
    const float corner = 5.0f;
    // A pressed key seems to sink through three changes together: a smaller shadow offset here, a
    // darker body and a legend one pixel lower.
    PanelPainter::Shadow (g, area.reduced (1.0f), corner, state == 2 ? 0.5f : 1.5f, 2.0f, 0.5f);
    const juce::Colour body = state == 2 ? juce::Colour (44, 46, 54) : state == 1 ? juce::Colour (78, 82, 94) : juce::Colour (62, 65, 75);
    g.setGradientFill (juce::ColourGradient (body.brighter (0.25f), 0.0f, area.getY(), body.darker (0.35f), 0.0f, area.getBottom(), false));
    g.fillRoundedRectangle (area, corner);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawRoundedRectangle (area, corner, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (state == 2 ? 0.08f : 0.22f));
    g.drawHorizontalLine ((int) area.getY() + 2, area.getX() + corner, area.getRight() - corner);
    // The lamp at the left edge lights while the key is pressed or hovered.
    const R lens (area.getX() + 7.0f, area.getCentreY() - 3.0f, 6.0f, 6.0f);
    PanelPainter::Led (g, lens, lamp, lamp.darker (0.8f), state != 0, true);
    // The lamp takes up 7 to 13 pixels from the left edge, so the legend is centred in what
    // remains after 16 and does not run into it.
    const R text = area.withTrimmedLeft (16.0f).translated (0.0f, state == 2 ? 1.0f : 0.0f);
    PanelPainter::Caption (g, legend, text, CaptionFonts::Bold (13.0f), state == 1 ? juce::Colours::white : juce::Colour (226, 230, 238));
    return image;
}
} // namespace

bool CoverFlowArt::IsCoverFlowPicture (LoosePicture picture) noexcept
{
    // Depends on the order of the enumeration: the cover flow's entries must stay together between
    // these two. An entry added between them is accepted here and needs a case in Draw as well, or
    // it gets an empty picture.
    return (int) picture >= (int) LoosePicture::coverFlowBackground && (int) picture <= (int) LoosePicture::coverFlowLoadPressed;
}

juce::Image CoverFlowArt::Draw (LoosePicture picture)
{
    const auto& spec = vexel_resources::GetLoosePictureSpec (picture);
    using L = LoosePicture;
    switch (picture)
    {
        case L::coverFlowBackground: return Stage (spec.width, spec.height);
        case L::coverFlowEditNormal: return Key (spec.width, spec.height, "EDIT", orange, 0);
        case L::coverFlowEditOver: return Key (spec.width, spec.height, "EDIT", orange, 1);
        case L::coverFlowEditPressed: return Key (spec.width, spec.height, "EDIT", orange, 2);
        case L::coverFlowLoadNormal: return Key (spec.width, spec.height, "LOAD", highlight, 0);
        case L::coverFlowLoadOver: return Key (spec.width, spec.height, "LOAD", highlight, 1);
        case L::coverFlowLoadPressed: return Key (spec.width, spec.height, "LOAD", highlight, 2);
        default: break;
    }
    // Entries from outside the cover flow end here with a null image, which a caller can detect
    // with isValid.
    return {};
}

} // namespace vexel_tools
