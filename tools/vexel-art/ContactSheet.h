#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace vexel_tools
{
/** A review sheet of pictures: each picture on a checkerboard (so its
    transparency shows) with its label under it, large pictures reduced,
    small ones enlarged, film strips shown as a row of sample frames. */
class ContactSheet
{
public:
    explicit ContactSheet (juce::String title, int width = 2000);

    void Add (const juce::String& label, const juce::Image& picture, int frames = 1);

    /** The laid-out sheet. */
    juce::Image Render() const;

private:
    struct Tile
    {
        juce::String label;
        juce::Image picture;
        int frames;
    };

    juce::String title;
    int width;
    std::vector<Tile> tiles;
};

} // namespace vexel_tools
