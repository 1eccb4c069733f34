#pragma once

#include "VXDLookAndFeel.h"

namespace NORVELL_VEXEL
{
/** The look and feel of alert boxes, file choosers and document windows, one
    per process. Its colours are set; the button skins and pictures come with
    the editor's images. */
class VXDDialogLookAndFeel : public VXDLookAndFeel
{
public:
    static VXDDialogLookAndFeel* CreateInstance();
    static VXDDialogLookAndFeel* GetInstance() noexcept { return instance; }
    static void DeleteInstance();

    VXDDialogLookAndFeel();

private:
    static VXDDialogLookAndFeel* instance;
};

} // namespace NORVELL_VEXEL
