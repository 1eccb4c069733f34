/*
 * Saves the SSE control word, switches on two denormal bits and writes the saved word back on
 * destruction; without MXCSR, reads give 0 and writes do nothing.
 */
#include "ScopedFlushToZero.h"

#if defined(__SSE__) || defined(__x86_64__)
 #include <xmmintrin.h>
 #define VEXEL_HAS_MXCSR 1
#else
 #define VEXEL_HAS_MXCSR 0
#endif

namespace platform
{
uint32_t ScopedFlushToZero::ReadControlWord()
{
#if VEXEL_HAS_MXCSR
    return _mm_getcsr();
#else
    return 0;
#endif
}

void ScopedFlushToZero::WriteControlWord (uint32_t word)
{
#if VEXEL_HAS_MXCSR
    _mm_setcsr (word);
#else
    (void) word;
#endif
}

ScopedFlushToZero::ScopedFlushToZero() : previous (ReadControlWord())
{
    // MXCSR belongs to the thread, so destroy the object where it was made.
    WriteControlWord (previous | flushToZeroBit | denormalsAreZeroBit);
}

ScopedFlushToZero::~ScopedFlushToZero()
{
    WriteControlWord (previous);
}

} // namespace platform
