/*
 * Packs the integers in list order, from index 0, into a message sized to their count and hands
 * over its ownership; without an editor nothing is sent.
 */
#include "StudioGuiMessages.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/gui/shell/NJGuiInterface.h"

#include <memory>

namespace NORVELL_VEXEL
{
void SendStudioGuiMessage (NJGuiInterface* gui, int type, std::initializer_list<int> arguments, bool synchronous)
{
    if (gui == nullptr)
        return;
    auto message = std::make_unique<NJGuiMessage> ((uint32_t) arguments.size(), 0u);
    uint32_t index = 0;
    for (int argument : arguments)
        message->SetInt (index++, argument);
    gui->SendGuiMessage (type, std::move (message), synchronous);
}

} // namespace NORVELL_VEXEL
