#pragma once

#include <array>
#include <cstdint>

namespace platform
{
/** The token a plug-in sends when its window wants a new size: 38 bytes,
    little-endian: size (int32, 38), kind (OSType 'wsiz'), the process's root
    name id twice (uint32 each), 22 reserved zero bytes. */
constexpr int processWindowSizeTokenSize = 38;
using ProcessWindowSizeToken = std::array<uint8_t, processWindowSizeTokenSize>;

ProcessWindowSizeToken MakeProcessWindowSizeToken (uint32_t rootNameId) noexcept;

/** Hands a token to the host. Returns 0, or a negative code for a token that
    is malformed or names no live process. */
int32_t FicSDSDispatchToken (const void* token, int32_t size) noexcept;

} // namespace platform
