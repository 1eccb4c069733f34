#pragma once

#include "NorvellPresetChunkInterface.h"

namespace NORVELL_VEXEL
{
/** The drum machine's chunk interface: besides whole data parts it takes
    single things out of another project's data part. Only the whole data
    part is available so far; the partial readers (track, kit, patterns,
    bank, pattern, track reset) come with the project blob and the programs. */
class VXDPresetChunkInterface : public NorvellPresetChunkInterface
{
};

} // namespace NORVELL_VEXEL
