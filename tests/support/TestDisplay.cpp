#include "TestDisplay.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace vexel_test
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

int ReportError (void*, XErrorEventHead* event)
{
    // Said once: the same few requests fail every time a window opens.
    static bool said = false;
    if (event != nullptr && ! said)
        std::fprintf (stderr, "test display: X error %d (request %d.%d) ignored, and any after it\n", event->errorCode,
                      event->requestCode, event->minorCode);
    said = true;
    return 0;
}
} // namespace

bool PrepareTestDisplay()
{
    if (std::getenv ("DISPLAY") == nullptr)
        return false;
    static const bool installed = [] {
        void* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        auto set = x11 != nullptr ? reinterpret_cast<SetErrorHandler> (dlsym (x11, "XSetErrorHandler")) : nullptr;
        if (set != nullptr)
            set (&ReportError);
        return set != nullptr;
    }();
    return installed;
}

} // namespace vexel_test
