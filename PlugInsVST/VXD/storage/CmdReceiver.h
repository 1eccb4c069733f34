#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** A receiver of UI-to-UI commands of one code. */
class CmdReceiver
{
public:
    virtual ~CmdReceiver() = default;
    virtual void HandleCommand (int code, int subCode, int value, float amount) = 0;
};

} // namespace NORVELL_VEXEL
