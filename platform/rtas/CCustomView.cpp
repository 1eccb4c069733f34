/*
 * Gives a port's native window as a pointer, or null without a port.
 */
#include "CCustomView.h"

namespace platform
{
void* GetNativeWindowOfViewPort (const PlugInViewPort* port) noexcept
{
    return port != nullptr ? reinterpret_cast<void*> (port->nativeWindow) : nullptr;
}

} // namespace platform
