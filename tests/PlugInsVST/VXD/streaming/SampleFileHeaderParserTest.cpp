/*
 * Feeds generated WAV, AIFF and AIFC headers to the parser and checks either the format it reports
 * or the reason it gives for refusing. Wav and Aiff make a valid description filled with silence,
 * a test then spoils one detail of it, and ParseBytes runs the result through a temporary file.
 * Tables of named cases cover formats and errors, while separate tests cover declared sizes that
 * are too large, the walk over chunks, the 80-bit rate conversion, and who closes the file after
 * StreamOpenSampleFile.
 */
#include "SampleFileFixtures.h"

#include "VXD/streaming/SampleFileHeaderParser.h"
#include "VXD/streaming/StreamFacade.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>

using namespace StreamingService;
using namespace fixtures;

namespace
{
// Parse leaves the file open whether it succeeds or fails, so it is closed here in both cases.
SampleFileError ParseBytes (const Bytes& bytes, SampleFileFormat& format)
{
    std::FILE* file = OpenBytes (bytes);
    const SampleFileError error = SampleFileHeaderParser::Parse (file, format);
    std::fclose (file);
    return error;
}


// The data is sized from the arguments: 10 frames of 16-bit stereo give 40 zero bytes. Zero
// channels give an empty data chunk, which is still a well-formed file.
WavSpec Wav (uint16_t tag, uint16_t channels, uint16_t bits, int frames)
{
    WavSpec spec;
    spec.tag = tag;
    spec.channels = channels;
    spec.bits = bits;
    spec.data = Bytes ((size_t) (frames * channels * bits / 8), 0);
    return spec;
}

// As in MakeAiff, the bits are rounded up to whole bytes, so that 4 frames of 20-bit mono take 12
// bytes and the frame count worked out there comes to 4 again.
AiffSpec Aiff (bool aifc, const char* compression, uint16_t channels, uint16_t bits, int frames, double rate = 44100.0)
{
    AiffSpec spec;
    spec.aifc = aifc;
    spec.compression = compression;
    spec.channels = channels;
    spec.bits = bits;
    spec.rate = rate;
    spec.data = Bytes ((size_t) (frames * channels * ((bits + 7) / 8)), 0);
    return spec;
}
} // namespace

TEST (SampleFileHeaderParser, SupportedFilesGiveTheirFormat)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        // In the rows below kind is 1 for AIFF, 2 for AIFC and 3 for WAV; sampleFormat is 2, 3 or
        // 4 for integers of that many bytes and 5 for float.
        uint8_t kind, bigEndian, sampleFormat, channels;
        uint32_t bytesPerSample;
        float rate;
        // The data offsets follow from the chunks: WAV 12 + (8 + 16) + 8 = 44; AIFF 12 + (8 + 18)
        // + 8 + 8 = 54, the last 8 being SSND's own two fields; AIFC 60, as its COMM is six bytes
        // longer.
        int32_t frames, dataOffset;
    };
    WavSpec wav48 = Wav (1, 2, 16, 10);
    wav48.rate = 48000;
    // The "sowt" row is the one AIFC here with little-endian samples, although its chunk sizes are
    // big-endian like those of the others: the byte order of the samples must come from the
    // compression type, not from the container.
    const Case cases[] = {
        { "wav 16 mono", MakeWav (Wav (1, 1, 16, 100)), 3, 0, 2, 1, 2, 44100, 100, 44 },
        { "wav 16 stereo 48k", MakeWav (wav48), 3, 0, 2, 2, 2, 48000, 10, 44 },
        { "wav 24 stereo", MakeWav (Wav (1, 2, 24, 7)), 3, 0, 3, 2, 3, 44100, 7, 44 },
        { "wav 32 mono", MakeWav (Wav (1, 1, 32, 5)), 3, 0, 4, 1, 4, 44100, 5, 44 },
        { "wav float", MakeWav (Wav (3, 2, 32, 9)), 3, 0, 5, 2, 4, 44100, 9, 44 },
        { "aiff 16", MakeAiff (Aiff (false, "", 1, 16, 11)), 1, 1, 2, 1, 2, 44100, 11, 54 },
        { "aiff 24 stereo 96k", MakeAiff (Aiff (false, "", 2, 24, 3, 96000)), 1, 1, 3, 2, 3, 96000, 3, 54 },
        { "aiff 20 bit in three bytes", MakeAiff (Aiff (false, "", 1, 20, 4)), 1, 1, 3, 1, 3, 44100, 4, 54 },
        { "aifc NONE", MakeAiff (Aiff (true, "NONE", 1, 16, 6)), 2, 1, 2, 1, 2, 44100, 6, 60 },
        { "aifc twos", MakeAiff (Aiff (true, "twos", 2, 32, 6)), 2, 1, 4, 2, 4, 44100, 6, 60 },
        { "aifc sowt", MakeAiff (Aiff (true, "sowt", 2, 16, 6)), 2, 0, 2, 2, 2, 44100, 6, 60 },
    };
    for (const auto& c : cases)
    {
        SampleFileFormat f;
        ASSERT_EQ (ParseBytes (c.bytes, f), SampleFileError::none) << c.name;
        EXPECT_EQ (f.fileKind, c.kind) << c.name;
        EXPECT_EQ (f.bigEndian, c.bigEndian) << c.name;
        EXPECT_EQ (f.sampleFormat, c.sampleFormat) << c.name;
        EXPECT_EQ (f.channels, c.channels) << c.name;
        EXPECT_EQ (f.bytesPerSample, c.bytesPerSample) << c.name;
        EXPECT_EQ (f.sampleRate, c.rate) << c.name;
        EXPECT_EQ (f.frameCount, c.frames) << c.name;
        EXPECT_EQ (f.dataOffset, c.dataOffset) << c.name;
    }
}

