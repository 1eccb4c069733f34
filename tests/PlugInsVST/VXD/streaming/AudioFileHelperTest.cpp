/*
 * Checks sample data on its way between files in memory-made temporary form and float channel
 * buffers, in both directions, plus the WAV header built for export. Most tests build a small file
 * image, parse its header into a format, bind file and format to a helper, and only then read or
 * write frames. Parsing must come first because the format tells the helper where the data starts
 * and how a sample is stored. The header test binds a format with no file, since that result
 * depends on the format alone.
 */
#include "SampleFileFixtures.h"

#include "VXD/streaming/AudioFileHelper.h"
#include "VXD/streaming/SampleFileHeaderParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace StreamingService;
using namespace fixtures;

namespace
{
/** A helper bound to bytes held in a temporary file; closes it at the end. */
struct OpenedHelper
{
    // Parse fills the format before Bind hands it over together with the open file. A parse
    // failure is recorded with EXPECT, so the test body still runs after it.
    explicit OpenedHelper (const Bytes& bytes)
    {
        std::FILE* file = OpenBytes (bytes);
        EXPECT_EQ (SampleFileHeaderParser::Parse (file, format), SampleFileError::none);
        helper.Bind (file, format);
    }
    ~OpenedHelper() { helper.Release(); }

    // Reads into both channel vectors and returns a copy of the one asked for. The other channel
    // stays in its member, and the frame count reported by the helper in delivered, until the next
    // Read overwrites them.
    std::vector<float> Read (int count, int64_t start, int channel = 0, size_t bufferBytes = 1 << 16)
    {
        // No test expects 99, so an output frame the helper fails to write shows up instead of
        // passing for silence.
        left.assign ((size_t) count, 99.0f);
        right.assign ((size_t) count, 99.0f);
        float* channels[2] = { left.data(), right.data() };
        std::vector<uint8_t> buffer (bufferBytes);
        delivered = helper.ReadFrames (channels, buffer.data(), buffer.size(), count, start);
        return channel == 0 ? left : right;
    }

    SampleFileFormat format;
    AudioFileHelper helper;
    std::vector<float> left, right;
    int delivered = 0;
};

Bytes Wav16 (const std::vector<int32_t>& samples, uint16_t channels = 1)
{
    WavSpec spec;
    spec.channels = channels;
    spec.data = PackInt16 (samples);
    return MakeWav (spec);
}
} // namespace

// Integer samples are divided by the magnitude of their most negative value, so -32768 gives
// exactly -1 while 32767 gives 32767/32768, just under 1. The 24-bit case works the same way:
// 4194304 / 8388608 = 0.5. These divisors are powers of two and the chosen values fit a float's
// precision, so the results can be compared exactly.
TEST (AudioFileHelper, SamplesConvertToFloatInEveryFormat)
{
    // Plain AIFF data is big-endian. For AIFC the compression type decides the byte order: sowt is
    // little-endian and twos is big-endian, so the packed bytes must match the type given here.
    auto aiff = [] (uint16_t bits, const Bytes& data, bool aifc = false, const char* compression = "NONE") {
        AiffSpec spec;
        spec.bits = bits;
        spec.data = data;
        spec.aifc = aifc;
        spec.compression = compression;
        return MakeAiff (spec);
    };
    auto wav = [] (uint16_t tag, uint16_t bits, const Bytes& data) {
        WavSpec spec;
        spec.tag = tag;
        spec.bits = bits;
        spec.data = data;
        return MakeWav (spec);
    };

    // The number of expected values is also the number of frames read, so expected must hold one
    // value for each sample packed into the mono file.
    struct Case { const char* name; Bytes file; std::vector<float> expected; };
    const Case cases[] = {
        { "wav 16", wav (1, 16, PackInt16 ({ -32768, 32767, 0, 1 })), { -1.0f, 32767.0f / 32768.0f, 0.0f, 1.0f / 32768.0f } },
        { "aiff 16 big-endian", aiff (16, PackInt16 ({ -32768, 16384 }, true)), { -1.0f, 0.5f } },
        { "aifc sowt little-endian", aiff (16, PackInt16 ({ 16384, -16384 }, false), true, "sowt"), { 0.5f, -0.5f } },
        { "aifc twos big-endian", aiff (16, PackInt16 ({ -8192 }, true), true, "twos"), { -0.25f } },
        { "wav 24", wav (1, 24, PackInt24 ({ -8388608, 8388607, 4194304 })), { -1.0f, 8388607.0f / 8388608.0f, 0.5f } },
        { "aiff 24", aiff (24, PackInt24 ({ -4194304 }, true)), { -0.5f } },
        { "wav 32", wav (1, 32, PackInt32 ({ std::numeric_limits<int32_t>::min(), 1073741824 })), { -1.0f, 0.5f } },
        { "wav float is copied bit for bit", wav (3, 32, PackFloat ({ 1.5f, -0.125f, 1e-30f })), { 1.5f, -0.125f, 1e-30f } },
        // A value that is not a number would spread through every filter and mix it meets.
        { "wav float values that are not numbers read as silence",
          wav (3, 32, PackFloat ({ 0.25f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                   -std::numeric_limits<float>::infinity(), -0.5f })),
          { 0.25f, 0.0f, 0.0f, 0.0f, -0.5f } },
    };
    for (const auto& c : cases)
    {
        OpenedHelper h (c.file);
        const auto got = h.Read ((int) c.expected.size(), 0);
        // A NaN never compares equal, not even to itself, so one that slipped through would fail
        // here as well as an infinity would.
        EXPECT_EQ (got, c.expected) << c.name;
        EXPECT_EQ (h.delivered, (int) c.expected.size()) << c.name;
    }
}

