#pragma once

namespace NORVELL_VEXEL
{
class VXDProjectAttributes;

/** What the parameter handler needs of the filter manager that holds the
    instance's current project: its non-blocking lock and, while the lock is
    held, the current project's attributes. The current-project filter
    manager implements it; tests use a fake. */
class VXDCurrentProjectSource
{
public:
    virtual ~VXDCurrentProjectSource() = default;

    /** With `acquire` set, one non-blocking attempt on the lock: true when it
        was taken. With `acquire` clear, releases the lock. */
    virtual bool TryLock (bool acquire) = 0;

    /** The current project, or null when none is set (never a stand-in
        default). Only called while the lock is held. */
    virtual const VXDProjectAttributes* GetCurrentProject() const = 0;
};

} // namespace NORVELL_VEXEL
