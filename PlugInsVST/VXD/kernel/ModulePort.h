#pragma once

#include "VXD/modules/runtime/PortBuffer.h"

namespace NORVELL_VEXEL
{
class EngineFatalError;

/** Writing a module output port's buffer by its layout. */
class ModulePort
{
public:
    /** Stores `value` into all values of the buffer (1, 4 or 32 by its layout).
        A buffer of another layout is the fatal error (4660, 9029) of `errors`.
        Null buffers and the shared silent buffers are left alone. */
    static bool Fill (PortBuffer* buffer, float value, EngineFatalError* errors) noexcept;

    ModulePort() = delete;
};

} // namespace NORVELL_VEXEL
