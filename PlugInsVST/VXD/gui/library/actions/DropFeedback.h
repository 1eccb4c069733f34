#pragma once

#include "DropFeedbackTarget.h"

namespace NORVELL_VEXEL
{
/** The blinking of the possible drop targets while something is dragged or
    loaded: the screen starts it with a mode, ticks it from its 200 ms timer
    and stops it at a drop; it stops itself after about 3 seconds. */
class DropFeedback
{
public:
    enum Mode
    {
        patternRows = 0,
        drumIcons = 1,
        authorPicture = 2,
        bankRows = 3,
        kitIcon = 4,
    };

    static constexpr int tickMs = 200;
    static constexpr int lastingMs = 3000;

    explicit DropFeedback (DropFeedbackTarget& target) : target (target) {}

    /** Stops a running blink, then starts `mode`; the screen starts its timer at tickMs. */
    void Start (int mode);
    /** Only while running: every target undimmed and switched off. The screen stops its timer. */
    void Stop();
    /** One timer tick; false when the blink has ended (the screen stops its timer). */
    bool Tick();

    bool IsRunning() const noexcept { return running; }
    bool IsBlinkOn() const noexcept { return blinkOn; }
    int GetMode() const noexcept { return mode; }

    int feedbackPatternRow = -1;
    int feedbackBankRow = -1;
    int feedbackDrum = -1;

private:
    DropFeedbackTarget& target;
    int mode = patternRows;
    int elapsedMs = 0;
    bool running = false;
    bool blinkOn = false;
};

} // namespace NORVELL_VEXEL
