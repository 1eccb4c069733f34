#pragma once

#include "platform/rtas/PlugInHostInterface.h"

#include <string>

namespace vexel_host
{
class HostSlot;

/** The script's connections command: a track program's connections as the
    plug-in keeps them, printed one "connection" line each and then a
    "connections" line with their count. Main thread. */
struct ConnectionsCommand
{
    static bool Print (const PlugInRoutines& routines, HostSlot& slot, int track, std::string& error);
};

} // namespace vexel_host
