#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace vexel_tools
{
/** Every widget of the editor in each of its states, drawn by the widgets
    themselves (not from their pictures alone) for one skin and controller
    model: one picture per widget, its states side by side and named. */
class WidgetGallery
{
public:
    struct Entry
    {
        juce::String label;
        juce::Image picture;
    };

    /** Needs the toolkit's GUI part running and the caption fonts loaded. */
    static std::vector<Entry> Draw (int skin, int model);
};

} // namespace vexel_tools
