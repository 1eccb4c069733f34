#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** Where the library screen puts its children, in screen coordinates (the
    current-project panel lies at (0, 0) so its children use the same).
    Only the bank and pattern columns move with the width (at W / 3); the
    panel and the cover flow widen with it. */
struct LibraryScreenLayout
{
    static constexpr int panelHeight = 190;
    static constexpr int drumCount = 16;

    explicit LibraryScreenLayout (int width);

    int width;
    juce::Rectangle<int> panel, coverFlow;
    juce::Point<int> changeImage, factoryMark, libraryMark;
    juce::Rectangle<int> factoryMarkCaption, libraryMarkCaption;
    juce::Rectangle<int> projectName, author, byLabel, style, bank;
    juce::Rectangle<int> projectList, bankList, patternList, bankEditList, patternEditList;
    juce::Rectangle<int> factoryToggle, userToggle, factoryCaption, userCaption, status;
    juce::Point<int> import, exportProject, save, saveAs, exit;
    juce::Rectangle<int> importToLibrary, newProject, deleteProject;
    juce::Rectangle<int> libraryKitLine, kitName, currentKitLine, libraryInstrumentLine, currentInstrumentLine;
    juce::Point<int> currentKitIcon, libraryKitIcon;
    /** The author picture, and the area in which a dropped project loads. */
    juce::Rectangle<int> authorPicture, authorDropArea;
    juce::Point<int> upperBackground, lowerBackground;

    static juce::Rectangle<int> LibraryDrumIcon (int drum) noexcept;
    static juce::Rectangle<int> LibraryDrumButton (int drum) noexcept;
    static juce::Rectangle<int> CurrentDrumIcon (int drum) noexcept;
    static juce::Rectangle<int> CurrentDrumButton (int drum) noexcept;
};

} // namespace NORVELL_VEXEL
