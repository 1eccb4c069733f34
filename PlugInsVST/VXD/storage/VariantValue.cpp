/*
 * Turns a tagged value into the number, text or engine field asked for. The factories set the tag
 * and one storage member, bools sharing the integer and floats the double, and the tag tells each
 * conversion which member to read. The float conversion builds on the double one, and engine
 * fields on the numeric conversions, so their clamping and failure rules carry over.
 */
#include "VariantValue.h"

#include "VXD/kernel/TypedValue.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace NORVELL_VEXEL
{
namespace
{
// Typed-value type codes of the engine's fields.
constexpr int32_t typedByte = 0;
constexpr int32_t typedSigned16 = 2;
constexpr int32_t typedUnsigned16 = 3;
constexpr int32_t typedSigned64 = 6;
constexpr int32_t typedUnsigned64 = 7;
constexpr int32_t typedFloat = 8;
constexpr int32_t typedDouble = 9;

template <typename T>
uint64_t BitsOf (T value) noexcept
{
    // A float fills only four of the eight bytes, so the rest must start as zero: on a
    // little-endian machine 1.0f gives 0x3F800000.
    uint64_t bits = 0;
    std::memcpy (&bits, &value, sizeof (value));
    return bits;
}
} // namespace

VariantValue VariantValue::FromBool (bool value) noexcept
{
    VariantValue v;
    v.type = boolType;
    v.integer = value ? 1 : 0;
    return v;
}

VariantValue VariantValue::FromInt64 (int64_t value) noexcept
{
    VariantValue v;
    v.type = integerType;
    v.integer = value;
    return v;
}

VariantValue VariantValue::FromFloat (float value) noexcept
{
    VariantValue v;
    v.type = floatType;
    v.real = value;
    return v;
}

VariantValue VariantValue::FromDouble (double value) noexcept
{
    VariantValue v;
    v.type = doubleType;
    v.real = value;
    return v;
}

VariantValue VariantValue::FromText (const juce::String& value)
{
    VariantValue v;
    v.type = textType;
    v.text = value;
    return v;
}

int VariantValue::ToDouble (double& out) const noexcept
{
    switch (type)
    {
        case boolType:
        // A double holds integers exactly only up to 2^53; beyond that they round, so
        // 9007199254740993 becomes 9007199254740992.
        case integerType: out = (double) integer; return 0;
        case floatType:
        case doubleType:  out = real; return 0;
        case textType:    break;
    }
    return -1;
}

int VariantValue::ToFloat (float& out) const noexcept
{
    double value = 0.0;
    if (ToDouble (value) != 0)
        return -1;
    constexpr double largest = std::numeric_limits<float>::max();
    // Converting a finite double outside the float range is undefined in C++, so it is clamped
    // first. Infinities and NaN have float forms and pass through as they are.
    if (std::isfinite (value) && std::fabs (value) > largest)
        value = std::copysign (largest, value);
    out = (float) value;
    return 0;
}

int VariantValue::ToInt64 (int64_t& out) const noexcept
{
    switch (type)
    {
        case boolType:
        case integerType:
            out = integer;
            return 0;
        case floatType:
        case doubleType:
        {
            // NaN compares false with both limits below and would reach the cast, which is
            // undefined for it.
            if (std::isnan (real))
                return -1;
            // 2^63 is exact in a double; anything from it on does not fit.
            constexpr double limit = 9223372036854775808.0;
            // The ends are tested before the cast for the same reason. The lower test is strict
            // because -2^63 itself fits; in range, -2.7 gives -2.
            if (real >= limit)
                out = std::numeric_limits<int64_t>::max();
            else if (real < -limit)
                out = std::numeric_limits<int64_t>::min();
            else
                out = (int64_t) std::trunc (real);
            return 0;
        }
        case textType:
            break;
    }
    return -1;
}

int VariantValue::ToText (juce::String& out) const
{
    if (type != textType)
        return -1;
    out = text;
    return 0;
}

int VariantValue::ToTypedValue (int fieldType, TypedValue& out) const noexcept
{
    // Refusing text here gives -1 even for field types the switch does not know, and leaves the
    // float and double conversions below no way to fail, so their results are not checked.
    if (type == textType)
        return -1;
    int64_t whole = 0;
    float single = 0.0f;
    double twice = 0.0;
    switch (fieldType)
    {
        case 0: case 1:
            if (ToInt64 (whole) != 0)
                return -1;
            // The cast keeps the two's complement bits, so -1 is passed on as 64 one bits.
            out.SetScalar (typedByte, (uint64_t) whole);
            return 0;
        case 2: case 3:
            if (ToInt64 (whole) != 0)
                return -1;
            out.SetScalar (fieldType == 2 ? typedSigned16 : typedUnsigned16, (uint64_t) whole);
            return 0;
        case 4: case 6:
        case 5: case 7:
            if (ToInt64 (whole) != 0)
                return -1;
            out.SetScalar (fieldType == 4 || fieldType == 6 ? typedSigned64 : typedUnsigned64, (uint64_t) whole);
            return 0;
        case 8:
            ToFloat (single);
            out.SetScalar (typedFloat, BitsOf (single));
            return 0;
        case 9:
            ToDouble (twice);
            out.SetScalar (typedDouble, BitsOf (twice));
            return 0;
        default:
            return 0;
    }
}

} // namespace NORVELL_VEXEL
