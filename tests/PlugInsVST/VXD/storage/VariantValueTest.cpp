/*
 * Pins down how a value holding a bool, integer, float, double or text turns into another form,
 * and how it fills a typed value for a numbered field type. Both tests run tables of cases and
 * start their outputs at marker values, so a conversion that wrote nothing, or wrote where it
 * should not, shows up. Between numbers and text there is no conversion in either direction: the
 * call returns -1 and the output stays as it was.
 */
#include "VXD/storage/VariantValue.h"

#include "VXD/kernel/TypedValue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace NORVELL_VEXEL;

namespace
{
// Reinterprets the stored bits and does not convert the number. For a float only the first four
// bytes of the 64-bit word are copied, which are its low half on a little-endian machine.
template <typename T>
T FromBits (uint64_t bits)
{
    T value;
    std::memcpy (&value, &bits, sizeof (T));
    return value;
}
} // namespace

TEST (VariantValueTest, NumbersConvertBetweenTheirForms)
{
    struct Case
    {
        const char* name;
        VariantValue value;
        int64_t integer;
        double real;
    };
    const Case cases[] = {
        { "true", VariantValue::FromBool (true), 1, 1.0 },
        { "false", VariantValue::FromBool (false), 0, 0.0 },
        { "integer", VariantValue::FromInt64 (-300), -300, -300.0 },
        { "float cut toward zero", VariantValue::FromFloat (-2.7f), -2, (double) -2.7f },
        { "double cut toward zero", VariantValue::FromDouble (9.99), 9, 9.99 },
        { "double past the 64-bit range", VariantValue::FromDouble (1e30), std::numeric_limits<int64_t>::max(), 1e30 },
        { "negative infinity", VariantValue::FromDouble (-std::numeric_limits<double>::infinity()),
          std::numeric_limits<int64_t>::min(), -std::numeric_limits<double>::infinity() },
    };
    for (const Case& c : cases)
    {
        // None of these start values is an expected result, so a conversion that returns 0 without
        // writing fails the case.
        int64_t integer = 12345;
        double real = 0.5;
        float single = 0.5f;
        ASSERT_EQ (c.value.ToInt64 (integer), 0) << c.name;
        ASSERT_EQ (c.value.ToDouble (real), 0) << c.name;
        ASSERT_EQ (c.value.ToFloat (single), 0) << c.name;
        EXPECT_EQ (integer, c.integer) << c.name;
        EXPECT_EQ (real, c.real) << c.name;
        // The float is compared only where the double surely fits one: 1e30 is checked, negative
        // infinity is left out.
        if (std::isfinite (c.real) && std::fabs (c.real) < 1e38)
        {
            EXPECT_EQ (single, (float) c.real) << c.name;
        }
        juce::String text = "kept";
        EXPECT_EQ (c.value.ToText (text), -1) << c.name;
        EXPECT_EQ (text, "kept") << c.name;
    }

    float single = 0.0f;
    ASSERT_EQ (VariantValue::FromDouble (1e300).ToFloat (single), 0);
    EXPECT_EQ (single, std::numeric_limits<float>::max()) << "a double past the float range gives the largest float";

    const VariantValue text = VariantValue::FromText ("loop.wav");
    int64_t integer = 7;
    double real = 7.0;
    EXPECT_EQ (text.ToInt64 (integer), -1);
    EXPECT_EQ (text.ToDouble (real), -1);
    EXPECT_EQ (text.ToFloat (single), -1);
    EXPECT_EQ (integer, 7);
    EXPECT_EQ (real, 7.0);
    juce::String out;
    ASSERT_EQ (text.ToText (out), 0);
    EXPECT_EQ (out, "loop.wav");
    EXPECT_EQ (VariantValue::FromDouble (std::nan ("")).ToInt64 (integer), -1) << "a NaN has no integer part";
    EXPECT_EQ (integer, 7);
}

TEST (VariantValueTest, TypedValuesFollowTheFieldType)
{
    struct Case
    {
        const char* name;
        VariantValue value;
        int fieldType;
        int32_t type;
        uint64_t bits;
    };
    // Integers are cut to the width of the field, not clamped: 300 - 256 = 44 for both byte
    // fields, 70000 - 65536 = 4464 for 16 bits. The resulting type can differ from the field type:
    // 0 and 1 both give 0, 4 gives 6 and 5 gives 7.
    const Case cases[] = {
        { "300 into a byte field", VariantValue::FromInt64 (300), 1, 0, 44 },
        { "300 into a signed byte field", VariantValue::FromInt64 (300), 0, 0, 44 },
        { "70000 into a 16-bit field", VariantValue::FromInt64 (70000), 2, 2, 70000 & 0xffff },
        { "-1 into an unsigned 16-bit field", VariantValue::FromInt64 (-1), 3, 3, 0xffff },
        { "32-bit signed field as 64 bits", VariantValue::FromInt64 (-5), 4, 6, (uint64_t) (int64_t) -5 },
        { "32-bit unsigned field as 64 bits", VariantValue::FromInt64 (5), 5, 7, 5 },
        { "64-bit field from a float", VariantValue::FromFloat (-2.7f), 6, 6, (uint64_t) (int64_t) -2 },
        { "64-bit unsigned", VariantValue::FromBool (true), 7, 7, 1 },
        { "float field", VariantValue::FromInt64 (300), 8, 8, 0 },
        { "double field", VariantValue::FromFloat (0.25f), 9, 9, 0 },
    };
    for (const Case& c : cases)
    {
        TypedValue typed;
        // A one-byte block goes in first, so the length of 0 checked below shows that the
        // conversion cleared it.
        typed.SetBlock ("x", 1);
        ASSERT_EQ (c.value.ToTypedValue (c.fieldType, typed), 0) << c.name;
        EXPECT_EQ (typed.GetType(), c.type) << c.name;
        EXPECT_EQ (typed.GetLength(), 0u) << c.name;
        // Types 8 and 9 hold floating-point bits, so the 0 in the bits column of those rows is not
        // used.
        if (c.type == 8)
        {
            EXPECT_EQ (FromBits<float> (typed.GetBits()), 300.0f) << c.name;
        }
        else if (c.type == 9)
        {
            EXPECT_EQ (FromBits<double> (typed.GetBits()), 0.25) << c.name;
        }
        else
        {
            EXPECT_EQ (typed.GetBits(), c.bits) << c.name;
        }
    }

    // Field types past 9 and texts leave the typed value as it was.
    for (int fieldType : { 10, 11, -1 })
    {
        // A field type outside the range is no error: the call returns 0 but writes nothing, so
        // the return code alone does not tell a caller that a value was stored.
        TypedValue typed;
        typed.SetScalar (2, 1234);
        EXPECT_EQ (VariantValue::FromInt64 (9).ToTypedValue (fieldType, typed), 0) << fieldType;
        EXPECT_EQ (typed.GetType(), 2) << fieldType;
        EXPECT_EQ (typed.GetBits(), 1234u) << fieldType;
    }
    TypedValue typed;
    typed.SetScalar (2, 1234);
    // Even a text made of digits is not parsed as a number.
    EXPECT_EQ (VariantValue::FromText ("12").ToTypedValue (2, typed), -1);
    EXPECT_EQ (typed.GetBits(), 1234u);
}
