/*
 * Passes each stream call of the kernel's sample players unchanged to the matching
 * StreamingService function and hands its result straight back. The object keeps no state of its
 * own, so the client and stream ids identify everything.
 */
#include "KernelSampleStreams.h"

#include "VXD/streaming/StreamFacade.h"

namespace NORVELL_VEXEL
{
int KernelSampleStreams::RequestStream (int client, int sampleObjectId) noexcept
{
    return StreamingService::StreamRequestStream (client, sampleObjectId);
}

int KernelSampleStreams::GetAudio (int client, int streamId, float* left, float* right, int frames, int restart,
                                   int* outChannels, int* outPrefetch) noexcept
{
    return StreamingService::StreamGetAudio (client, streamId, left, right, frames, restart, outChannels, outPrefetch);
}

bool KernelSampleStreams::ReleaseStream (int client, int streamId) noexcept
{
    return StreamingService::StreamReleaseStream (client, streamId);
}

} // namespace NORVELL_VEXEL
