/*
 * Plays a mono copy of a sample file, decoded ahead into memory. SetReader allocates the frames
 * and starts a worker that fills them from the front; the count the worker publishes tells
 * ReadNextBlock how far it may read. Starting only sets the playing flag: HandOver must then pass
 * the handle for the engine to take the source. Before frames are replaced, the source is stopped,
 * handed over again and waited for.
 */
#include "VXDAudioSource.h"

#include "VXD/kernel/PreviewSourceRegistry.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
/** Frames an engine never let go of: kept for the rest of the process rather than freed under it. */
std::vector<std::unique_ptr<std::vector<float>>>& KeptFrames()
{
    static std::vector<std::unique_ptr<std::vector<float>>> kept;
    return kept;
}
} // namespace

/** Decodes the file into the frames, one chunk at a time, publishing how far it got. */
class VXDAudioSource::Decoder : public juce::Thread
{
public:
    // The output must hold `length` floats and outlive the thread; DropFrames ends the thread
    // before it frees them.
    Decoder (std::unique_ptr<juce::AudioFormatReader> r, float* out, int64_t length, std::atomic<int64_t>& progress)
        : juce::Thread ("VXDPreviewReader"), reader (std::move (r)), destination (out), frames (length), decoded (progress)
    {
    }

    void run() override
    {
        // Files with more than two channels are previewed from their first two.
        const int channels = (int) std::max (1u, std::min (reader->numChannels, 2u));
        juce::AudioBuffer<float> chunk (channels, decodeChunkFrames);
        // An exit request is noticed between chunks, so ending the thread waits for the chunk in
        // hand.
        for (int64_t done = 0; done < frames && ! threadShouldExit();)
        {
            const int count = (int) std::min<int64_t> (decodeChunkFrames, frames - done);
            chunk.clear();
            reader->read (&chunk, 0, count, done, true, channels > 1);
            for (int i = 0; i < count; ++i)
            {
                float sum = 0.0f;
                for (int c = 0; c < channels; ++c)
                    sum += chunk.getSample (c, i);
                // The average keeps the mix within the channels' range: 0.8 and 0.4 give 0.6.
                destination[done + i] = sum / (float) channels;
            }
            done += count;
            // Pairs with the acquire load in ReadNextBlock: whoever sees this count also sees the
            // frames below it written.
            decoded.store (done, std::memory_order_release);
        }
    }

private:
    std::unique_ptr<juce::AudioFormatReader> reader;
    float* destination;
    int64_t frames;
    std::atomic<int64_t>& decoded;
};

VXDAudioSource::VXDAudioSource (std::function<void (uint32_t)> give) : handOver (std::move (give))
{
    handle = PreviewSourceRegistry::Register (this);
}

VXDAudioSource::~VXDAudioSource()
{
    PreviewSourceRegistry::Unregister (handle);
    DropFrames();
}

void VXDAudioSource::Dispose (std::unique_ptr<VXDAudioSource> source)
{
    if (source == nullptr)
        return;
    // Returning destroys the source, as the parameter owns it.
    if (! source->WasPreviewStarted() || source->ReleaseFromEngine())
        return;
    // The engine still holds it: kept alive, never to be taken again.
    PreviewSourceRegistry::Unregister (source->handle);
    static std::vector<std::unique_ptr<VXDAudioSource>> kept;
    kept.push_back (std::move (source));
}

void VXDAudioSource::HandOver()
{
    if (handOver && handle != PreviewSourceRegistry::none)
        handOver (handle);
}

bool VXDAudioSource::ReleaseFromEngine()
{
    // Stopped first, since a hand-over while playing would ask the engine to take the source, not
    // let it go.
    if (playing.load())
        stop();
    if (! inUse.load())
        return true;
    HandOver();
    // Blocks the caller in 20 ms steps; the default bound of 2000 ms allows 100 of them.
    for (int waited = 0; inUse.load() && waited < releaseWaitMs; waited += releaseStepMs)
        juce::Thread::sleep (releaseStepMs);
    return ! inUse.load();
}

