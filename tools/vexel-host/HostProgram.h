#pragma once

#include "RenderProbe.h"

namespace vexel_host
{
/** The whole host run: options, library, slots, the render thread and the
    main thread's message loop. Returns the process exit status. */
int RunHost (int argc, const char* const* argv, RenderProbe* probe);

} // namespace vexel_host
