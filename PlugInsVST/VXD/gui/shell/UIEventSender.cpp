/*
 * Passes listener registrations to the editor interface with the kind cut to 16 bits, so 0x10005
 * registers as 5; without an interface nothing happens.
 */
#include "UIEventSender.h"

#include "NJGuiInterface.h"

namespace NORVELL_VEXEL
{
void UIEventSender::AddKernelListener (int kind, NJKernelListener* listener)
{
    if (guiInterface != nullptr)
        guiInterface->AddKernelListener (NarrowKind (kind), listener);
}

void UIEventSender::RemoveKernelListener (int kind, NJKernelListener* listener)
{
    if (guiInterface != nullptr)
        guiInterface->RemoveKernelListener (NarrowKind (kind), listener);
}

} // namespace NORVELL_VEXEL
