#pragma once

#include "platform/lockfree/MessageQueueT.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The ring that carries MIDI clock bytes from the audio thread to the clock-out
    thread: 64 records of 4 words {byte, 0, 0, 0}, empty marker -1. One producer
    (the audio thread), one consumer (the clock-out thread). */
class MidiClockOutQueue
{
public:
    static constexpr int recordCount = 64;
    static constexpr int recordWords = 4;
    static constexpr uint32_t emptyMarker = 0xFFFFFFFFu;

    static constexpr uint8_t clockByte = 0xF8;
    static constexpr uint8_t startByte = 0xFA;
    static constexpr uint8_t continueByte = 0xFB;
    static constexpr uint8_t stopByte = 0xFC;

    MidiClockOutQueue();

    /** Producer side: false, queuing nothing, when the ring is full. */
    [[nodiscard]] bool Push (uint8_t realTimeByte) noexcept;
    /** Consumer side: false when nothing is queued. */
    bool Pop (uint8_t& realTimeByte) noexcept;

private:
    MessageQueueT<recordWords, emptyMarker> ring;
};
} // namespace NORVELL_VEXEL
