// The exported entry points. Compiled into each plug-in shared library (not
// into the static library), so every plug-in exports its own.

#include "PlugInHostInterface.h"
#include "PlugInGroupFactory.h"
#include "PlugInLibrary.h"

#include <new>

namespace
{
/** No exception passes out to the C caller: the host would be ended. */
template <typename Call>
PlugInResult Guarded (Call&& call) noexcept
{
    try
    {
        return call();
    }
    catch (const std::bad_alloc&)
    {
        return kPlugInOutOfMemory;
    }
    catch (...)
    {
        return kPlugInError;
    }
}
} // namespace

extern "C" {

PLUGIN_EXPORT PlugInResult WinPlugInOpen (const PlugInHostInfo* host)
{
    return Guarded ([host] { return platform::PlugInLibrary::Get().Open (host); });
}

PLUGIN_EXPORT PlugInResult NewPlugIn (void)
{
    return Guarded ([] { return platform::PlugInLibrary::Get().CreateGroup (&platform::CreatePlugInGroup); });
}

PLUGIN_EXPORT const void* _PI_GetRoutineDescriptor (int32_t selector)
{
    if (selector == kPlugInRoutineTable && platform::PlugInLibrary::Get().IsOpen())
        return &platform::GetPlugInRoutines();
    return nullptr;
}

PLUGIN_EXPORT PlugInResult WinPlugInClose (void)
{
    return Guarded ([] { return platform::PlugInLibrary::Get().Close(); });
}

} // extern "C"
