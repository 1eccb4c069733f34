#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace juce
{
class AudioFormatWriter;
}

namespace vexel_host
{
/** Carries one slot's rendered outputs from the render thread to WAV files
    written on the main thread, through a few fixed chunks: the render thread
    fills a chunk and hands it over; it waits only when the main thread has
    fallen a whole pool behind. Files are written under temporary names and
    renamed into place when complete. */
class OutputCapture
{
public:
    static constexpr int chunkFrames = 16384;
    static constexpr int chunkCount = 8;

    OutputCapture();
    ~OutputCapture();

    /** Main thread: prepares slotN-main.wav (and slotN-auxKK.wav) in `directory`. */
    bool Open (const std::string& directory, int slot, bool allOutputs, double sampleRate, std::string& error);
    bool IsOpen() const noexcept { return ! writers.empty(); }

    /** Render thread. */
    void Append (const float* const* outputs, int frames);
    void Finish();

    /** Main thread: writes the chunks handed over so far. */
    bool WriteReady (std::string& error);
    /** Main thread, after Finish: writes the rest and puts the files in place. */
    bool Close (std::string& error);

    /** What one written file holds: its pair's largest magnitude and RMS over both channels. */
    struct Levels
    {
        std::string path;
        int64_t frames = 0;
        double peak = 0.0;
        double rms = 0.0;
    };
    /** Main thread: the levels of every file, as written so far. */
    std::vector<Levels> GetLevels() const;

private:
    struct Chunk
    {
        std::vector<std::vector<float>> channels;
        int frames = 0;
    };

    bool WriteChunk (Chunk& chunk, std::string& error);

    int channelCount = 0;
    std::vector<Chunk> chunks;
    int current = -1;
    std::deque<int> ready;
    std::deque<int> spare;
    bool finished = false;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::unique_ptr<juce::AudioFormatWriter>> writers;
    std::vector<std::string> temporaryPaths, finalPaths;
    std::vector<std::string> writtenPaths;
    std::vector<double> peaks, sumsOfSquares;
    int64_t framesWritten = 0;
};

} // namespace vexel_host
