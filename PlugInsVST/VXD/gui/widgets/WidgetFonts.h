#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** The widgets' fonts, all from the embedded font bundle (never the
    system's), so a widget looks the same on every machine. */
class WidgetFonts
{
public:
    static juce::Font Plain (float height);
    /** The bundle's bold face itself: a style flag would send the toolkit to the system's fonts. */
    static juce::Font Bold (float height);

    WidgetFonts() = delete;
};

} // namespace NORVELL_VEXEL
