#include "ToolkitHWLinkTimers.h"

namespace NORVELL_VEXEL
{
ToolkitHWLinkTimers::~ToolkitHWLinkTimers()
{
    // The multi-timer's own destructor stops the timers.
    target.store (nullptr);
}

void ToolkitHWLinkTimers::timerCallback (int id)
{
    if (auto* receiver = target.load())
        receiver->LinkTimerExpired (id);
}

} // namespace NORVELL_VEXEL
