/*
 * Reads the headers of AIFF, AIFC and WAV files into one format record without touching the sample
 * data. Parse measures the file and picks a container parser by the first four bytes; that parser
 * walks the chunks and collects the format and the place of the data. Both end in Finish, which
 * checks that place against the real file size and settles the frame count. The first error stops
 * the walk and is passed up unchanged, and Parse then clears the record. Reads seek to absolute
 * positions, so the caller must rewind before using the stream.
 */
#include "SampleFileHeaderParser.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace StreamingService
{
namespace
{
uint16_t Big16 (const uint8_t* b) noexcept { return (uint16_t) ((b[0] << 8) | b[1]); }
// Each byte is widened before its shift, because a byte of 0x80 or more moved up by 24 would not
// fit a signed int. Building values from shifts also makes the result independent of the machine's
// byte order.
uint32_t Big32 (const uint8_t* b) noexcept { return ((uint32_t) b[0] << 24) | ((uint32_t) b[1] << 16) | ((uint32_t) b[2] << 8) | b[3]; }
uint16_t Little16 (const uint8_t* b) noexcept { return (uint16_t) (b[0] | (b[1] << 8)); }
uint32_t Little32 (const uint8_t* b) noexcept { return b[0] | ((uint32_t) b[1] << 8) | ((uint32_t) b[2] << 16) | ((uint32_t) b[3] << 24); }

// Compares exactly four bytes, so short tags need their trailing space, as in "fmt ".
bool IsTag (const uint8_t* b, const char* tag) noexcept { return std::memcmp (b, tag, 4) == 0; }

bool ReadAt (std::FILE* file, int64_t position, void* destination, size_t count)
{
    if (fseeko (file, (off_t) position, SEEK_SET) != 0)
        return false;
    // A short read counts as failure, so callers never use a partly filled buffer.
    return std::fread (destination, 1, count, file) == count;
}

/** A rate that survives the trip to the format's float: finite and above zero there too. */
bool IsUsableRate (double rate) noexcept
{
    if (! std::isfinite (rate) || rate <= 0.0 || rate > (double) std::numeric_limits<float>::max())
        return false;
    // A tiny double such as 1e-60 passes the test above but becomes zero as a float.
    return (float) rate > 0.0f;
}

/** Walks the chunks of a container from byte 12. `visit` returns none to go on.
    The walk ends, successfully, at a chunk header that cannot be read or when
    the next chunk would start at or past the container's end. */
template <typename Visit>
SampleFileError WalkChunks (std::FILE* file, int64_t containerEnd, bool bigEndian, Visit&& visit)
{
    // The first 12 bytes are the container tag, its size and the form type, four bytes each.
    int64_t position = 12;
    for (;;)
    {
        uint8_t header[8];
        // Running out of file is no error in itself: the parsers notice afterwards which chunk
        // they lack.
        if (! ReadAt (file, position, header, sizeof header))
            return SampleFileError::none;

        const uint32_t size = bigEndian ? Big32 (header + 4) : Little32 (header + 4);
        const int64_t body = position + 8;
        if (const auto error = visit (header, body, size); error != SampleFileError::none)
            return error;

        // 64-bit arithmetic: a chunk size near 4 GB cannot wrap the walk backwards.
        const int64_t next = body + (int64_t) size + (int64_t) (size & 1u);
        // An odd size is followed by one pad byte: a 5-byte chunk with its body at 20 puts the
        // next header at 26. Each step advances by at least the 8 header bytes, so empty chunks
        // cannot stall the walk.
        if (next >= containerEnd)
            return SampleFileError::none;
        position = next;
    }
}
} // namespace

// Decodes the 80-bit float that AIFF uses for its rate: a sign bit, 15 exponent bits and a 64-bit
// mantissa whose leading one is stored.
double SampleFileHeaderParser::ReadExtended (const uint8_t* bytes) noexcept
{
    const uint16_t signAndExponent = Big16 (bytes);
    uint64_t mantissa = 0;
    for (int i = 0; i < 8; ++i)
        mantissa = (mantissa << 8) | bytes[2 + i];

    const int exponent = signAndExponent & 0x7fff;
    if (exponent == 0 && mantissa == 0)
        return 0.0;
    // Infinity and NaN share this exponent; both come back as NaN, which IsUsableRate refuses.
    if (exponent == 0x7fff)
        return std::numeric_limits<double>::quiet_NaN();

    // 16383 is the exponent bias, and 63 accounts for reading the mantissa as an integer. For
    // 44100 the exponent field is 16398 and the mantissa 44100 * 2^48, so the scale is 2^-48 and
    // the result 44100.
    const double magnitude = std::ldexp ((double) mantissa, exponent - 16383 - 63);
    return (signAndExponent & 0x8000) != 0 ? -magnitude : magnitude;
}

SampleFileError SampleFileHeaderParser::Parse (std::FILE* file, SampleFileFormat& format)
{
    format = {};
    if (file == nullptr)
        return SampleFileError::fileNotOpen;

    if (fseeko (file, 0, SEEK_END) != 0)
        return SampleFileError::fileNotOpen;
    const int64_t fileSize = (int64_t) ftello (file);
    if (fileSize < 0)
        return SampleFileError::fileNotOpen;

    uint8_t magic[4];
    if (! ReadAt (file, 0, magic, sizeof magic))
        return SampleFileError::unknownContainer;

    SampleFileError result = SampleFileError::unknownContainer;
    if (IsTag (magic, "FORM"))
        result = ParseAiff (file, fileSize, format);
    else if (IsTag (magic, "RIFF"))
        result = ParseWav (file, fileSize, format);

    // The parsers fill the record as they go, so a late error would otherwise leave half a format
    // behind.
    if (result != SampleFileError::none)
        format = {};
    return result;
}

SampleFileError SampleFileHeaderParser::ParseAiff (std::FILE* file, int64_t fileSize, SampleFileFormat& format)
{
    uint8_t header[12];
    if (! ReadAt (file, 0, header, sizeof header))
        return SampleFileError::truncatedHeader;

    // The size field does not count the tag and itself, hence the 8.
    const int64_t containerEnd = (int64_t) Big32 (header + 4) + 8;
    bool compressed = false;
    if (IsTag (header + 8, "AIFF"))
        format.fileKind = SampleFileFormat::aiff;
    else if (IsTag (header + 8, "AIFC"))
    {
        format.fileKind = SampleFileFormat::aifc;
        compressed = true;
    }
    else
        return SampleFileError::unknownFormType;

    // The chunks may come in either order, because the frame count is worked out only after the
    // walk. If one is repeated, the later one wins.
    bool haveCommon = false, haveSound = false;
    uint64_t declaredFrames = 0;
    int64_t dataOffset = 0, dataEnd = 0;

    const auto error = WalkChunks (file, containerEnd, true, [&] (const uint8_t* chunk, int64_t body, uint32_t size) {
        if (IsTag (chunk, "COMM"))
        {
            // AIFC adds a four-byte compression tag at offset 18, which makes 22 bytes.
            const uint32_t needed = compressed ? 22 : 18;
            uint8_t common[22];
            if (size < needed || ! ReadAt (file, body, common, needed))
                return SampleFileError::formatChunkTooShort;

            const uint16_t channels = Big16 (common);
            if (channels < 1 || channels > 2)
                return SampleFileError::unsupportedChannelCount;

            // Samples sit in whole bytes: 20-bit data fills three of them.
            const uint16_t bits = Big16 (common + 6);
            // Rounds up to whole bytes: 12 bits take 2, while 8 bits give 1 and are refused.
            const uint32_t bytes = (bits + 7u) / 8u;
            if (bytes < 2 || bytes > 4)
                return SampleFileError::unsupportedSampleSize;

            double rate = ReadExtended (common + 8);
            if (rate < 0.0)
                rate = 0.0;
            if (! IsUsableRate (rate))
                return SampleFileError::badSampleRate;

            format.bigEndian = 1;
            if (compressed)
            {
                // "sowt" marks uncompressed samples in little-endian order; the other two accepted
                // tags are big-endian.
                if (IsTag (common + 18, "sowt"))
                    format.bigEndian = 0;
                else if (! IsTag (common + 18, "NONE") && ! IsTag (common + 18, "twos"))
                    return SampleFileError::unsupportedCompression;
            }

            format.channels = (uint8_t) channels;
            format.bytesPerSample = bytes;
            format.sampleFormat = (uint8_t) bytes;
            format.sampleRate = (float) rate;
            declaredFrames = Big32 (common + 2);
            haveCommon = true;
        }
        else if (IsTag (chunk, "SSND"))
        {
            uint8_t offset[4];
            if (size < 8 || ! ReadAt (file, body, offset, sizeof offset))
                return SampleFileError::formatChunkTooShort;
            // The body opens with two four-byte fields, the offset and a block size, and the
            // frames start that offset beyond them. With the body at 54 and an offset of 0, the
            // first frame is at 62.
            dataOffset = body + 8 + (int64_t) Big32 (offset);
            dataEnd = body + (int64_t) size;
            haveSound = true;
        }
        return SampleFileError::none;
    });

    if (error != SampleFileError::none)
        return error;
    if (! haveCommon)
        return SampleFileError::missingFormatChunk;
    if (! haveSound)
        return SampleFileError::missingDataChunk;
    return Finish (dataOffset, dataEnd, fileSize, declaredFrames, format);
}

SampleFileError SampleFileHeaderParser::ParseWav (std::FILE* file, int64_t fileSize, SampleFileFormat& format)
{
    uint8_t header[12];
    if (! ReadAt (file, 0, header, sizeof header))
        return SampleFileError::truncatedHeader;
    if (! IsTag (header + 8, "WAVE"))
        return SampleFileError::unknownFormType;

    const int64_t containerEnd = (int64_t) Little32 (header + 4) + 8;
    format.fileKind = SampleFileFormat::wav;
    format.bigEndian = 0;

    bool haveFormat = false, haveData = false;
    uint64_t declaredFrames = 0;
    int64_t dataOffset = 0, dataEnd = 0;

    const auto error = WalkChunks (file, containerEnd, false, [&] (const uint8_t* chunk, int64_t body, uint32_t size) {
        if (IsTag (chunk, "fmt "))
        {
            uint8_t fields[16];
            if (size < sizeof fields || ! ReadAt (file, body, fields, sizeof fields))
                return SampleFileError::formatChunkTooShort;

            const uint16_t tag = Little16 (fields);
            const uint16_t channels = Little16 (fields + 2);
            const uint32_t rate = Little32 (fields + 4);
            const uint32_t bytesPerSecond = Little32 (fields + 8);

            if (tag != 1 && tag != 3)
                return SampleFileError::unsupportedFormatTag;
            if (channels < 1 || channels > 2)
                return SampleFileError::unsupportedChannelCount;
            if (rate == 0)
                return SampleFileError::badSampleRate;

            // The width comes from the byte rate: 176400 / 44100 / 2 gives 2 bytes. The checks
            // above have already ruled out zero for both divisors.
            const uint32_t bytes = bytesPerSecond / rate / channels;
            if (tag == 1 && (bytes < 2 || bytes > 4))
                return SampleFileError::unsupportedSampleSize;
            if (tag == 3 && bytes != 4)
                return SampleFileError::unsupportedSampleSize;

            format.channels = (uint8_t) channels;
            format.bytesPerSample = bytes;
            format.sampleFormat = tag == 3 ? SampleFileFormat::float32 : (uint8_t) bytes;
            format.sampleRate = (float) rate;
            haveFormat = true;
        }
        else if (IsTag (chunk, "data"))
        {
            // Counted with the format known so far: a data chunk ahead of its
            // format chunk gives no frames.
            const uint32_t frameBytes = (uint32_t) format.BytesPerFrame();
            declaredFrames = frameBytes == 0 ? 0 : size / frameBytes;
            dataOffset = body;
            dataEnd = body + (int64_t) size;
            haveData = true;
        }
        return SampleFileError::none;
    });

    if (error != SampleFileError::none)
        return error;
    if (! haveFormat)
        return SampleFileError::missingFormatChunk;
    if (! haveData)
        return SampleFileError::missingDataChunk;
    return Finish (dataOffset, dataEnd, fileSize, declaredFrames, format);
}

SampleFileError SampleFileHeaderParser::Finish (int64_t dataOffset, int64_t dataEnd, int64_t fileSize,
                                                uint64_t declaredFrames, SampleFileFormat& format)
{
    // Data that starts exactly at the end of the file is accepted and yields zero frames.
    if (dataOffset > fileSize)
        return SampleFileError::dataPastEnd;
    if (dataOffset > std::numeric_limits<int32_t>::max())
        return SampleFileError::tooLarge;

    // A header may promise more than the file holds (a recorder that stopped
    // early, a streamed file): only frames that are really there count.
    const int64_t end = std::min (dataEnd, fileSize);
    // The divisor cannot be zero, since both parsers insist on a format chunk with at least one
    // channel and two bytes per sample. If data from 44 to 1044 is promised but the file ends at
    // 544, 4-byte frames give 125, not 250; a cut-off last frame is dropped.
    const int64_t available = end > dataOffset ? (end - dataOffset) / format.BytesPerFrame() : 0;
    const uint64_t frames = std::min<uint64_t> (declaredFrames, (uint64_t) available);

    format.dataOffset = (int32_t) dataOffset;
    format.frameCount = (int32_t) std::min<uint64_t> (frames, (uint64_t) std::numeric_limits<int32_t>::max());
    return SampleFileError::none;
}

} // namespace StreamingService
