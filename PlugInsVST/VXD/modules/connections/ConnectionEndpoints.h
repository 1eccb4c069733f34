#pragma once

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKindTable.h"

namespace NORVELL_VEXEL
{
/** Whether a connection's two ends exist: both instances addressable by a
    connection (0 to 127), an output port the source's kind has and an input
    port the destination's kind has. Ports come from files and from the GUI
    side, and the per-input counters are indexed by them. */
struct ConnectionEndpoints
{
    enum class Check
    {
        ok,
        sourceNotConnectable,
        destinationNotConnectable,
        noSuchSourcePort,
        noSuchDestinationPort
    };

    static Check Validate (int sourceInstance, int sourcePort, int destinationInstance, int destinationPort) noexcept
    {
        if (! ModuleInstanceTable::IsConnectable (sourceInstance))
            return Check::sourceNotConnectable;
        if (! ModuleInstanceTable::IsConnectable (destinationInstance))
            return Check::destinationNotConnectable;
        if (sourcePort < 0 || sourcePort >= ModuleKindTable::GetOutputCount (ModuleInstanceTable::GetKind (sourceInstance)))
            return Check::noSuchSourcePort;
        if (destinationPort < 0 || destinationPort >= ModuleInstanceTable::GetInputCount (destinationInstance))
            return Check::noSuchDestinationPort;
        return Check::ok;
    }

    static bool AreValid (int sourceInstance, int sourcePort, int destinationInstance, int destinationPort) noexcept
    {
        return Validate (sourceInstance, sourcePort, destinationInstance, destinationPort) == Check::ok;
    }
};

} // namespace NORVELL_VEXEL
