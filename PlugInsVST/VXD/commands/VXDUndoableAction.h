#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace NORVELL_VEXEL
{
class VXDUIEventManager;

/** An edit the user can undo: it names itself, tells its track (255 for
    none) and shows a status text on the controller after undo or redo. The
    processor's undo history owns it once it is handed over. Performed and
    undone on the message thread. */
class VXDUndoableAction : public juce::UndoableAction
{
public:
    static constexpr int noTrack = 255;

    explicit VXDUndoableAction (VXDUIEventManager& manager) noexcept : eventManager (manager) {}

    virtual juce::String GetName() const = 0;
    virtual bool IsStepEdit() const { return true; }
    virtual int GetTrack() const { return noTrack; }
    /** The text on the controller's screen; the open editor redraws every track. */
    virtual void ShowStatus (const juce::String& text, bool stepEdit);
    /** Actions with a stored name take the new one; others keep theirs. */
    virtual void SetName (const juce::String&) {}
    /** While a recording pass runs every action joins the pass's transaction,
        so the pass undoes as a whole; an action answering true opens one. */
    virtual bool OpensTransactionWhileRecording() const { return false; }

protected:
    /** The refresh message (type 0) for one track or all (16), to the open editor. */
    void SendRefresh (int track);

    VXDUIEventManager& eventManager;
};

} // namespace NORVELL_VEXEL
