#include "PortBuffer.h"

namespace NORVELL_VEXEL
{
namespace
{
// Constant-initialised, so they exist before any constructor of the library runs.
constinit PortBuffer silentAudio { PortBuffer::layoutBlock };
constinit PortBuffer silentControl { PortBuffer::layoutFourValues };
constexpr float silentSamples[PortBuffer::blockFrames] {};
} // namespace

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
    constexpr int quarter = blockFrames / controlValues;
    for (int q = 0; q < controlValues; ++q)
    {
        float sum = 0.0f;
        for (int i = 0; i < quarter; ++i)
            sum += values[q * quarter + i];
        out[q] = sum * (1.0f / (float) quarter);
    }
}

PortBuffer* SilentAudioBuffer() noexcept { return &silentAudio; }
PortBuffer* SilentControlBuffer() noexcept { return &silentControl; }

bool IsSilentBuffer (const PortBuffer* buffer) noexcept
{
    return buffer == &silentAudio || buffer == &silentControl;
}

const float* SilentSamples() noexcept { return silentSamples; }

} // namespace NORVELL_VEXEL