TEST (SampleFileHeaderParser, UnsupportedOrBrokenFilesAreRefusedWithTheirReason)
{
    WavSpec zeroRate = Wav (1, 1, 16, 4);
    zeroRate.rate = 0;
    WavSpec shortFormat = Wav (1, 1, 16, 4);
    // Twelve bytes end just before the block size and the bit depth, so the sample size cannot be
    // read.
    shortFormat.formatSize = 12;
    WavSpec lyingRate = Wav (1, 1, 16, 4);
    lyingRate.bytesPerSecond = 44100; // one byte a sample
    AiffSpec shortCommon = Aiff (true, "NONE", 1, 16, 4);
    // The body still holds its 24 bytes and only the declared size is short, so the parser has to
    // go by the declared size and not by what happens to follow.
    shortCommon.commonSize = 18; // an AIFC header needs 22
    AiffSpec negativeRate = Aiff (false, "", 1, 16, 4, -44100.0);
    AiffSpec nanRate = Aiff (false, "", 1, 16, 4);
    // An exponent of all ones with further mantissa bits below the leading one is a NaN.
    nanRate.rateBytes = Bytes { 0x7f, 0xff, 0xc0, 0, 0, 0, 0, 0, 0, 0 };
    // The smallest float above zero is about 1.4e-45, so 1e-60 turns into zero when narrowed. A
    // check on the double alone would accept it.
    AiffSpec tinyRate = Aiff (false, "", 1, 16, 4, 1e-60); // above zero, but zero as a float
    AiffSpec zeroChannels = Aiff (false, "", 0, 16, 4);
    AiffSpec wideChannels = Aiff (false, "", 1, 16, 4);
    wideChannels.channels = 257; // its low byte alone would read as mono

    Bytes noFormat = MakeWav (Wav (1, 1, 16, 4));
    // Offset 12 is the id of the first chunk, right after "RIFF", the size and "WAVE". Renaming it
    // hides the format while the walk stays intact.
    std::memcpy (noFormat.data() + 12, "junk", 4);
    Bytes noData = MakeWav (Wav (1, 1, 16, 4));
    // 12 + 24 = 36 is where the data chunk's id stands.
    std::memcpy (noData.data() + 36, "junk", 4);
    Bytes dataOffsetPastEnd = MakeAiff (Aiff (false, "", 1, 16, 4));
    // SSND offset field (after COMM) pointing far beyond the file.
    dataOffsetPastEnd[46] = 0x7f;

    struct Case { const char* name; Bytes bytes; SampleFileError error; };
    const Case cases[] = {
        { "empty", {}, SampleFileError::unknownContainer },
        { "ogg", Bytes { 'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0 }, SampleFileError::unknownContainer },
        { "riff cut after magic", Bytes { 'R', 'I', 'F', 'F', 4, 0 }, SampleFileError::truncatedHeader },
        { "riff avi", Bytes { 'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' ' }, SampleFileError::unknownFormType },
        { "form 8svx", Bytes { 'F', 'O', 'R', 'M', 0, 0, 0, 4, '8', 'S', 'V', 'X' }, SampleFileError::unknownFormType },
        { "wav adpcm", MakeWav (Wav (2, 1, 16, 4)), SampleFileError::unsupportedFormatTag },
        { "wav extensible", MakeWav (Wav (0xfffe, 1, 16, 4)), SampleFileError::unsupportedFormatTag },
        { "wav 8 bit", MakeWav (Wav (1, 1, 8, 4)), SampleFileError::unsupportedSampleSize },
        { "wav 64 bit float", MakeWav (Wav (3, 1, 64, 4)), SampleFileError::unsupportedSampleSize },
        { "wav rate and byte rate disagree", MakeWav (lyingRate), SampleFileError::unsupportedSampleSize },
        { "wav zero channels", MakeWav (Wav (1, 0, 16, 4)), SampleFileError::unsupportedChannelCount },
        { "wav three channels", MakeWav (Wav (1, 3, 16, 4)), SampleFileError::unsupportedChannelCount },
        { "wav zero rate", MakeWav (zeroRate), SampleFileError::badSampleRate },
        { "wav short fmt", MakeWav (shortFormat), SampleFileError::formatChunkTooShort },
        { "wav without fmt", noFormat, SampleFileError::missingFormatChunk },
        { "wav without data", noData, SampleFileError::missingDataChunk },
        { "aifc fl32", MakeAiff (Aiff (true, "fl32", 1, 32, 4)), SampleFileError::unsupportedCompression },
        { "aifc ima4", MakeAiff (Aiff (true, "ima4", 1, 16, 4)), SampleFileError::unsupportedCompression },
        { "aiff 8 bit", MakeAiff (Aiff (false, "", 1, 8, 4)), SampleFileError::unsupportedSampleSize },
        { "aiff zero channels", MakeAiff (zeroChannels), SampleFileError::unsupportedChannelCount },
        { "aiff 257 channels", MakeAiff (wideChannels), SampleFileError::unsupportedChannelCount },
        { "aiff negative rate", MakeAiff (negativeRate), SampleFileError::badSampleRate },
        { "aiff rate not a number", MakeAiff (nanRate), SampleFileError::badSampleRate },
        { "aiff rate below float range", MakeAiff (tinyRate), SampleFileError::badSampleRate },
        { "aifc short COMM", MakeAiff (shortCommon), SampleFileError::formatChunkTooShort },
        { "aiff data past end", dataOffsetPastEnd, SampleFileError::dataPastEnd },
    };
    for (const auto& c : cases)
    {
        SampleFileFormat f;
        // An unlikely value put in beforehand shows that a refused parse resets the format, so a
        // caller cannot go on with the fields of an earlier file.
        f.channels = 9; // must be cleared on failure
        EXPECT_EQ (ParseBytes (c.bytes, f), c.error) << c.name;
        EXPECT_EQ (f.channels, 0) << c.name;
        EXPECT_EQ (f.frameCount, 0) << c.name;
        // Each reason listed above must have a text of its own in place of the fallback.
        EXPECT_STRNE (DescribeSampleFileError (c.error), "unknown error");
    }
}

TEST (SampleFileHeaderParser, SizesThatPromiseMoreThanTheFileHoldsAreCutToTheBytesPresent)
{
    WavSpec streamed = Wav (1, 2, 16, 10);
    // Taken at its word this would be 4 GB of data; the 40 bytes present give 10 frames of four
    // bytes.
    streamed.dataSize = 0xffffffffu; // a recorder that never came back to fix the size
    streamed.riffSize = 0xffffffffu;

    AiffSpec claimsMore = Aiff (false, "", 1, 16, 12);
    // This count would be -1 in a signed 32-bit integer. The 24 bytes of samples decide instead:
    // 12 frames.
    claimsMore.frames = 0xffffffffu;

    AiffSpec shortSound = Aiff (false, "", 1, 16, 12);
    // The first 8 bytes are SSND's offset and block size fields, so 10 bytes of samples remain,
    // five frames of two bytes. The file holds all 12, which shows that the chunk's own end counts
    // too.
    shortSound.ssndSize = 8 + 2 * 5; // five frames inside the chunk, the rest belongs to what follows

    WavSpec truncated = Wav (1, 1, 16, 100);
    Bytes cut = MakeWav (truncated);
    // The 75 bytes left after the header give 37 frames; the odd byte must not count as one more.
    cut.resize (44 + 2 * 37 + 1); // 37 whole frames and one stray byte

    struct Case { const char* name; Bytes bytes; int32_t frames; };
    const Case cases[] = {
        { "streamed wav", MakeWav (streamed), 10 },
        { "aiff frame count of 4 G", MakeAiff (claimsMore), 12 },
        { "ssnd smaller than COMM says", MakeAiff (shortSound), 5 },
        { "truncated wav", cut, 37 },
    };
    for (const auto& c : cases)
    {
        SampleFileFormat f;
        ASSERT_EQ (ParseBytes (c.bytes, f), SampleFileError::none) << c.name;
        EXPECT_EQ (f.frameCount, c.frames) << c.name;
    }
}

TEST (SampleFileHeaderParser, ChunkWalkSkipsOddAndUnknownChunksAndStopsAtTheEnd)
{
    WavSpec spec = Wav (1, 1, 16, 3);
    spec.before = { { "LIST", Bytes (5, 'x'), {} }, { "junk", Bytes (2, 0), {} } }; // odd size: one pad byte
    // The format and the data have been found by then, so a broken chunk behind them must not make
    // the file fail.
    spec.after = { { "smpl", Bytes (4, 0), 0xfffffff0u } };                        // runs far past the end
    SampleFileFormat f;
    ASSERT_EQ (ParseBytes (MakeWav (spec), f), SampleFileError::none);
    EXPECT_EQ (f.frameCount, 3);
    // The sum is 68. The 6 is LIST's five bytes and the pad; a walk that missed the pad would look
    // for the next id one byte too early.
    EXPECT_EQ (f.dataOffset, 12 + (8 + 6) + (8 + 2) + (8 + 16) + 8);

    // A chunk size near 4 GB must not wrap the walk back into the file.
    WavSpec huge = Wav (1, 1, 16, 3);
    // The chunk's body starts at offset 20. In 32-bit arithmetic 20 + 0xfffffffe is 18, a place
    // inside the file, and the walk would go on from there.
    huge.before = { { "pad ", Bytes (4, 0), 0xfffffffeu } };
    Bytes bytes = MakeWav (huge);
    EXPECT_EQ (ParseBytes (bytes, f), SampleFileError::missingFormatChunk);

    // AIFF walks the same way, with big-endian sizes.
    AiffSpec aiff = Aiff (false, "", 2, 16, 4);
    aiff.before = { { "NAME", Bytes (3, 'k'), {} } };
    ASSERT_EQ (ParseBytes (MakeAiff (aiff), f), SampleFileError::none);
    EXPECT_EQ (f.channels, 2);
    EXPECT_EQ (f.frameCount, 4);
}

// The frame count depends on the sample size, which is unknown when the data chunk comes first.
// The parser reports success with zero frames, so callers must cope with a valid format that has
// nothing to play.
TEST (SampleFileHeaderParser, DataAheadOfTheFormatOpensWithNoFrames)
{
    WavSpec spec = Wav (1, 1, 16, 50);
    spec.dataBeforeFormat = true;
    SampleFileFormat f;
    ASSERT_EQ (ParseBytes (MakeWav (spec), f), SampleFileError::none);
    EXPECT_EQ (f.frameCount, 0);
    EXPECT_EQ (f.channels, 1);
}

TEST (SampleFileHeaderParser, ExtendedRatesConvert)
{
    // A double's 53 mantissa bits fit into the 64 of the extended format, so the way there and
    // back loses nothing, not even the half in 11025.5.
    for (double rate : { 8000.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 11025.5 })
        EXPECT_DOUBLE_EQ (SampleFileHeaderParser::ReadExtended (Extended80 (rate).data()), rate) << rate;
    EXPECT_EQ (SampleFileHeaderParser::ReadExtended (Extended80 (0.0).data()), 0.0);
    EXPECT_LT (SampleFileHeaderParser::ReadExtended (Extended80 (-44100.0).data()), 0.0);
    // An exponent of all ones and a mantissa with just its leading bit set is infinity. It comes
    // back as a NaN, not as a huge rate.
    const uint8_t infinity[10] = { 0x7f, 0xff, 0x80, 0, 0, 0, 0, 0, 0, 0 };
    EXPECT_TRUE (std::isnan (SampleFileHeaderParser::ReadExtended (infinity)));
}

// After success the file stays open and belongs to the caller; after a failure it has already been
// closed, and the caller must not close it again.
TEST (StreamOpenSampleFile, RewindsOnSuccessAndClosesOnFailure)
{
    std::FILE* good = OpenBytes (MakeWav (Wav (1, 1, 16, 8)));
    SampleFileFormat f;
    // Starts from a different error, so the check below shows that success writes to it as well.
    SampleFileError error = SampleFileError::tooLarge;
    ASSERT_EQ (StreamOpenSampleFile (good, f, &error), 0);
    EXPECT_EQ (error, SampleFileError::none);
    EXPECT_EQ (std::ftell (good), 0);
    EXPECT_EQ (f.frameCount, 8);
    std::fclose (good);

    std::FILE* bad = OpenBytes (Bytes { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 0 });
    // The descriptor has to be fetched first, since the FILE pointer must not be used once the
    // call has closed it.
    const int descriptor = fileno (bad);
    f.channels = 2;
    EXPECT_EQ (StreamOpenSampleFile (bad, f, &error), -1);
    EXPECT_EQ (error, SampleFileError::unknownContainer);
    EXPECT_EQ (f.channels, 0);
    errno = 0;
    EXPECT_EQ (fcntl (descriptor, F_GETFD), -1) << "the refused file was closed";
    EXPECT_EQ (errno, EBADF);

    EXPECT_EQ (StreamOpenSampleFile (nullptr, f), -1);
}
