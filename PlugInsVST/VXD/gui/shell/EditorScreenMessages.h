#pragma once

#include "EditorActions.h"
#include "InstrumentWindowFactory.h"
#include "SampleInstrumentEditorWindow.h"
#include "VXDEditorServices.h"

#include <memory>

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class NJGuiMessage;

/** The editor's GUI messages that open, close and slide things: the two
    screens and their pages (10, 11, 12, 32), the windows of sound-designer
    mode (13, 47), the parameter-assignment window (14) and the browser
    window (48, 49). The windows it makes live as long as it does. */
class EditorScreenMessages
{
public:
    EditorScreenMessages (EditorActions& editor, NJGuiInterface& gui, const VXDEditorServices& services);
    ~EditorScreenMessages();

    /** The message's integers have been checked against the type's minimum. */
    void Handle (int type, NJGuiMessage* message);

    SampleInstrumentEditorWindow* GetSampleEditorWindow() const noexcept { return sampleEditorWindow.get(); }
    ModuleGraphWindow* GetModuleGraphWindow() const noexcept { return graphWindow.get(); }

private:
    bool IsSoundDesignerMode();
    void OpenModuleGraph (int track);
    void OpenSampleInstrumentEditor();
    InstrumentWindowFactory::Services WindowServices();

    EditorActions& editor;
    NJGuiInterface& gui;
    VXDEditorServices services;
    std::unique_ptr<ModuleGraphWindow> graphWindow;
    std::unique_ptr<SampleInstrumentEditorWindow> sampleEditorWindow;
};

} // namespace NORVELL_VEXEL
