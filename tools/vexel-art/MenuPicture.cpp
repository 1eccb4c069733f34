/*
 * Paints a popup menu and its submenus into one picture through the look and feel's own measuring
 * and drawing calls, without a window. Draw follows the first submenu of each level, has DrawOne
 * paint that level and notes how far down it belongs. Once the sizes are known it makes the canvas
 * and sets the levels side by side. Both methods measure rows with the same call, so their row
 * positions agree.
 */
#include "MenuPicture.h"

#include <vector>

namespace vexel_tools
{
juce::Image MenuPicture::DrawOne (const juce::PopupMenu& menu, juce::LookAndFeel& lookAndFeel, int highlighted)
{
    struct Row
    {
        // Points into the menu being walked, so the menu must stay unchanged until the rows are
        // painted.
        const juce::PopupMenu::Item* item;
        int height;
    };
    std::vector<Row> rows;
    int width = 80, height = 0;
    const int standardHeight = 22;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        int w = 0, h = 0;
        lookAndFeel.getIdealPopupMenuItemSize (item.text, item.isSeparator, standardHeight, w, h);
        width = juce::jmax (width, w + (item.subMenu != nullptr ? 24 : 0));
        rows.push_back ({ &item, h });
        height += h;
    }
    const int border = 4;
    juce::Image image (juce::Image::ARGB, width + 2 * border, juce::jmax (1, height) + 2 * border, true);
    juce::Graphics g (image);
    lookAndFeel.drawPopupMenuBackground (g, image.getWidth(), image.getHeight());
    int y = border;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& item = *rows[i].item;
        const juce::Rectangle<int> area (border, y, width, rows[i].height);
        // The row number counts separators too, as the index in Draw does, so both mean the same
        // row; -1 highlights none. A default colour is passed on as null, for no colour of its
        // own.
        lookAndFeel.drawPopupMenuItem (g, area, item.isSeparator, item.isEnabled, (int) i == highlighted, item.isTicked,
                                       item.subMenu != nullptr, item.text, item.shortcutKeyDescription, item.image.get(),
                                       item.colour != juce::Colour() ? &item.colour : nullptr);
        y += rows[i].height;
    }
    // The menu window's edge, which the look and feel leaves to the window.
    g.setColour (juce::Colours::grey);
    g.drawRect (image.getBounds());
    return image;
}

juce::Image MenuPicture::Draw (const juce::PopupMenu& menu, juce::LookAndFeel& lookAndFeel)
{
    // Each level with its first submenu item highlighted, and that submenu beside it.
    std::vector<juce::Image> levels;
    std::vector<int> offsets;
    const juce::PopupMenu* level = &menu;
    int top = 0;
    while (level != nullptr && levels.size() < 4)
    {
        int index = 0, found = -1, rowTop = 0, y = 0;
        const juce::PopupMenu* next = nullptr;
        for (juce::PopupMenu::MenuItemIterator it (*level); it.next(); ++index)
        {
            const auto& item = it.getItem();
            int w = 0, h = 0;
            // This 22 must equal standardHeight in DrawOne, or rowTop would drift from the painted
            // rows.
            lookAndFeel.getIdealPopupMenuItemSize (item.text, item.isSeparator, 22, w, h);
            if (found < 0 && item.subMenu != nullptr)
            {
                found = index;
                next = item.subMenu.get();
                rowTop = y;
            }
            y += h;
        }
        levels.push_back (DrawOne (*level, lookAndFeel, found));
        offsets.push_back (top);
        // With two 22 pixel rows above the submenu's item, the next level moves down by 44. Both
        // images have the same border, so its first row lines up with the highlighted one.
        top += rowTop;
        level = next;
    }
    int width = 0, height = 0;
    for (size_t i = 0; i < levels.size(); ++i)
    {
        width += levels[i].getWidth();
        height = juce::jmax (height, offsets[i] + levels[i].getHeight());
    }
    juce::Image picture (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
    juce::Graphics g (picture);
    g.fillAll (juce::Colours::white); // the canvas the menu opens over
    int x = 0;
    for (size_t i = 0; i < levels.size(); ++i)
    {
        g.drawImageAt (levels[i], x, offsets[i]);
        x += levels[i].getWidth();
    }
    return picture;
}
} // namespace vexel_tools
