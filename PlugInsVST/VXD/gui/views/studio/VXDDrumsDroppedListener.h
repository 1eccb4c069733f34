#pragma once

namespace NORVELL_VEXEL
{
/** What a drum icon tells its owner about drags, drops and double clicks;
    every operation does nothing unless the owner answers it. */
class VXDDrumsDroppedListener
{
public:
    virtual ~VXDDrumsDroppedListener() = default;

    /** `mode` is 2 to copy the source's instrument onto the target, 3 to swap them. */
    virtual void DrumDropped (int targetDrum, int sourceDrum, int mode) {}
    virtual void KitDropped() {}
    virtual void DragStarted (bool isDrum) {}
    virtual void DragEntered (bool entered, int targetDrum) {}
    virtual void KitDoubleClicked() {}
    virtual void DrumDoubleClicked (int drum) {}
    /** The icon let go after a click, not after a drag it started. */
    virtual void IconClicked (int drum) {}
};

} // namespace NORVELL_VEXEL
