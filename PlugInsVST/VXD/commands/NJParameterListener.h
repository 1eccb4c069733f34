#pragma once

namespace NORVELL_VEXEL
{
/** A receiver of parameter changes, on the message thread. */
class NJParameterListener
{
public:
    virtual ~NJParameterListener() = default;
    virtual void parameterChanged (int id, float value) = 0;
    /** Notices posted with an id of 100000 or more, as id - 100000. */
    virtual void parameterChangedExtended (int id, float value) {}
};

} // namespace NORVELL_VEXEL
