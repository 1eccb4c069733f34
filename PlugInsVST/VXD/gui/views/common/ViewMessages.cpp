/*
 * Packs a list of integers into a new message in list order, so { 5, 9 } becomes 5 at index 0 and
 * 9 at index 1, and hands ownership of it to the interface.
 */
#include "ViewMessages.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/gui/shell/NJGuiInterface.h"

namespace NORVELL_VEXEL
{
void ViewMessages::Send (NJGuiInterface* gui, int type, std::initializer_list<int> ints, bool synchronous)
{
    if (gui == nullptr)
        return;
    auto message = std::make_unique<NJGuiMessage> ((uint32_t) ints.size(), 0u);
    uint32_t index = 0;
    for (const int value : ints)
        message->SetInt (index++, value);
    gui->SendGuiMessage (type, std::move (message), synchronous);
}

} // namespace NORVELL_VEXEL
