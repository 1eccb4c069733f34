#pragma once

#include <cstdint>
#include <ostream>

namespace vexel_host
{
/** Watches the render thread around each plug-in render call and each
    play of the audio device; the host's test build uses it to count
    allocations made inside them. */
class RenderProbe
{
public:
    virtual ~RenderProbe() = default;

    /** Render thread, right before and right after a plug-in's render call. */
    virtual void BeginRender() noexcept = 0;
    virtual void EndRender() noexcept = 0;
    /** Render thread, around the audio device's play of a real-time run's block. */
    virtual void BeginDevice() noexcept {}
    virtual void EndDevice() noexcept {}

    /** Main thread, after rendering: one line or more of results. */
    virtual void Report (std::ostream& out) = 0;
};

} // namespace vexel_host
