#pragma once

#include <atomic>
#include <cstdint>

namespace NORVELL_VEXEL
{
class PreviewSource;

/** The preview sources of the process by handle: a kernel command word holds
    32 bits, which cannot carry a pointer, so the GUI side registers a source
    and sends its handle, and the engine resolves it. Registering and
    unregistering may happen on any thread; resolving is wait-free, for the
    audio thread. */
class PreviewSourceRegistry
{
public:
    static constexpr int capacity = 32;
    /** The handle of no source. */
    static constexpr uint32_t none = 0;

    /** The source's handle (the one it already has, else a new one), or none when the table is full. */
    static uint32_t Register (PreviewSource* source) noexcept;
    /** Forgets a handle; the caller keeps the source alive until the engine has let go of it. */
    static void Unregister (uint32_t handle) noexcept;
    /** The source of a handle, or null. */
    static PreviewSource* Resolve (uint32_t handle) noexcept;

    PreviewSourceRegistry() = delete;

private:
    static std::atomic<PreviewSource*> sources[capacity];
};

} // namespace NORVELL_VEXEL
