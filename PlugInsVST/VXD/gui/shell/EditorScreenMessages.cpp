/*
 * Opens, closes and slides the editor's screens and windows in answer to GUI messages. Handle
 * passes each request to the editor, the window factory or the event manager, or to one of its own
 * methods. The module graph and sample editor windows open only in sound-designer mode; they are
 * made on first demand, then kept and reused. Assignment windows are opened through the factory
 * and not held here, so the destructor has to close them explicitly.
 */
#include "EditorScreenMessages.h"

#include "LowerScreenView.h"
#include "NJGuiInterface.h"
#include "TopScreenView.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/graph/VXDParameterAssignPanel.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int trackCount = 16;
constexpr int knobCount = 6;
} // namespace

EditorScreenMessages::EditorScreenMessages (EditorActions& actions, NJGuiInterface& editorInterface, const VXDEditorServices& s)
    : editor (actions), gui (editorInterface), services (s)
{
}

EditorScreenMessages::~EditorScreenMessages()
{
    // The assignment windows edit this instance's programs: they go with its editor.
    CloseParameterAssignWindows (&gui);
}

// The parameter is read anew for each request, so a change of mode counts from the next message
// on.
bool EditorScreenMessages::IsSoundDesignerMode() { return editor.GetParameter (ParameterIds::soundDesignerMode) != 0.0f; }

InstrumentWindowFactory::Services EditorScreenMessages::WindowServices()
{
    return { &gui, services.chunkManager, services.presetManager, services.currentProject, services.eventManager };
}

void EditorScreenMessages::Handle (int type, NJGuiMessage* message)
{
    namespace T = NJGuiMessageType;
    // A null message is allowed here and reads as zeros, so requests that need no integers work
    // without one.
    const auto arg = [message] (uint32_t i) { return message != nullptr ? message->GetIntOr (i, 0) : 0; };
    switch (type)
    {
        case T::slideScreen:
        {
            // For screen 1 the value is both switch and page: 0 hides it, 1 shows it on the page
            // it had, and 2 or more is passed on as the page. For screen 2 it is a plain switch.
            const int screen = arg (0), value = arg (1);
            if (screen == 0)
                editor.ScrollToPanel();
            else if (screen == 1)
                editor.ShowLowerScreen (value != 0, value == 1 ? LowerScreenView::keepPage : value);
            else if (screen == 2)
                editor.ShowUpperScreen (value != 0, TopScreenView::studioEditLayout);
            break;
        }
        case T::openInstrumentEdit: editor.ShowUpperScreen (true, TopScreenView::studioEditLayout); break;
        case T::openLibrary: editor.ShowUpperScreen (true, TopScreenView::library); break;
        case T::openMixer: editor.ShowUpperScreen (true, TopScreenView::mixer); break;
        case T::openModuleGraph:
            if (IsSoundDesignerMode() && arg (0) >= 0 && arg (0) < trackCount)
                OpenModuleGraph (arg (0));
            break;
        case T::openParameterAssign:
            // Tracks 0 to 15 and knobs 0 to 5 pass. Unlike the module graph, this window does not
            // depend on sound-designer mode.
            if (arg (0) >= 0 && arg (0) < trackCount && arg (1) >= 0 && arg (1) < knobCount)
                InstrumentWindowFactory::Get().OpenInstrumentParamAssignWindow (WindowServices(), arg (0), arg (1));
            break;
        case T::openSampleInstrumentEditor:
            if (IsSoundDesignerMode())
                OpenSampleInstrumentEditor();
            break;
        case T::openBrowser:
            // The message is required here, since a null one would otherwise open the browser with
            // two zeros.
            if (message != nullptr && services.eventManager != nullptr)
                services.eventManager->OpenBrowserWindow (arg (0), arg (1));
            break;
        case T::closeBrowser:
            if (services.eventManager != nullptr)
                services.eventManager->CloseBrowserWindow();
            break;
        default: break;
    }
}

void EditorScreenMessages::OpenModuleGraph (int track)
{
    if (graphWindow == nullptr)
        graphWindow = InstrumentWindowFactory::Get().CreateModuleGraphWindow (WindowServices());
    // The factory may give no window. The pointer then stays null, and the next request tries to
    // make it again.
    if (graphWindow == nullptr)
        return;
    // The track is set before the window is shown, so a reused window does not come up with the
    // previous one.
    graphWindow->SetInstrument (track);
    graphWindow->Show();
}

void EditorScreenMessages::OpenSampleInstrumentEditor()
{
    if (sampleEditorWindow == nullptr)
        sampleEditorWindow = std::make_unique<SampleInstrumentEditorWindow> (services.chunkManager, gui.GetSampleEditorListener());
    // Hidden first, so that showing it again brings it forward and rebuilds its tree.
    if (sampleEditorWindow->isVisible())
        sampleEditorWindow->setVisible (false);
    sampleEditorWindow->setVisible (true);
    sampleEditorWindow->toFront (true);
}

} // namespace NORVELL_VEXEL
