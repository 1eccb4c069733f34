#pragma once

namespace NORVELL_VEXEL
{
/** What is selected on the library screen when a drag or a double click
    arrives: the library half's project row (as its index in the project
    filter manager's list) and bank and pattern rows, the current half's
    edit rows and edit bank, and the current drum. -1 = nothing. */
struct LibrarySelection
{
    int projectIndex = -1;
    int bankRow = -1;
    int patternRow = -1;
    int bankEditRow = -1;
    int patternEditRow = -1;
    int editBank = -1;
    int currentDrum = -1;
};

} // namespace NORVELL_VEXEL
