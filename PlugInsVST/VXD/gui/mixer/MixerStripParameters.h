#pragma once

namespace NORVELL_VEXEL
{
/** The parameters a mixer strip binds, by strip index: 0 to 15 the tracks,
    16 and 17 the returns, 18 the master. Ids that a strip does not have
    come back as noParameter. */
class MixerStripParameters
{
public:
    static constexpr int noParameter = -1;
    static constexpr int trackStrips = 16;
    static constexpr int firstReturnStrip = 16;
    static constexpr int masterStrip = 18;
    static constexpr int stripCount = 19;

    static bool IsTrack (int strip) noexcept { return strip >= 0 && strip < trackStrips; }
    static bool IsReturn (int strip) noexcept { return strip == firstReturnStrip || strip == firstReturnStrip + 1; }
    /** 2 for tracks and the master, 1 for a return, 0 outside. */
    static int SlotCount (int strip) noexcept;

    static int Volume (int strip) noexcept;
    static int VolumeMotion (int strip) noexcept;
    static int Pan (int strip) noexcept;
    static int PanMotion (int strip) noexcept;
    static int Send (int strip, int send) noexcept;
    static int SendMotion (int strip, int send) noexcept;
    static int Routing (int strip) noexcept;
    /** The knob-space bypass parameter of a slot (its base + 10). */
    static int Bypass (int strip, int slot) noexcept;
    /** The slot's effect-kind parameter (raw, kind - 22): 838 + t / 854 + t,
        836 / 837 for the returns, 834 / 835 for the master. */
    static int EffectKind (int strip, int slot) noexcept;

    MixerStripParameters() = delete;
};

} // namespace NORVELL_VEXEL
