#pragma once

#include "PlugInHostInterface.h"

#include <cstdint>
#include <string>

namespace platform
{
using OSType = PlugInOSType;

/** 'abcd' as the library stores it: the first character in the high byte. */
constexpr OSType MakeOSType (const char (&text)[5]) noexcept
{
    return (OSType (uint8_t (text[0])) << 24) | (OSType (uint8_t (text[1])) << 16)
         | (OSType (uint8_t (text[2])) << 8) | OSType (uint8_t (text[3]));
}

/** The four characters of an OSType, for printing. */
std::string OSTypeToString (OSType type);

struct PlugInRect
{
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;

    int32_t Width() const noexcept { return right - left; }
    int32_t Height() const noexcept { return bottom - top; }
    bool operator== (const PlugInRect&) const = default;
};

/** What the host hands a view to draw into: its native window, 0 for none. */
struct PlugInViewPort
{
    uintptr_t nativeWindow = 0;
};

/** Splits a names list ("long\nshort\nS") into its entries, ignoring empty ones,
    and picks the longest entry that fits `maxLength` characters (the last one
    cut when none fits). */
std::string PickNameOfLength (const std::string& names, int32_t maxLength);

/** The first entry of a names list. */
std::string FirstName (const std::string& names);

/** Copies a text into a fixed buffer of `capacity` bytes, always terminated. */
void CopyText (const std::string& text, char* destination, int32_t capacity) noexcept;

} // namespace platform
