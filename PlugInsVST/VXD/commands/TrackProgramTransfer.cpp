/*
 * Runs the replacement as a small state machine: Begin sends the hold, and the first ready report
 * naming the track sends the program and the release.
 */
#include "TrackProgramTransfer.h"

#include "VXD/kernel/AudioKernelProxy.h"
#include "VXD/kernel/KernelCommands.h"
#include "VXD/formats/KernelMessage.h"

#include <utility>

namespace NORVELL_VEXEL
{
TrackProgramTransfer::TrackProgramTransfer (AudioKernelProxy& kernelProxy, TrackProgramBuilder builder, float rate)
    : proxy (kernelProxy), program (std::move (builder)), sampleRate (rate)
{
}

bool TrackProgramTransfer::Begin()
{
    // A refused hold leaves the stage as it was, so Begin can be called again.
    if (! proxy.SendTrackHold (program.GetTrack()))
        return false;
    stage = Stage::waitingForReady;
    return true;
}

bool TrackProgramTransfer::IsReadyReport (const KernelMessage& message, int track) noexcept
{
    const uint32_t event = message.words[KernelMessage::headerWord];
    return (event & 0xffu) == KernelEvent::programReady && track >= 1 && track <= 16
        && ((event >> 8) & (1u << (track - 1))) != 0;
}

bool TrackProgramTransfer::OnKernelMessage (const KernelMessage& message)
{
    const uint32_t event = message.words[KernelMessage::headerWord];
    return (event & 0xffu) == KernelEvent::programReady && OnTracksReady (event >> 8);
}

bool TrackProgramTransfer::OnTracksReady (uint32_t mask)
{
    // Track 3 answers to mask bit 2, value 4. The stage check makes a repeated or early report do
    // nothing.
    if (stage != Stage::waitingForReady || (mask & (1u << (program.GetTrack() - 1))) == 0)
        return false;
    program.Send (proxy, sampleRate);
    // The release follows whatever Send returned, so the track does not stay held.
    proxy.SendTrackRelease (program.GetTrack());
    stage = Stage::sent;
    return true;
}

} // namespace NORVELL_VEXEL
