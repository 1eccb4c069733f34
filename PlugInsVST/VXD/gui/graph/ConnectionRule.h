#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
class ConnectionManager;

/** Whether output pin `sourcePin` of one module may feed input port
    `destinationPort` of another, given the connections the program has: the
    pin kinds must be compatible, and no connection may already come from a
    port of that number into the same input (from the same module, except
    into an Audio input, where any module's port of that number counts). The
    editor adds that both modules must show boxes. */
struct ConnectionRule
{
    static bool CanConnect (int source, int sourcePin, int destination, int destinationPort, const ConnectionManager* table) noexcept;

    /** A connection amount (-1 to 1) as the signed 16-bit word the program keeps (16256 = 1). */
    static int16_t AmountToWord (double amount) noexcept;
    /** A connection word with the ends of a connection key: what the UI event manager names connections by. */
    static uint32_t KeyToWord (uint32_t key) noexcept;
    static double WordToAmount (int word) noexcept { return word / 16256.0; }

    ConnectionRule() = delete;
};

} // namespace NORVELL_VEXEL
