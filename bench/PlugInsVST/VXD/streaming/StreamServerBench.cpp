// Costs on the audio thread's side of the stream server (one voice's read per
// block), of the worker's file reads and conversions, and of the resampling
// of loaded samples and their copies.

#include "VXD/streaming/AudioFileHelper.h"
#include "VXD/streaming/ChannelResampler.h"
#include "platform/lockfree/SPSCLockFreeFIFO.h"
#include "VXD/streaming/SampleFileHeaderParser.h"
#include "VXD/streaming/StreamServer.h"
#include "VXD/streaming/WorkerThreadCommand.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace StreamingService;

namespace
{
/** A stereo 16-bit WAV of `frames` frames in a temporary file. */
std::FILE* MakeWav (int frames, SampleFileFormat& format)
{
    const uint32_t dataBytes = (uint32_t) frames * 4;
    std::vector<uint8_t> bytes (44 + dataBytes, 0);
    auto put32 = [&] (size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) bytes[at + (size_t) i] = (uint8_t) (v >> (8 * i)); };
    auto put16 = [&] (size_t at, uint32_t v) { bytes[at] = (uint8_t) v; bytes[at + 1] = (uint8_t) (v >> 8); };
    std::memcpy (&bytes[0], "RIFF", 4);
    put32 (4, 36 + dataBytes);
    std::memcpy (&bytes[8], "WAVEfmt ", 8);
    put32 (16, 16);
    put16 (20, 1);
    put16 (22, 2);
    put32 (24, 44100);
    put32 (28, 44100 * 4);
    put16 (32, 4);
    put16 (34, 16);
    std::memcpy (&bytes[36], "data", 4);
    put32 (40, dataBytes);
    for (size_t i = 44; i < bytes.size(); ++i)
        bytes[i] = (uint8_t) (i * 7);

    std::FILE* file = std::tmpfile();
    std::fwrite (bytes.data(), 1, bytes.size(), file);
    SampleFileHeaderParser::Parse (file, format);
    std::rewind (file);
    return file;
}
} // namespace

static void BM_GetAudio131Frames (benchmark::State& state)
{
    StreamServer server ({ 8, false, 0 });
    const int client = server.RegisterClient (nullptr);
    SampleFileFormat format;
    const uint16_t object = server.OpenSampleObject (client, MakeWav (4 * StreamServer::blockFrames, format), {}, format);
    while (server.ServeRound()) {}
    const int stream = server.RequestStream (client, object);
    while (server.ServeRound()) {}

    std::vector<float> left (131), right (131);
    int channels = 0, prefetch = 0, calls = 0;
    for (auto _ : state)
    {
        // 200 reads of 131 frames stay inside the head block: the cost of the
        // checks and the copy, without the worker.
        const int restart = calls++ % 200 == 0 ? 1 : 0;
        server.GetAudio (client, stream, left.data(), right.data(), 131, restart, &channels, &prefetch);
        benchmark::DoNotOptimize (left[130]);
    }
    state.SetItemsProcessed (state.iterations() * 131);
}
BENCHMARK (BM_GetAudio131Frames);

static void BM_WorkerCommandRing (benchmark::State& state)
{
    auto ring = std::make_unique<SPSCLockFreeFIFO<WorkerThreadCommand>>();
    const WorkerThreadCommand command = WorkerThreadCommand::FillBlock (0, 65536 + 3, 2, 1);
    WorkerThreadCommand out;
    for (auto _ : state)
    {
        ring->Push (command);
        ring->Pop (out);
        benchmark::DoNotOptimize (out.words[3]);
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_WorkerCommandRing);

static void BM_ReadBlockStereo16 (benchmark::State& state)
{
    SampleFileFormat format;
    AudioFileHelper helper;
    helper.Bind (MakeWav (StreamServer::blockFrames, format), format);
    std::vector<float> left (StreamServer::blockFrames), right (StreamServer::blockFrames);
    float* channels[2] = { left.data(), right.data() };
    std::vector<uint8_t> buffer (StreamServer::readBufferBytes);
    for (auto _ : state)
    {
        helper.ReadFrames (channels, buffer.data(), buffer.size(), StreamServer::blockFrames, 0);
        benchmark::DoNotOptimize (left[100]);
    }
    state.SetItemsProcessed (state.iterations() * StreamServer::blockFrames);
    helper.Release();
}
BENCHMARK (BM_ReadBlockStereo16);

/** The worker's side: one block of a stereo 16-bit file read and converted
    into a stream's block per command, as a voice's prefetch asks for it. */
static void BM_StreamWorkerFillsBlocks (benchmark::State& state)
{
    StreamServer server ({ 16, false, 0 });
    const int client = server.RegisterClient (nullptr);
    SampleFileFormat format;
    const uint16_t object = server.OpenSampleObject (client, MakeWav (64 * StreamServer::blockFrames, format), {}, format);
    while (server.ServeRound()) {}
    const int stream = server.RequestStream (client, object);
    while (server.ServeRound()) {}

    std::vector<float> left (StreamServer::blockFrames), right (StreamServer::blockFrames);
    int channels = 0, prefetch = 0, block = 0;
    for (auto _ : state)
    {
        // Each read crosses one block boundary and asks for the block after
        // the next; the round serves that fill.
        const int restart = block++ % 60 == 0 ? 1 : 0;
        server.GetAudio (client, stream, left.data(), right.data(), StreamServer::blockFrames, restart, &channels, &prefetch);
        while (server.ServeRound()) {}
        benchmark::DoNotOptimize (left[100]);
    }
    state.SetItemsProcessed (state.iterations() * StreamServer::blockFrames);
    state.SetBytesProcessed (state.iterations() * StreamServer::blockFrames * 4);
}
BENCHMARK (BM_StreamWorkerFillsBlocks);

/** libresample over one channel of a megabyte of floats, 44.1 to 48 kHz, as
    the loader and the resampled copies do it. */
static void BM_ResampleOneMegabyte (benchmark::State& state)
{
    constexpr int inputFrames = (1 << 20) / (int) sizeof (float);
    const double ratio = 48000.0 / 44100.0;
    std::vector<float> input ((size_t) inputFrames), output ((size_t) (inputFrames * ratio));
    for (int i = 0; i < inputFrames; ++i)
        input[(size_t) i] = (float) ((i * 37) % 200 - 100) / 100.0f;
    for (auto _ : state)
    {
        ChannelResampler::Convert (input.data(), inputFrames, output.data(), (int) output.size(), ratio);
        benchmark::DoNotOptimize (output[1000]);
    }
    state.SetBytesProcessed (state.iterations() * (int64_t) inputFrames * (int64_t) sizeof (float));
}
BENCHMARK (BM_ResampleOneMegabyte)->Unit (benchmark::kMillisecond);
