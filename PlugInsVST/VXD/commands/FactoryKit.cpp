/*
 * Chooses a drum recipe for each track and lists the stored parameters the kit needs besides its
 * programs. ForTrack builds a new program at every call, while GetSettings gives a view of one
 * constant table.
 */
#include "FactoryKit.h"

#include "DrumVoiceRecipes.h"

#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/VXDParameterImage.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;

constexpr int drumsPerRow = 7;

// The returns play at the level a track's channel starts with.
const float channelLevel = VXDParameterImage::GetPresetDefault (P::channelVolume);

// Group 1 joins the hats of tracks 3 and 4, group 2 those of tracks 10 and 11.
const FactoryKit::Setting settings[] = {
    // Choke groups are stored as the group number 1 to 16 (0 none) of track t at 2375 + t.
    { P::chokeGroup + FactoryKit::closedHatTrack - 1, 1.0f },
    { P::chokeGroup + FactoryKit::openHatTrack - 1, 1.0f },
    { P::chokeGroup + FactoryKit::closedHatTrack + drumsPerRow - 1, 2.0f },
    { P::chokeGroup + FactoryKit::openHatTrack + drumsPerRow - 1, 2.0f },
    { P::channelVolume + P::trackCount, channelLevel },
    { P::channelVolume + P::trackCount + 1, channelLevel },
};
} // namespace

TrackProgramBuilder FactoryKit::ForTrack (int track)
{
    if (track < 1 || track > trackCount)
        track = 1;
    // Folds the track onto the seven drums: track 11 gives 10 % 7 + 1 = 4, the open hat. The
    // recipe still gets the real track, which decides the pad note.
    const int drum = (track - 1) % drumsPerRow + 1;
    switch (drum)
    {
        case snareTrack: return DrumVoiceRecipes::Snare (track);
        case closedHatTrack: return DrumVoiceRecipes::ClosedHat (track);
        case openHatTrack: return DrumVoiceRecipes::OpenHat (track);
        // The toms lie four semitones apart, at about 104, 131 and 165 Hz.
        case lowTomTrack: return DrumVoiceRecipes::Tom (track, -16);
        case midTomTrack: return DrumVoiceRecipes::Tom (track, -12);
        case highTomTrack: return DrumVoiceRecipes::Tom (track, -8);
        default: return DrumVoiceRecipes::Kick (track);
    }
}

std::span<const FactoryKit::Setting> FactoryKit::GetSettings() noexcept
{
    return settings;
}

} // namespace NORVELL_VEXEL
