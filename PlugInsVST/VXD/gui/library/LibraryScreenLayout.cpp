/*
 * Computes the places of the library screen's children: the constructor fills in those that are
 * set once for a given width, and static functions work out the drum icons and buttons from the
 * drum number. The library's drums and the current project's share the same columns and differ
 * only in height on the screen.
 */
#include "LibraryScreenLayout.h"

namespace NORVELL_VEXEL
{
namespace
{
// Eight columns 36 pixels apart, repeated for the second row: drums 2 and 10 both lie at 522.
constexpr int DrumX (int drum) noexcept { return 450 + 36 * (drum % 8); }
} // namespace

// The initialisers read the parameter w, not the member, so they do not depend on the order of the
// fields. With w = 750 the bank column starts at 250 + 82 = 332, and its edit list has the same x,
// 192 pixels higher.
LibraryScreenLayout::LibraryScreenLayout (int w)
    : width (w), panel (0, 0, w, panelHeight), coverFlow (4, 4, w - 8, 189), changeImage (277, 9), factoryMark (277, 40),
      libraryMark (277, 60), factoryMarkCaption (294, 40, 50, 17), libraryMarkCaption (294, 60, 50, 17),
      projectName (128, 142, 100, 20), author (250, 142, 70, 20), byLabel (235, 142, 25, 20), style (134, 161, 80, 15),
      bank (235, 161, 80, 15), projectList (128, 217, 195, 159), bankList (w / 3 + 82, 217, 39, 170),
      patternList (w / 3 + 123, 217, 67, 159), bankEditList (w / 3 + 82, 25, 39, 170), patternEditList (w / 3 + 123, 25, 67, 159),
      factoryToggle (30, 201, 50, 20), userToggle (30, 223, 50, 20), factoryCaption (47, 201, 50, 17), userCaption (47, 223, 50, 17),
      status (30, 248, 86, 27), import (30, 9), exportProject (30, 42), save (30, 80), saveAs (30, 113), exit (30, 151),
      importToLibrary (30, 277, 86, 28), newProject (30, 310, 86, 28), deleteProject (30, 343, 86, 28),
      libraryKitLine (495, 228, 240, 15), kitName (495, 40, 240, 15), currentKitLine (495, 40, 240, 15),
      libraryInstrumentLine (461, 350, 280, 15), currentInstrumentLine (461, 160, 280, 15), currentKitIcon (451, 30),
      libraryKitIcon (451, 222), authorPicture (134, 10, 137, 137), authorDropArea (135, 11, 156, 136), upperBackground (4, 4),
      lowerBackground (4, 190)
{
}

juce::Rectangle<int> LibraryScreenLayout::LibraryDrumIcon (int n) noexcept
{
    // Drums 0 to 7 form the upper row, 8 to 15 the lower. The icon is inset by 1, which centres
    // its 32 pixels on the 34 of its button.
    return { DrumX (n) + 1, n < 8 ? 271 : 307, 32, 32 };
}

juce::Rectangle<int> LibraryScreenLayout::LibraryDrumButton (int n) noexcept
{
    // Buttons lie on the outer sides: above the upper icons and below the lower ones.
    return { DrumX (n), n < 8 ? 259 : 335, 34, 14 };
}

juce::Rectangle<int> LibraryScreenLayout::CurrentDrumIcon (int n) noexcept
{
    return { DrumX (n) + 1, n < 8 ? 79 : 113, 32, 32 };
}

juce::Rectangle<int> LibraryScreenLayout::CurrentDrumButton (int n) noexcept
{
    return { DrumX (n), n < 8 ? 67 : 143, 34, 14 };
}

} // namespace NORVELL_VEXEL
