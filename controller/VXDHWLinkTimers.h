#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The time base of the controller link: a millisecond counter, numbered
    timers whose expiry the link handles on the message thread, and the short
    pause of its send gate. The toolkit's timers are one implementation
    (ToolkitHWLinkTimers); tests drive a manual one, so no test sleeps. Every
    operation may be called from any thread. */
class VXDHWLinkTimers
{
public:
    class Target
    {
    public:
        virtual ~Target() = default;
        /** Timer `id` expired (message thread). */
        virtual void LinkTimerExpired (int id) = 0;
    };

    virtual ~VXDHWLinkTimers() = default;

    /** Where expiries go; null stops delivering them. */
    virtual void SetTarget (Target* target) = 0;
    virtual uint32_t GetMillisecondCounter() const = 0;
    /** (Re)starts timer `id`, repeating every `periodMs` until stopped. */
    virtual void StartTimer (int id, int periodMs) = 0;
    virtual void StopTimer (int id) = 0;
    virtual bool IsTimerRunning (int id) const = 0;
    /** Holds the calling thread for `ms`. */
    virtual void Pause (int ms) = 0;
};

} // namespace NORVELL_VEXEL
