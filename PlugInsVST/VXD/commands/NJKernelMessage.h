#pragma once

#include "NJGuiMessage.h"

namespace NORVELL_VEXEL
{
/** One kernel-to-GUI message as the views receive it: its words (header
    first) are the integer arguments. */
class NJKernelMessage : public NJGuiMessage
{
public:
    /** A copy of `count` words; none for a null or empty array. */
    NJKernelMessage (const uint32_t* words, uint32_t count);
};

} // namespace NORVELL_VEXEL
