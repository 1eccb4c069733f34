#pragma once

namespace NORVELL_VEXEL
{
/** Told when a project row of the library hovers over, or is dropped on,
    the current project's name or picture. */
class VXDProjectDroppedListener
{
public:
    virtual ~VXDProjectDroppedListener() = default;
    virtual void ProjectDropped() {}
    virtual void ProjectDragHover (bool entered) {}
};

} // namespace NORVELL_VEXEL
