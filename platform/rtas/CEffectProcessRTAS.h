#pragma once

#include "CEffectProcess.h"

#include <atomic>

namespace platform
{
/** A process rendered on the host's real-time thread. The library hands the
    plug-in at most a hardware buffer of frames per RenderAudio call, cutting
    longer host calls into pieces. */
class CEffectProcessRTAS : public virtual CEffectProcess
{
public:
    explicit CEffectProcessRTAS (bool hasMIDI);
    ~CEffectProcessRTAS() override;

    /** Render thread; `frames` is at most the hardware buffer size. */
    virtual void RenderAudio (const float* const* inputs, float* const* outputs, int32_t frames) = 0;

    /** The host's render call. Does nothing before Initialize. */
    void Render (const float* const* inputs, float* const* outputs, int32_t frames);

    bool IsBypassed() const noexcept { return bypassed.load (std::memory_order_acquire); }
    void SetBypassed (bool shouldBypass) noexcept { bypassed.store (shouldBypass, std::memory_order_release); }

    int64_t GetRenderCalls() const noexcept { return renderCalls.load (std::memory_order_relaxed); }

private:
    std::atomic<bool> bypassed { false };
    std::atomic<int64_t> renderCalls { 0 };
};

} // namespace platform
