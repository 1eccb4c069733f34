#pragma once

namespace NORVELL_VEXEL
{
/** Each track answers the note of its pad: 60 for the first track, one up
    for each track after it. */
struct PadNote
{
    static constexpr int first = 60;
};

} // namespace NORVELL_VEXEL
