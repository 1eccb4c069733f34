#pragma once

#include "VXD/modules/runtime/SampleStreamAccess.h"

namespace NORVELL_VEXEL
{
/** The stream server as the kernel hands it to its sample players: the
    server's plain functions, which find the process-wide server themselves
    and fail cleanly (-1, silence) while there is none. */
class KernelSampleStreams : public SampleStreamAccess
{
public:
    int RequestStream (int client, int sampleObjectId) noexcept override;
    int GetAudio (int client, int streamId, float* left, float* right, int frames, int restart, int* outChannels,
                  int* outPrefetch) noexcept override;
    bool ReleaseStream (int client, int streamId) noexcept override;
};

} // namespace NORVELL_VEXEL
