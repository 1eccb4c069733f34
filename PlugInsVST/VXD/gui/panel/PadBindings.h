#pragma once

namespace NORVELL_VEXEL
{
/** The decisions of the eight on-screen pads: which parameter a pad is bound
    to, which track it shows, the velocity of a click or a held pad, and how a
    pad looks in each pad mode. */
class PadBindings
{
public:
    static constexpr int padCount = 8;
    static constexpr int firstPadParameter = 3125;

    enum PadMode
    {
        play = 0,
        select = 1,
        mute = 2,
        solo = 3
    };

    /** The pad-press parameter of a pad, whichever bank it shows: the eight
        parameters after the first are the bank and pattern selections, so a
        pad showing tracks 9-16 must not reach them. */
    static int PadParameter (int padIndex) noexcept { return firstPadParameter + ((padIndex % padCount) + padCount) % padCount; }
    /** The track a pad column shows. */
    static int TrackOf (int column, bool firstBank) noexcept { return column + (firstBank ? 0 : padCount); }
    /** The column a track is shown in, or -1 when it is in the other bank. */
    static int ColumnOf (int track, bool firstBank) noexcept;
    /** Velocity 0-127 from a point `y` on a pad `height` high: the top 15
        pixels give 127, the last 15 give 0. */
    static int Velocity (int height, float y) noexcept;
    /** The selected drum of parameter 3116. */
    static int DrumOf (float selectedDrumValue) noexcept;
    /** The value of 3116 that selects drum d. */
    static float SelectedDrumValue (int drum) noexcept { return (float) drum * (1.0f / 15.0f); }

    struct PadLook
    {
        bool on = false;
        bool enabled = true;
        /** False when the toggle state is left as it is. */
        bool setsToggle = true;
    };

    /** A pad's state on refresh: in mute or solo mode it shows its track's
        mute or solo; in select mode whether it is the selected drum; in play
        mode it is faded when muted or silenced by another solo. */
    static PadLook Look (int mode, bool muted, bool soloed, bool anySolo, bool selected) noexcept;

    PadBindings() = delete;
};

} // namespace NORVELL_VEXEL
