/*
 * Exports small generated sources at a new sample rate and checks the outcome by reading the
 * written file back. Export does the round trip: it parses the source, converts it into a
 * temporary file, then parses and decodes that file again, so a test can compare the format the
 * exporter reported with the one really on disk. The decoded channels are filled only if both the
 * export and the second parse succeed, so the tests assert the result before they index into them.
 */
#include "SampleFileFixtures.h"

#include "VXD/streaming/AudioFileHelper.h"
#include "VXD/streaming/SampleFileHeaderParser.h"
#include "VXD/streaming/StreamFacade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace StreamingService;
using namespace fixtures;

namespace
{
// Gives interleaved integer samples, with channel 1 held at zero while rightSilent is set. The
// frequency is in cycles per frame, that is tone over sample rate: 441.0 / 44100.0 is 0.01, one
// cycle in 100 frames. The amplitude is in steps of the integer width the caller packs to.
std::vector<int32_t> Sine (int frames, double cyclesPerFrame, double amplitude, int channels = 1, bool rightSilent = true)
{
    std::vector<int32_t> samples;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples.push_back (c == 1 && rightSilent ? 0 : (int32_t) std::lround (amplitude * std::sin (2 * std::numbers::pi * cyclesPerFrame * i)));
    return samples;
}

struct Exported
{
    int result = -1;
    SampleFileFormat format;       // what the export reported
    SampleFileFormat parsed;       // what a fresh parse of the written file says
    std::vector<float> left, right;
    long fileSize = 0;
};

Exported Export (const Bytes& source, float newRate)
{
    Exported e;
    std::FILE* in = OpenBytes (source);
    std::FILE* out = std::tmpfile();
    SampleFileFormat sourceFormat;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
    // be used in a function that returns one.
    EXPECT_EQ (SampleFileHeaderParser::Parse (in, sourceFormat), SampleFileError::none);
    e.result = StreamExportAudioFile (in, sourceFormat, out, e.format, newRate);

    // The size is taken whatever the result was, so a refused export can be shown to have left the
    // target at zero bytes.
    std::fseek (out, 0, SEEK_END);
    e.fileSize = std::ftell (out);
    if (e.result == 0 && SampleFileHeaderParser::Parse (out, e.parsed) == SampleFileError::none)
    {
        e.left.resize ((size_t) e.parsed.frameCount);
        e.right.resize ((size_t) e.parsed.frameCount);
        float* channels[2] = { e.left.data(), e.right.data() };
        AudioFileHelper reader;
        reader.Bind (out, e.parsed);
        std::vector<uint8_t> buffer (1 << 16);
        reader.ReadFrames (channels, buffer.data(), buffer.size(), e.parsed.frameCount, 0);
        // The reader lets go of the file before it is closed below, where this function closes it
        // itself.
        reader.Detach();
    }
    std::fclose (in);
    std::fclose (out);
    return e;
}

// Root mean square over the half-open span from..to. The span must not be empty, since the sum is
// divided by its length. A sine of peak 1 gives about 0.707.
double Rms (const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / (double) (to - from));
}
} // namespace

TEST (SampleFileExporter, MonoSixteenBitTo48kKeepsThePitchAndTheLevel)
{
    const int frames = 10000;
    WavSpec spec;
    spec.data = PackInt16 (Sine (frames, 441.0 / 44100.0, 16000));
    const Exported e = Export (MakeWav (spec), 48000.0f);

    ASSERT_EQ (e.result, 0);
    // 10000 x 48000 / 44100 is 10884.35, and the cast drops the fraction: 10884 frames are
    // expected.
    const int expectedFrames = (int) (48000.0 / 44100.0 * frames);
    EXPECT_EQ (e.format.frameCount, expectedFrames);
    EXPECT_EQ (e.format.dataOffset, 44);
    EXPECT_EQ (e.format.fileKind, SampleFileFormat::wav);
    EXPECT_EQ (e.fileSize, 44 + 2L * expectedFrames) << "a 44-byte header, then the frames";
    EXPECT_EQ (e.parsed.sampleRate, 48000.0f);
    EXPECT_EQ (e.parsed.frameCount, expectedFrames);
    EXPECT_EQ (e.parsed.sampleFormat, SampleFileFormat::int16);

    // The same 441 Hz tone, sampled at 48 kHz now, away from the edges.
    double error = 0;
    for (int i = 500; i < expectedFrames - 500; ++i)
        error = std::max (error, std::fabs (e.left[(size_t) i] - 16000.0 / 32768.0 * std::sin (2 * std::numbers::pi * 441.0 / 48000.0 * i)));
    // Comparing sample by sample catches a shift in time as well as a wrong level: near a zero
    // crossing this tone moves by about 0.028 per frame, so a delay of a single frame would
    // already exceed the limit.
    EXPECT_LT (error, 0.01);
}

