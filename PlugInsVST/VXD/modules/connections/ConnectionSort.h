#pragma once

#include "ConnectionEntry.h"

namespace NORVELL_VEXEL
{
/** Sorts entries in place by ascending normalised key (heap sort, no memory
    of its own; equal keys end in no particular order). At most the table's
    80 entries are sorted; a larger count sorts the first 80. */
void SortConnections (ConnectionEntry* entries, int count) noexcept;

} // namespace NORVELL_VEXEL
