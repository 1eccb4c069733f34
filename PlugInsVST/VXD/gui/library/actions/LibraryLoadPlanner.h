#pragma once

#include "LibraryRequest.h"
#include "LibrarySelection.h"

#include <optional>

namespace NORVELL_VEXEL
{
/** Which load request a drop or a double click of the library screen sends,
    if any: every request needs a selected project row, and a pattern or
    bank load needs a library bank 0..3 (and pattern) and a target row.
    The screen sends the request it gets (LibraryRequests::Send) and shows
    the feedback the Part of its caller names. */
class LibraryLoadPlanner
{
public:
    static constexpr int bankCount = 4;

    struct Targets
    {
        int bank = -1;
        int pattern = -1;
    };

    explicit LibraryLoadPlanner (VXDPresetFilterManager* projects) : projects (projects) {}

    /** A project row double-clicked, dropped on the project name or author
        picture, a cover double-clicked or LOAD pressed. */
    LibraryRequest Project (const LibrarySelection& s) const;
    /** The library kit icon dropped on the current kit icon, or double-clicked. */
    LibraryRequest Kit (const LibrarySelection& s) const;
    /** One drum of the library project into a track of the current one. */
    LibraryRequest Instrument (const LibrarySelection& s, int targetDrum, int sourceDrum) const;
    /** The library's selected pattern into (target bank, target pattern). */
    LibraryRequest Pattern (const LibrarySelection& s, int targetBank, int targetPattern) const;
    /** The library's selected bank into the bank edit list's row. */
    LibraryRequest Bank (const LibrarySelection& s, int targetRow) const;

    /** Where a double-clicked library pattern goes: the edit lists'
        selection, or the same bank and pattern when either is unset. */
    static Targets PatternDoubleClickTargets (const LibrarySelection& s) noexcept;
    /** Where a double-clicked library bank goes: the bank edit list's row, else the same bank. */
    static int BankDoubleClickTarget (const LibrarySelection& s) noexcept;
    /** The drum a double-clicked library drum goes to: the current drum. */
    static int DrumDoubleClickTarget (const LibrarySelection& s) noexcept { return s.currentDrum; }

private:
    VXDPresetFilterManager* projects;
};

} // namespace NORVELL_VEXEL
