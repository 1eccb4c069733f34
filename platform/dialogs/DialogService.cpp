#include "DialogService.h"

#include "DismissingDialogService.h"
#include "JuceDialogService.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace platform
{
namespace
{
DialogService* current = nullptr;

/** Whether an X server answers at `display`: the toolkit opens its own
    connection only when it makes its first window, and one it cannot open
    leaves it without screens, where a box's layout reads past them. */
bool CanConnect (const char* display)
{
    using Open = void* (*) (const char*);
    using Close = int (*) (void*);
    void* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (x11 == nullptr)
        return false;
    const auto open = reinterpret_cast<Open> (dlsym (x11, "XOpenDisplay"));
    const auto close = reinterpret_cast<Close> (dlsym (x11, "XCloseDisplay"));
    void* connection = open != nullptr && close != nullptr ? open (display) : nullptr;
    if (connection != nullptr)
        close (connection);
    dlclose (x11);
    return connection != nullptr;
}

/** The toolkit draws its windows on X11 only: without a display it can
    reach, its alert windows would crash the process, so such a run answers as
    one nobody watches. The answer is kept for as long as DISPLAY names the
    same display. */
bool HasDisplay()
{
    const char* display = std::getenv ("DISPLAY");
    if (display == nullptr || display[0] == '\0')
        return false;
    static std::mutex lock;
    static std::string probed;
    static bool reachable = false;
    const std::lock_guard<std::mutex> guard (lock);
    if (probed != display)
    {
        reachable = CanConnect (display);
        probed = display;
    }
    return reachable;
}
} // namespace

DialogService& DialogService::Get()
{
    static JuceDialogService toolkitService;
    static DismissingDialogService dismissingService;
    if (current != nullptr)
        return *current;
    const char* mode = std::getenv (modeVariable);
    if ((mode != nullptr && std::strcmp (mode, dismissMode) == 0) || ! HasDisplay())
        return dismissingService;
    return toolkitService;
}

void DialogService::Set (DialogService* service) noexcept { current = service; }

ScopedDialogService::ScopedDialogService (DialogService& service) : previous (current) { DialogService::Set (&service); }

ScopedDialogService::~ScopedDialogService() { DialogService::Set (previous); }

} // namespace platform
