/*
 * Queries one track program's connections and writes them to standard output, followed by their
 * count. When the query fails nothing is printed and the reason goes into error.
 */
#include "ConnectionsCommand.h"

#include "HostSlot.h"
#include "HostText.h"
#include "PlugInQueries.h"

#include <cstdio>
#include <iostream>

namespace vexel_host
{
bool ConnectionsCommand::Print (const PlugInRoutines& routines, HostSlot& slot, int track, std::string& error)
{
    std::vector<PlugInQueries::Connection> connections;
    if (! PlugInQueries (routines, slot.process).Connections (track, connections))
    {
        error = "connections " + std::to_string (track) + ": the plug-in does not list its programs' connections";
        return false;
    }
    const auto n = slot.GetNumber();
    for (const auto& c : connections)
    {
        char amount[32];
        // Six significant digits without trailing zeros, so 1.0 prints as 1 and 0.25 as 0.25.
        std::snprintf (amount, sizeof (amount), "%g", c.amount);
        std::cout << "connection slot=" << n << " track=" << track << " from=" << c.source << ":" << c.sourcePort
                  << " from-kind=" << HostText::Quote (c.sourceKind) << " to=" << c.destination << ":" << c.destinationPort
                  << " to-kind=" << HostText::Quote (c.destinationKind) << " amount=" << amount << "\n";
    }
    // Printed for an empty list too, as count=0, so a reader can tell where the listing ends; endl
    // flushes the lines before it.
    std::cout << "connections slot=" << n << " track=" << track << " count=" << connections.size() << std::endl;
    return true;
}

} // namespace vexel_host