void VXDAudioSource::DropFrames()
{
    // The worker writes into the frames, so it must have ended before they go; -1 waits without a
    // limit.
    if (decoder != nullptr)
    {
        decoder->signalThreadShouldExit();
        decoder->waitForThreadToExit (-1);
        decoder.reset();
    }
    samples.store (nullptr);
    decoded.store (0);
    totalFrames.store (0);
    position.store (0.0);
    if (frames == nullptr)
        return;
    // Moving the vector keeps its storage, so an address the engine is still reading stays valid.
    if (inUse.load())
        KeptFrames().push_back (std::make_unique<std::vector<float>> (std::move (frames->samples)));
    frames.reset();
}

void VXDAudioSource::SetReader (std::unique_ptr<juce::AudioFormatReader> reader, double engineRate)
{
    ReleaseFromEngine();
    DropFrames();
    fileRate = 0.0;
    if (reader == nullptr || reader->sampleRate <= 0.0)
        return;
    const int64_t length = std::clamp<int64_t> (reader->lengthInSamples, 0, maxFrames);
    fileRate = reader->sampleRate;
    // A 44100 Hz file in a 48000 Hz engine advances 0.91875 file frames per output frame; an
    // unknown engine rate gives 1.
    step.store (engineRate > 0.0 ? fileRate / engineRate : 1.0);
    frames = std::make_unique<Frames>();
    // At least one frame, so an empty file still has storage. The vector must not be resized
    // later, as the worker and the engine hold its address.
    frames->samples.assign ((size_t) std::max<int64_t> (length, 1), 0.0f);
    samples.store (frames->samples.data());
    totalFrames.store (length);
    decoder = std::make_unique<Decoder> (std::move (reader), frames->samples.data(), length, decoded);
    decoder->startThread (juce::Thread::Priority::low);
}

double VXDAudioSource::getLengthInSeconds() const noexcept
{
    return fileRate > 0.0 ? (double) totalFrames.load() / fileRate : 0.0;
}

bool VXDAudioSource::WaitUntilDecoded (int timeoutMs)
{
    for (int waited = 0; decoded.load() < totalFrames.load(); waited += 5)
    {
        if (waited >= timeoutMs)
            return false;
        juce::Thread::sleep (5);
    }
    return true;
}

void VXDAudioSource::StartPreview()
{
    // Never reset, so Dispose goes through the engine's release even if the preview has long
    // ended.
    previewStarted = true;
    start();
}

void VXDAudioSource::start()
{
    if (totalFrames.load() <= 0 || playing.load())
        return;
    // A preview that ran to its end starts over; one stopped part-way goes on from there.
    if (position.load() >= (double) totalFrames.load())
        position.store (0.0);
    playing.store (true);
    sendChangeMessage();
}

void VXDAudioSource::stop()
{
    // Only the call that really ends playback sends the message, so a second stop is silent.
    if (! playing.exchange (false))
        return;
    sendChangeMessage();
}

void VXDAudioSource::ReadNextBlock (float* mono, int count) noexcept
{
    const float* data = samples.load();
    const int64_t length = totalFrames.load();
    const int64_t ready = decoded.load (std::memory_order_acquire);
    double at = position.load();
    const double by = step.load();
    const float gain = gainValue.load();
    std::fill (mono, mono + count, 0.0f);
    for (int i = 0; i < count; ++i)
    {
        const auto index = (int64_t) at;
        // Past the end, or not decoded yet: silence, and a frame not yet decoded waits for its turn.
        if (data == nullptr || index >= length || index >= ready)
            break;
        const float frac = (float) (at - (double) index);
        // Interpolates between neighbours: at 10.25, frames of 0.4 and 0.8 give 0.5 before gain.
        // The last decoded frame has no neighbour yet and is held.
        const float next = index + 1 < ready ? data[index + 1] : data[index];
        mono[i] = gain * (data[index] + frac * (next - data[index]));
        at += by;
    }
    // A step may overshoot the end; the limit leaves the position exactly at the length, where
    // start() rewinds.
    position.store (std::min (at, (double) length));
    // The end reached: the transport stops there; the panel hears it on its timer.
    if (at >= (double) length)
        playing.store (false);
}

} // namespace NORVELL_VEXEL
