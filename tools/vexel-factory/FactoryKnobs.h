#pragma once

#include "VXD/commands/TrackProgramBuilder.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

namespace vexel_tools
{
/** The six assignable knobs of a factory drum, written into its program's
    assignment record, with the names the project gives them. Each knob
    moves up to four targets (a word of a module record, or the amount of a
    connection) by the same number of steps, from `down` below the value the
    drum is built with to `up` above it: a pitch knob moves every tuned
    oscillator by the same semitones, a decay knob every envelope by the same
    ratio of time. The value at which the knob gives the built sound is the
    same for all its targets, so the knob's stored value gives the drum back
    as it was made. The first knob is the pitch: the keyboard of tune mode
    plays it. */
class FactoryKnobs
{
public:
    static constexpr int count = 6;
    static constexpr int targetsPerKnob = 4;
    static constexpr int pitchKnob = 0;

    /** A word of a module record, or with `destination` set the amount of the
        connection from output `column` of `instance` into input
        `destinationPort` of `destination`. */
    struct Target
    {
        int instance = -1;
        int column = 0;
        int destination = -1;
        int destinationPort = 0;
    };

    /** A knob's names and its targets' moves. `floor` keeps every target at
        or above that word, by moving less far down (gains and amounts never
        turn negative); -1 lets the targets go as far as `down` takes them. */
    struct Knob
    {
        const char* name = "";
        std::vector<Target> targets;
        int down = 0;
        int up = 0;
        int floor = -1;
    };

    FactoryKnobs() = delete;
};

/** A factory drum's program and the names of its six knobs. */
struct FactoryDrum
{
    NORVELL_VEXEL::TrackProgramBuilder program;
    std::array<juce::String, FactoryKnobs::count> knobNames {};

    explicit FactoryDrum (int track) : program (track) {}

    /** Knob `index` (0 to 5): false when it names a target the program lacks,
        more than four targets, or nothing to move. */
    bool Assign (int index, const FactoryKnobs::Knob& knob);
    /** True when all six knobs are assigned. */
    bool HasAllKnobs() const;
};

} // namespace vexel_tools
