/*
 * Keeps a message's arguments in two arrays, integers and 64-bit words, and checks each indexed
 * access against the matching count. A word carries no mark of its kind, so sender and receiver
 * have to agree on which indices hold floats and which hold handles.
 */
#include "NJGuiMessage.h"

#include <cstring>

namespace NORVELL_VEXEL
{
NJGuiMessage::NJGuiMessage (uint32_t intCount, uint32_t valueCount)
{
    AllocateArguments (intCount, valueCount);
}

NJGuiMessage::~NJGuiMessage() = default;

// Arrays and counts change together because the index checks rely on the counts alone. Calling
// this again discards the arguments held so far.
void NJGuiMessage::AllocateArguments (uint32_t intCount, uint32_t valueCount)
{
    // Zeroed: a sender that fills fewer than it announced leaves zeros, not garbage.
    ints = intCount > 0 ? std::make_unique<int32_t[]> (intCount) : nullptr;
    values = valueCount > 0 ? std::make_unique<ValueWord[]> (valueCount) : nullptr;
    numInts = intCount;
    numValues = valueCount;
}

bool NJGuiMessage::GetInt (uint32_t index, int32_t& value) const noexcept
{
    if (index >= numInts)
        return false;
    value = ints[index];
    return true;
}

int32_t NJGuiMessage::GetIntOr (uint32_t index, int32_t fallback) const noexcept
{
    return index < numInts ? ints[index] : fallback;
}

bool NJGuiMessage::SetInt (uint32_t index, int32_t value) noexcept
{
    if (index >= numInts)
        return false;
    ints[index] = value;
    return true;
}

bool NJGuiMessage::GetValueFloat (uint32_t index, float& value) const noexcept
{
    if (index >= numValues)
        return false;
    // A float occupies the low 32 bits of its word; the upper half is ignored.
    const auto bits = (uint32_t) values[index];
    std::memcpy (&value, &bits, sizeof (value));
    return true;
}

bool NJGuiMessage::SetValueFloat (uint32_t index, float value) noexcept
{
    if (index >= numValues)
        return false;
    // The bits are copied, not the number: 1.0f is stored as 0x3F800000, while a plain assignment
    // would store 1 and lose fractions.
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    values[index] = bits;
    return true;
}

bool NJGuiMessage::GetValueHandle (uint32_t index, ValueWord& handle) const noexcept
{
    if (index >= numValues)
        return false;
    handle = values[index];
    return true;
}

bool NJGuiMessage::SetValueHandle (uint32_t index, ValueWord handle) noexcept
{
    if (index >= numValues)
        return false;
    values[index] = handle;
    return true;
}

} // namespace NORVELL_VEXEL
