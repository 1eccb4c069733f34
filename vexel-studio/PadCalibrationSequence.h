#pragma once

#include <array>
#include <mutex>

namespace NORVELL_STUDIO
{
/** The order of the pad calibration: the start (command 23), then for each
    pad 0 to 7 its first, second and third hit (commands 18, 19, 20 with the
    pad's index), each step only once the controller has acknowledged the one
    before. The acknowledgements move the state; the steps are taken after
    them, so a second acknowledgement before a step was taken moves it on
    again. Any thread. */
class PadCalibrationSequence
{
public:
    static constexpr int startCommand = 23;
    static constexpr int firstHitCommand = 18;
    static constexpr int secondHitCommand = 19;
    static constexpr int thirdHitCommand = 20;
    static constexpr int padCount = 8;
    static constexpr int firstPadLight = 53;

    struct Step
    {
        enum Kind
        {
            nothing,  // no step in the present state
            sendHit,  // light the pads, send (command, pad), show (pad, step)
            finished, // every pad is done
        };
        Kind kind = nothing;
        int command = 0;
        int pad = 0;
        int step = 0;
        /** Pads up to and including the current one are lit. */
        std::array<bool, padCount> lights {};
    };

    /** The start is being sent: the state becomes 23 with pad 0. */
    void Start();
    /** The controller acknowledged a step: true when the state moved on. */
    bool Acknowledge();
    /** What to do now. */
    Step Next() const;

    int GetState() const;
    int GetPad() const;

private:
    mutable std::mutex lock;
    int state = firstHitCommand;
    int pad = 0;
};

} // namespace NORVELL_STUDIO
