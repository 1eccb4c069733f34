#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>

namespace NORVELL_VEXEL
{
/** The full-size panel's six encoders of the selected drum: what each binds
    and shows, and where it sits. */
class InstrumentEditBindings
{
public:
    enum Encoder
    {
        volume,
        pan,
        aux1,
        aux2,
        cutoff,
        reso,
        encoderCount
    };

    struct Binding
    {
        int parameter = -1;
        int motion = -1;
    };

    /** The encoder's track parameter and motion parameter for drum d; none past track 15. */
    static std::optional<Binding> For (Encoder encoder, int drum) noexcept;
    /** The selected drum's mirror the encoder shows (3117-3122). */
    static int MirrorOf (Encoder encoder) noexcept;
    /** The encoder that shows a mirror id, or -1. */
    static int EncoderShowing (int mirrorId) noexcept;
    static juce::Point<int> TopLeft (Encoder encoder) noexcept;
    static double Skew (Encoder encoder) noexcept { return (encoder == aux1 || encoder == aux2) ? 0.3 : 1.0; }
    /** The drum of 3116, as the unsigned byte the engine keeps. */
    static int DrumOf (float selectedDrumValue) noexcept;

    InstrumentEditBindings() = delete;
};

} // namespace NORVELL_VEXEL
