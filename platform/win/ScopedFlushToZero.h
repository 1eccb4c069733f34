#pragma once

#include <cstdint>

namespace platform
{
/** Sets flush-to-zero and denormals-are-zero for the lifetime of the scope and
    restores the caller's control word on exit, so the host's own settings are
    untouched between our blocks. */
class ScopedFlushToZero
{
public:
    static constexpr uint32_t flushToZeroBit = 1u << 15;
    static constexpr uint32_t denormalsAreZeroBit = 1u << 6;

    ScopedFlushToZero();
    ~ScopedFlushToZero();

    ScopedFlushToZero (const ScopedFlushToZero&) = delete;
    ScopedFlushToZero& operator= (const ScopedFlushToZero&) = delete;

    /** The current control word (MXCSR on x86; 0 where there is none). */
    static uint32_t ReadControlWord();
    static void WriteControlWord (uint32_t word);

private:
    uint32_t previous;
};

} // namespace platform
