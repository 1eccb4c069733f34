/*
 * Decides what a click on a step column means and returns the answer as plain data; nothing is
 * edited here. Decide asks IsStepKey first, then fills either the step key part of the Edit or the
 * pattern action part.
 */
#include "StepToggleRule.h"

#include "StepGrid.h"

#include "VXD/commands/VXDPatternAction.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
bool StepToggleRule::IsStepKey (const Context& c) noexcept
{
    return c.track == c.selectedDrum && c.padMode != padSelectMode && ! c.tuneMode && ! c.songMode;
}

int StepToggleRule::NewTrigVelocity (const Context& c) noexcept
{
    if (! c.fixedVelocityOn)
        return defaultVelocity;
    // The cast drops the fraction: a setting of 0.5 gives 63.5 and so 63.
    return std::clamp ((int) (c.fixedVelocity * 127.0f), 0, 127);
}

StepToggleRule::Edit StepToggleRule::Decide (int column, bool on, const Context& c) noexcept
{
    Edit edit;
    edit.column = column;
    if (IsStepKey (c))
    {
        // The step, the action type and both values stay 0 here, so a caller has to test stepKey
        // before it reads them.
        edit.stepKey = true;
        return edit;
    }
    edit.step = StepGrid::StepOf (column, c.page);
    if (c.accentMode)
    {
        edit.actionType = VXDPatternAction::accent;
        edit.newValue = on ? 1u : 0u;
        edit.oldValue = c.oldAccent;
    }
    else
    {
        edit.actionType = VXDPatternAction::trig;
        edit.newValue = on ? (uint32_t) NewTrigVelocity (c) : 0u;
        edit.oldValue = c.oldVelocity;
    }
    return edit;
}

} // namespace NORVELL_VEXEL
