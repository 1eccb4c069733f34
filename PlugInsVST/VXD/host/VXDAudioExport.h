#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace NORVELL_VEXEL
{
class VXDAudioProcessor;

/** The offline render of one pattern, or of the 16 patterns of a bank, into a
    16-bit stereo WAV file at the engine's rate, through the processor's own
    processing while real-time processing is suspended. Progress goes out as
    parameter 3823 (1 done, -1 failed or cancelled). The transport, the bank
    and pattern and the parameters the render changes are restored after.

    The file is written beside the target and moved over it only when it was
    written whole: a failed export is reported (a message box, posted to the
    message thread) and never leaves an empty file or loses the old one. */
class VXDAudioExport
{
public:
    static constexpr int blockFrames = 32;
    static constexpr int settleFrames = 96000;
    static constexpr int waitStepMs = 50;
    static constexpr int bitsPerSample = 16;
    static constexpr float progressStep = 0.02f;
    static constexpr int allPatterns = -1;
    /** As the bank: the song chain's patterns in order. */
    static constexpr int songBank = -2;

    using StopRequest = std::function<bool()>;

    /** `stopRequested` defaults to the calling thread's exit request. */
    explicit VXDAudioExport (VXDAudioProcessor& processor, StopRequest stopRequested = {});

    /** True when the file was written whole. `bank` 0-3 with `pattern` 0-15
        or -1 (the whole bank), or songBank for the song. Export thread. */
    bool ExportAudio (const juce::File& file, int bank, int pattern);

    /** Renders (bank, pattern) into the writer: settling, the pattern, and
        with "render decay" (3021) a second length for the tail. */
    void RenderPatternForExport (juce::AudioFormatWriter& writer, int bank, int pattern);

    /** Frames of `steps` steps at resolution `resolution`: sample rate x
        steps x 60 / (tempo x steps per beat), 0 when it cannot be worked out. */
    static int64_t PatternFrames (double sampleRate, int steps, int resolution, double tempo) noexcept;

    /** False once a block could not be written. */
    bool WroteEverything() const noexcept { return writesOk; }

private:
    enum class Phase
    {
        settle,
        pattern,
        decay
    };
    /** Renders `frames` frames; writes them unless settling. False when stopped early. */
    bool RenderPhase (juce::AudioFormatWriter* writer, int64_t frames, Phase phase);
    void SendProgress (float value, bool always);
    /** The (bank, pattern) pairs an export renders, in order. */
    std::vector<std::pair<int, int>> RenderOrder (int bank, int pattern) const;
    bool ShouldStop() const;
    void SetWithFlags (int id, float value, bool gui, bool kernel, bool controller, bool force);
    void Report (const juce::String& message);

    VXDAudioProcessor& processor;
    StopRequest stopRequested;
    float lastProgress = 0.0f;
    bool writesOk = true;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
};

} // namespace NORVELL_VEXEL
