/*
 * Keeps a bounds-checked table of buffer pointers in which an unbound port holds the shared silent
 * audio buffer.
 */
#include "ModulePortTable.h"

#include "VXD/modules/runtime/PortBuffer.h"

namespace NORVELL_VEXEL
{
void ModulePortTable::Init() noexcept
{
    for (auto& port : ports)
        port = SilentAudioBuffer();
}

PortBuffer* ModulePortTable::Get (int port) const noexcept
{
    // Null means only a port out of range, since entries are never null.
    return port >= 0 && port < portCount ? ports[port] : nullptr;
}

bool ModulePortTable::Set (int port, PortBuffer* buffer) noexcept
{
    if (port < 0 || port >= portCount)
        return false;
    ports[port] = buffer != nullptr ? buffer : SilentAudioBuffer();
    return true;
}

} // namespace NORVELL_VEXEL
