/*
 * Compares the version parts in order of weight: 1.1.2, 1.2.0 and 2.0.0 pass, while 1.1.1 and
 * 1.0.9 fail.
 */
#include "FirmwareCheck.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
bool FirmwareCheck::IsCurrent (float majorValue, float minorValue, float patchValue) noexcept
{
    const auto byte = [] (float value) { return (uint8_t) (int) value; };
    const uint8_t major = byte (majorValue), minor = byte (minorValue), patch = byte (patchValue);
    return major > 1 || (major == 1 && minor > 1) || (major == 1 && minor == 1 && patch >= 2);
}

} // namespace NORVELL_VEXEL
