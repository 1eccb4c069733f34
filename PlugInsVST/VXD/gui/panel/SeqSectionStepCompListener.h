#pragma once

namespace NORVELL_VEXEL
{
/** The owner of the panel's step strip, told of steps pressed while the
    engine asks for step input (3143). */
class SeqSectionStepCompListener
{
public:
    virtual ~SeqSectionStepCompListener() = default;
    /** Whether the owner took the step. */
    virtual bool StepPressed (int step) = 0;
};

} // namespace NORVELL_VEXEL
