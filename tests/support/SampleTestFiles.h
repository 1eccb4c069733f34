/*
 * Gives sample tests a stream server for the length of a scope and a sine file for it to read. The
 * server is a single process-wide instance, so scopes must not overlap: the end of one deletes the
 * instance another would still be using.
 */
#pragma once

#include "VXD/streaming/StreamServer.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

namespace vexel_test
{
/** The process-wide stream server of a test, with a running worker. */
struct StreamServerScope
{
    StreamServerScope()
    {
        StreamingService::StreamServerConfig config;
        config.blockCount = 64;
        config.pollNanoseconds = 2'000'000;
        server = StreamingService::StreamServer::CreateInstance (config);
    }
    ~StreamServerScope() { StreamingService::StreamServer::DeleteInstance(); }
    StreamingService::StreamServer* server = nullptr;
};

/** Writes a 16-bit mono WAV of a sine at `path`; the path. */
inline std::filesystem::path WriteSineWav (const std::filesystem::path& path, int rate, double frequency, double seconds,
                                           double level = 0.5)
{
    // The fraction is cut off: 48000 Hz for 0.5 s gives 24000 frames and 48000 data bytes.
    const int frames = (int) (rate * seconds);
    std::vector<int16_t> samples ((size_t) frames);
    // A level up to 1.0 stays within 16 bits, as the peak is then 32767.
    for (int i = 0; i < frames; ++i)
        samples[(size_t) i] = (int16_t) std::lround (32767.0 * level * std::sin (2.0 * std::numbers::pi * frequency * i / rate));
    std::ofstream out (path, std::ios::binary);
    // Numbers go out in the host's byte order, which must be little-endian for a valid WAV.
    auto u32 = [&] (uint32_t v) { out.write (reinterpret_cast<const char*> (&v), 4); };
    auto u16 = [&] (uint16_t v) { out.write (reinterpret_cast<const char*> (&v), 2); };
    const uint32_t dataBytes = (uint32_t) frames * 2;
    out.write ("RIFF", 4);
    // The size of all that follows this field: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data chunk's header, then the samples.
    u32 (36 + dataBytes);
    out.write ("WAVEfmt ", 8);
    u32 (16);
    u16 (1);
    u16 (1);
    u32 ((uint32_t) rate);
    u32 ((uint32_t) rate * 2);
    u16 (2);
    u16 (16);
    out.write ("data", 4);
    u32 (dataBytes);
    out.write (reinterpret_cast<const char*> (samples.data()), (std::streamsize) dataBytes);
    return path;
}

} // namespace vexel_test
