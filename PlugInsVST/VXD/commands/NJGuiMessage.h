#pragma once

#include <cstdint>
#include <memory>

namespace NORVELL_VEXEL
{
/** A message between the views and the rest of the plug-in: signed integer
    arguments and value words, both counts fixed at creation. A value word
    holds a float or an object handle; it is 64 bits wide, so a handle is
    never cut to fit. Every argument starts at 0, and every read is checked
    against the counts: a receiver never reads past what the sender made.

    The sender creates a message and hands it over whole; the messenger
    deletes it once every listener of its type has seen it. Never copied. */
class NJGuiMessage
{
public:
    using ValueWord = uint64_t;

    NJGuiMessage (uint32_t numInts, uint32_t numValues);
    virtual ~NJGuiMessage();

    NJGuiMessage (const NJGuiMessage&) = delete;
    NJGuiMessage& operator= (const NJGuiMessage&) = delete;

    uint32_t GetNumInts() const noexcept { return numInts; }
    uint32_t GetNumValues() const noexcept { return numValues; }
    /** Null when the count is 0. */
    int32_t* GetInts() noexcept { return ints.get(); }
    const int32_t* GetInts() const noexcept { return ints.get(); }
    ValueWord* GetValues() noexcept { return values.get(); }
    const ValueWord* GetValues() const noexcept { return values.get(); }

    /** False, leaving `value` alone, past the count. */
    bool GetInt (uint32_t index, int32_t& value) const noexcept;
    /** The integer, or `fallback` past the count. */
    int32_t GetIntOr (uint32_t index, int32_t fallback) const noexcept;
    /** False, writing nothing, past the count. */
    bool SetInt (uint32_t index, int32_t value) noexcept;

    bool GetValueFloat (uint32_t index, float& value) const noexcept;
    bool SetValueFloat (uint32_t index, float value) noexcept;
    bool GetValueHandle (uint32_t index, ValueWord& handle) const noexcept;
    bool SetValueHandle (uint32_t index, ValueWord handle) noexcept;

protected:
    void AllocateArguments (uint32_t intCount, uint32_t valueCount);

private:
    std::unique_ptr<ValueWord[]> values;
    std::unique_ptr<int32_t[]> ints;
    uint32_t numValues = 0;
    uint32_t numInts = 0;
};

} // namespace NORVELL_VEXEL
