/*
 * Collects labelled pictures and lays them out on one sheet of fixed width, whose height follows
 * from the content. Add keeps valid pictures in order; Render goes over them twice, first to place
 * the tiles and find the height, then to draw. Both passes ask PlaceOf, so the size reserved for a
 * tile and the scale it is drawn at agree. Title and labels use CaptionFonts, whose faces must be
 * loaded before Render.
 */
#include "ContactSheet.h"

#include "CaptionFonts.h"

namespace vexel_tools
{
namespace
{
constexpr int gap = 12;
constexpr int labelHeight = 14;
constexpr int maxTileWidth = 440;
constexpr int stripSamples = 9;

struct Placement
{
    float scale;
    int width;
    int height;
};

// A strip counts as nine frames side by side with 2 pixel gaps: frames 100 wide give 9 * 100 + 8 *
// 2 = 916, over the 440 limit, so the scale is about 0.48. Pictures up to 60 by 60 are doubled.
Placement PlaceOf (const juce::Image& picture, int frames)
{
    const int frameHeight = picture.getHeight() / juce::jmax (1, frames);
    const int w = frames > 1 ? picture.getWidth() * stripSamples + (stripSamples - 1) * 2 : picture.getWidth();
    const int h = frames > 1 ? frameHeight : picture.getHeight();
    float scale = 1.0f;
    if (w > maxTileWidth)
        scale = (float) maxTileWidth / (float) w;
    else if (w <= 60 && h <= 60)
        scale = 2.0f;
    return { scale, juce::roundToInt ((float) w * scale), juce::roundToInt ((float) h * scale) };
}

void Checkerboard (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour (juce::Colour (128, 128, 128));
    g.fillRect (area);
    g.setColour (juce::Colour (160, 160, 160));
    // Every second row starts 8 pixels further right; squares at the edge are clipped, as the area
    // need not be a multiple of 8.
    for (int y = area.getY(); y < area.getBottom(); y += 8)
        for (int x = area.getX() + (((y - area.getY()) / 8) % 2) * 8; x < area.getRight(); x += 16)
            g.fillRect (juce::Rectangle<int> (x, y, 8, 8).getIntersection (area));
}
} // namespace

ContactSheet::ContactSheet (juce::String sheetTitle, int sheetWidth) : title (std::move (sheetTitle)), width (sheetWidth) {}

void ContactSheet::Add (const juce::String& label, const juce::Image& picture, int frames)
{
    if (picture.isValid())
        tiles.push_back ({ label, picture, frames });
}

juce::Image ContactSheet::Render() const
{
    // Shelf layout: tiles left to right, a new row when one does not fit.
    std::vector<juce::Rectangle<int>> places;
    int x = gap, y = 40, rowHeight = 0;
    for (const Tile& tile : tiles)
    {
        const Placement p = PlaceOf (tile.picture, tile.frames);
        // Narrow tiles still take 40 pixels, to leave room for the label.
        const int tileWidth = juce::jmax (p.width, 40);
        if (x + tileWidth + gap > width)
        {
            x = gap;
            y += rowHeight + labelHeight + gap;
            rowHeight = 0;
        }
        places.push_back ({ x, y, p.width, p.height });
        x += tileWidth + gap;
        rowHeight = juce::jmax (rowHeight, p.height);
    }
    // The loop leaves the last row open, so its height is added here; with no tiles the sheet is
    // 40 + 0 + 14 + 12 = 66 high.
    const int height = y + rowHeight + labelHeight + gap;

    juce::Image sheet (juce::Image::RGB, width, height, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (40, 42, 46));
    g.setColour (juce::Colours::white);
    g.setFont (CaptionFonts::Bold (18.0f));
    g.drawText (title, 12, 8, width - 24, 24, juce::Justification::centredLeft);

    for (size_t i = 0; i < tiles.size(); ++i)
    {
        const Tile& tile = tiles[i];
        const auto area = places[i];
        const Placement p = PlaceOf (tile.picture, tile.frames);
        Checkerboard (g, area);
        juce::Graphics::ScopedSaveState state (g);
        g.setOpacity (1.0f);
        g.setImageResamplingQuality (p.scale < 1.0f ? juce::Graphics::highResamplingQuality : juce::Graphics::lowResamplingQuality);
        if (tile.frames > 1)
        {
            const int frameHeight = tile.picture.getHeight() / tile.frames;
            for (int s = 0; s < stripSamples; ++s)
            {
                // Spreads the samples from the first frame to the last: of 128 frames, s = 4 shows
                // 127 * 4 / 8 = 63 and s = 8 shows 127. Strips under nine frames repeat some.
                const int frame = (tile.frames - 1) * s / (stripSamples - 1);
                const float fx = (float) area.getX() + (float) (s * (tile.picture.getWidth() + 2)) * p.scale;
                g.drawImage (tile.picture, juce::roundToInt (fx), area.getY(), juce::roundToInt ((float) tile.picture.getWidth() * p.scale),
                             area.getHeight(), 0, frame * frameHeight, tile.picture.getWidth(), frameHeight);
            }
        }
        else
        {
            g.drawImage (tile.picture, area.toFloat());
        }
        g.setColour (juce::Colour (200, 204, 210));
        g.setFont (CaptionFonts::Plain (10.0f));
        g.drawText (tile.label, area.getX(), area.getBottom() + 1, juce::jmax (area.getWidth(), 40) + gap - 2, labelHeight,
                    juce::Justification::centredLeft, true);
    }
    return sheet;
}

} // namespace vexel_tools