TEST (SampleFileExporter, StereoBigEndianAiffBecomesLittleEndianWavWithItsChannelsApart)
{
    AiffSpec spec;
    spec.channels = 2;
    spec.bits = 24;
    spec.rate = 48000;
    // 4000000 is about 0.477 of the 24-bit full scale of 8388608, and the right channel is zero,
    // so swapped or mixed channels show up in the two levels below.
    spec.data = PackInt24 (Sine (4800, 1000.0 / 48000.0, 4000000, 2), true);
    const Exported e = Export (MakeAiff (spec), 96000.0f);

    ASSERT_EQ (e.result, 0);
    EXPECT_EQ (e.parsed.fileKind, SampleFileFormat::wav);
    EXPECT_EQ (e.parsed.bigEndian, 0);
    EXPECT_EQ (e.parsed.channels, 2);
    EXPECT_EQ (e.parsed.sampleFormat, SampleFileFormat::int24);
    EXPECT_EQ (e.parsed.frameCount, 9600);
    EXPECT_NEAR (Rms (e.left, 1000, 8600), 4000000.0 / 8388608.0 / std::sqrt (2.0), 0.01);
    EXPECT_LT (Rms (e.right, 0, 9600), 1e-6) << "the silent channel stays silent";
}

TEST (SampleFileExporter, FloatSourcesExportAsFloat)
{
    WavSpec spec;
    spec.tag = 3;
    spec.bits = 32;
    spec.rate = 96000;
    // A constant signal has the same value at any rate, so frame 200, near the middle of the 441
    // converted from 960, can be checked without computing a phase.
    std::vector<float> samples (960, 0.25f);
    spec.data = PackFloat (samples);
    const Exported e = Export (MakeWav (spec), 44100.0f);
    ASSERT_EQ (e.result, 0);
    EXPECT_EQ (e.parsed.sampleFormat, SampleFileFormat::float32);
    EXPECT_EQ (e.parsed.frameCount, 441);
    EXPECT_NEAR (e.left[200], 0.25f, 0.01f);
}

TEST (SampleFileExporter, RefusesWithoutWritingWhenItCannotConvert)
{
    WavSpec spec;
    spec.data = PackInt16 (Sine (100, 0.01, 1000));
    const Bytes wav = MakeWav (spec);

    struct Case { const char* name; float rate; };
    // NaN compares false with every number, so a plain check for a rate of zero or less would let
    // it through; it needs a case of its own.
    const Case cases[] = {
        { "unchanged rate", 44100.0f },
        { "zero rate", 0.0f },
        { "negative rate", -48000.0f },
        { "not a number", std::nanf ("") },
        { "ratio beyond the converter's range", 44100.0f * 300.0f },
    };
    for (const auto& c : cases)
    {
        const Exported e = Export (wav, c.rate);
        EXPECT_EQ (e.result, -1) << c.name;
        EXPECT_EQ (e.fileSize, 0) << c.name << ": nothing written";
    }

    // A target that refuses writes is a failure, not a success.
    std::FILE* in = OpenBytes (wav);
    // The file has to exist, even empty, for the "rb" open to succeed; the stream then refuses
    // each write.
    const std::string path = WriteFile ("export-readonly", "target.wav", {});
    std::FILE* readOnly = std::fopen (path.c_str(), "rb");
    SampleFileFormat sourceFormat, targetFormat;
    ASSERT_EQ (SampleFileHeaderParser::Parse (in, sourceFormat), SampleFileError::none);
    EXPECT_EQ (StreamExportAudioFile (in, sourceFormat, readOnly, targetFormat, 48000.0f), -1);
    std::fclose (readOnly);
    std::fclose (in);
}
