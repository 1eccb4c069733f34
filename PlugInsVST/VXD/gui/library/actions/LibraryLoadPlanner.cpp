/*
 * Checks a selection before a load request is built from it, so no negative index goes into a
 * request made here. A failed check gives a default LibraryRequest, whose null message makes
 * LibraryRequests::Send do nothing. The double click helpers just pick target indices; a -1 they
 * return is refused by Pattern, Bank or Instrument.
 */
#include "LibraryLoadPlanner.h"

namespace NORVELL_VEXEL
{
namespace
{
bool IsBank (int bank) noexcept
{
    return bank >= 0 && bank < LibraryLoadPlanner::bankCount;
}
} // namespace

LibraryRequest LibraryLoadPlanner::Project (const LibrarySelection& s) const
{
    if (s.projectIndex < 0)
        return {};
    return LibraryRequests::LoadProject (projects, s.projectIndex);
}

LibraryRequest LibraryLoadPlanner::Kit (const LibrarySelection& s) const
{
    if (s.projectIndex < 0)
        return {};
    return LibraryRequests::LoadKit (projects, s.projectIndex);
}

LibraryRequest LibraryLoadPlanner::Instrument (const LibrarySelection& s, int targetDrum, int sourceDrum) const
{
    if (s.projectIndex < 0 || targetDrum < 0 || sourceDrum < 0)
        return {};
    return LibraryRequests::LoadInstrument (s.projectIndex, targetDrum, sourceDrum);
}

LibraryRequest LibraryLoadPlanner::Pattern (const LibrarySelection& s, int targetBank, int targetPattern) const
{
    if (s.projectIndex < 0 || ! IsBank (s.bankRow) || s.patternRow < 0 || targetBank < 0 || targetPattern < 0)
        return {};
    // LoadPatterns takes both banks and then both patterns, source before target in each pair. All
    // are plain ints, so a swapped pair would still compile.
    return LibraryRequests::LoadPatterns (projects, s.projectIndex, s.bankRow, targetBank, s.patternRow, targetPattern);
}

LibraryRequest LibraryLoadPlanner::Bank (const LibrarySelection& s, int targetRow) const
{
    if (s.projectIndex < 0 || ! IsBank (s.bankRow) || targetRow < 0)
        return {};
    return LibraryRequests::LoadBank (projects, s.projectIndex, s.bankRow, targetRow);
}

LibraryLoadPlanner::Targets LibraryLoadPlanner::PatternDoubleClickTargets (const LibrarySelection& s) noexcept
{
    // One unset edit row drops both: bankEditRow 2 and patternEditRow -1 with bankRow 1 and
    // patternRow 5 give {1, 5}, not a mix of the two halves.
    if (s.bankEditRow == -1 || s.patternEditRow == -1)
        return { s.bankRow, s.patternRow };
    return { s.bankEditRow, s.patternEditRow };
}

int LibraryLoadPlanner::BankDoubleClickTarget (const LibrarySelection& s) noexcept
{
    return s.bankEditRow != -1 ? s.bankEditRow : s.bankRow;
}

} // namespace NORVELL_VEXEL
