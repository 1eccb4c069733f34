#pragma once

#include "CmdReceiver.h"

#include <cstdint>
#include <map>

namespace NORVELL_VEXEL
{
/** Small commands between parts of the user interface that do not know each
    other: receivers register for a one-byte code, senders send the code with
    a 16-bit sub-code and two values. Message thread only; receivers run
    inside Send, in the order they registered. */
class CmdSender
{
public:
    /** Byte 0 the code, byte 1 unused, bytes 2 and 3 the sub-code. */
    static constexpr uint32_t MakeCommand (uint8_t code, uint16_t subCode) noexcept
    {
        return (uint32_t) code | ((uint32_t) subCode << 16);
    }

    virtual void AddListener (uint8_t code, CmdReceiver* receiver);
    /** Removes the first registration of the receiver under the code. */
    virtual void RemoveListener (uint8_t code, CmdReceiver* receiver);
    virtual void Send (uint32_t command, int value, float amount);
    virtual ~CmdSender() = default;

private:
    std::multimap<uint8_t, CmdReceiver*> receivers;
};

} // namespace NORVELL_VEXEL
