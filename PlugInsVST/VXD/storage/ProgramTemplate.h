#pragma once

#include <cstdint>
#include <vector>

namespace NORVELL_VEXEL
{
/** The three built-in programs a track starts from, one per sound generator,
    as program blobs: an analog voice (keyboard and the VCA pair), a physical
    model (a sample oscillator through an envelope) and a sample instrument
    (a sample player through two body shifters). Every module record is its
    kind's default with the module made present and the changes of its
    generator; each ends with two empty insert effects and the program header. */
struct ProgramTemplate
{
    static constexpr int analog = 1;
    static constexpr int physicalModel = 2;
    static constexpr int sample = 3;

    /** The blob of a generator 1 to 3 for track 1 to 16 (the track its
        assignable parameters target); `variant` adds the keyboard's velocity
        output into the amplitude input of envelope 0. Empty for any other
        generator. */
    static std::vector<uint8_t> Build (int generator, bool variant, int track);

    ProgramTemplate() = delete;
};

} // namespace NORVELL_VEXEL
