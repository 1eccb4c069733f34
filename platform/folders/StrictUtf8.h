#pragma once

#include <cstddef>

namespace platform
{
/** The check every reader of outside text runs before it builds a string:
    the toolkit's UTF-8 decoding reads past the end of invalid input. */
class StrictUtf8
{
public:
    /** Strict UTF-8: no overlong forms, surrogates, code points above
        U+10FFFF, truncated sequences or NUL bytes. A null pointer is valid
        only with size 0. */
    static bool IsValid (const void* data, size_t size) noexcept;

    StrictUtf8() = delete;
};

} // namespace platform
