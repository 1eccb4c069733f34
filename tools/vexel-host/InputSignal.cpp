/*
 * Generates the host's test input. Configure parses the specification once and, for a WAV file,
 * loads all of its samples into memory. Fill then computes each frame from its absolute position
 * and changes no state, so blocks of different sizes join without a seam and the same range can be
 * asked for again with the same result.
 */
#include "InputSignal.h"

#include "platform/files/RegularFile.h"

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
        // Refuses a missing number, text after the number, zero, negative values and NaN, and
        // anything from half the rate up: at 44100 Hz, 22050 is already too high.
        if (end == spec.c_str() + 5 || *end != 0 || ! (frequency > 0.0) || frequency >= rate / 2)
        {
            error = "--input sine:HZ takes a frequency below half the sample rate";
            return false;
        }
        kind = Kind::sine;
    }
    else if (spec.rfind ("wav:", 0) == 0)
    {
        // The file is read before the kind changes, so the wav kind is chosen only once its
        // samples are loaded.
        if (! ReadWav (spec.substr (4), error))
            return false;
        kind = Kind::wav;
    }
    else
    {
        error = "unknown --input '" + spec + "' (silence, sine:HZ, ramp, noise, wav:FILE)";
        return false;
    }
    return true;
}

bool InputSignal::ReadWav (const std::string& name, std::string& error)
{
    const auto fail = [&] (const std::string& why) {
        error = "cannot read input WAV file '" + name + "': " + why;
        return false;
    };
    if (name.empty())
        return fail ("no file named");
    // A relative name is resolved against the working directory; an absolute path is taken as it
    // is.
    const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (name)));
    if (! file.existsAsFile())
        return fail ("no such file");
    // Only a regular file, never opened by an open that can wait (a pipe in its place).
    constexpr size_t maxWavBytes = (size_t) maxWavFrames * 2 * 8 + (1 << 20);
    // The byte limit allows two channels of 8-byte samples at the longest length, 256 MB, plus 1
    // MB for the file's other chunks.
    std::string bytes, why;
    if (! platform::RegularFile::ReadAll (file.getFullPathName().toStdString(), maxWavBytes, bytes, why))
        return fail (why);
    // The stream reads from `bytes` without copying (the false), so `bytes` has to outlive the
    // reader.
    auto stream = std::make_unique<juce::MemoryInputStream> (bytes.data(), bytes.size(), false);

    juce::WavAudioFormat format;
    // Ownership of the stream passes to the format here; the true has it deleted even when no
    // reader can be made.
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream.release(), true));
    if (reader == nullptr || reader->numChannels < 1)
        return fail ("not a WAV file");
    // Checked before any sample memory is allocated; the limit also keeps the length within the
    // int used below.
    if (reader->lengthInSamples < 0 || reader->lengthInSamples > maxWavFrames)
        return fail ("longer than " + std::to_string (maxWavFrames) + " frames");

    // Read straight into the two channels: a mono file is heard on both.
    const auto frames = (int) reader->lengthInSamples;
    fileLeft.assign (size_t (frames), 0.0f);
    fileRight.assign (size_t (frames), 0.0f);
    if (frames > 0)
    {
        float* channels[2] = { fileLeft.data(), fileRight.data() };
        // This buffer owns nothing: it refers to the two vectors, so the read below fills them
        // directly.
        juce::AudioBuffer<float> buffer (channels, 2, frames);
        if (! reader->read (&buffer, 0, frames, 0, true, true))
            return fail ("its samples cannot be read");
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
                // The phase comes from the absolute position instead of a running sum, so it
                // neither drifts nor jumps between blocks. The peak is 0.5.
                const auto phase = 2.0 * M_PI * frequency * double (position) / sampleRate;
                l = float (0.5 * std::sin (phase));
                r = float (0.5 * std::cos (phase));
                break;
            }
            case Kind::ramp:
                // Climbs from 0 to 0.999 and starts again every 1000 samples: position 1250 gives
                // 0.25 on the left and -0.25 on the right.
                l = float (position % 1000) / 1000.0f;
                r = -l;
                break;
            case Kind::noise:
            {
                // Scrambles the position with wrapping 32-bit arithmetic, so noise needs no
                // generator state. The sequence repeats after 2^32 positions.
                auto x = uint32_t (position) * 196314165u + 907633515u;
                x ^= x >> 15;
                // A signed 32-bit value divided by 2^32 lies between -0.5 and 0.5.
                l = float (int32_t (x)) / 4294967296.0f;
                r = -l;
                break;
            }
            case Kind::wav:
                // Positions before the file's start stay silent, as do those after its end.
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
