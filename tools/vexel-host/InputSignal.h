#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexel_host
{
/** What the host feeds the plug-in's two inputs: silence, a sine (cosine on
    the right), a ramp, noise, or a WAV file (silence after its end). Each
    sample depends only on its position, so every slot hears the same. */
class InputSignal
{
public:
    /** "silence", "sine:HZ", "ramp", "noise" or "wav:FILE". False with a message. */
    bool Configure (const std::string& spec, double sampleRate, std::string& error);

    /** Writes `frames` frames from timeline position `start` into both channels. */
    void Fill (int64_t start, int frames, float* left, float* right) const noexcept;

    /** The longest input file read, in frames (2 x 64 MB of samples). */
    static constexpr int64_t maxWavFrames = int64_t (1) << 24;

private:
    enum class Kind { silence, sine, ramp, noise, wav };

    bool ReadWav (const std::string& name, std::string& error);

    Kind kind = Kind::silence;
    double sampleRate = 44100.0;
    double frequency = 440.0;
    std::vector<float> fileLeft, fileRight;
};

} // namespace vexel_host
