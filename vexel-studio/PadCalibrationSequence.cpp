/*
 * Holds the calibration's position as a command and a pad index, guarded together by one mutex so
 * that a reader never sees a half-made move. Start resets the position and Acknowledge advances
 * it. Next only reads it, so asking twice without an acknowledgement gives the same step.
 */
#include "PadCalibrationSequence.h"

namespace NORVELL_STUDIO
{
void PadCalibrationSequence::Start()
{
    const std::lock_guard<std::mutex> guard (lock);
    state = startCommand;
    pad = 0;
}

bool PadCalibrationSequence::Acknowledge()
{
    const std::lock_guard<std::mutex> guard (lock);
    if (pad >= padCount)
        return false; // done: later acknowledgements are ignored
    switch (state)
    {
        case startCommand: state = firstHitCommand; return true;
        case firstHitCommand: state = secondHitCommand; return true;
        case secondHitCommand: state = thirdHitCommand; return true;
        case thirdHitCommand:
            // The third hit leads to the next pad's first. After pad 7 the index becomes 8, which
            // Next reports as finished.
            state = firstHitCommand;
            ++pad;
            return true;
        default: return false;
    }
}

PadCalibrationSequence::Step PadCalibrationSequence::Next() const
{
    const std::lock_guard<std::mutex> guard (lock);
    Step step;
    if (pad >= padCount)
    {
        step.kind = Step::finished;
        return step;
    }
    // Until the start command is acknowledged there is no hit to send, so the kind stays nothing.
    if (state < firstHitCommand || state > thirdHitCommand)
        return step;
    step.kind = Step::sendHit;
    step.command = state;
    step.pad = pad;
    // Command 19 gives 19 - 18 = 1, the second hit.
    step.step = state - firstHitCommand;
    for (int i = 0; i < padCount; ++i)
        step.lights[(size_t) i] = i <= pad;
    return step;
}

int PadCalibrationSequence::GetState() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return state;
}

int PadCalibrationSequence::GetPad() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return pad;
}

} // namespace NORVELL_STUDIO
