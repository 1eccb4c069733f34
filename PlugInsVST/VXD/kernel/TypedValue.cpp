/*
 * Holds one parameter value as up to eight raw bytes, or as a pointer to a caller's block, with a
 * type code that decides its size. Each setter overwrites all four fields, so an object can be
 * reused, and rejected input leaves typeInvalid, which GetSize and CopyTo both answer with -1.
 */
#include "TypedValue.h"

#include "VXD/modules/runtime/ModuleCatalogue.h"

#include <cstring>

namespace NORVELL_VEXEL
{
int TypedValue::GetTypeSize (int32_t typeCode) noexcept
{
    switch (typeCode)
    {
        case 0: case 1: return 1;
        case 2: case 3: return 2;
        case 4: case 5: case 8: return 4;
        case 6: case 7: case 9: return 8;
        default: return -1;
    }
}

void TypedValue::Set (const ModuleParamDescriptor& descriptor, const void* source) noexcept
{
    length = 0;
    // Must be cleared before the copy below: a 2-byte type writes only two of the eight bytes, and
    // GetBits returns them all.
    value = 0;
    block = nullptr;
    const int size = GetTypeSize (descriptor.type);
    if (size < 0 || source == nullptr)
    {
        type = typeInvalid;
        return;
    }
    type = descriptor.type;
    std::memcpy (&value, source, (size_t) size); // low bytes first on this little-endian machine
}

void TypedValue::Set (const ModuleCatalogue& catalogue, int kind, int parameterIndex, const void* source) noexcept
{
    ModuleParamDescriptor descriptor;
    if (! catalogue.GetParamDescriptor (kind, parameterIndex, descriptor))
    {
        type = typeInvalid;
        length = 0;
        value = 0;
        block = nullptr;
        return;
    }
    Set (descriptor, source);
}

void TypedValue::SetScalar (int32_t typeCode, uint64_t bits) noexcept
{
    length = 0;
    value = 0;
    block = nullptr;
    const int size = GetTypeSize (typeCode);
    if (size < 0)
    {
        type = typeInvalid;
        return;
    }
    type = typeCode;
    // Shifting by 64 would be undefined, so 8-byte types skip the mask. For size 2 the mask is
    // 0xffff: 0x12345 becomes 0x2345.
    value = size >= 8 ? bits : bits & ((uint64_t { 1 } << (8 * size)) - 1);
}

void TypedValue::SetBlock (const void* bytes, uint32_t byteCount) noexcept
{
    type = typeByteBlock;
    // A null pointer gives an empty block whatever the count, so CopyTo has nothing to read
    // through it.
    length = bytes != nullptr ? byteCount : 0;
    value = 0;
    block = static_cast<const uint8_t*> (bytes);
}

int TypedValue::GetSize() const noexcept
{
    if (type == typeByteBlock)
        return (int) length;
    return GetTypeSize (type);
}

int TypedValue::CopyTo (void* destination, size_t capacity) const noexcept
{
    const int size = GetSize();
    if (size < 0 || destination == nullptr || (size_t) size > capacity)
        return -1;
    std::memset (destination, 0, capacity);
    if (size > 0)
        std::memcpy (destination, type == typeByteBlock ? (const void*) block : (const void*) &value, (size_t) size);
    return 0;
}

} // namespace NORVELL_VEXEL
