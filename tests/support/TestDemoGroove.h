#pragma once

#include "VXD/formats/PatternStore.h"

#include <span>

namespace vexel_test
{
/** A groove for the tests to play in bank 0, pattern 0 of a project: two
    bars of sixteenths at 120 BPM for the drum kit of DrumVoiceRecipes (kick,
    snare, closed and open hat, toms), with accents, a hat ratchet (a
    repeat), a snare ghost note pushed late (a shifted step), a tom fill and
    the closed hat's filter cutoff automated over the bars. */
class TestDemoGroove
{
public:
    static constexpr int bank = 0;
    static constexpr int pattern = 0;
    static constexpr int length = 32;
    static constexpr float tempo = 120.0f;
    static constexpr int kickTrack = 0;
    static constexpr int snareTrack = 1;
    static constexpr int closedHatTrack = 2;
    static constexpr int openHatTrack = 3;
    static constexpr int ratchetStep = 14;
    static constexpr int shiftedStep = 15;
    static constexpr uint8_t shiftedPosition = 176;
    static constexpr int automatedLane = NORVELL_VEXEL::PatternStep::cutoffLane;

    /** A stored parameter the groove relies on (its lane enables). */
    struct Setting
    {
        int id;
        float value;
    };

    /** Writes the groove over bank 0 pattern 0 of `store`. */
    static void Write (NORVELL_VEXEL::PatternStore& store) noexcept;
    static std::span<const Setting> GetSettings() noexcept;

    TestDemoGroove() = delete;
};

} // namespace vexel_test
