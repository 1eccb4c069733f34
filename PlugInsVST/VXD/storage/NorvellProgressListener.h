#pragma once

namespace NORVELL_VEXEL
{
/** Receives the progress of a long library operation (an import, a new
    project), as a fraction from 0 to 1. */
class NorvellProgressListener
{
public:
    virtual ~NorvellProgressListener() = default;
    virtual void SetProgress (double fraction) = 0;
};

} // namespace NORVELL_VEXEL
