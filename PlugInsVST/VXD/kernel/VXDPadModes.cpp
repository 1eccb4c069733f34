/*
 * Switches the track solo and mute flags when the controller's pad mode changes, and parks the pad
 * mode while erase is held. A mode change is handled by comparing the new mode with the remembered
 * previous one: flags of the mode being left are copied into a saved array, and a later return to
 * that mode can write them back. Two booleans tell whether each saved array holds flags still
 * waiting to be restored. Erase works through the pad mode parameter rather than by touching the
 * flags itself.
 */
#include "VXDPadModes.h"

#include "KernelParameterMath.h"
#include "VXDKernelBindings.h"

#include "VXD/formats/PatternHeader.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/parameters/ParameterId.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
using KernelParameterMath::ToInt;
} // namespace

// The flags of one kind have consecutive parameter ids, one per track, so `first` is the id of
// track 0. Any non-zero value is kept as 1.
void VXDPadModes::SaveTrackFlags (int first, uint8_t* saved) noexcept
{
    for (int t = 0; t < trackCount; ++t)
        saved[t] = bindings.ReadParameter (first + t) != 0.0f ? 1 : 0;
}

void VXDPadModes::ClearTrackFlags (int first) noexcept
{
    // Tracks already off are not written, so no needless parameter change is made for them.
    for (int t = 0; t < trackCount; ++t)
        if (bindings.ReadParameter (first + t) != 0.0f)
            bindings.SetKernelParameter (first + t, 0.0f);
}

// Tracks saved as 0 are switched off as well, so the result matches the saved set exactly and is
// not merged with the flags now set.
void VXDPadModes::RestoreTrackFlags (int first, const uint8_t* saved) noexcept
{
    for (int t = 0; t < trackCount; ++t)
    {
        const float wanted = saved[t] != 0 ? 1.0f : 0.0f;
        if (bindings.ReadParameter (first + t) != wanted)
            bindings.SetKernelParameter (first + t, wanted);
    }
}

void VXDPadModes::Apply (int mode) noexcept
{
    // Choosing banks, mute or solo ends erase. Play is exempt because ApplyErase itself sets the
    // pad mode to play when erase begins, and that must not end the erase just started.
    if (bindings.ReadParameter (P::erase) != 0.0f && mode != padModePlay)
    {
        // Leaving erase here must not bring the mode saved with it back.
        padModeBeforeErase = 0;
        bindings.SetKernelParameter (P::erase, 0.0f);
    }
    const int previous = previousPadMode;
    switch (mode)
    {
        case padModePlay:
            if (previous == padModeSolo)
            {
                // The flags are saved before they are cleared. In the other order the saved set
                // would be all zeros and a later return to solo would restore nothing.
                SaveTrackFlags (P::trackSolo, savedSolo);
                solosSaved = true;
                ClearTrackFlags (P::trackSolo);
            }
            else if (previous == padModeMute)
            {
                SaveTrackFlags (P::trackMute, savedMute);
                mutesSaved = true;
                ClearTrackFlags (P::trackMute);
            }
            break;

        case padModeBanks:
        {
            // Unlike the way to play, entering the bank mode saves the flags but leaves them
            // active, so the solos or mutes keep their effect.
            if (previous == padModeSolo)
            {
                SaveTrackFlags (P::trackSolo, savedSolo);
                solosSaved = true;
            }
            else if (previous == padModeMute)
            {
                SaveTrackFlags (P::trackMute, savedMute);
                mutesSaved = true;
            }
            if (bindings.patternReader != nullptr)
            {
                const int bank = bindings.CurrentBank();
                const int pattern = bindings.CurrentPattern();
                uint8_t numerator = 4, denominator = 4;
                bindings.patternReader->GetTimeSignature ((uint8_t) bank, (uint8_t) pattern, numerator, denominator);
                const int resolution = std::min<int> (bindings.patternReader->GetPatternResolution ((uint8_t) bank, (uint8_t) pattern),
                                                      PatternHeader::maxResolution);
                // The time signature gives quarters per bar, and the table turns them into steps.
                // In 7/8 with 4 steps per quarter this is 7 * 4 / 8 * 4 = 14, so a pattern of 64
                // steps counts as 64 / 14, cut to 4 bars.
                const double stepsPerBar = (double) std::max<int> (numerator, 1) * 4.0 / (double) std::max<int> (denominator, 1)
                                         * (double) StepsPerQuarterTable[resolution];
                const int length = bindings.patternReader->GetPatternLength ((uint8_t) bank, (uint8_t) pattern);
                barsOnEntry = std::max (1, stepsPerBar > 0.0 ? (int) ((double) length / stepsPerBar) : 1);
            }
            break;
        }

        case padModeMute:
        case padModeSolo:
        {
            // One of mute and solo is shown on the pads; the other is put away.
            const bool solo = mode == padModeSolo;
            const int away = solo ? P::trackMute : P::trackSolo;
            const int shown = solo ? P::trackSolo : P::trackMute;
            uint8_t* awaySaved = solo ? savedMute : savedSolo;
            uint8_t* shownSaved = solo ? savedSolo : savedMute;
            bool& awayIsSaved = solo ? mutesSaved : solosSaved;
            bool& shownIsSaved = solo ? solosSaved : mutesSaved;
            // A set that is already put away is not saved again, because its live flags have been
            // cleared since and would overwrite the saved ones with zeros.
            if (! awayIsSaved && previous != mode)
            {
                SaveTrackFlags (away, awaySaved);
                awayIsSaved = true;
            }
            ClearTrackFlags (away);
            // After the bank mode the saved flags are not written back. Each track marked in them
            // is unmarked and its live flag switched off, while flags on other tracks stay as they
            // are.
            if (previous == padModeBanks)
            {
                for (int t = 0; t < trackCount; ++t)
                    if (shownSaved[t] != 0)
                    {
                        shownSaved[t] = 0;
                        if (bindings.ReadParameter (shown + t) != 0.0f)
                            bindings.SetKernelParameter (shown + t, 0.0f);
                    }
            }
            else if (shownIsSaved)
            {
                RestoreTrackFlags (shown, shownSaved);
                shownIsSaved = false;
            }
            break;
        }

        default:
            break;
    }
    // Set last, since the switch needs the old mode. An unknown mode changes no flags but is still
    // remembered here.
    previousPadMode = mode;
}


void VXDPadModes::ApplyErase (bool on) noexcept
{
    if (on)
    {
        padModeBeforeErase = ToInt (bindings.ReadParameter (P::shift));
        bindings.SetKernelParameter (P::shift, 0.0f);
    }
    else
    {
        if (padModeBeforeErase != 0)
        {
            // The saved mode is cleared before it is written back, so it is restored only once.
            // Mode 0 needs no restoring, as erase has already set play.
            const int restored = padModeBeforeErase;
            padModeBeforeErase = 0;
            bindings.SetKernelParameter (P::shift, (float) restored);
        }
    }
}

} // namespace NORVELL_VEXEL
