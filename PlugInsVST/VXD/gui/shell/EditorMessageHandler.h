#pragma once

#include "EditorLoadMessages.h"
#include "EditorPatternMessages.h"
#include "EditorScreenMessages.h"
#include "EditorSoundMessages.h"
#include "NJListenerRegistration.h"

#include "VXD/commands/NJGuiMessageListener.h"

#include <vector>

namespace NORVELL_VEXEL
{
/** The editor's GUI message handling: it registers for the types the editor
    carries out and hands each message, once its integer count is checked
    against its type, to the handler of its family (EditorMessageTable). */
class EditorMessageHandler : public NJGuiMessageListener
{
public:
    EditorMessageHandler (EditorActions& editor, NJGuiInterface& gui, const VXDEditorServices& services);
    ~EditorMessageHandler() override;

    void guiMessageReceived (int type, NJGuiMessage* message) override;

    EditorScreenMessages& GetScreens() noexcept { return screens; }
    EditorLoadMessages& GetLoads() noexcept { return loads; }
    EditorPatternMessages& GetPatterns() noexcept { return patterns; }

private:
    EditorScreenMessages screens;
    EditorSoundMessages sound;
    EditorLoadMessages loads;
    EditorPatternMessages patterns;
    std::vector<NJListenerRegistration> registrations;
};

} // namespace NORVELL_VEXEL
