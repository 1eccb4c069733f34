#include "InputSignal.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>

namespace vexel_host
{
bool InputSignal::Configure (const std::string& spec, double rate, std::string& error)
{
    sampleRate = rate;
    if (spec == "silence")
        kind = Kind::silence;
    else if (spec == "ramp")
        kind = Kind::ramp;
    else if (spec == "noise")
        kind = Kind::noise;
    else if (spec.rfind ("sine:", 0) == 0)
    {
        char* end = nullptr;
        frequency = std::strtod (spec.c_str() + 5, &end);
        if (end == spec.c_str() + 5 || *end != 0 || ! (frequency > 0.0) || frequency >= rate / 2)
        {
            error = "--input sine:HZ takes a frequency below half the sample rate";
            return false;
        }
        kind = Kind::sine;
    }
    else if (spec.rfind ("wav:", 0) == 0)
    {
        const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (spec.substr (4))));
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));
        constexpr juce::int64 maxFrames = juce::int64 (1) << 26;
        if (reader == nullptr || reader->numChannels < 1 || reader->lengthInSamples < 0 || reader->lengthInSamples > maxFrames)
        {
            error = "cannot read input WAV file '" + spec.substr (4) + "'";
            return false;
        }
        const auto frames = (int) reader->lengthInSamples;
        juce::AudioBuffer<float> buffer (2, std::max (frames, 1));
        buffer.clear();
        reader->read (&buffer, 0, frames, 0, true, true);
        fileLeft.assign (buffer.getReadPointer (0), buffer.getReadPointer (0) + frames);
        fileRight.assign (buffer.getReadPointer (1), buffer.getReadPointer (1) + frames);
        kind = Kind::wav;
    }
    else
    {
        error = "unknown --input '" + spec + "' (silence, sine:HZ, ramp, noise, wav:FILE)";
        return false;
    }
    return true;
}

void InputSignal::Fill (int64_t start, int frames, float* left, float* right) const noexcept
{
    for (int i = 0; i < frames; ++i)
    {
        const auto position = start + i;
        float l = 0.0f, r = 0.0f;
        switch (kind)
        {
            case Kind::silence:
                break;
            case Kind::sine:
            {
                const auto phase = 2.0 * M_PI * frequency * double (position) / sampleRate;
                l = float (0.5 * std::sin (phase));
                r = float (0.5 * std::cos (phase));
                break;
            }
            case Kind::ramp:
                l = float (position % 1000) / 1000.0f;
                r = -l;
                break;
            case Kind::noise:
            {
                auto x = uint32_t (position) * 196314165u + 907633515u;
                x ^= x >> 15;
                l = float (int32_t (x)) / 4294967296.0f;
                r = -l;
                break;
            }
            case Kind::wav:
                if (position >= 0 && position < (int64_t) fileLeft.size())
                {
                    l = fileLeft[size_t (position)];
                    r = fileRight[size_t (position)];
                }
                break;
        }
        left[i] = l;
        right[i] = r;
    }
}

} // namespace vexel_host
