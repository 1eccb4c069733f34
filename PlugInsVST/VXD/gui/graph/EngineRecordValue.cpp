/*
 * Turns raw 32-bit record words into numbers that can be drawn, with a fallback wherever a word
 * can't be had.
 */
#include "EngineRecordValue.h"

#include "VXD/modules/runtime/ModuleInstance.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
constexpr double pixelLimit = 1.0e6;
} // namespace

float EngineRecordValue::Read (ModuleInstance* record, int word, float fallback) noexcept
{
    const uint32_t* bits = record != nullptr ? record->GetRecordWord (word) : nullptr;
    if (bits == nullptr)
        return fallback;
    float value = 0.0f;
    // The word holds the float's bit pattern, so its bytes are copied; a cast would convert the
    // integer's value instead.
    std::memcpy (&value, bits, sizeof (value));
    return Finite (value, fallback);
}

int EngineRecordValue::ReadInt (ModuleInstance* record, int word, int fallback) noexcept
{
    const uint32_t* bits = record != nullptr ? record->GetRecordWord (word) : nullptr;
    return bits != nullptr ? (int) *bits : fallback;
}

float EngineRecordValue::Finite (float value, float fallback) noexcept { return std::isfinite (value) ? value : fallback; }

int EngineRecordValue::ToPixel (double value, int fallback) noexcept
{
    if (std::isnan (value))
        return fallback;
    // Converting a double beyond int's range is undefined, so large values and infinities stop at
    // one million either way before the cast.
    if (value > pixelLimit)
        return (int) pixelLimit;
    if (value < -pixelLimit)
        return (int) -pixelLimit;
    return (int) value;
}

} // namespace NORVELL_VEXEL
