/*
 * Fills an output buffer with one value, taking the number of values from the buffer's own layout.
 */
#include "ModulePort.h"

#include "VXD/modules/runtime/EngineFatalError.h"

namespace NORVELL_VEXEL
{
bool ModulePort::Fill (PortBuffer* buffer, float value, EngineFatalError* errors) noexcept
{
    // Other ports may share a silent buffer, so a write would reach them too.
    if (buffer == nullptr || IsSilentBuffer (buffer))
        return false;
    const int count = buffer->GetValueCount();
    if (count == 0)
    {
        if (errors != nullptr)
            errors->Raise (EngineFatalCode::badPortLayout);
        return false;
    }
    for (int i = 0; i < count; ++i)
        buffer->values[i] = value;
    return true;
}

} // namespace NORVELL_VEXEL
