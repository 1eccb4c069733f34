#pragma once

#include "TrackProgramBuilder.h"

#include <span>

namespace NORVELL_VEXEL
{
/** The kit a fresh instance plays: kick, snare, closed and open hat, three
    toms, then the same seven drums again on tracks 8 to 14 and a second
    kick and snare on 15 and 16. Each open hat is choked by the closed hat
    next to it (they share a choke group). */
class FactoryKit
{
public:
    static constexpr int trackCount = 16;
    static constexpr int kickTrack = 1;
    static constexpr int snareTrack = 2;
    static constexpr int closedHatTrack = 3;
    static constexpr int openHatTrack = 4;
    static constexpr int lowTomTrack = 5;
    static constexpr int midTomTrack = 6;
    static constexpr int highTomTrack = 7;

    /** A stored parameter the kit needs (its choke groups, the returns' levels). */
    struct Setting
    {
        int id;
        float value;
    };

    /** The program of track 1 to 16 (other values are taken as 1). */
    static TrackProgramBuilder ForTrack (int track);
    static std::span<const Setting> GetSettings() noexcept;

    FactoryKit() = delete;
};

} // namespace NORVELL_VEXEL
