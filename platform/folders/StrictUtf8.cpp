/*
 * Walks the bytes one sequence at a time, decoding each to its code point so that both form and
 * value can be checked.
 */
#include "StrictUtf8.h"

#include <cstdint>

namespace platform
{
bool StrictUtf8::IsValid (const void* data, size_t size) noexcept
{
    const auto* bytes = static_cast<const unsigned char*> (data);
    if (bytes == nullptr)
        return size == 0;

    size_t i = 0;
    while (i < size)
    {
        const unsigned char lead = bytes[i];
        if (lead == 0)
            return false;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        int extra = 0;
        uint32_t code = 0, minimum = 0;
        if ((lead & 0xE0) == 0xC0)      { extra = 1; code = lead & 0x1Fu; minimum = 0x80; }
        else if ((lead & 0xF0) == 0xE0) { extra = 2; code = lead & 0x0Fu; minimum = 0x800; }
        else if ((lead & 0xF8) == 0xF0) { extra = 3; code = lead & 0x07u; minimum = 0x10000; }
        else
            return false; // a continuation byte or an invalid lead

        // The lead byte counts too: with 2 bytes left, a lead wanting 2 more is refused before the
        // loop could read beyond the buffer.
        if (size - i <= (size_t) extra)
            return false; // truncated at the end
        for (int k = 1; k <= extra; ++k)
        {
            const unsigned char next = bytes[i + (size_t) k];
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        // C0 80 decodes to 0, below the two-byte minimum of 0x80, so this overlong form is refused
        // here.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += (size_t) extra + 1;
    }
    return true;
}

} // namespace platform
