#pragma once

#include <cstddef>
#include <cstdint>

namespace NORVELL_VEXEL
{
class ModuleCatalogue;
struct ModuleParamDescriptor;

/** One non-normalised module parameter: an integer, a float or a byte block,
    tagged with its type code. Built on the GUI side, carried as its bytes in a
    typed-value command and copied into stored records. */
class TypedValue
{
public:
    static constexpr int32_t typeByteBlock = 10;
    /** Marks a value whose type code was not 0 to 9. */
    static constexpr int32_t typeInvalid = 11;
    static constexpr int maxScalarBytes = 8;

    /** Bytes of a value of type 0 to 9; -1 for 10 (its own length) and above. */
    static int GetTypeSize (int32_t type) noexcept;

    /** The field's type from its descriptor; 1, 2, 4 or 8 bytes are copied from
        `source` by that type. A type above 9 (including the byte block) gives
        typeInvalid and copies nothing. */
    void Set (const ModuleParamDescriptor& descriptor, const void* source) noexcept;
    /** As above, looking the descriptor up; an unknown field gives typeInvalid. */
    void Set (const ModuleCatalogue& catalogue, int kind, int parameterIndex, const void* source) noexcept;

    /** A value of type 0 to 9 from its bits (low bytes first; the bytes past the
        type's size are dropped), with length 0. Any other type gives typeInvalid. */
    void SetScalar (int32_t type, uint64_t bits) noexcept;

    /** A byte block (type 10): the value refers to the caller's bytes, which must
        outlive it. */
    void SetBlock (const void* bytes, uint32_t length) noexcept;

    /** Bytes the value occupies: its type's size, its length for a block, -1 when invalid. */
    int GetSize() const noexcept;

    /** When the value's size fits `capacity`: zero-fills the whole destination,
        copies the value's bytes and returns 0. Otherwise -1 and the destination
        is untouched (always for typeInvalid). */
    int CopyTo (void* destination, size_t capacity) const noexcept;

    int32_t GetType() const noexcept { return type; }
    uint32_t GetLength() const noexcept { return length; }
    /** The value bits of a type 0 to 9 (low bytes first); 0 for a block. */
    uint64_t GetBits() const noexcept { return value; }

private:
    int32_t type = typeInvalid;
    uint32_t length = 0;
    uint64_t value = 0;
    const uint8_t* block = nullptr;
};

} // namespace NORVELL_VEXEL
