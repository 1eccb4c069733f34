#pragma once

#include "EditorActions.h"
#include "VXDEditorServices.h"

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class NJGuiMessage;

/** The editor's GUI messages that edit the sequencer's content: the choice
    of the next pattern (2), the copy, move or swap of items (17), the resets
    of a track, its automations or one lane (30) and a knob's motion lane
    (31). Destructive edits ask first; every bank, pattern, track, lane and
    item is checked against the store before it is used. */
class EditorPatternMessages
{
public:
    EditorPatternMessages (EditorActions& editor, NJGuiInterface& gui, const VXDEditorServices& services)
        : editor (editor), gui (gui), services (services)
    {
    }

    /** The message's integers have been checked against the type's minimum. */
    void Handle (int type, NJGuiMessage* message);

    /** The edit behind message 17 once it is confirmed: true when anything changed. */
    bool CopyMoveSwap (int operation, int kind, int first, int second);
    /** Every parameter a track's strip shows is sent again with its current value. */
    void ResetTrackEcho (int track);

private:
    void SelectPattern (int pattern, int bank);
    void ConfirmCopyMoveSwap (int operation, int kind, int first, int second);
    void ConfirmReset (int kind, int track, int bank, int pattern, int lane);
    void MotionParameter (NJGuiMessage& message);
    int CurrentBank();
    int CurrentPattern();

    EditorActions& editor;
    NJGuiInterface& gui;
    VXDEditorServices services;
};

} // namespace NORVELL_VEXEL
