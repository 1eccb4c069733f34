/*
 * Walks module records packed in a byte blob, reading one header for each Next call and copying a
 * record's words out only on request. The status latches: once it is an end or an error, later
 * Next calls return false and leave the position alone. The bounds checks in Next are what let
 * GetWords size its buffer and index the blob straight from the record.
 */
#include "StoredRecordReader.h"

#include "VXD/modules/ModuleRecordHeader.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
StoredRecordReader::StoredRecordReader (std::span<const uint8_t> bytes, size_t start, HeaderForms headerForms)
    : blob (bytes), position (start), forms (headerForms)
{
    // An empty blob or a start past the end finishes at once, with the position held to the blob's
    // size.
    if (position >= blob.size())
    {
        position = std::min (position, blob.size());
        status = Status::end;
    }
}

int16_t StoredRecordReader::ReadWord (std::span<const uint8_t> bytes, size_t offset) noexcept
{
    // Compares before subtracting, as the unsigned difference would wrap for an offset past the
    // end.
    if (offset >= bytes.size() || bytes.size() - offset < 2)
        return 0;
    return (int16_t) (uint16_t) (bytes[offset] | (bytes[offset + 1] << 8));
}

bool StoredRecordReader::Next (StoredRecord& record)
{
    if (status != Status::ok)
        return false;

    const size_t left = blob.size() - position;
    if (left < 2)
    {
        status = left == 0 ? Status::end : Status::truncatedHeader;
        return false;
    }

    const int16_t word0 = ReadWord (blob, position);
    const bool isLong = forms == HeaderForms::shortOrLong && ((uint16_t) word0 & ModuleRecordHeader::longFormBit) != 0;
    const int headerWords = isLong ? ModuleRecordHeader::longHeaderWords : ModuleRecordHeader::shortHeaderWords;
    if (left < (size_t) headerWords * 2)
    {
        status = Status::truncatedHeader;
        return false;
    }

    int16_t header[ModuleRecordHeader::longHeaderWords] {};
    for (int w = 0; w < headerWords; ++w)
        header[w] = ReadWord (blob, position + (size_t) w * 2);

    // The long form states bytes, the short form words: 24 in a long header gives 12 words. A
    // negative length fails the next check.
    const int length = isLong ? (int) header[3] / 2 : (int) header[2];
    if (length < headerWords)
    {
        status = Status::lengthTooShort;
        return false;
    }
    if ((size_t) length * 2 > left)
    {
        status = Status::lengthPastEnd;
        return false;
    }

    record.position = position;
    record.longHeader = isLong;
    record.headerBytes = headerWords * 2;
    record.level = (uint16_t) header[0] & 0xff;
    record.version = ((uint16_t) header[0] >> 8) & 0x7f;
    record.kind = isLong ? ((uint16_t) header[1] & 0x7fff) : (((uint16_t) header[1] >> 8) & 0xff);
    record.number = isLong ? (int) header[2] : ((uint16_t) header[1] & 0xff);
    record.lengthWords = length;

    position += (size_t) length * 2;
    // The last record is still delivered with true; the following call stops.
    if (position == blob.size())
        status = Status::end;
    return true;
}

std::span<const int16_t> StoredRecordReader::GetWords (const StoredRecord& record)
{
    // Next checked that the record lies in the blob.
    scratch.resize ((size_t) record.lengthWords);
    for (size_t w = 0; w < scratch.size(); ++w)
        scratch[w] = ReadWord (blob, record.position + w * 2);
    return { scratch.data(), scratch.size() };
}

} // namespace NORVELL_VEXEL
