/*
 * Copies an array of kernel words into a GUI message's integers; a null array gives none, whatever
 * the count.
 */
#include "NJKernelMessage.h"

#include <cstring>

namespace NORVELL_VEXEL
{
NJKernelMessage::NJKernelMessage (const uint32_t* words, uint32_t count)
    : NJGuiMessage (words != nullptr ? count : 0, 0)
{
    if (GetNumInts() > 0)
        std::memcpy (GetInts(), words, (size_t) GetNumInts() * sizeof (uint32_t));
}

} // namespace NORVELL_VEXEL
