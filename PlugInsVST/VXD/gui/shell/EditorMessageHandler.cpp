#include "EditorMessageHandler.h"

#include "EditorMessageTable.h"

#include "VXD/commands/NJGuiMessage.h"

namespace NORVELL_VEXEL
{
EditorMessageHandler::EditorMessageHandler (EditorActions& editor, NJGuiInterface& gui, const VXDEditorServices& services)
    : screens (editor, gui, services), sound (services), loads (editor, services), patterns (editor, gui, services)
{
    for (const int type : EditorMessageTable::RegisteredTypes())
        registrations.push_back (NJListenerRegistration::GuiMessage (&gui, type, this));
}

EditorMessageHandler::~EditorMessageHandler()
{
    // The windows made by the handlers go after the registrations that reach them.
    registrations.clear();
}

void EditorMessageHandler::guiMessageReceived (int type, NJGuiMessage* message)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const EditorMessageTable::Entry* entry = EditorMessageTable::Find (type);
    if (entry == nullptr)
        return;
    // A sender that made fewer integers than the type needs gets nothing done.
    if (entry->minimumInts > 0 && (message == nullptr || message->GetNumInts() < entry->minimumInts))
        return;
    using F = EditorMessageTable::Family;
    switch (entry->family)
    {
        case F::screens: screens.Handle (type, message); break;
        case F::sound: sound.Handle (type, message); break;
        case F::loads: loads.Handle (type, message); break;
        case F::patterns: patterns.Handle (type, message); break;
        case F::ignored:
        case F::none: break;
    }
}

} // namespace NORVELL_VEXEL
