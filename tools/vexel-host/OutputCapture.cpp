/*
 * Passes rendered audio from one thread to another through a fixed pool of chunks and writes it as
 * stereo WAV files. Append fills the current chunk and queues its index in `ready`; WriteReady
 * takes it from there, writes it and returns the index through `spare`. The mutex guards these two
 * queues, while a chunk's samples are touched only by the side that holds its index. Open comes
 * first, then Append calls, Finish and Close.
 */
#include "OutputCapture.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vexel_host
{
OutputCapture::OutputCapture() = default;

// The writers go first, so that their files are closed before they are removed. After a successful
// Close the list of temporary paths is empty and nothing is deleted.
OutputCapture::~OutputCapture()
{
    writers.clear();
    for (const auto& path : temporaryPaths)
        std::remove (path.c_str());
}

bool OutputCapture::Open (const std::string& directory, int slot, bool allOutputs, double sampleRate, std::string& error)
{
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (directory)));
    if (! folder.createDirectory())
    {
        error = "cannot make output folder '" + directory + "'";
        return false;
    }

    // Pair 0 is the main output and pairs 1 to 16 are the aux outputs, so with all outputs Append
    // reads 34 channel pointers, otherwise 2.
    const int pairs = allOutputs ? 17 : 1;
    channelCount = pairs * 2;
    juce::WavAudioFormat format;
    for (int pair = 0; pair < pairs; ++pair)
    {
        char name[64];
        if (pair == 0)
            std::snprintf (name, sizeof (name), "slot%d-main.wav", slot);
        else
            std::snprintf (name, sizeof (name), "slot%d-aux%02d.wav", slot, pair);
        const auto target = folder.getChildFile (name);
        const auto temporary = folder.getChildFile (juce::String (name) + ".part");
        // A file stream opened on an existing file writes on from its end, so a part file left by
        // an interrupted run has to go first.
        temporary.deleteFile();

        auto stream = std::make_unique<juce::FileOutputStream> (temporary);
        std::unique_ptr<juce::AudioFormatWriter> writer;
        if (stream->openedOk())
            writer.reset (format.createWriterFor (stream.get(), sampleRate, 2, 32, {}, 0));
        if (writer == nullptr)
        {
            error = "cannot write '" + target.getFullPathName().toStdString() + "'";
            return false;
        }
        // Only a writer that was made takes over the stream; on the failure path above, the
        // unique_ptr still deletes it.
        stream.release(); // the writer owns it now
        writers.push_back (std::move (writer));
        temporaryPaths.push_back (temporary.getFullPathName().toStdString());
        finalPaths.push_back (target.getFullPathName().toStdString());
    }

    writtenPaths = finalPaths;
    peaks.assign (finalPaths.size(), 0.0);
    sumsOfSquares.assign (finalPaths.size(), 0.0);
    framesWritten = 0;
    chunks.resize (chunkCount);
    for (auto& chunk : chunks)
        chunk.channels.assign (size_t (channelCount), std::vector<float> (chunkFrames));
    // Chunk 0 is filled first, so only 1 to 7 start out as spare.
    for (int i = 1; i < chunkCount; ++i)
        spare.push_back (i);
    current = 0;
    return true;
}

void OutputCapture::Append (const float* const* outputs, int frames)
{
    if (! IsOpen())
        return;

    int done = 0;
    while (done < frames)
    {
        auto& chunk = chunks[size_t (current)];
        // A block may cross a chunk's end: with 16000 of 16384 frames filled, a block of 512 puts
        // 384 here and the other 128 in the next chunk.
        const auto count = std::min (frames - done, chunkFrames - chunk.frames);
        for (int c = 0; c < channelCount; ++c)
            std::copy_n (outputs[c] + done, count, chunk.channels[size_t (c)].data() + chunk.frames);
        chunk.frames += count;
        done += count;

        if (chunk.frames == chunkFrames)
        {
            std::unique_lock<std::mutex> guard (lock);
            ready.push_back (current);
            changed.notify_all();
            // The wait lets go of the mutex, which WriteReady needs to give a chunk back. Without
            // a main thread that keeps calling WriteReady, the render thread would stay here once
            // the pool is used up.
            changed.wait (guard, [this] { return ! spare.empty(); });
            current = spare.front();
            spare.pop_front();
        }
    }
}

