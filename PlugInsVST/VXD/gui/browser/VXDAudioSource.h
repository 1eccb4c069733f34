#pragma once

#include "VXD/kernel/PreviewSource.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
/** The browser's sample preview as the engine plays it. The file is decoded
    ahead on a worker thread of its own into memory made before it starts,
    so the engine's reads on the audio thread only copy frames already there
    (never touching the file, a lock or the allocator); frames not decoded
    yet play as silence without moving on. The engine's rate differs from the
    file's: it steps through the file at their ratio.

    The engine takes the source when it is handed over playing and lets go
    when it is handed over stopped; its in-use mark is the only hand-shake.
    Freeing it or its decoded frames waits for the engine to let go, at
    most `maxReleaseWaitMs`; what an engine never lets go of is kept, not
    freed under it. Message thread, except the PreviewSource calls. */
class VXDAudioSource : public PreviewSource, public juce::ChangeBroadcaster
{
public:
    static constexpr int maxReleaseWaitMs = 2000;
    static constexpr int releaseStepMs = 20;
    /** Longer files preview their first part only (about six minutes at 44.1 kHz). */
    static constexpr int64_t maxFrames = (int64_t) 1 << 24;
    static constexpr int decodeChunkFrames = 8192;

    /** `handOver` gives the engine this source's handle (kernel command 211). */
    explicit VXDAudioSource (std::function<void (uint32_t)> handOver = {});
    /** Only once the engine has let go (see Dispose). */
    ~VXDAudioSource() override;

    /** The end of a preview: once started, it is stopped and handed over, and
        freed when the engine lets go within the bound; else it is kept. */
    static void Dispose (std::unique_ptr<VXDAudioSource> source);

    /** Stops, lets the engine go of the old file, and starts decoding the
        new one (null: none) for an engine at `engineRate`. */
    void SetReader (std::unique_ptr<juce::AudioFormatReader> reader, double engineRate);

    void StartPreview();
    void start();
    void stop();
    bool isPlaying() const noexcept { return playing.load(); }
    void setGain (float gain) noexcept { gainValue.store (gain); }
    float getGain() const noexcept { return gainValue.load(); }
    bool WasPreviewStarted() const noexcept { return previewStarted; }
    bool IsInUse() const noexcept { return inUse.load(); }
    /** The file's length in seconds (0 without one). */
    double getLengthInSeconds() const noexcept;
    /** Waits for the worker to have decoded everything (tests; the view never waits). */
    bool WaitUntilDecoded (int timeoutMs);
    int64_t GetDecodedFrames() const noexcept { return decoded.load(); }
    uint32_t GetHandle() const noexcept { return handle; }
    /** Hands this source to the engine, playing or stopped as it is now. */
    void HandOver();
    /** The stop of the destructor: stopped, handed over, and waited for (bounded); true when the engine let go. */
    bool ReleaseFromEngine();
    /** The bound of that wait (tests shorten it). */
    void SetReleaseWaitMs (int ms) noexcept { releaseWaitMs = ms; }

    // PreviewSource (the audio thread).
    bool IsPlaying() const noexcept override { return playing.load(); }
    int64_t GetTotalLength() const noexcept override { return totalFrames.load(); }
    int64_t GetNextReadPosition() const noexcept override { return (int64_t) position.load(); }
    void SetNextReadPosition (int64_t frame) noexcept override { position.store ((double) frame); }
    void ReadNextBlock (float* mono, int frames) noexcept override;
    void SetInUse (bool used) noexcept override { inUse.store (used); }

private:
    class Decoder;
    struct Frames
    {
        std::vector<float> samples;
    };

    /** Ends decoding and frees the frames once the engine no longer reads them. */
    void DropFrames();

    std::function<void (uint32_t)> handOver;
    uint32_t handle = 0;
    std::unique_ptr<Decoder> decoder;
    std::unique_ptr<Frames> frames;
    std::atomic<const float*> samples { nullptr };
    std::atomic<int64_t> decoded { 0 };
    std::atomic<int64_t> totalFrames { 0 };
    std::atomic<double> position { 0.0 };
    std::atomic<double> step { 1.0 };
    std::atomic<float> gainValue { 1.0f };
    std::atomic<bool> playing { false };
    std::atomic<bool> inUse { false };
    double fileRate = 0.0;
    int releaseWaitMs = maxReleaseWaitMs;
    bool previewStarted = false;
};

} // namespace NORVELL_VEXEL
