#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The maker's three-byte system-exclusive manufacturer id, as every message
    to and from both controller models carries it (the simulated controllers
    of the tests answer with it too). Changing the id happens here only. */
inline constexpr uint8_t vexelManufacturerId[3] = { 0x00, 0x21, 0x3A };
inline constexpr int vexelManufacturerIdSize = 3;

/** True when the three bytes at `bytes` are the maker's id. */
inline bool IsVexelManufacturerId (const uint8_t* bytes) noexcept
{
    return bytes[0] == vexelManufacturerId[0] && bytes[1] == vexelManufacturerId[1] && bytes[2] == vexelManufacturerId[2];
}

} // namespace NORVELL_VEXEL
