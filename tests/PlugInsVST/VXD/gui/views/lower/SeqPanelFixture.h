/*
 * Gives tests of the sequencer panel a processor, an open editor and a pointer to the panel in its
 * lower screen. SetUp builds them in that order, and TearDown drops the editor and then the
 * processor. The step helpers work straight on the pattern store at the current bank and pattern,
 * read afresh on each call, while Store sends a parameter through the UI event manager.
 */
#pragma once

#include "tests/PlugInsVST/VXD/gui/shell/EditorTestSupport.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/ScriptedDialogService.h"

#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/gui/views/lower/VXDSeqPanel.h"
#include "VXD/gui/views/sequencer/StepGrid.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "platform/dialogs/DialogService.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vexel_test
{
/** An instance with its editor open, and the lower screen's panel of it:
    the pages as a user reaches them, on the instance's own pattern store
    and undo history. Dialogs answer from a script. */
class SeqPanelTest : public EditorTest
{
protected:
    void SetUp() override
    {
        processor = OpenProcessor();
        ASSERT_NE (processor, nullptr);
        editor = OpenEditor (*processor);
        ASSERT_NE (editor, nullptr);
        Pump (50);
        // A fatal failure in SetUp keeps the test body from running, so tests use the panel
        // without a null check.
        panel = dynamic_cast<NORVELL_VEXEL::VXDSeqPanel*> (&editor->GetContent()->GetSeqPanel());
        ASSERT_NE (panel, nullptr);
    }
    void TearDown() override
    {
        // The editor was opened on the processor, so it has to go first.
        editor.reset();
        processor.reset();
    }

    NORVELL_VEXEL::VXDPatternRecallInfoReader& Reader() { return processor->GetChunkManager()->GetPatternReader(); }
    juce::UndoManager& History() { return processor->GetUndoManager(); }
    int Bank() { return (int) processor->GetParameter (NORVELL_VEXEL::ParameterIds::currentBank); }
    int Pattern() { return (int) processor->GetParameter (NORVELL_VEXEL::ParameterIds::currentPattern); }
    uint8_t Velocity (int step, int track) { return Reader().GetStepVelocity ((uint8_t) Bank(), (uint8_t) Pattern(), (uint8_t) step, (uint8_t) track); }
    void ClearTrack (int track)
    {
        for (int s = 0; s < 64; ++s)
            Reader().SetStepVelocity ((uint8_t) Bank(), (uint8_t) Pattern(), (uint8_t) s, (uint8_t) track, 0);
    }
    static int ColumnX (int column) { return NORVELL_VEXEL::StepGrid::leftOffset + NORVELL_VEXEL::StepGrid::columnWidth * column + 20; }

    void Store (int id, float value) { processor->GetUIEventManager()->SetParameter (id, value, false, true, false, false, false, true, true); }
    void Settle()
    {
        // Pumping first lets queued messages start their animations; cancelling with true then
        // puts the components at their final places.
        Pump (20);
        editor->GetContent()->GetAnimator().cancelAllAnimations (true);
    }
    /** How bright a pixel of the panel's snapshot is, at a point of a child. */
    static float Brightness (const juce::Image& shot, juce::Component& panel, juce::Component& child, juce::Point<int> at)
    {
        // The snapshot is of the panel, so the child's point is turned into panel coordinates.
        // This fits a shot taken from the panel's origin at scale 1.
        const juce::Point<int> p = panel.getLocalPoint (&child, at);
        return shot.getPixelAt (p.x, p.y).getPerceivedBrightness();
    }

    ScriptedDialogService dialogs;
    // Declared after the dialogs it refers to, so it is destroyed before them.
    platform::ScopedDialogService dialogScope { dialogs };
    std::unique_ptr<NORVELL_VEXEL::VXDAudioProcessor> processor;
    std::unique_ptr<NORVELL_VEXEL::VXDEditorComponent> editor;
    NORVELL_VEXEL::VXDSeqPanel* panel = nullptr;
};
} // namespace vexel_test
