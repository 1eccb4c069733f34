#include "ChannelResampler.h"

#include <libresample.h>

namespace StreamingService
{
bool ChannelResampler::Convert (const float* input, int inputFrames, float* output, int outputFrames, double ratio) noexcept
{
    if (! IsSupportedRatio (ratio) || inputFrames < 0 || outputFrames < 0)
        return false;
    if (inputFrames == 0 || outputFrames == 0)
        return true;

    void* converter = resample_open (1, ratio, ratio);
    if (converter == nullptr)
        return false;

    int used = 0;
    // The library takes a non-const input pointer but only reads from it.
    const int written = resample_process (converter, ratio, const_cast<float*> (input), inputFrames, 1,
                                          &used, output, outputFrames);
    resample_close (converter);
    return written >= 0;
}

} // namespace StreamingService
