#pragma once

namespace NORVELL_VEXEL
{
/** What the cover-flow panel tells the library screen. */
class VXDCoverFlowListener
{
public:
    virtual ~VXDCoverFlowListener() = default;

    virtual void EditClicked() {}
    virtual void LoadClicked() {}
    /** The GL view is ready: the screen supplies the covers (again). */
    virtual void CoverFlowReady() {}
    virtual void CoverChosen (int index, bool doubleClicked) { (void) index; (void) doubleClicked; }
};

} // namespace NORVELL_VEXEL
