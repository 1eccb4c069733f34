#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace NORVELL_VEXEL
{
struct Pattern;

/** Reads a Standard MIDI File into a pattern: the first track that holds
    notes gives the trigs (tracks chosen through a drum map, steps and shifts
    from the note times), its first time signature the pattern's length and
    time signature, and the resolution is the step grid that keeps the most
    of its notes within the pattern's 64 steps (sixteenths unless another
    grid keeps more). Keeps the time signature and bar count of the last
    import. */
class MidiPatternImporter
{
public:
    /** Denominators above 1/64 note give no step grid the pattern can hold. */
    static constexpr int maxDenominator = 64;

    struct Results
    {
        int denominator = 0;
        int numerator = 0;
        int bars = 0;
    };

    /** True when the file was read; the pattern is left as it was otherwise
        (an unreadable file, SMPTE or zero timing, a time signature with
        numerator 0 or a denominator finer than 1/64). */
    bool Import (Pattern& pattern, const juce::File& file, int mapType);
    bool Import (Pattern& pattern, juce::InputStream& stream, int mapType);
    bool Import (Pattern& pattern, const juce::MidiFile& file, int mapType);

    Results GetResults() const noexcept { return results; }
    void Reset() noexcept { results = {}; }

    /** Why the last import failed, empty after a successful one. */
    const juce::String& GetError() const noexcept { return error; }

private:
    bool Fail (const juce::String& why);

    Results results;
    juce::String error;
};

} // namespace NORVELL_VEXEL
