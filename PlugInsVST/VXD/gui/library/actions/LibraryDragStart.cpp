/*
 * Maps where a drag began to a Plan and carries nothing out itself: the caller reads the action,
 * then the field that goes with it, mode for a blink or row for a drag out.
 */
#include "LibraryDragStart.h"

#include "DropFeedback.h"

namespace NORVELL_VEXEL
{
LibraryDragStart::Plan LibraryDragStart::FromList (int kind, int bankEditRow, int patternEditRow) noexcept
{
    Plan plan;
    switch (kind)
    {
        case projectList: plan.action = Action::blink; plan.mode = DropFeedback::authorPicture; break;
        case bankList: plan.action = Action::blink; plan.mode = DropFeedback::bankRows; break;
        case patternList: plan.action = Action::blink; plan.mode = DropFeedback::patternRows; break;
        case bankEditList: plan.action = Action::dragBankOut; plan.row = bankEditRow; break;
        case patternEditList: plan.action = Action::dragPatternOut; plan.row = patternEditRow; break;
        // A kind outside the enum keeps Action::nothing and is the one case that leaves the cover
        // flow up.
        default: plan.hideCoverFlow = false; break;
    }
    return plan;
}

LibraryDragStart::Plan LibraryDragStart::FromIcon (bool singleDrum) noexcept
{
    Plan plan;
    plan.action = Action::blink;
    plan.mode = singleDrum ? DropFeedback::drumIcons : DropFeedback::kitIcon;
    return plan;
}

} // namespace NORVELL_VEXEL
