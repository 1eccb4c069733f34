#pragma once

#include "CmdSender.h"

namespace NORVELL_VEXEL
{
/** The command sender of one plug-in instance, handed to the GUI event
    manager, the kernel event dispatcher and the editor. */
class UIToUICmdSender : public CmdSender
{
};

} // namespace NORVELL_VEXEL
