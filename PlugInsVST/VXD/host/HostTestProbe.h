#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** What a processor may expose to the host stand-in's tests, found by a
    dynamic cast; a processor without it is driven just the same. */
class HostTestProbe
{
public:
    virtual ~HostTestProbe() = default;

    /** The instance number (1 for the first live instance); 0 when unknown. */
    virtual int GetInstanceNumber() const = 0;
    virtual bool IsAudioPathEnabled() const = 0;
    /** Message thread: copies one waiting kernel-to-editor event (at most
        `capacity` words) and returns its word count; 0 when none waits. */
    virtual int PopTestEvent (uint32_t* words, int capacity) = 0;
};

} // namespace NORVELL_VEXEL
