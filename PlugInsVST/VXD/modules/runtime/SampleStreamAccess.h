#pragma once

namespace NORVELL_VEXEL
{
/** What the sample player asks of the stream server, on the audio thread of
    the instance whose client index it passes. The modules sit below the
    streaming layer and reach the server only through this; the kernel gives
    the globals one that forwards to the server's plain functions. */
class SampleStreamAccess
{
public:
    virtual ~SampleStreamAccess() = default;

    /** A stream id on the sample object, or -1 (no free slot, no such object). */
    virtual int RequestStream (int client, int sampleObjectId) noexcept = 0;

    /** Up to `frames` frames into `left` and, for a two-channel object,
        `right`; silence past the range's end and for a stream that is not
        valid. 1, 0 past the end, -1 for an invalid stream. */
    virtual int GetAudio (int client, int streamId, float* left, float* right, int frames, int restart,
                          int* outChannels, int* outPrefetch) noexcept = 0;

    virtual bool ReleaseStream (int client, int streamId) noexcept = 0;
};

} // namespace NORVELL_VEXEL
