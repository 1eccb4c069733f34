#pragma once

#include "VXDLibraryList.h"

namespace NORVELL_VEXEL
{
/** A list of the current-project half of the library screen; the base of
    its two edit lists. */
class VXDCurrentProjectList : public VXDLibraryList
{
public:
    using VXDLibraryList::VXDLibraryList;
};

} // namespace NORVELL_VEXEL
