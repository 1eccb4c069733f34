/*
 * Plays short notes from the editor and ends them by timer. Pad presses go straight to the kernel
 * as MIDI-style events, while instrument previews go through the drum machine commands. Each path
 * remembers one sounding note, in padNoteOff or previewTrack, with -1 for none, and the matching
 * End method sends the release and clears it. The two paths use separate timers, so a pad press
 * does not cut a preview's timer short.
 */
#include "VXDPadNotePlayer.h"
#include "VXDDrumMachineCommands.h"
#include "VXDUIEventManager.h"
#include "VXDUIEventParts.h"

#include "VXD/kernel/AudioKernelProxy.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDParameterHandler.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;

float VXDPadNotePlayer::GetParameter (int id) const { return parts.parameterHandler.GetValue (id); }

int VXDPadNotePlayer::SelectedTrack() const
{
    // The parameter spreads tracks 0 to 15 over 0 to 1: 0.4 * 15 gives track 6. The clamp keeps a
    // value outside that range on a real track.
    return std::clamp ((int) std::lround (GetParameter (P::selectedDrum) * 15.0f), 0, P::trackCount - 1);
}

int VXDPadNotePlayer::GetPadVelocity()
{
    // A custom velocity of 0.5 gives 63.5, which lround takes up to 64.
    if (GetParameter (P::customVelocityOn) != 0.0f)
        return (int) std::lround (GetParameter (P::customVelocity) * 127.0f);
    return defaultPadVelocity;
}

bool VXDPadNotePlayer::PadNoteOn (int pad)
{
    return parts.kernelProxy.SendGuiControlEvent91 (0x90, VXDDrumMachineCommands::padNoteBase + pad, GetPadVelocity());
}

bool VXDPadNotePlayer::PlayPadNote (int pad)
{
    // A note off still due goes first, so two quick presses give two notes.
    if (padNoteOff >= 0)
    {
        parts.timers.stopTimer (VXDUIEventManager::padNoteTimer);
        EndPadNote();
    }
    // If the note on fails, padNoteOff stays -1 and no timer starts, so no note off follows a note
    // that was never sent.
    if (! PadNoteOn (pad))
        return false;
    padNoteOff = pad;
    parts.timers.startTimer (VXDUIEventManager::padNoteTimer, padNoteMs);
    return true;
}

bool VXDPadNotePlayer::SendPadPressure (int pad, int pressure)
{
    return parts.kernelProxy.SendGuiControlEvent91 (0xA0, VXDDrumMachineCommands::padNoteBase + pad, pressure);
}

void VXDPadNotePlayer::PreviewInstrumentNote (bool on, int source, int velocity)
{
    const int track = SelectedTrack();
    if (! on)
    {
        parts.timers.stopTimer (VXDUIEventManager::previewNoteTimer);
        // Clearing the track makes a late EndPreviewNote do nothing, so the note is not released
        // twice.
        previewTrack = -1;
        commands.ReleasePadNote (track, 1);
        return;
    }
    // Any other source keeps the velocity the caller passed.
    if (source == 2)
        velocity = (int) std::lround (GetParameter (P::previewVelocity) * 127.0f);
    else if (source == 3)
        velocity = (int) std::lround (GetParameter (P::secondPreviewVelocity) * 127.0f);
    commands.TriggerPad (track, velocity);
    previewTrack = track;
    previewReleaseValue = 1;
    parts.timers.startTimer (VXDUIEventManager::previewNoteTimer, previewNoteMs);
}

void VXDPadNotePlayer::PreviewLoadedInstrument (int track)
{
    if (track < 0 || track >= P::trackCount)
        return;
    commands.TriggerPad (track, (int) std::lround (GetParameter (P::previewVelocity) * 127.0f));
    previewTrack = track;
    previewReleaseValue = 0;
    parts.timers.startTimer (VXDUIEventManager::previewNoteTimer, previewNoteMs);
}

void VXDPadNotePlayer::EndPreviewNote()
{
    if (previewTrack >= 0)
        commands.ReleasePadNote (previewTrack, previewReleaseValue);
    previewTrack = -1;
}

void VXDPadNotePlayer::EndPadNote()
{
    if (padNoteOff >= 0)
        parts.kernelProxy.SendGuiControlEvent91 (0x80, VXDDrumMachineCommands::padNoteBase + padNoteOff, GetPadVelocity());
    padNoteOff = -1;
}

} // namespace NORVELL_VEXEL
