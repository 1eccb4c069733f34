#pragma once

namespace NORVELL_VEXEL
{
/** What a drum icon dragged out of the library page tells a drop target:
    the library item (the page's selected project row, -1 for none) and the
    icon's drum. The library page's icons implement it; any other source is
    not a library drum. */
class VXDLibraryDrumSource
{
public:
    static constexpr const char* dragDescription = "VXD_DRUMS";

    virtual ~VXDLibraryDrumSource() = default;
    virtual int GetLibraryItem() const = 0;
    virtual int GetDrumIndex() const = 0;
};

} // namespace NORVELL_VEXEL
