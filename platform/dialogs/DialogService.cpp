#include "DialogService.h"

#include "DismissingDialogService.h"
#include "JuceDialogService.h"

#include <cstdlib>
#include <cstring>

namespace platform
{
namespace
{
DialogService* current = nullptr;

/** The toolkit draws its windows on X11 only: without a display its alert
    windows would crash the process, so such a run answers as one nobody watches. */
bool HasDisplay()
{
    const char* display = std::getenv ("DISPLAY");
    return display != nullptr && display[0] != '\0';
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
