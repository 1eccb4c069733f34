#pragma once

#include "VXD/modules/runtime/EngineBlock.h"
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
    and pattern, the tempo and the parameters the render changes are restored
    after.

    An export first waits, rendering idle blocks itself, until a load still
    being sent has reached the engine, and plays at the project's own tempo,
    whatever tempo the host gave last. It starts from silence, its effects
    set up again from their records and the engine's generator from its
    seed, so that it gives the same file every time; each pattern then plays
    as the sequencer plays it after the same stop.

    The file is written beside the target and moved over it only when it was
    written whole: a failed export is reported (a message box, posted to the
    message thread) and never leaves an empty file or loses the old one. */
class VXDAudioExport
{
public:
    static constexpr int blockFrames = EngineBlock::frames;
    static constexpr int settleFrames = 96000;
    static constexpr int waitStepMs = 50;
    static constexpr int bitsPerSample = 16;
    static constexpr float progressStep = 0.02f;
    static constexpr int allPatterns = -1;
    /** As the bank: the song chain's patterns in order. */
    static constexpr int songBank = -2;
    /** How long a load still being sent is waited for, and the slice between idle blocks. */
    static constexpr int loadWaitMs = 30000;
    static constexpr int loadWaitSliceMs = 2;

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
    /** Renders idle blocks until nothing is left to send to the engine or
        the export is stopped; false when the wait ran out. */
    bool WaitForLoad();
    /** The engine state an export starts from. */
    void StartFromSilence();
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
