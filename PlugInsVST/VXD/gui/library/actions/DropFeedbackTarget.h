#pragma once

namespace NORVELL_VEXEL
{
/** What the drop feedback blinks, implemented by the library screen. */
class DropFeedbackTarget
{
public:
    virtual ~DropFeedbackTarget() = default;

    /** Modes 0 and 3: dims (or undims) a row of the pattern edit list (-1 = every row). */
    virtual void SetPatternEditRowDimmed (bool dimmed, int row) = 0;
    /** Modes 0 and 3: the same for the bank edit list. */
    virtual void SetBankEditRowDimmed (bool dimmed, int row) = 0;
    /** Mode 1: a current drum icon's toggle state, without notification (-1 = all 16). */
    virtual void SetDrumIconOn (int drum, bool on) = 0;
    /** Mode 2: the author picture drawn at half opacity while dimmed. */
    virtual void SetAuthorDimmed (bool dimmed) = 0;
    /** Mode 4: the current kit icon's toggle state, without notification. */
    virtual void SetKitIconOn (bool on) = 0;
};

} // namespace NORVELL_VEXEL
