#pragma once

#include <cstdint>
#include <string>

namespace vexel_host
{
/** How values appear in the host's "what key=value ..." output lines. */
struct HostText
{
    /** In double quotes, with quotes and backslashes escaped, line feeds as \n
        and other control characters as '?'. */
    static std::string Quote (const std::string& text);
    /** Four printable characters in single quotes ('juce'), else the number. */
    static std::string FourChars (uint32_t value);
    static std::string Hex (uint32_t value);

    /** Comma-separated. */
    template <typename T>
    static std::string Join (const T* values, int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += (i > 0 ? "," : "") + std::to_string (values[i]);
        return text;
    }

    HostText() = delete;
};

} // namespace vexel_host
