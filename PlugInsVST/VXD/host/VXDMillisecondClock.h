#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** A monotonic time in milliseconds for the controller edit state's timers;
    tests inject their own. Reading it must not allocate, lock or wait. */
class VXDMillisecondClock
{
public:
    virtual ~VXDMillisecondClock() = default;
    virtual int64_t GetMilliseconds() const noexcept = 0;

    /** The process's steady clock. */
    static const VXDMillisecondClock& GetSystemClock() noexcept;
};

} // namespace NORVELL_VEXEL
