#pragma once

// Builders of WAV, AIFF and AIFC bytes for the tests, so every fixture is made
// here, byte by byte, including the broken ones.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace fixtures
{
using Bytes = std::vector<uint8_t>;

struct Chunk
{
    std::string id;  // four characters
    Bytes body;
    std::optional<uint32_t> declaredSize; // what the header claims instead of the body's size
};

struct WavSpec
{
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    std::optional<uint32_t> bytesPerSecond; // default rate x channels x bits / 8
    uint32_t formatSize = 16;               // bytes of the "fmt " body (16 or more)
    Bytes data;
    std::optional<uint32_t> dataSize;       // what the "data" header claims
    std::optional<uint32_t> riffSize;
    bool dataBeforeFormat = false;
    std::vector<Chunk> before;              // chunks ahead of "fmt "
    std::vector<Chunk> after;               // chunks after "data"
};

struct AiffSpec
{
    bool aifc = false;
    std::string compression = "NONE";
    uint16_t channels = 1;
    std::optional<uint32_t> frames;  // default from the data
    uint16_t bits = 16;
    double rate = 44100.0;
    std::optional<Bytes> rateBytes;  // ten raw bytes instead of `rate`
    Bytes data;
    uint32_t ssndOffset = 0;
    std::optional<uint32_t> ssndSize;
    std::optional<uint32_t> commonSize;
    std::vector<Chunk> before;
};

Bytes MakeWav (const WavSpec& spec);
Bytes MakeAiff (const AiffSpec& spec);
Bytes MakeChunk (const Chunk& chunk, bool bigEndian);
Bytes Extended80 (double value);

Bytes PackInt16 (const std::vector<int32_t>& samples, bool bigEndian = false);
Bytes PackInt24 (const std::vector<int32_t>& samples, bool bigEndian = false);
Bytes PackInt32 (const std::vector<int32_t>& samples, bool bigEndian = false);
Bytes PackFloat (const std::vector<float>& samples);

/** Interleaved float frames: channel 0 = frame index, channel 1 = minus it,
    so every delivered sample names the frame it came from. */
Bytes CountingFloatFrames (int frames, int channels);

/** A temporary file holding the bytes, rewound; removed when closed. */
std::FILE* OpenBytes (const Bytes& bytes);

/** A file of that name in the folder `folder` of the running test; returns its path. */
std::string WriteFile (const std::string& folder, const std::string& name, const Bytes& bytes);
/** The folder `name` of the running test (see vexel_test::TestFolder). */
std::string MakeFolder (const std::string& name);

Bytes ReadWholeFile (const std::string& path);

} // namespace fixtures
