/*
 * Supplies the shared millisecond clock on a steady time source, so the count never runs backwards
 * when the wall time changes.
 */
#include "VXDMillisecondClock.h"

#include <chrono>

namespace NORVELL_VEXEL
{
namespace
{
class SteadyClock final : public VXDMillisecondClock
{
public:
    int64_t GetMilliseconds() const noexcept override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds> (steady_clock::now().time_since_epoch()).count();
    }
};
} // namespace

const VXDMillisecondClock& VXDMillisecondClock::GetSystemClock() noexcept
{
    // Built on the first call.
    static const SteadyClock clock;
    return clock;
}

} // namespace NORVELL_VEXEL
