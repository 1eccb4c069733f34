#pragma once

#include <initializer_list>

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** Sends a GUI message of plain integers through the editor interface. */
void SendStudioGuiMessage (NJGuiInterface* gui, int type, std::initializer_list<int> arguments, bool synchronous);

} // namespace NORVELL_VEXEL
