#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace NORVELL_VEXEL
{
class NorvellPreset;

/** The texts of the library screen's kit and instrument lines, its pattern
    rows and its status label, made from a project's attributes and the
    instance's engine types. Plain logic. */
class LibraryKitText
{
public:
    static constexpr int drumCount = 16;
    static constexpr int patternCount = 16;
    static constexpr int statusLength = 20;
    using Line = std::array<juce::String, 3>;

    /** The drum abbreviation of an icon index 0 to 17 ("" at 0 and outside). */
    static juce::String DrumAbbreviation (int iconIndex);
    /** 1 "Analog", 2 "Physical Model", 3 "Sample"; "" for 0 and outside. */
    static juce::String EngineName (int engineType);
    /** "A" to "D" for banks 0 to 3; "A" outside. */
    static juce::String BankLetter (int bank);
    /** letter + " 1" to letter + " 16". */
    static juce::StringArray PatternNames (const juce::String& letter);

    /** "Analog", "Physical", "Sample" as far as the engine types (1, 2, 3) hold them, joined by " / ". */
    static juce::String DescribeEngineTypes (const std::array<int, drumCount>& engineTypes);
    /** The same from the tracks' "Generator" texts ("Analog", "Physical Model", "Sample"). */
    static juce::String DescribeGenerators (const NorvellPreset* project);

    /** The icon a library track shows: its "Drum" text's value, or track + 1 when that is 0 or no number. */
    static int LibraryIconOf (const juce::String& drumText, int track);
    /** The three texts of an instrument line for track t: number, " | " + generator, " | " + abbreviation + " | " + name. */
    static Line InstrumentLine (const NorvellPreset& project, int track, const juce::String& generator);
    /** The project's kit name: its "Kit", or its name. */
    static juce::String KitName (const NorvellPreset& project);

    /** What the status label shows for a progress message: the text's first
        20 characters while the progress runs (neither -1 nor 1 or more), else nothing. */
    static juce::String StatusText (const juce::String& text, float progress);
    /** The status bar's width for a label of that width; 0 when none is drawn. */
    static int StatusBarWidth (int labelWidth, float progress);

    LibraryKitText() = delete;
};

} // namespace NORVELL_VEXEL
