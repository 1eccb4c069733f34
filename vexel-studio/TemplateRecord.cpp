/*
 * Packs one assignment into 8 bytes and unpacks it again, and edits single fields of the packed
 * words. The setters clear a field's bits and put in the masked value, so the neighbouring and
 * reserved bits survive.
 */
#include "TemplateRecord.h"

#include "ControlKind.h"

namespace NORVELL_STUDIO
{
void TemplateRecord::SetDefaults (RecordType type, int kind, int id) noexcept
{
    recordType = type;
    controlKind = (uint8_t) (kind & 0xf);
    controlId = (uint8_t) id;
    messageType = 0;
    channel = 0;
    optionWord = 0;
    // Gives 0x081FC000: 127 in bits 14 to 20 and 64 in bits 21 to 27.
    valueWord = (uint32_t) defaultMaximum << maximumShift | (uint32_t) defaultValue << valueShift;
}

TemplateRecord::Stored TemplateRecord::Serialize() const noexcept
{
    // Only the stored copy is zeroed; the record's own option word stays.
    const uint16_t option = controlKind == touchPadKind ? 0 : optionWord;
    return { (uint8_t) (recordType & 0xf),
             (uint8_t) ((messageType & 0xf) << 4 | (channel & 0xf)),
             (uint8_t) (option & 0xff),
             (uint8_t) (option >> 8),
             (uint8_t) (valueWord & 0xff),
             (uint8_t) ((valueWord >> 8) & 0xff),
             (uint8_t) ((valueWord >> 16) & 0xff),
             (uint8_t) (valueWord >> 24) };
}

void TemplateRecord::Deserialize (const Stored& bytes) noexcept
{
    // A byte of 0xB3 gives message type 11 and channel 3.
    messageType = (uint8_t) (bytes[1] >> 4);
    channel = (uint8_t) (bytes[1] & 0xf);
    if (controlKind != touchPadKind)
        optionWord = (uint16_t) (bytes[2] | bytes[3] << 8);
    valueWord = (uint32_t) bytes[4] | (uint32_t) bytes[5] << 8 | (uint32_t) bytes[6] << 16 | (uint32_t) bytes[7] << 24;
}

void TemplateRecord::SetActionOnRelease (bool release) noexcept
{
    optionWord = (uint16_t) (release ? (optionWord | actionBit) : (optionWord & ~actionBit));
}

void TemplateRecord::SetAcceleration (int acceleration) noexcept
{
    // Only two bits fit: 5 becomes 0x50, masked to 0x10, and reads back as 1.
    optionWord = (uint16_t) ((optionWord & ~accelerationMask) | ((acceleration << accelerationShift) & accelerationMask));
}

void TemplateRecord::SetValueField (int shift, int value) noexcept
{
    // Masking keeps an oversized value out of the next field: 200 is stored as 72.
    valueWord = (valueWord & ~(numberMask << shift)) | ((uint32_t) value & numberMask) << shift;
}

} // namespace NORVELL_STUDIO
