#pragma once

#include "ContextListener.h"

#include <cstddef>
#include <vector>

namespace NORVELL_STUDIO
{
/** A context several controls follow: the pads follow "Mute", "Solo" and
    "Select", the track knobs follow the pads' select records, the touch pad
    follows "Filter", "Slicer" and "Roller". Its listener slots are fixed at
    creation. */
class ControlContext
{
public:
    explicit ControlContext (int slotCount);

    /** Puts the control into the first free slot: 0, or -1 when every slot is taken. */
    int AddListener (ContextListener* control);
    /** SetContext (value, mode) on every listener, in slot order. */
    void Select (int value, int mode);

    int GetSlotCount() const noexcept { return (int) slots.size(); }

private:
    std::vector<ContextListener*> slots;
};

} // namespace NORVELL_STUDIO
