#pragma once

namespace NORVELL_VEXEL
{
/** Whether a processor took the last state it was given, found by a dynamic
    cast; the toolkit's setStateInformation has no result of its own. A
    processor without it is taken to have read every state. */
class StateLoadOutcome
{
public:
    virtual ~StateLoadOutcome() = default;

    /** False when the last state given was refused and the instance kept its own. */
    virtual bool WasLastStateTaken() const = 0;
};

} // namespace NORVELL_VEXEL
