#pragma once

#include "VXD/formats/PatternStep.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The notes one track plays in the current step: rebuilt at every step start,
    consumed block by block. */
struct SequencerTrackState
{
    /** The note and at most nine repeats. */
    static constexpr int triggerCount = PatternStep::maxRepeat + 1;
    static constexpr double noTrigger = -1.0;

    float level = 0.0f;
    uint8_t accent = 0;
    uint8_t velocity = 0;       // 0 = no note in this step
    uint8_t repeatCount = 0;    // 0 = one note
    uint8_t repeatIndex = 0;    // next trigger to fire
    double triggers[triggerCount] = { noTrigger, noTrigger, noTrigger, noTrigger, noTrigger,
                                      noTrigger, noTrigger, noTrigger, noTrigger, noTrigger };

    void Clear() noexcept
    {
        level = 0.0f;
        repeatCount = 0;
        repeatIndex = 0;
        for (double& t : triggers)
            t = noTrigger;
    }

    /** Forgets the notes of this step that have not fired yet. */
    void ClearPending() noexcept
    {
        for (int i = repeatIndex; i < triggerCount; ++i)
            triggers[i] = noTrigger;
    }
};
} // namespace NORVELL_VEXEL
