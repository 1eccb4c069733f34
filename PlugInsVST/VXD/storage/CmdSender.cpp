#include "CmdSender.h"

#include <vector>

namespace NORVELL_VEXEL
{
void CmdSender::AddListener (uint8_t code, CmdReceiver* receiver)
{
    receivers.emplace (code, receiver); // after the existing receivers of the code
}

void CmdSender::RemoveListener (uint8_t code, CmdReceiver* receiver)
{
    auto [first, last] = receivers.equal_range (code);
    for (auto it = first; it != last; ++it)
        if (it->second == receiver)
        {
            receivers.erase (it);
            return;
        }
}

void CmdSender::Send (uint32_t command, int value, float amount)
{
    const auto code = (uint8_t) (command & 0xff);
    const auto subCode = (int) ((command >> 16) & 0xffff);
    // A receiver may register or unregister while it handles the command.
    std::vector<CmdReceiver*> called;
    auto [first, last] = receivers.equal_range (code);
    for (auto it = first; it != last; ++it)
        called.push_back (it->second);
    for (auto* receiver : called)
        receiver->HandleCommand (code, subCode, value, amount);
}

} // namespace NORVELL_VEXEL
