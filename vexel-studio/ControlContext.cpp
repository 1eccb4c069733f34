/*
 * Passes a selection on to a fixed set of listeners. It holds bare pointers and has no removal, so
 * a listener must outlive the last Select().
 */
#include "ControlContext.h"

namespace NORVELL_STUDIO
{
// A negative count gives no slots, and AddListener() then returns -1.
ControlContext::ControlContext (int slotCount) : slots ((size_t) (slotCount > 0 ? slotCount : 0), nullptr)
{
}

int ControlContext::AddListener (ContextListener* control)
{
    for (auto& slot : slots)
        if (slot == nullptr)
        {
            slot = control;
            return 0;
        }
    return -1;
}

void ControlContext::Select (int value, int mode)
{
    for (auto* listener : slots)
        if (listener != nullptr)
            listener->SetContext (value, mode);
}

} // namespace NORVELL_STUDIO
