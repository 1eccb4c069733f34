#pragma once

#include <array>
#include <cstdint>

namespace NORVELL_STUDIO
{
/** One MIDI assignment of a control: what the control sends in one context.

    The option word is kept as it is stored: its meaning depends on the
    control's kind (switches and pads: mode in bits 0-1, "Action On" in bit
    2; knobs: mode in bits 0-1, acceleration in bits 4-5; the other bits are
    reserved), so every reserved bit is carried through reading and writing
    unchanged. The value word holds the message number (bits 0-6), the
    minimum (7-13), the maximum (14-20), a 7-bit value (21-27) and a 4-bit
    field (28-31) that no editor changes. */
class TemplateRecord
{
public:
    enum RecordType : uint8_t
    {
        assignment = 0,
        padSelect = 1,
        contextSelector = 2,
    };

    static constexpr int storedSize = 8;
    using Stored = std::array<uint8_t, storedSize>;

    static constexpr uint32_t numberMask = 0x7f;
    static constexpr int minimumShift = 7;
    static constexpr int maximumShift = 14;
    static constexpr int valueShift = 21;
    static constexpr int fieldShift = 28;
    static constexpr int defaultMaximum = 127;
    static constexpr int defaultValue = 64;

    // Option word fields the editors write.
    static constexpr uint16_t modeMask = 0x0003;
    static constexpr uint16_t actionBit = 0x0004;
    static constexpr int accelerationShift = 4;
    static constexpr uint16_t accelerationMask = 0x0030;

    virtual ~TemplateRecord() = default;

    /** A fresh record of a control: type `type`, message type "Off",
        channel 0, option word 0, number 0, range 0 to 127, 7-bit value 64,
        4-bit field 0. */
    void SetDefaults (RecordType type, int kind, int id) noexcept;

    /** The 8 stored bytes: record type, message type and channel, option
        word and value word (little-endian). A touch pad stores no option. */
    Stored Serialize() const noexcept;
    /** Takes the message type, channel, option word and value word from the
        stored bytes; byte 0 is skipped, so the record's type, kind and id
        stay; a touch pad takes no option. */
    void Deserialize (const Stored& bytes) noexcept;

    int GetNumber() const noexcept { return (int) (valueWord & numberMask); }
    int GetMinimum() const noexcept { return (int) ((valueWord >> minimumShift) & numberMask); }
    int GetMaximum() const noexcept { return (int) ((valueWord >> maximumShift) & numberMask); }
    void SetNumber (int number) noexcept { SetValueField (0, number); }
    void SetMinimum (int minimum) noexcept { SetValueField (minimumShift, minimum); }
    void SetMaximum (int maximum) noexcept { SetValueField (maximumShift, maximum); }

    int GetMode() const noexcept { return optionWord & modeMask; }
    void SetMode (int mode) noexcept { optionWord = (uint16_t) ((optionWord & ~modeMask) | (mode & modeMask)); }
    bool GetActionOnRelease() const noexcept { return (optionWord & actionBit) != 0; }
    void SetActionOnRelease (bool release) noexcept;
    int GetAcceleration() const noexcept { return (optionWord & accelerationMask) >> accelerationShift; }
    void SetAcceleration (int acceleration) noexcept;

    uint8_t recordType = assignment; // 4 bits
    uint8_t controlKind = 0;         // 4 bits
    uint8_t controlId = 0;
    uint8_t messageType = 0; // 4 bits
    uint8_t channel = 0;     // 4 bits, shown as 1 to 16
    uint16_t optionWord = 0;
    uint32_t valueWord = 0;

private:
    void SetValueField (int shift, int value) noexcept;
};

} // namespace NORVELL_STUDIO
