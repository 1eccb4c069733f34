#pragma once

#include "CoverPlacement.h"

namespace NORVELL_VEXEL
{
/** A placement strategy of the cover flow: where each cover stands for an
    animated position, and how many covers show before and after it. */
class CoverFlowPluginInterface
{
public:
    virtual ~CoverFlowPluginInterface() = default;

    virtual CoverPlacement Place (bool reflection, float position, int index, int current, int bump) const = 0;
    virtual int GetCoversBefore() const = 0;
    virtual int GetCoversAfter() const = 0;
};

} // namespace NORVELL_VEXEL
