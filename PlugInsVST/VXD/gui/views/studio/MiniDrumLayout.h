#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** What a drum strip of the studio page shows and where: its texts, the
    icon index of its drum, the velocity of a click on its icon, and the
    places of its children. Plain logic. */
class MiniDrumLayout
{
public:
    /** Where the name starts past the strip's middle, and how far before its right edge it ends. */
    static constexpr int nameGap = 42;
    static constexpr int nameRightInset = 3;
    static constexpr int iconSize = 32;
    static constexpr int maxVelocity = 127;

    struct Places
    {
        juce::Rectangle<int> name, number, generator, nameButton;
        juce::Point<int> select;
        juce::Rectangle<int> icon;
        juce::Point<int> pan, volume;
        juce::Rectangle<int> panCaption, volumeCaption;
    };

    /** `knob` is the knobs' side (both are square and the same size). */
    static Places For (int stripWidth, int drum, int knob);
    /** Mute sits under the select key, solo under mute. */
    static juce::Point<int> MuteTopLeft (juce::Rectangle<int> select) { return { select.getX(), select.getBottom() + 5 }; }
    static juce::Point<int> SoloTopLeft (juce::Rectangle<int> mute) { return { mute.getX(), mute.getBottom() + 4 }; }

    /** "BD" ... "SY" of an icon index, empty for 0 or outside the table. */
    static juce::String Abbreviation (int iconIndex);
    /** The generator's name of the raw code 1 to 3, empty otherwise. */
    static juce::String GeneratorName (int code);
    /** The drum's instrument type, or its place in the kit (drum + 1) when it has none. */
    static int IconIndexFor (float instrumentType, int drum);
    static juce::String NumberText (int drum) { return juce::String (drum + 1) + ": "; }
    /** The instrument's name, or the project's name and the abbreviation when it has none. */
    static juce::String NameButtonText (const juce::String& instrumentName, const juce::String& projectName, int iconIndex);
    /** A click at `y` inside the icon: the top plays loudest. */
    static int Velocity (int iconHeight, int y);

    MiniDrumLayout() = delete;
};

} // namespace NORVELL_VEXEL