// Queues the last, partly filled chunk, which Append hands over only when full. Call it after the
// last Append, since `current` is not replaced here.
void OutputCapture::Finish()
{
    if (! IsOpen())
        return;
    std::lock_guard<std::mutex> guard (lock);
    if (chunks[size_t (current)].frames > 0)
        ready.push_back (current);
    finished = true;
    changed.notify_all();
}

// Writer w takes channels 2w and 2w + 1, so writer 3 gets 6 and 7. The frame count goes back to 0
// at the end because Append fills a chunk from that position.
bool OutputCapture::WriteChunk (Chunk& chunk, std::string& error)
{
    for (size_t w = 0; w < writers.size(); ++w)
    {
        const float* pair[2] = { chunk.channels[2 * w].data(), chunk.channels[2 * w + 1].data() };
        if (! writers[w]->writeFromFloatArrays (pair, 2, chunk.frames))
        {
            error = "writing '" + finalPaths[w] + "' failed";
            return false;
        }
        for (const float* channel : pair)
            for (int i = 0; i < chunk.frames; ++i)
            {
                const double x = channel[i];
                peaks[w] = std::max (peaks[w], std::fabs (x));
                sumsOfSquares[w] += x * x;
            }
    }
    framesWritten += chunk.frames;
    chunk.frames = 0;
    return true;
}

bool OutputCapture::WriteReady (std::string& error)
{
    if (! IsOpen())
        return true;
    for (;;)
    {
        int index = -1;
        {
            // Held just long enough to take an index; the slow file writing happens outside the
            // lock, so Append can go on swapping chunks meanwhile.
            std::lock_guard<std::mutex> guard (lock);
            if (ready.empty())
                return true;
            index = ready.front();
            ready.pop_front();
        }
        const auto ok = WriteChunk (chunks[size_t (index)], error);
        {
            std::lock_guard<std::mutex> guard (lock);
            spare.push_back (index);
            changed.notify_all();
        }
        if (! ok)
            return false;
    }
}

std::vector<OutputCapture::Levels> OutputCapture::GetLevels() const
{
    std::vector<Levels> levels;
    for (size_t w = 0; w < writtenPaths.size() && w < peaks.size(); ++w)
    {
        Levels l;
        l.path = writtenPaths[w];
        l.frames = framesWritten;
        l.peak = peaks[w];
        // The sum runs over both channels, hence twice the frames: 4 frames with every sample at
        // 0.5 sum to 2.0, and 2.0 / 8 has the root 0.5. Nothing written gives 0 rather than a
        // division by zero.
        l.rms = framesWritten > 0 ? std::sqrt (sumsOfSquares[w] / (2.0 * (double) framesWritten)) : 0.0;
        levels.push_back (l);
    }
    return levels;
}

bool OutputCapture::Close (std::string& error)
{
    if (! IsOpen())
        return true;
    if (! WriteReady (error))
        return false;
    writers.clear(); // finishes the headers and closes the files
    // The rename comes after the writers are gone, so a final name never shows a file with an
    // unfinished header. If one fails, the temporary paths are kept for the destructor to remove.
    for (size_t i = 0; i < finalPaths.size(); ++i)
        if (std::rename (temporaryPaths[i].c_str(), finalPaths[i].c_str()) != 0)
        {
            error = "cannot put '" + finalPaths[i] + "' in place";
            return false;
        }
    temporaryPaths.clear();
    return true;
}

} // namespace vexel_host
