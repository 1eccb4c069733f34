/*
 * Builds WAV, AIFF and AIFC files in memory from a description and hands them over as bytes or as
 * an open temporary file. Numbers go through Put, which fixes the byte order, chunks through
 * MakeChunk, and MakeWav and MakeAiff join the chunks under an outer header. Sizes are computed
 * from the real content unless the description overrides them, and an override changes just the
 * number written, so a header can lie about a body that is still there in full.
 */
#include "SampleFileFixtures.h"


#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fixtures
{
namespace
{
// Writes the lowest `bytes` bytes of the value, at most four, and drops the bits above them.
// 0x1234 in two bytes becomes 34 12 little-endian and 12 34 big-endian.
void Put (Bytes& out, uint32_t value, int bytes, bool bigEndian)
{
    for (int i = 0; i < bytes; ++i)
    {
        const int shift = bigEndian ? 8 * (bytes - 1 - i) : 8 * i;
        out.push_back ((uint8_t) (value >> shift));
    }
}

// Writes exactly four characters: a shorter tag is filled up with spaces, a longer one is cut.
void PutTag (Bytes& out, const std::string& tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back (i < (int) tag.size() ? (uint8_t) tag[(size_t) i] : (uint8_t) ' ');
}

void Append (Bytes& out, const Bytes& more) { out.insert (out.end(), more.begin(), more.end()); }

// The cast keeps the two's complement pattern, so -2 in two little-endian bytes is FE FF. A sample
// too large for the width loses its upper bits without notice.
Bytes Pack (const std::vector<int32_t>& samples, int bytes, bool bigEndian)
{
    Bytes out;
    for (int32_t s : samples)
        Put (out, (uint32_t) s, bytes, bigEndian);
    return out;
}
} // namespace

Bytes MakeChunk (const Chunk& chunk, bool bigEndian)
{
    Bytes out;
    PutTag (out, chunk.id);
    Put (out, chunk.declaredSize.value_or ((uint32_t) chunk.body.size()), 4, bigEndian);
    Append (out, chunk.body);
    // Padding follows the body's real length, not the declared one, and is not counted in the size
    // field: a body of 5 bytes declares 5 and takes 8 + 5 + 1 = 14 bytes.
    if (chunk.body.size() % 2 != 0)
        out.push_back (0); // pad byte
    return out;
}

Bytes MakeWav (const WavSpec& spec)
{
    Bytes format;
    Put (format, spec.tag, 2, false);
    Put (format, spec.channels, 2, false);
    Put (format, spec.rate, 4, false);
    Put (format, spec.bytesPerSecond.value_or (spec.rate * spec.channels * (spec.bits / 8u)), 4, false);
    Put (format, (uint32_t) spec.channels * (spec.bits / 8u), 2, false);
    Put (format, spec.bits, 2, false);
    // A formatSize below 16 cuts fields off the end (12 loses the block size and the bit depth),
    // and a larger one appends zeros. The chunk's size field follows the new length.
    format.resize (spec.formatSize, 0);

    Bytes body;
    PutTag (body, "WAVE");
    for (const auto& c : spec.before)
        Append (body, MakeChunk (c, false));
    const Bytes fmt = MakeChunk ({ "fmt ", format, {} }, false);
    const Bytes data = MakeChunk ({ "data", spec.data, spec.dataSize }, false);
    if (spec.dataBeforeFormat)
    {
        Append (body, data);
        Append (body, fmt);
    }
    else
    {
        Append (body, fmt);
        Append (body, data);
    }
    for (const auto& c : spec.after)
        Append (body, MakeChunk (c, false));

    Bytes out;
    PutTag (out, "RIFF");
    // Counts the "WAVE" tag and the chunks, but not the eight bytes of "RIFF" and this field.
    Put (out, spec.riffSize.value_or ((uint32_t) body.size()), 4, false);
    Append (out, body);
    return out;
}

// Encodes a finite number as the big-endian 80-bit float of the COMM chunk: a sign bit, 15 bits of
// exponent biased by 16383, and 64 bits of mantissa whose leading 1 is stored. 44100 becomes 40 0E
// AC 44 and six zero bytes.
Bytes Extended80 (double value)
{
    Bytes out (10, 0);
    // Zero has no leading 1 to normalise, and the code below would give it a nonzero exponent.
    if (value == 0.0)
        return out;
    const bool negative = value < 0;
    value = std::fabs (value);
    int exponent = 0;
    const double mantissa = std::frexp (value, &exponent); // value = m x 2^e, m in [0.5, 1)
    // frexp's mantissa lies below 1 while the format's starts at 1, hence the exponent less one:
    // 44100 is 0.673 x 2^16, stored as 15 + 16383 = 16398.
    const uint16_t biased = (uint16_t) (exponent - 1 + 16383);
    const uint64_t bits = (uint64_t) std::ldexp (mantissa, 64);
    out[0] = (uint8_t) ((biased >> 8) | (negative ? 0x80 : 0));
    out[1] = (uint8_t) biased;
    for (int i = 0; i < 8; ++i)
        out[(size_t) (2 + i)] = (uint8_t) (bits >> (56 - 8 * i));
    return out;
}

Bytes MakeAiff (const AiffSpec& spec)
{
    // Sample sizes are rounded up to whole bytes, so 20 bits take three. With zero channels this
    // is 0, which the frame count below must not divide by.
    const uint32_t frameBytes = spec.channels * ((spec.bits + 7u) / 8u);
    Bytes common;
    Put (common, spec.channels, 2, true);
    Put (common, spec.frames.value_or (frameBytes ? (uint32_t) spec.data.size() / frameBytes : 0), 4, true);
    Put (common, spec.bits, 2, true);
    Append (common, spec.rateBytes.value_or (Extended80 (spec.rate)));
    if (spec.aifc)
    {
        PutTag (common, spec.compression);
        common.push_back (0); // empty pascal name, padded
        common.push_back (0);
    }

    Bytes sound;
    Put (sound, spec.ssndOffset, 4, true);
    Put (sound, 0, 4, true);
    // The samples start ssndOffset bytes after the two fields, so that many zeros go in between to
    // keep the offset true.
    sound.resize (sound.size() + spec.ssndOffset, 0);
    Append (sound, spec.data);

    Bytes body;
    PutTag (body, spec.aifc ? "AIFC" : "AIFF");
    for (const auto& c : spec.before)
        Append (body, MakeChunk (c, true));
    Append (body, MakeChunk ({ "COMM", common, spec.commonSize }, true));
    Append (body, MakeChunk ({ "SSND", sound, spec.ssndSize }, true));

    Bytes out;
    PutTag (out, "FORM");
    Put (out, (uint32_t) body.size(), 4, true);
    Append (out, body);
    return out;
}

Bytes PackInt16 (const std::vector<int32_t>& samples, bool bigEndian) { return Pack (samples, 2, bigEndian); }
Bytes PackInt24 (const std::vector<int32_t>& samples, bool bigEndian) { return Pack (samples, 3, bigEndian); }
Bytes PackInt32 (const std::vector<int32_t>& samples, bool bigEndian) { return Pack (samples, 4, bigEndian); }

Bytes PackFloat (const std::vector<float>& samples)
{
    Bytes out;
    for (float f : samples)
    {
        uint32_t bits;
        std::memcpy (&bits, &f, 4);
        Put (out, bits, 4, false);
    }
    return out;
}

// Floats hold whole numbers exactly up to 2^24, so frame indexes stay distinct up to 16777216.
Bytes CountingFloatFrames (int frames, int channels)
{
    std::vector<float> samples;
    samples.reserve ((size_t) frames * (size_t) channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples.push_back (c == 0 ? (float) i : -(float) i);
    return PackFloat (samples);
}

// The caller owns the file and has to close it. Throws if no temporary file can be made.
std::FILE* OpenBytes (const Bytes& bytes)
{
    std::FILE* file = std::tmpfile();
    if (file == nullptr)
        throw std::runtime_error ("tmpfile failed");
    if (! bytes.empty())
        std::fwrite (bytes.data(), 1, bytes.size(), file);
    std::fflush (file);
    std::rewind (file);
    return file;
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
Bytes ReadWholeFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    return Bytes (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());
}

} // namespace fixtures
