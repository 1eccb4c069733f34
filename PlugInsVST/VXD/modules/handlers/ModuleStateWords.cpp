/*
 * Builds bounded views over a kernel instance, a contiguous image or a record nested in another
 * view, which share the caller's memory without owning it.
 */
#include "ModuleStateWords.h"

#include "VXD/modules/runtime/ModuleInstance.h"

namespace NORVELL_VEXEL
{
ModuleStateWords::ModuleStateWords (ModuleInstance& instance) noexcept
    : ModuleStateWords (instance.dspValues, (int) (instance.dspCapacity / 4), &instance.clearedByte)
{
}

ModuleStateWords ModuleStateWords::OfImage (uint8_t* image, size_t bytes) noexcept
{
    if (image == nullptr || bytes < (size_t) headerBytes)
        return {};
    return ModuleStateWords (image + headerBytes, (int) ((bytes - (size_t) headerBytes) / 4), image + versionByteOffset);
}

uint8_t* ModuleStateWords::GetBlockBytes (size_t offset, size_t size) const noexcept
{
    const size_t capacity = (size_t) blockWords * 4;
    // The size is compared with what is left after the offset, since offset + size could wrap
    // round and pass.
    if (block == nullptr || offset > capacity || size > capacity - offset)
        return nullptr;
    return block + offset;
}

ModuleStateWords ModuleStateWords::Nested (int word) const noexcept
{
    // The nested header's six words lie inside this block from `word` on.
    if (word < firstWord || word + firstWord > firstWord + blockWords)
        return {};
    // With 20 block words (words 6 to 25), Nested (10) puts the nested header in words 10 to 15
    // and leaves 20 - 4 - 6 = 10 words, starting at word 16.
    uint8_t* nestedImage = block + (size_t) (word - firstWord) * 4;
    const int nestedWords = blockWords - (word - firstWord) - firstWord;
    return ModuleStateWords (nestedImage + headerBytes, nestedWords, nestedImage + versionByteOffset);
}

} // namespace NORVELL_VEXEL
