#pragma once

#include "VXD/parameters/ParameterId.h"
#include "platform/lockfree/SPSCLockFreeFIFO.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace NORVELL_VEXEL
{
/** Carries the stored half of parameter writes made on the audio thread to
    the message thread, in the order they were made.

    The audio thread stores a value's word itself, but the module records,
    typed fields and connections a value drives belong to the message thread
    (which edits them at the same time), and an effect kind's record change
    writes queue B, whose one producer is the message thread. So the audio
    thread posts (id, value) here, without allocating or waiting, and the
    message thread applies the writes.

    When the ring is full the id is marked and its last value kept instead;
    until the message thread has caught up every further write is marked too,
    so a burst loses no id's last value (only the order among marked ids).

    One producer at a time (the audio thread, or a thread that runs while it
    is suspended) and one consumer, the message thread. */
class VXDStoredParameterRelay
{
public:
    static constexpr int ringCapacity = 2048;

    VXDStoredParameterRelay() = default;
    VXDStoredParameterRelay (const VXDStoredParameterRelay&) = delete;
    VXDStoredParameterRelay& operator= (const VXDStoredParameterRelay&) = delete;

    /** Producer. Ids outside the parameter range are ignored. */
    void Post (int id, float value) noexcept;

    /** What Drain hands over: `latest` is false when a later write of the id
        was posted after this one (it follows in the same or a later drain). */
    class Target
    {
    public:
        virtual ~Target() = default;
        virtual void ApplyStoredWrite (int id, float value, bool latest) = 0;
    };

    /** Consumer. Applies every waiting write in order (the ring's, then the
        marked ids' last values, then what came meanwhile); the number applied. */
    int Drain (Target& target);

    /** Consumer: the id was written directly, after every write of it posted
        so far; those still waiting are passed over. */
    void Supersede (int id) noexcept;

    /** Consumer: true when nothing waits. */
    bool IsEmpty() const noexcept { return ring.IsEmpty() && ! overflowing.load (std::memory_order_acquire); }

private:
    struct Write
    {
        int32_t id;
        float value;
        uint32_t sequence;
    };

    int DrainRing (Target& target);

    StreamingService::SPSCLockFreeFIFO<Write, ringCapacity> ring;
    // Per id: how many writes were posted (the last one's number) and a mark when the ring was full.
    std::array<std::atomic<uint32_t>, ParameterIds::count> sequences {};
    // Per id: the last write's number (high half) and value bits (low half).
    std::array<std::atomic<uint64_t>, ParameterIds::count> lastWrites {};
    std::array<std::atomic<uint8_t>, ParameterIds::count> marked {};
    std::atomic<bool> overflowing { false };
    // The consumer's own: per id, the number of the last write it applied.
    std::array<uint32_t, ParameterIds::count> appliedSequences {};
};

} // namespace NORVELL_VEXEL
