#pragma once

namespace NORVELL_STUDIO
{
/** What a control context tells the controls that follow it. */
class ContextListener
{
public:
    virtual ~ContextListener() = default;
    /** Kept for the order of the interface; no control does anything here. */
    virtual void Notify (int, int, int) {}
    /** The context now selects `value` in the manner of `mode`. */
    virtual void SetContext (int value, int mode) = 0;
};

} // namespace NORVELL_STUDIO
