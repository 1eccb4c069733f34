/*
 * Turns strings and 32-bit values into text for the host's output lines.
 */
#include "HostText.h"

#include <cstdio>

namespace vexel_host
{
std::string HostText::Quote (const std::string& text)
{
    std::string out = "\"";
    for (const char c : text)
    {
        // Bytes of 128 and up pass unchanged: the cast to unsigned char keeps them from looking
        // like control characters where char is signed, so UTF-8 text survives.
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string ("\\") + c;
        else if ((unsigned char) c < 32)
            out += '?';
        else
            out += c;
    }
    return out + "\"";
}

std::string HostText::FourChars (uint32_t value)
{
    std::string text;
    // Takes the highest byte first, so 0x6A756365 becomes 'juce'. One unprintable byte drops the
    // text gathered so far and gives the whole value in decimal.
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const auto c = char ((value >> shift) & 0xFF);
        if (c < 32 || c > 126)
            return std::to_string (value);
        text += c;
    }
    return "'" + text + "'";
}

std::string HostText::Hex (uint32_t value)
{
    char text[16];
    std::snprintf (text, sizeof (text), "0x%x", value);
    return text;
}

} // namespace vexel_host
