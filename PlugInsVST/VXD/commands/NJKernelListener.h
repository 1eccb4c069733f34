#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** A receiver of kernel messages, on the message thread: `words` are the
    `wordCount` integer arguments of the kernel message (header first), valid
    only during the call; null (count 0) for a message without words. The
    count comes along so no receiver reads past a short message. */
class NJKernelListener
{
public:
    virtual ~NJKernelListener() = default;
    virtual void kernelMessageReceived (int kind, const int32_t* words, int wordCount) = 0;
};

} // namespace NORVELL_VEXEL
