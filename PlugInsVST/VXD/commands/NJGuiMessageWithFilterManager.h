#pragma once

#include "NJGuiMessage.h"

namespace NORVELL_VEXEL
{
class VXDPresetFilterManager;

/** A GUI message that names the filter manager a load reads from (not owned). */
class NJGuiMessageWithFilterManager : public NJGuiMessage
{
public:
    NJGuiMessageWithFilterManager (VXDPresetFilterManager* manager, uint32_t numInts, uint32_t numValues)
        : NJGuiMessage (numInts, numValues), filterManager (manager)
    {
    }

    VXDPresetFilterManager* GetFilterManager() const noexcept { return filterManager; }

private:
    VXDPresetFilterManager* filterManager;
};

} // namespace NORVELL_VEXEL
