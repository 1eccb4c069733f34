#include "DialogService.h"

#include "JuceDialogService.h"

namespace platform
{
namespace
{
DialogService* current = nullptr;
} // namespace

DialogService& DialogService::Get()
{
    static JuceDialogService toolkitService;
    return current != nullptr ? *current : toolkitService;
}

void DialogService::Set (DialogService* service) noexcept { current = service; }

ScopedDialogService::ScopedDialogService (DialogService& service) : previous (current) { DialogService::Set (&service); }

ScopedDialogService::~ScopedDialogService() { DialogService::Set (previous); }

} // namespace platform
