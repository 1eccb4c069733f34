/*
 * Defines the shared silent buffers and two reads of a buffer: how many values its layout
 * promises, and the average of each quarter of a block.
 */
#include "PortBuffer.h"

namespace NORVELL_VEXEL
{
// Constant-initialised, so they exist before any constructor of the library runs.
constinit PortBuffer silentAudioBuffer { PortBuffer::layoutBlock };
constinit PortBuffer silentControlBuffer { PortBuffer::layoutFourValues };

int PortBuffer::GetValueCount() const noexcept
{
    switch (GetLayout())
    {
        case layoutOneValue:   return 1;
        case layoutFourValues: return controlValues;
        case layoutBlock:      return blockFrames;
        default:               return 0;
    }
}

void PortBuffer::AverageQuarters (float out[controlValues]) const noexcept
{
    // With 32 frames and 4 outputs a quarter is 8 values; if the first eight are 1 to 8, out[0] is
    // 36 / 8 = 4.5.
    constexpr int quarter = blockFrames / controlValues;
    for (int q = 0; q < controlValues; ++q)
    {
        float sum = 0.0f;
        for (int i = 0; i < quarter; ++i)
            sum += values[q * quarter + i];
        out[q] = sum * (1.0f / (float) quarter);
    }
}

constinit const float silentSampleBlock[PortBuffer::blockFrames] {};

} // namespace NORVELL_VEXEL
