#pragma once

#include "SongChainGeometry.h"
#include "VXDBarName.h"
#include "VXDPatternChainViewListener.h"
#include "VXDPatternSongButton.h"

#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/commands/NJKernelListener.h"
#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/shell/UIEventSender.h"
#include "VXD/gui/views/common/ViewRegistrations.h"

#include "controller/VXDTimerListener.h"

#include <array>
#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class VXDPatternRecallInfoReader;
class VXDPresetManager;
class VXDTimer;
class VXDUIEventManager;
class VXDUndoableAction;

/** The song chain: its 64 bars in four rows, each naming the pattern it
    plays. Bars are selected with the mouse, and the selection copied,
    pasted, inserted, deleted and dragged to a new place (moved, or copied
    with Alt); patterns dragged from the circle replace a bar or go in
    between two. Every edit is undoable: the first edit of a gesture opens a
    transaction named by it and the gesture's later edits join it. In song
    mode the playing bar lights and a double-click jumps there. No bar past
    the 64th is ever written. */
class VXDSongChainView : public juce::Component,
                         public NJGuiMessageListener,
                         public NJParameterListener,
                         public VXDTimerListener,
                         public VXDPatternSongButtonListener,
                         public juce::DragAndDropTarget,
                         public NJKernelListener,
                         public UIEventSender
{
public:
    static constexpr const char* barDragDescription = "SONGBarDrag";
    static constexpr const char* patternDragDescription = "SONGPatternDrag";
    static constexpr int barCount = SongChainGeometry::barCount;

    VXDSongChainView (NJGuiInterface* gui, VXDTimer* blinkTimer, int value, VXDPatternRecallInfoReader* reader, VXDPresetManager* presetManager,
                      VXDPatternChainViewListener* listener, VXDUIEventManager* eventManager);
    ~VXDSongChainView() override;

    void SetKitPreset (NorvellPreset* preset);
    void Refresh();
    void CopySelection();
    void DeleteSelection (bool final);
    void PasteClipboardAt (int bar);
    void InsertClipboardAt (int bar);
    /** Ends the undo step the chain's edits join: the next edit opens a new one. */
    void CloseTransaction() noexcept { transactionOpen = false; }
    void UpdateSelection();
    void SetPlayingBar (int bar);
    void SetInsertTarget (int bar);
    void SetPasteTarget (int bar);
    /** Selects `length` bars from `start` (start -1: none), as a press and a drag along a row would. */
    void Select (int start, int length);

    int GetSelectionStart() const noexcept { return selectionStart; }
    int GetSelectionLength() const noexcept { return selectionLength; }
    bool HasSelection() const noexcept { return selectionStart >= 0 && selectionLength > 0; }
    int GetTargetBar() const noexcept { return targetBar; }
    bool IsInsertMode() const noexcept { return insertMode; }
    const std::vector<int>& GetClipboard() const noexcept { return clipboard; }
    bool IsDraggingSelection() const noexcept { return dragOrigin >= 0; }
    bool IsCopyMode() const noexcept { return copyMode; }
    bool IsTransactionOpen() const noexcept { return transactionOpen; }
    int GetLitBar() const noexcept { return litBar; }
    int GetSongPositionBar() const noexcept { return songPositionBar; }
    VXDPatternSongButton& GetButton (int bar) noexcept { return *buttons[(size_t) juce::jlimit (0, barCount - 1, bar)]; }
    VXDBarName& GetBarName (int bar) noexcept { return *names[(size_t) juce::jlimit (0, barCount - 1, bar)]; }
    int ChainLength() const;
    int EntryAt (int bar) const;

    // VXDPatternSongButtonListener
    void BarMouseDown (const juce::MouseEvent& e) override { mouseDown (e); }
    void BarMouseDrag (const juce::MouseEvent& e) override { mouseDrag (e); }
    void BarMouseUp (const juce::MouseEvent& e) override { mouseUp (e); }
    void BarMouseDoubleClick (const juce::MouseEvent& e) override { mouseDoubleClick (e); }
    juce::Component& GetBarListenerComponent() override { return *this; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    void guiMessageReceived (int type, NJGuiMessage* message) override;
    void parameterChanged (int id, float value) override;
    void kernelMessageReceived (int kind, const int32_t* words, int wordCount) override;
    void BlinkTick (int, bool) override {}

private:
    /** Performs an edit by the transaction rule: the first of a gesture opens one named by it, the later ones join it. */
    void Perform (std::unique_ptr<VXDUndoableAction> action);
    void StartSelectionDrag (const juce::MouseEvent&);
    /** The target a point of a drag names (a paste place at or past the chain's end is none). */
    void TargetAt (int x, int y);
    void SwitchCopyMode (bool alt);
    void ShowHint (const juce::String& text);
    bool IsSongMode() const;

    NJGuiInterface* gui;
    VXDPatternRecallInfoReader* reader;
    VXDUIEventManager* eventManager;
    VXDPatternChainViewListener* listener;
    NorvellPreset* kitPreset = nullptr;
    std::array<std::unique_ptr<VXDPatternSongButton>, barCount> buttons;
    std::array<std::unique_ptr<VXDBarName>, barCount> names;

    int selectionStart = -1;
    int selectionLength = 0;
    int targetBar = -1;
    bool insertMode = false;
    std::vector<int> clipboard;
    bool mousePressed = false, pressedInsideSelection = false, selectionDragRunning = false, cutPending = false, copyMode = false;
    int dragOrigin = -1;
    juce::Point<int> lastMouse;
    int songPositionBar = 0;
    int litBar = 0;
    bool transactionOpen = false;
    ViewRegistrations registrations;
};

} // namespace NORVELL_VEXEL
