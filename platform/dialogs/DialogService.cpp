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
} // namespace

DialogService& DialogService::Get()
{
    static JuceDialogService toolkitService;
    static DismissingDialogService dismissingService;
    if (current != nullptr)
        return *current;
    const char* mode = std::getenv (modeVariable);
    if (mode != nullptr && std::strcmp (mode, dismissMode) == 0)
        return dismissingService;
    return toolkitService;
}

void DialogService::Set (DialogService* service) noexcept { current = service; }

ScopedDialogService::ScopedDialogService (DialogService& service) : previous (current) { DialogService::Set (&service); }

ScopedDialogService::~ScopedDialogService() { DialogService::Set (previous); }

} // namespace platform
