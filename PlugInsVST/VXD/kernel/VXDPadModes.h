#pragma once

#include "KernelBase.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class VXDKernelBindings;

/** The controller's pad modes as the drum-machine kernel keeps them (pad mode
    parameter 3124: 0 play, 1 bank and pattern, 2 mute, 3 solo): on the way
    between modes the track solos and mutes are put away and brought back, so
    that the pads show one of them at a time; entering the bank mode counts the
    bars of the current pattern for the bar buttons; and erase puts the pad
    mode away while it is held. Audio thread. */
class VXDPadModes
{
public:
    static constexpr int trackCount = KernelBase::trackCount;

    static constexpr int padModePlay = 0;
    static constexpr int padModeBanks = 1;
    static constexpr int padModeMute = 2;
    static constexpr int padModeSolo = 3;

    explicit VXDPadModes (VXDKernelBindings& kernelBindings) noexcept : bindings (kernelBindings) {}

    VXDPadModes (const VXDPadModes&) = delete;
    VXDPadModes& operator= (const VXDPadModes&) = delete;

    /** The pad mode became `mode`. */
    void Apply (int mode) noexcept;
    /** Erase on: the pad mode is saved and set to play; off: a saved mode other
        than play comes back. */
    void ApplyErase (bool on) noexcept;

    /** The bars of the current pattern when the bank mode was entered (at least 1). */
    int GetBarsOnEntry() const noexcept { return barsOnEntry; }
    bool IsSoloSaved (int track) const noexcept { return savedSolo[track & 15] != 0; }
    bool IsMuteSaved (int track) const noexcept { return savedMute[track & 15] != 0; }

private:
    void SaveTrackFlags (int first, uint8_t* saved) noexcept;
    void ClearTrackFlags (int first) noexcept;
    void RestoreTrackFlags (int first, const uint8_t* saved) noexcept;

    VXDKernelBindings& bindings;

    int previousPadMode = 0;
    int padModeBeforeErase = 0;
    uint8_t savedSolo[trackCount] {};
    uint8_t savedMute[trackCount] {};
    bool solosSaved = false;
    bool mutesSaved = false;
    int barsOnEntry = 1;
};

} // namespace NORVELL_VEXEL
