#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace NORVELL_VEXEL
{
/** The stored values of an effect slot follow its record: its kind, the
    knobs of its main page and of its full page as the record holds their
    words, its bypass and its mix. A project's send stores them so, and the
    factory library is written with the same values, so a project loaded and
    saved again keeps them as they were. */
class EffectSlotValues
{
public:
    /** The stored parameters of a slot: its kind and its two knob pages. */
    struct Ids
    {
        int kind = -1;
        int mainKnobs = -1;
        int fullKnobs = -1;
    };

    static constexpr int mainPageKnobs = 10;
    static constexpr int fullPageKnobs = 16;

    /** The slot's parameters: slots 0 and 1 of track 1 to 16, or of the
        project (track 0) in instance order: master 1, master 2, return 1,
        return 2. All -1 for any other slot. */
    static Ids ParametersOf (int track, int slot) noexcept;

    /** (id, value) of every stored value of the slot, from its container
        record; empty for a slot ParametersOf does not know and for one the
        program does not use (whose stored values stay as they are). */
    static std::vector<std::pair<int, float>> FromRecord (int track, int slot, std::span<const int16_t> record);

    EffectSlotValues() = delete;
};

} // namespace NORVELL_VEXEL
