#pragma once

namespace vexel_host
{
/** A host owns the process's X error policy. Xlib's default handler ends the
    process on any protocol error, such as a toolkit setting a window-manager
    property on a display that has no window manager; a host reports the error
    and carries on. Installed before a plug-in opens its first window. */
class XErrorPolicy
{
public:
    /** Idempotent; false when the X library is not present (no view can open then anyway). */
    static bool Install();
};

} // namespace vexel_host
