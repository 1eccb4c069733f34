// Writes the seed files of the sample file header fuzzer into the folder given:
// WAV files from the export writer in every sample format it writes, and AIFF
// and AIFC files in the byte orders the reader accepts.

#include "SampleFileFixtures.h"

#include "VXD/streaming/SampleFileExporter.h"
#include "VXD/streaming/SampleFileHeaderParser.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace StreamingService;
using namespace fixtures;

namespace
{
// Truncation makes a second run replace a seed of the same name instead of leaving old bytes
// behind its end.
void Save (const std::filesystem::path& folder, const std::string& name, const Bytes& bytes)
{
    std::ofstream out (folder / name, std::ios::binary | std::ios::trunc);
    out.write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());
}

// Sends a source file through the header reader and the export writer into a temporary file, then
// reads that file back. If either step refuses, the result is empty.
Bytes Exported (const Bytes& source, float rate)
{
    std::FILE* in = OpenBytes (source);
    std::FILE* out = std::tmpfile();
    SampleFileFormat sourceFormat, targetFormat;
    Bytes bytes;
    if (SampleFileHeaderParser::Parse (in, sourceFormat) == SampleFileError::none
        && SampleFileExporter::Export (in, sourceFormat, out, targetFormat, rate) == 0)
    {
        // The end position gives the size. The rewind must come before the read, and the second
        // resize keeps only the bytes that were really read.
        std::fseek (out, 0, SEEK_END);
        bytes.resize ((size_t) std::ftell (out));
        std::rewind (out);
        bytes.resize (std::fread (bytes.data(), 1, bytes.size(), out));
    }
    std::fclose (in);
    std::fclose (out);
    return bytes;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder (argv[1]);
    std::filesystem::create_directories (folder);

    std::vector<int32_t> tone;
    // The peak of 12000 fits in 16 bits, so the same tone serves the 16-bit and the 24-bit files.
    for (int i = 0; i < 64; ++i)
        tone.push_back ((int32_t) (12000 * std::sin (i * 0.3)));

    // In a WAV header, tag 1 is integer PCM and tag 3 is IEEE float.
    struct Source { const char* name; uint16_t tag, bits, channels; };
    for (const Source s : { Source { "int16_mono", 1, 16, 1 }, Source { "int16_stereo", 1, 16, 2 },
                            Source { "int24_stereo", 1, 24, 2 }, Source { "int32_mono", 1, 32, 1 },
                            Source { "float_stereo", 3, 32, 2 } })
    {
        WavSpec spec;
        spec.tag = s.tag;
        spec.bits = s.bits;
        spec.channels = s.channels;
        // Space for 32 frames: int24_stereo gets 32 * 2 * 24 / 8 = 192 bytes. As a float, 0x21 in
        // every byte is still a finite number.
        spec.data = Bytes ((size_t) (32 * s.channels * s.bits / 8), 0x21);
        Save (folder, std::string (s.name) + ".wav", Exported (MakeWav (spec), 48000.0f));
    }

    AiffSpec aiff;
    aiff.data = PackInt16 (tone, true);
    Save (folder, "int16.aif", MakeAiff (aiff));
    // The spec is reused, so whatever is not set again here carries over from the mono file.
    aiff.channels = 2;
    aiff.bits = 24;
    aiff.data = PackInt24 (tone, true);
    Save (folder, "int24_stereo.aif", MakeAiff (aiff));
    for (const char* compression : { "NONE", "twos", "sowt" })
    {
        AiffSpec aifc;
        aifc.aifc = true;
        aifc.compression = compression;
        // "sowt" is the little-endian form, so it alone is packed with false.
        aifc.data = PackInt16 (tone, std::string (compression) != "sowt");
        Save (folder, std::string ("aifc_") + compression + ".aif", MakeAiff (aifc));
    }
    return 0;
}
