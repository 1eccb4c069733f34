/*
 * Passes the host's render call on to the plug-in's RenderAudio, whole when it fits the hardware
 * buffer and otherwise in consecutive pieces. Initialize sizes the piece tables, so nothing is
 * rendered before it has run.
 */
#include "CEffectProcessRTAS.h"

#include <algorithm>

namespace platform
{
CEffectProcessRTAS::CEffectProcessRTAS (bool) {}
CEffectProcessRTAS::~CEffectProcessRTAS() = default;

void CEffectProcessRTAS::Render (const float* const* inputs, float* const* outputs, int32_t frames)
{
    if (! IsInitialized() || frames < 0 || outputs == nullptr)
        return;

    renderCalls.fetch_add (1, std::memory_order_relaxed);

    // Read once per call, because the host may change it meanwhile and the pieces must keep one
    // step.
    const auto limit = GetHardwareBufferSize();
    if (limit <= 0 || frames <= limit)
    {
        SetPieceOffset (0);
        RenderAudio (inputs, outputs, frames);
        return;
    }

    auto& inputPieces = GetInputPieceTable();
    auto& outputPieces = GetOutputPieceTable();
    const auto ins = GetNumInputs();
    const auto outs = GetNumOutputs();

    // With a limit of 512, 1200 frames become pieces at 0, 512 and 1024, the last 176 long.
    for (int32_t done = 0; done < frames; done += limit)
    {
        const auto count = std::min (limit, frames - done);
        for (int32_t c = 0; c < ins; ++c)
            inputPieces[size_t (c)] = inputs != nullptr && inputs[c] != nullptr ? inputs[c] + done : nullptr;
        for (int32_t c = 0; c < outs; ++c)
            outputPieces[size_t (c)] = outputs[c] != nullptr ? outputs[c] + done : nullptr;
        SetPieceOffset (done);
        RenderAudio (inputPieces.data(), outputPieces.data(), count);
    }
    SetPieceOffset (0);
}

} // namespace platform
