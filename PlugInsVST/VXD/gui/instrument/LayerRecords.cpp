/*
 * Decodes single fields of stored zone and sample records without changing them. Each reader first
 * has the record checked for null and length, then copies the field out by its byte offset and
 * replaces values out of range. GetLayerSample joins this to a LayerSampleSource: it fetches the
 * first zone's record and decodes one slot.
 */
#include "LayerRecords.h"

#include "VXD/commands/VXDSampleInstrumentEditor.h"

#include <cmath>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
using E = VXDSampleInstrumentEditor;

// Lengths count 16-bit words and needed counts bytes up to the end of the read, so 10 words
// satisfy a need of 20 but not of 21.
const uint8_t* Bytes (const int16_t* record, int lengthWords, int needed) noexcept
{
    if (record == nullptr || lengthWords < 0 || lengthWords * 2 < needed)
        return nullptr;
    return reinterpret_cast<const uint8_t*> (record);
}

float Percent (const uint8_t* bytes, int offset) noexcept
{
    float value = 0.0f;
    // Copied, not cast, because the offset need not be aligned for a float.
    std::memcpy (&value, bytes + offset, sizeof (value));
    return std::isfinite (value) ? std::fmin (std::fmax (value, 0.0f), 100.0f) : 0.0f;
}
} // namespace

int LayerRecords::SampleInSlot (const int16_t* zoneRecord, int lengthWords, int slot) noexcept
{
    if (slot < 0 || slot >= E::zoneSlotCount)
        return noSample;
    const int offset = E::zoneFirstSlotByte + 2 * slot;
    const uint8_t* bytes = Bytes (zoneRecord, lengthWords, offset + 2);
    if (bytes == nullptr)
        return noSample;
    int16_t number = -1;
    std::memcpy (&number, bytes + offset, sizeof (number));
    // Sample numbers past the pool are no sample.
    return number >= 0 && number < SampleInstrumentLayout::sampleCount ? E::firstSample + number : noSample;
}

int LayerRecords::LayerMode (const int16_t* zoneRecord, int lengthWords) noexcept
{
    const uint8_t* bytes = Bytes (zoneRecord, lengthWords, E::zoneSelectionModeByte + 1);
    if (bytes == nullptr)
        return 0;
    const int mode = bytes[E::zoneSelectionModeByte];
    return mode <= 4 ? mode : 0;
}

LayerRecords::Range LayerRecords::SampleRange (const int16_t* sampleRecord, int lengthWords) noexcept
{
    Range range;
    // One check covers three fields, so start and flag must lie before the end of the end field.
    const uint8_t* bytes = Bytes (sampleRecord, lengthWords, E::sampleEndByte + 4);
    if (bytes == nullptr)
        return range;
    range.start = Percent (bytes, E::sampleStartByte);
    range.end = Percent (bytes, E::sampleEndByte);
    range.reversed = bytes[E::sampleRangeFlagByte] == 2;
    return range;
}

int LayerSampleSource::GetLayerSample (int track, int layer)
{
    int length = 0;
    const int16_t* zone = GetRecord (track, LayerRecords::firstZone, length);
    return LayerRecords::SampleInSlot (zone, length, layer);
}

} // namespace NORVELL_VEXEL
