#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
class ModuleCatalogue;
struct ModuleConnectionEntry;

/** Conversion between a connection entry (packed word and two values) and its
    stored form of 8 signed 16-bit words, in which both ends are named by level,
    kind and number. */
class ModuleConnection
{
public:
    static constexpr int storedWords = 8;
    /** Only instances 0 to 127 can be connected (7-bit instance fields). */
    static constexpr int maxConnectableInstance = 127;

    /** 0, or a negative value (and `out` untouched) when either end names no
        instance that a connection can reach. */
    static int Decode (const int16_t stored[storedWords], const ModuleCatalogue& catalogue, ModuleConnectionEntry& out) noexcept;

    /** Writes level, kind and number of both ends from the instance list. */
    static void Encode (const ModuleConnectionEntry& entry, const ModuleCatalogue& catalogue, int16_t stored[storedWords]) noexcept;

    ModuleConnection() = delete;
};

} // namespace NORVELL_VEXEL
