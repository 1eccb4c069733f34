#include "XErrorPolicy.h"

#include <dlfcn.h>

#include <cstdio>

namespace vexel_host
{
namespace
{
// Only the leading fields of Xlib's error event, which are all this reads.
struct XErrorEventHead
{
    int type;
    void* display;
    unsigned long resourceId;
    unsigned long serial;
    unsigned char errorCode;
    unsigned char requestCode;
    unsigned char minorCode;
};

using ErrorHandler = int (*) (void*, XErrorEventHead*);
using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

/** The kinds of error already told: the toolkit repeats the same few
    requests on every pass of its loop, and one line of each says enough. */
struct Told
{
    static constexpr int capacity = 64;
    unsigned kinds[capacity] {};
    int count = 0;

    /** True the first time a kind is seen (and for every kind once the table is full). */
    bool First (unsigned kind) noexcept
    {
        for (int i = 0; i < count; ++i)
            if (kinds[i] == kind)
                return false;
        if (count < capacity)
            kinds[count++] = kind;
        return true;
    }
};

Told told;

int ReportError (void*, XErrorEventHead* event)
{
    if (event != nullptr && told.First ((unsigned) event->errorCode << 16 | (unsigned) event->requestCode << 8 | event->minorCode))
        std::fprintf (stderr, "vexel-host: X error %d (request %d.%d) ignored, here and from now on\n", event->errorCode,
                      event->requestCode, event->minorCode);
    return 0;
}

bool installed = false;
} // namespace

bool XErrorPolicy::Install()
{
    if (installed)
        return true;
    // The same library the plug-in's toolkit loads; the handler is process-wide.
    void* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (x11 == nullptr)
        return false;
    auto set = reinterpret_cast<SetErrorHandler> (dlsym (x11, "XSetErrorHandler"));
    if (set == nullptr)
        return false;
    set (&ReportError);
    installed = true;
    return true;
}

} // namespace vexel_host
