/*
 * Fixture shared by the graph editor tests. SetUp opens a real processor and builds the graph
 * document on its programs, but with a recording interface and scripted dialogs in place of an
 * editor and a user. Tests act through the canvas or the event manager and then read the graph,
 * the program or the recorded messages.
 */
#pragma once

#include "tests/PlugInsVST/VXD/gui/shell/EditorTestSupport.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/RecordingGuiInterface.h"
#include "tests/support/ScriptedDialogService.h"

#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/gui/graph/GraphDocumentComponent.h"
#include "VXD/gui/graph/ModuleComponent.h"
#include "VXD/gui/graph/PinComponent.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetManager.h"
#include "VXD/storage/VXDProgramPreset.h"
#include "platform/dialogs/DialogService.h"

#include <memory>

namespace vexel_test
{
/** A real instance's programs shown in the graph editor's content, with a
    recording editor interface and dialogs that answer from a script. */
class GraphEditorTest : public EditorTest
{
protected:
    void SetUp() override
    {
        processor = OpenProcessor();
        // This only leaves SetUp, so a derived SetUp must check HasFatalFailure before it uses the
        // members.
        ASSERT_NE (processor, nullptr);
        chunks = processor->GetChunkManager();
        events = processor->GetUIEventManager();
        document = std::make_unique<NORVELL_VEXEL::GraphDocumentComponent> (NORVELL_VEXEL::ModuleEditContext { &gui, chunks, events, 1 },
                                                                             NORVELL_VEXEL::VXDPresetManager::GetInstance(), processor->GetFilterManager (0));
        document->setSize (800, 600);
    }
    void TearDown() override
    {
        // The document holds pointers into the processor, so it goes first. Pumping then runs
        // deferred deletions while the processor still exists.
        document.reset();
        Pump (5);
        processor.reset();
    }
    NORVELL_VEXEL::GraphEditorPanel& Canvas() { return document->GetCanvas(); }
    NORVELL_VEXEL::PresetGraph& Graph() { return document->GetGraph(); }
    NORVELL_VEXEL::VXDProgramPreset& Program (int track) { return *chunks->GetTrackProgram (track); }
    int Connections (int track) { return Program (track).GetConnectionCount(); }
    // Counts from the start of the test, since nothing here clears the record.
    int CountMessages (int type) const
    {
        int n = 0;
        for (const auto& m : gui.messages)
            n += m.type == type ? 1 : 0;
        return n;
    }

    /** Draws a wire by hand: press on one pin, drag and release over another. */
    void DragWire (NORVELL_VEXEL::PinComponent& from, NORVELL_VEXEL::PinComponent& to)
    {
        MouseEvents mouse (from);
        // All three events go to the pressed pin, as JUCE does during a drag, so the target's
        // centre is converted to that pin's coordinates.
        const auto target = from.getLocalPoint (&to, to.getLocalBounds().getCentre()).toFloat();
        from.mouseDown (mouse.Press (from.getWidth() / 2.0f, from.getHeight() / 2.0f));
        from.mouseDrag (mouse.Drag (target.x, target.y));
        from.mouseUp (mouse.Release (target.x, target.y));
    }

    // The order of these members matters: the scope refers to dialogs and the document to gui, and
    // members are destroyed in reverse.
    ScriptedDialogService dialogs;
    platform::ScopedDialogService dialogScope { dialogs };
    RecordingGuiInterface gui;
    std::unique_ptr<NORVELL_VEXEL::VXDAudioProcessor> processor;
    // Borrowed from the processor and null until SetUp has run.
    NORVELL_VEXEL::VXDPresetChunkManager* chunks = nullptr;
    NORVELL_VEXEL::VXDUIEventManager* events = nullptr;
    std::unique_ptr<NORVELL_VEXEL::GraphDocumentComponent> document;
};

} // namespace vexel_test
