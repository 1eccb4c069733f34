#pragma once

#include <cstdint>
#include <optional>

namespace NORVELL_VEXEL
{
class VXDProgramPreset;

/** One of the four units of an assignable knob, decoded from the 15 words
    the program's assignment record keeps for it, and the ids of the track's
    three knob parameters ("Param 1" to "Param 3") the module editors follow. */
struct AssignmentEntry
{
    static constexpr int knobParameterBase = 142;
    static constexpr int knobParameterStride = 16;
    static constexpr int followedKnobs = 3;

    int type = 0;
    int track = 0;
    /** Instance of the module (the source of a connection); -1 when the words name none. */
    int module = -1;
    int parameter = -1;
    int minimum = 0, maximum = 0;
    int destination = -1;
    int sourcePort = 0, destinationPort = 0;
    int mode = 0;

    static AssignmentEntry Decode (const int16_t* words) noexcept;
    /** Unit `entry` of knob `knob` of the program; nothing outside 6 x 4. */
    static std::optional<AssignmentEntry> Read (const VXDProgramPreset& program, int knob, int entry) noexcept;

    /** The connection key of a connection unit. */
    uint32_t GetConnectionKey() const noexcept;
    /** The raw word an absolute knob value (0 to 1) gives. */
    int AbsoluteRaw (float knobValue) const noexcept;

    /** Parameter id of followed knob k (0 to 2) of track 1 to 16. */
    static int KnobParameterId (int track, int knob) noexcept { return track + knobParameterBase + knob * knobParameterStride; }
    /** The knob (0 to 2) a parameter id is of for this track, or -1. */
    static int KnobOfParameter (int track, int id) noexcept;
};

} // namespace NORVELL_VEXEL