TEST (AudioFileHelper, StereoIsDeinterleavedLeftFirst)
{
    OpenedHelper h (Wav16 ({ 16384, -16384, 8192, -8192, 0, 32767 }, 2));
    EXPECT_EQ (h.Read (3, 0, 0), (std::vector<float> { 0.5f, 0.25f, 0.0f }));
    EXPECT_EQ (h.right, (std::vector<float> { -0.5f, -0.25f, 32767.0f / 32768.0f }));
}

// Frames outside the file are still written, as zeros, but the returned count covers only those
// taken from the file. Starting at -3 with a count of 8 gives three zeros, then file frames 0 to
// 4, and a count of 5.
TEST (AudioFileHelper, FramesOutsideTheFileAreZeros)
{
    std::vector<int32_t> ramp;
    // The last value is 99 * 256 = 25344, which still fits 16 bits. Each frame has its own value,
    // so a read that is off by one frame is noticed.
    for (int i = 0; i < 100; ++i)
        ramp.push_back (i * 256);
    OpenedHelper h (Wav16 (ramp));

    struct Case { const char* name; int count; int64_t start; int fromFile; int firstFileIndex; int firstFileFrame; };
    const Case cases[] = {
        { "ten frames before the end", 32, 90, 10, 0, 90 },
        { "wholly past the end", 16, 100, 0, 0, 0 },
        { "starting before the first frame", 8, -3, 5, 3, 0 },
        { "wholly before the first frame", 4, -10, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        const auto got = h.Read (c.count, c.start);
        EXPECT_EQ (h.delivered, c.fromFile) << c.name;
        for (int i = 0; i < c.count; ++i)
        {
            const bool inFile = i >= c.firstFileIndex && i < c.firstFileIndex + c.fromFile;
            // Maps the output index back to a file frame. For the read at 90, output 2 is frame
            // 92, so 92 * 256 / 32768 = 0.71875 is expected; from output 10 on, the file has ended
            // and zero is expected.
            const float expected = inFile ? (float) ((c.firstFileFrame + i - c.firstFileIndex) * 256) / 32768.0f : 0.0f;
            EXPECT_EQ (got[(size_t) i], expected) << c.name << " frame " << i;
        }
    }
}

// The size of the byte buffer must change only how many file reads are needed, never the samples.
// A 16-bit stereo frame takes 4 bytes, so 31 bytes hold 7 whole frames and 1000 frames need 143
// pieces, the last one with 6 frames.
TEST (AudioFileHelper, ASmallReadBufferIsUsedInPieces)
{
    std::vector<int32_t> samples;
    for (int i = 0; i < 2 * 1000; ++i)
        samples.push_back ((i * 37) % 65536 - 32768);
    OpenedHelper h (Wav16 (samples, 2));
    const auto whole = h.Read (1000, 0, 0);
    // Copied now because the next Read overwrites the member.
    const auto wholeRight = h.right;
    const auto pieces = h.Read (1000, 0, 0, 4 * 7 + 3); // seven frames a piece, odd leftover bytes
    EXPECT_EQ (pieces, whole);
    EXPECT_EQ (h.right, wholeRight);

    // A buffer that cannot hold one frame reads nothing and delivers zeros.
    const auto none = h.Read (10, 0, 0, 3);
    EXPECT_EQ (h.delivered, 0);
    EXPECT_EQ (none, std::vector<float> (10, 0.0f));
}

// A value that reaches 1 in magnitude is replaced by 0.9999 with its sign, scaled and cut toward
// zero: 1.5 becomes 0.9999 * 32767 = 32763.7, stored as 32763. Values inside the range are not
// touched, so 0.99995 gives 32765, more than a limited 1.5 does. NaN is written as 0 in the 16-bit
// case, and float files keep values beyond 1.
TEST (AudioFileHelper, WrittenSamplesAreLimitedAndLittleEndian)
{
    struct Case { const char* name; uint16_t tag, bits; std::vector<float> in; Bytes expected; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        { "16 bit", 1, 16, { 1.5f, -1.5f, 0.5f, 0.99995f, nan }, PackInt16 ({ 32763, -32763, 16383, 32765, 0 }) },
        { "24 bit", 1, 24, { 1.0f, -0.25f }, PackInt24 ({ (int32_t) (0.9999f * 8388607.0), -2097151 }) },
        { "32 bit", 1, 32, { -1.0f, 0.5f }, PackInt32 ({ (int32_t) (-0.9999f * 2147483648.0), 1073741824 }) },
        { "float is not limited", 3, 32, { 1.5f, -2.0f }, PackFloat ({ 1.5f, -2.0f }) },
    };
    for (const auto& c : cases)
    {
        WavSpec spec;
        spec.tag = c.tag;
        spec.bits = c.bits;
        // The data area starts out filled with 0xee, so bytes that WriteFrames skips differ from
        // the expected ones.
        spec.data = Bytes (c.expected.size(), 0xee);
        std::FILE* file = OpenBytes (MakeWav (spec));
        SampleFileFormat format;
        ASSERT_EQ (SampleFileHeaderParser::Parse (file, format), SampleFileError::none) << c.name;
        AudioFileHelper helper;
        helper.Bind (file, format);

        const float* channels[1] = { c.in.data() };
        uint8_t scratch[64];
        ASSERT_TRUE (helper.WriteFrames (channels, scratch, sizeof scratch, (int) c.in.size(), 0)) << c.name;
        // The same stream is read next, and C requires a flush or a reposition between writing and
        // reading.
        std::fflush (file);

        Bytes written (c.expected.size());
        fseeko (file, format.dataOffset, SEEK_SET);
        ASSERT_EQ (std::fread (written.data(), 1, written.size(), file), written.size());
        EXPECT_EQ (written, c.expected) << c.name;
        helper.Release();
    }
}

// Writes three frames at frame 4 of an eight-frame file, then reads frames 3 to 7. The written
// frames land at outputs 1 to 3, with an untouched frame on either side that must still be zero.
TEST (AudioFileHelper, WriteThenReadComesBackStereoAtAnOffset)
{
    WavSpec spec;
    spec.channels = 2;
    spec.bits = 24;
    spec.data = Bytes (2 * 3 * 8, 0);
    std::FILE* file = OpenBytes (MakeWav (spec));
    SampleFileFormat format;
    ASSERT_EQ (SampleFileHeaderParser::Parse (file, format), SampleFileError::none);
    AudioFileHelper helper;
    helper.Bind (file, format);

    const std::vector<float> left { 0.5f, -0.5f, 0.25f }, right { -0.125f, 0.0f, 0.75f };
    const float* in[2] = { left.data(), right.data() };
    // A 24-bit stereo frame takes 6 bytes, so the three frames go out as two and then one, which
    // also tests the step from one piece to the next.
    uint8_t scratch[12]; // two frames a piece
    ASSERT_TRUE (helper.WriteFrames (in, scratch, sizeof scratch, 3, 4));

    std::vector<float> outLeft (5), outRight (5);
    float* out[2] = { outLeft.data(), outRight.data() };
    uint8_t buffer[256];
    EXPECT_EQ (helper.ReadFrames (out, buffer, sizeof buffer, 5, 3), 5);
    for (int i = 0; i < 3; ++i)
    {
        // Writing scales by 8388607 and cuts, while reading divides by 8388608, so the round trip
        // is not exact: 0.5 is stored as 4194303 and comes back lower by 1/8388608, just inside
        // the tolerance.
        EXPECT_NEAR (outLeft[(size_t) i + 1], left[(size_t) i], 1.0 / 8388607.0);
        EXPECT_NEAR (outRight[(size_t) i + 1], right[(size_t) i], 1.0 / 8388607.0);
    }
    EXPECT_EQ (outLeft[0], 0.0f);
    EXPECT_EQ (outLeft[4], 0.0f);
    helper.Release();

    AudioFileHelper unbound;
    EXPECT_FALSE (unbound.WriteFrames (in, scratch, sizeof scratch, 1, 0));
}

// Despite its name, FillAifHeader produces a 44-byte RIFF/WAVE header. Its sizes follow from the
// format: 1000 frames of 2 channels at 3 bytes make 6000 data bytes.
TEST (AudioFileHelper, ExportHeaderIsTheStandardWavHeader)
{
    SampleFileFormat format;
    format.sampleRate = 48000.7f; // the fraction is dropped
    format.frameCount = 1000;
    format.channels = 2;
    format.bytesPerSample = 3;
    format.sampleFormat = SampleFileFormat::int24;
    AudioFileHelper helper;
    helper.Bind (nullptr, format);

    uint8_t header[44];
    ASSERT_TRUE (helper.FillAifHeader (header));
    // Rebuilds little-endian numbers from single bytes, whatever the machine's byte order. The
    // header is captured by reference, so the same lambdas see the result of the later fill too.
    auto u32 = [&] (int at) { return (uint32_t) header[at] | header[at + 1] << 8 | header[at + 2] << 16 | (uint32_t) header[at + 3] << 24; };
    auto u16 = [&] (int at) { return (uint32_t) header[at] | header[at + 1] << 8; };
    EXPECT_EQ (std::memcmp (header, "RIFF", 4), 0);
    // The RIFF size leaves out its own first 8 bytes, so it is the data size plus 44 - 8 = 36.
    EXPECT_EQ (u32 (4), 6000u + 36u);
    EXPECT_EQ (std::memcmp (header + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ (u32 (16), 16u);
    EXPECT_EQ (u16 (20), 1u);
    EXPECT_EQ (u16 (22), 2u);
    EXPECT_EQ (u32 (24), 48000u);
    EXPECT_EQ (u32 (28), 48000u * 6u);
    EXPECT_EQ (u16 (32), 6u);
    EXPECT_EQ (u16 (34), 24u);
    EXPECT_EQ (std::memcmp (header + 36, "data", 4), 0);
    EXPECT_EQ (u32 (40), 6000u);

    format.sampleFormat = SampleFileFormat::float32;
    format.bytesPerSample = 4;
    helper.Bind (nullptr, format);
    ASSERT_TRUE (helper.FillAifHeader (header));
    EXPECT_EQ (u16 (20), 3u) << "float data is tagged 3";

    // 2147483647 frames of 8 bytes exceed what the header's 32-bit size fields can hold, so the
    // fill must report failure.
    format.frameCount = std::numeric_limits<int32_t>::max(); // 16 GB of data cannot be described
    helper.Bind (nullptr, format);
    EXPECT_FALSE (helper.FillAifHeader (header));
    helper.Detach();
}
