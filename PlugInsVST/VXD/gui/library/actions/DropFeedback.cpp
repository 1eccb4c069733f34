/*
 * Blinks one kind of highlight on the target for as long as Tick keeps being called within the
 * time limit. Start picks the mode, each Tick adds tickMs and flips the blink, and Stop switches
 * everything off once lastingMs is exceeded or a new Start comes.
 */
#include "DropFeedback.h"

namespace NORVELL_VEXEL
{
void DropFeedback::Start (int newMode)
{
    Stop();
    mode = newMode;
    running = true;
}

void DropFeedback::Stop()
{
    if (! running)
        return;
    running = false;
    target.SetPatternEditRowDimmed (false, -1);
    target.SetBankEditRowDimmed (false, -1);
    target.SetAuthorDimmed (false);
    target.SetDrumIconOn (-1, false);
    target.SetKitIconOn (false);
    // Start does not reset these itself, so the next run relies on finding them at zero and off.
    elapsedMs = 0;
    blinkOn = false;
}

bool DropFeedback::Tick()
{
    if (! running)
        return false;
    elapsedMs += tickMs;
    if (elapsedMs > lastingMs)
    {
        Stop();
        return false;
    }
    blinkOn = ! blinkOn;
    switch (mode)
    {
        case drumIcons: target.SetDrumIconOn (feedbackDrum, blinkOn); break;
        case patternRows:
            target.SetPatternEditRowDimmed (blinkOn, feedbackPatternRow);
            // The bank row blinks along only when a particular pattern row is set.
            if (feedbackPatternRow != -1)
                target.SetBankEditRowDimmed (blinkOn, feedbackBankRow);
            break;
        case bankRows: target.SetBankEditRowDimmed (blinkOn, feedbackBankRow); break;
        case authorPicture: target.SetAuthorDimmed (blinkOn); break;
        case kitIcon: target.SetKitIconOn (blinkOn); break;
        default: break;
    }
    return true;
}

} // namespace NORVELL_VEXEL
