#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The play position the host binding reports to the processor, worked out
    from the host's transport (tempo, meter, play state, position in ticks of
    960000 a quarter note) and its time code (frame-rate code, frame offset). */
class HostPlayPosition
{
public:
    static constexpr double ticksPerQuarterNote = 960000.0;
    /** Kind reported for a frame-rate code the host does not define. */
    static constexpr int unknownFrameRateKind = 99;

    struct FrameRate
    {
        /** 0 24 fps, 1 25, 2 29.97, 3 30, 4 29.97 drop, 5 30 drop, 99 none of these. */
        int kind = unknownFrameRateKind;
        double framesPerSecond = 24.0;
    };

    struct Fields
    {
        double tempo = 120.0;
        int numerator = 4;
        int denominator = 4;
        double timeInSeconds = 0.0;
        double editOriginTime = 0.0;
        double ppqPosition = 0.0;
        double ppqPositionOfLastBarStart = 0.0;
        FrameRate frameRate;
        bool isPlaying = false;
        bool isRecording = false;
    };

    /** Host codes 1 to 7; any other code gives the unknown kind at 24 fps. */
    static FrameRate FrameRateFromCode (int32_t code) noexcept;

    static Fields Compute (double tempo, int numerator, int denominator, bool playing, int64_t ticks,
                           int32_t frameRateCode, int64_t frameOffset) noexcept;

    /** The toolkit's form; 23.976 fps is the 24 fps kind with pull-down. */
    static juce::AudioPlayHead::PositionInfo ToPositionInfo (const Fields& fields);
};

} // namespace NORVELL_VEXEL
