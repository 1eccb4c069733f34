#pragma once

namespace NORVELL_VEXEL
{
/** What the kernel asks of the instance's controller edit state
    (VXDControllerEditState implements it): one step per processed block, the
    pattern-length display, a new length and the start of an erase or copy.
    All on the audio thread. */
class ControllerEditStateInterface
{
public:
    virtual ~ControllerEditStateInterface() = default;

    virtual bool BeginCopyErase (int mode) noexcept = 0;
    virtual void SetNewLength (int length) noexcept = 0;
    virtual void ShowPatternLength (bool flag) noexcept = 0;
    virtual void Step() noexcept = 0;
};

} // namespace NORVELL_VEXEL
