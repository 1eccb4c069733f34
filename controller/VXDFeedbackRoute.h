#pragma once

#include <cmath>
#include <cstddef>

namespace NORVELL_VEXEL
{
/** One row of a feedback family's table: the parameter ids first to
    first + count - 1, and what the family does when one changes (with the
    id's index in the row). */
template <typename Family>
struct VXDFeedbackRoute
{
    int first;
    int count;
    void (*handle) (Family& family, int index, float value);

    /** The row of the table that takes `id`, run; false when none does. */
    template <size_t N>
    static bool Dispatch (const VXDFeedbackRoute (&routes)[N], Family& family, int id, float value)
    {
        for (const VXDFeedbackRoute& route : routes)
            if (id >= route.first && id < route.first + route.count)
            {
                route.handle (family, id - route.first, value);
                return true;
            }
        return false;
    }
};

/** A parameter value as a whole number (0 when it is not finite). */
inline int FeedbackInteger (float value) noexcept
{
    return std::isfinite (value) ? (int) std::lround (value < -1.0e6f ? -1.0e6f : value > 1.0e6f ? 1.0e6f : value) : 0;
}

} // namespace NORVELL_VEXEL
