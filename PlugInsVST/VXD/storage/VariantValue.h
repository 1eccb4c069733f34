#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace NORVELL_VEXEL
{
class TypedValue;

/** One field value as the sample-instrument editor hands it over: a bool, a
    signed 64-bit integer, a float, a double or a text. The conversions give 0,
    or -1 (with the output untouched) for a value that has no such form. */
class VariantValue
{
public:
    enum Type : int
    {
        boolType = 0,
        integerType = 1,
        floatType = 2,
        doubleType = 3,
        textType = 4
    };

    VariantValue() = default;
    static VariantValue FromBool (bool value) noexcept;
    static VariantValue FromInt64 (int64_t value) noexcept;
    static VariantValue FromFloat (float value) noexcept;
    static VariantValue FromDouble (double value) noexcept;
    static VariantValue FromText (const juce::String& text);

    Type GetType() const noexcept { return type; }

    /** Bool as 1 or 0, numbers converted (a double past the float range gives
        the largest float of its sign); a text fails. */
    int ToFloat (float& out) const noexcept;
    int ToDouble (double& out) const noexcept;
    /** Bool as 1 or 0, an integer as it is, a float or double cut to its
        integer part (past the 64-bit range: the nearest end of it); a text
        and a NaN fail. */
    int ToInt64 (int64_t& out) const noexcept;
    /** The text of a text value; other types fail. */
    int ToText (juce::String& out) const;

    /** The typed value the engine takes for a field of type code 0 to 9: the
        length becomes 0 and type and bytes follow the field type (0 and 1 the
        low byte, 2 and 3 the low 16 bits, 4 and 6 a 64-bit integer of type 6,
        5 and 7 of type 7, 8 a float, 9 a double). Other field types leave `out`
        unchanged and give 0; a text (or a NaN for an integer field) gives -1. */
    int ToTypedValue (int fieldType, TypedValue& out) const noexcept;

private:
    Type type = integerType;
    int64_t integer = 0;
    double real = 0.0;
    juce::String text;
};

} // namespace NORVELL_VEXEL
