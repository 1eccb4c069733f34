/*
 * Shows the song chain held behind the reader and turns mouse gestures into undoable edits of it.
 * Refresh copies the chain to the buttons, and edits go out through Perform. The bar buttons send
 * their mouse events here in this view's coordinates; mouseDown, mouseDrag and mouseUp work in
 * that order on the shared selection, clipboard, targetBar and dragOrigin. Dragged bars are
 * finished in mouseUp, while patterns from the circle arrive through the item drag methods; both
 * get their preview from TargetAt. Parameter changes and kernel light messages move and blink the
 * playing bar.
 */
#include "VXDSongChainView.h"

#include "SongChainTexts.h"
#include "VXDPatternSelectButton.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/VXDSongAction.h"
#include "VXD/commands/VXDSongEditAction.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/views/common/ViewColours.h"
#include "VXD/gui/views/common/ViewMessages.h"
#include "VXD/gui/widgets/WidgetFonts.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;

namespace
{
constexpr int lightEventKind = 2;
constexpr int firstPatternLight = 16, lastPatternLight = 31;
constexpr int transportPlaying = 1;
constexpr int signOffset = 10, signLength = 8;
} // namespace

VXDSongChainView::VXDSongChainView (NJGuiInterface* g, VXDTimer*, int, VXDPatternRecallInfoReader* r, VXDPresetManager*,
                                    VXDPatternChainViewListener* l, VXDUIEventManager* manager)
    : UIEventSender (g), gui (g), reader (r), eventManager (manager), listener (l)
{
    for (int i = 0; i < barCount; ++i)
    {
        buttons[(size_t) i] = std::make_unique<VXDPatternSongButton> (i, this);
        addAndMakeVisible (*buttons[(size_t) i]);
        names[(size_t) i] = std::make_unique<VXDBarName> ("bar" + juce::String (i + 1), juce::String (i + 1));
        names[(size_t) i]->setFont (WidgetFonts::Plain (10.0f));
        names[(size_t) i]->setJustificationType (juce::Justification::centred);
        names[(size_t) i]->setColour (juce::Label::textColourId, ViewColours::ForSkin (0, ViewColours::highlightColourId));
        names[(size_t) i]->setBorderSize ({});
        addAndMakeVisible (*names[(size_t) i]);
    }
    for (const int id : { P::editedSongEntry, P::songPosition, P::songMode, P::play })
        registrations.Parameter (gui, id, this);
    registrations.GuiMessage (gui, NJGuiMessageType::songChainChanged, this);
    registrations.Kernel (gui, NarrowKind (lightEventKind), this);
    // The listener is called from inside this constructor, so it must already be able to show a
    // hint.
    ShowHint (SongChainTexts::firstHint);
}

// Unregisters while the buttons and names still exist, because the callbacks reach into them.
VXDSongChainView::~VXDSongChainView() { registrations.Clear(); }

// Held to 64 whatever the reader reports, so that loops up to this length stay inside the button
// array. Without a reader the chain counts as empty.
int VXDSongChainView::ChainLength() const { return reader != nullptr ? std::min<int> (reader->GetSongChainLength(), barCount) : 0; }

int VXDSongChainView::EntryAt (int bar) const
{
    if (reader == nullptr || bar < 0 || bar >= barCount)
        return -1;
    // Read as a signed byte: 255 becomes -1, which SetPattern shows as an empty bar, while 27
    // stays 27. The chain's length is not checked here; callers that care compare with
    // ChainLength.
    return (int) (int8_t) reader->GetSongChainEntry ((uint8_t) bar);
}

bool VXDSongChainView::IsSongMode() const { return gui != nullptr && gui->GetParameter (P::songMode) > 0.0f; }

void VXDSongChainView::ShowHint (const juce::String& text)
{
    if (listener != nullptr)
        listener->ShowHint (text);
}

void VXDSongChainView::SetKitPreset (NorvellPreset* preset)
{
    kitPreset = preset;
    Refresh();
}

void VXDSongChainView::Refresh()
{
    // Rewrites pattern, placeholder and visibility of every bar, which also wipes the shifted and
    // hidden bars of a drag preview. Selection and lit state are left alone.
    const int length = ChainLength();
    for (int i = 0; i < barCount; ++i)
    {
        VXDPatternSongButton& button = *buttons[(size_t) i];
        button.setVisible (true);
        button.SetPattern (EntryAt (i));
        button.SetPlaceholder (i >= length);
        names[(size_t) i]->setVisible (i < length);
    }
    if (listener != nullptr)
    {
        listener->ShowClipboardText (SongChainTexts::ClipboardText (clipboard));
        listener->ChainChanged();
    }
}

void VXDSongChainView::Perform (std::unique_ptr<VXDUndoableAction> action)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (eventManager == nullptr || action == nullptr)
        return;
    // The first edit goes through the event manager. Later ones go straight to the undo manager,
    // which adds them to the current transaction and takes ownership of the action, hence the
    // release. Without an undo manager each edit takes the first way.
    juce::UndoManager* undo = gui != nullptr ? gui->GetUndoManager() : nullptr;
    if (! transactionOpen || undo == nullptr)
    {
        eventManager->PerformUndoableAction (std::move (action));
        transactionOpen = true;
        return;
    }
    undo->perform (action.release());
}

void VXDSongChainView::CopySelection()
{
    clipboard.clear();
    if (! HasSelection())
        return;
    // A selection can reach past the chain's end, since mouseDrag measures it by columns. With 20
    // bars in the chain and 18 to 21 selected, only 18 and 19 are copied.
    const int end = std::min (selectionStart + selectionLength, ChainLength());
    for (int bar = selectionStart; bar < end; ++bar)
        clipboard.push_back (EntryAt (bar));
    Refresh();
}

void VXDSongChainView::DeleteSelection (bool final)
{
    const int length = ChainLength();
    if (length > 0 && HasSelection() && reader != nullptr && eventManager != nullptr)
    {
        // Only the selected bars inside the chain go.
        const int count = std::min (selectionLength, length - selectionStart);
        if (count > 0)
        {
            std::vector<int32_t> bars;
            for (int i = 0; i < count; ++i)
                bars.push_back (selectionStart + i);
            Perform (std::make_unique<VXDSongEditAction> (*reader, *eventManager, VXDSongEditAction::deleteRun, selectionStart,
                                                          std::move (bars)));
        }
    }
    // Pass false when a later edit of the same gesture should share the undo step, as a drag does
    // with its cut and its insert. With true the step ends even if nothing was deleted.
    if (final)
        transactionOpen = false;
}

void VXDSongChainView::PasteClipboardAt (int bar)
{
    // A bar equal to the chain's length is allowed and means directly behind the last bar, as long
    // as that is still below 64. The transaction stays open afterwards: mouseUp ends it for a
    // drag, other callers have CloseTransaction.
    if (reader == nullptr || eventManager == nullptr || bar < 0 || bar > ChainLength() || bar >= barCount || clipboard.empty())
        return;
    // The action gets its own copy of the entries, so clearing or refilling the clipboard later
    // does not alter it.
    Perform (std::make_unique<VXDSongEditAction> (*reader, *eventManager, VXDSongEditAction::pasteRun, bar,
                                                  std::vector<int32_t> (clipboard.begin(), clipboard.end())));
}

void VXDSongChainView::InsertClipboardAt (int bar)
{
    if (reader == nullptr || eventManager == nullptr || bar < 0 || bar > ChainLength() || bar >= barCount || clipboard.empty())
        return;
    Perform (std::make_unique<VXDSongEditAction> (*reader, *eventManager, VXDSongEditAction::insertRun, bar,
                                                  std::vector<int32_t> (clipboard.begin(), clipboard.end())));
}

void VXDSongChainView::Select (int start, int length)
{
    // A start outside the 64 bars clears the selection and the target together.
    selectionStart = start >= 0 && start < barCount ? start : -1;
    selectionLength = selectionStart >= 0 ? std::max (0, length) : 0;
    targetBar = selectionStart;
    UpdateSelection();
}

void VXDSongChainView::UpdateSelection()
{
    for (int i = 0; i < barCount; ++i)
        buttons[(size_t) i]->SetSelected (selectionStart >= 0 && i >= selectionStart && i < selectionStart + selectionLength);
    // The argument is true when nothing is selected.
    if (listener != nullptr)
        listener->SelectionChanged (! HasSelection());
}

void VXDSongChainView::SetPlayingBar (int bar)
{
    // A bar outside the range, such as -1, turns all the lights off and leaves the pattern
    // circle's blinking as it is.
    for (int i = 0; i < barCount; ++i)
        buttons[(size_t) i]->SetLit (i == bar);
    if (listener != nullptr && bar >= 0 && bar < barCount)
        listener->BlinkPattern (true, EntryAt (bar), true);
}

void VXDSongChainView::SetInsertTarget (int bar)
{
    // Removes the preview of the previous target first; otherwise the gaps of successive mouse
    // moves would pile up.
    Refresh();
    const int length = ChainLength();
    if (bar > length || bar >= barCount)
        return;
    if (bar < 0)
    {
        ShowHint (SongChainTexts::dragHint);
        targetBar = -1;
        return;
    }
    insertMode = true;
    ShowHint (SongChainTexts::InsertHint (bar));
    // The gap the bars would go in: the bars behind it move on, the gap shows empty.
    const int n = std::max (1, selectionLength);
    for (int i = barCount - 1; i >= bar; --i)
    {
        VXDPatternSongButton& button = *buttons[(size_t) i];
        if (i >= bar + n)
        {
            button.SetPattern (EntryAt (i - n));
            button.setVisible (true);
        }
        else
            button.setVisible (false);
        button.SetPlaceholder (i >= length + n);
    }
    targetBar = bar;
    repaint();
}

void VXDSongChainView::SetPasteTarget (int bar)
{
    Refresh();
    const int length = ChainLength();
    if (bar > length || bar >= barCount)
        return;
    if (bar < 0)
    {
        targetBar = -1;
        return;
    }
    insertMode = false;
    const int n = std::max (1, selectionLength);
    ShowHint (SongChainTexts::PasteHint (bar, n));
    // The bars that would be replaced are shown empty. The run is cut at the last bar: three bars
    // aimed at 63 mark only 63.
    for (int i = bar; i < std::min (barCount, bar + n); ++i)
        buttons[(size_t) i]->SetPlaceholder (true);
    targetBar = bar;
}

void VXDSongChainView::mouseDown (const juce::MouseEvent& e)
{
    JUCE_ASSERT_MESSAGE_THREAD
    mousePressed = true;
    pressedInsideSelection = false;
    selectionDragRunning = false;
    lastMouse = e.getPosition();
    const int bar = SongChainGeometry::BarAt (e.x, e.y, getWidth(), getHeight());
    // A press inside the selection keeps it, because a drag may follow that moves it. A press
    // elsewhere selects that one bar, or nothing if it lies past the chain's end.
    if (HasSelection() && bar >= selectionStart && bar < selectionStart + selectionLength)
    {
        pressedInsideSelection = true;
        return;
    }
    Select (bar >= 0 && bar < ChainLength() ? bar : -1, 1);
    repaint();
}

void VXDSongChainView::TargetAt (int x, int y)
{
    const auto place = SongChainGeometry::DropPlaceAt (x, y, getHeight(), buttons[0]->getWidth(), ChainLength());
    if (place.kind == SongChainGeometry::DropPlace::insert)
        SetInsertTarget (place.bar);
    else if (place.kind == SongChainGeometry::DropPlace::paste && place.bar < ChainLength())
        SetPasteTarget (place.bar);
    else
        SetInsertTarget (-1);
}

void VXDSongChainView::SwitchCopyMode (bool alt)
{
    if (dragOrigin < 0 || alt == copyMode)
        return;
    if (copyMode && ! alt)
    {
        // Back to a move: the dragged bars leave the chain again.
        selectionStart = dragOrigin;
        selectionLength = (int) clipboard.size();
        CopySelection();
        DeleteSelection (false);
        cutPending = true;
    }
    else if (! copyMode && alt)
    {
        // A copy: the cut bars come back where they were.
        InsertClipboardAt (dragOrigin);
        // The bars are in the chain again, so a release without a target must not insert them a
        // second time.
        cutPending = false;
    }
    copyMode = alt;
}

void VXDSongChainView::mouseDrag (const juce::MouseEvent& e)
{
    lastMouse = e.getPosition();
    if (! pressedInsideSelection)
    {
        const int bar = SongChainGeometry::BarAt (e.x, e.y, getWidth(), getHeight());
        if (bar < 0 || bar >= ChainLength() || selectionStart < 0)
            return;
        // Only columns count, so a selection never leaves its row. From bar 18 to bar 21 gives 5 -
        // 2 + 1 = 4 bars, and pointing at bar 37, also column 5, gives the same. Left of the start
        // the length becomes 0, but the start is kept, so moving right again selects once more.
        const int length = (bar % 16) - (selectionStart % 16) + 1;
        if (length != selectionLength)
        {
            selectionLength = std::max (0, length);
            UpdateSelection();
        }
        return;
    }
    if (! selectionDragRunning)
    {
        selectionDragRunning = true;
        // Must be set before StartSelectionDrag, which cuts the bars from the chain unless this is
        // a copy.
        copyMode = e.mods.isAltDown();
        StartSelectionDrag (e);
        return;
    }
    SwitchCopyMode (e.mods.isAltDown());
    repaint();
    // Comes after SwitchCopyMode, which may set the start again to make its cut.
    selectionStart = -1;
    TargetAt (e.x, e.y);
}

void VXDSongChainView::StartSelectionDrag (const juce::MouseEvent&)
{
    if (! HasSelection())
        return;
    const int w = buttons[0]->getWidth(), h = buttons[0]->getHeight();
    const juce::Rectangle<int> area = SongChainGeometry::SelectionArea (selectionStart, selectionLength, w, h);
    // The picture is taken before the cut changes the bars. This description is not the one
    // isInterestedInDragSource accepts, so the view is no drop target for its own bars and mouseUp
    // completes the move.
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        container->startDragging (barDragDescription, this, juce::ScaledImage (createComponentSnapshot (area)), false, nullptr);
    CopySelection();
    if (! copyMode)
        DeleteSelection (false);
    targetBar = -1;
    cutPending = ! copyMode;
    // Remembered while selectionStart still holds the first dragged bar. From here a value of 0 or
    // more means that a drag of bars is running.
    dragOrigin = selectionStart;
    selectionStart = -1;
    UpdateSelection();
    Refresh();
}

void VXDSongChainView::mouseUp (const juce::MouseEvent&)
{
    selectionDragRunning = false;
    mousePressed = false;
    if (dragOrigin < 0)
        return;
    if (targetBar >= 0)
    {
        // In a move the target already refers to the chain without the cut bars: taking bar 1 out
        // of A B C D leaves A C D, and inserting at 2 gives A C B D.
        const int target = targetBar;
        if (insertMode)
            InsertClipboardAt (target);
        else
            PasteClipboardAt (target);
        selectionStart = target;
        selectionLength = (int) clipboard.size();
        UpdateSelection();
    }
    else if (cutPending && ! clipboard.empty())
    {
        InsertClipboardAt (dragOrigin);
        clipboard.clear();
    }
    dragOrigin = -1;
    cutPending = false;
    // The drag was one gesture: its edits make one undo step, and the next edit a new one.
    transactionOpen = false;
    Refresh();
    ShowHint (SongChainTexts::firstHint);
    copyMode = false;
    repaint();
}

void VXDSongChainView::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! IsSongMode() || gui == nullptr)
        return;
    const int bar = SongChainGeometry::BarAt (e.x, e.y, getWidth(), getHeight());
    if (bar < 0 || bar >= barCount)
        return;
    // Both are set before the parameter. If the change comes back through parameterChanged, which
    // lights the former songPositionBar, it then lights this same bar.
    songPositionBar = litBar = bar;
    SetPlayingBar (bar);
    gui->SetParameter (NJGuiInterface::set, P::songPosition, (float) bar, true, 0, 0);
    // The bar's own pattern becomes the one chosen.
    const int entry = EntryAt (bar);
    // The message carries the pattern first and the bank second: entry 27 sends 11, 1.
    if (entry >= 0)
        ViewMessages::Send (gui, NJGuiMessageType::selectPattern, { entry % 16, entry / 16 }, false);
}

void VXDSongChainView::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    if (dragOrigin < 0)
        return;
    // Lets Alt switch between move and copy while the mouse is held still.
    SwitchCopyMode (mods.isAltDown());
    repaint();
}

void VXDSongChainView::paintOverChildren (juce::Graphics& g)
{
    if (dragOrigin < 0)
        return;
    // Centres the sign 10 pixels left of and above the mouse: at (100, 50) it starts at (86, 36)
    // and its centre is (90, 40). A copy shows a plus whose colour tells whether there is a
    // target; a move shows a cross only without one.
    const int x = lastMouse.x - signOffset - signLength / 2, y = lastMouse.y - signOffset - signLength / 2;
    const bool target = targetBar >= 0;
    if (copyMode)
    {
        g.setColour (ViewColours::Find (*this, target ? ViewColours::signAddColourId : ViewColours::signRefuseColourId).withAlpha (0.7f));
        g.fillRect (x, y + signLength / 2 - 1, signLength, 2);
        g.fillRect (x + signLength / 2 - 1, y, 2, signLength);
    }
    else if (! target)
    {
        // A cross of two-pixel steps, so the paint makes no path.
        g.setColour (ViewColours::Find (*this, ViewColours::signRefuseColourId).withAlpha (0.7f));
        for (int i = 0; i < signLength; ++i)
        {
            g.fillRect (x + i, y + i, 2, 2);
            g.fillRect (x + signLength - 1 - i, y + i, 2, 2);
        }
    }
}

void VXDSongChainView::resized()
{
    // The buttons keep the size of their picture and are only moved; the first one stands for all
    // of them.
    const int w = buttons[0]->getWidth(), h = buttons[0]->getHeight();
    for (int i = 0; i < barCount; ++i)
    {
        buttons[(size_t) i]->setTopLeftPosition (SongChainGeometry::ButtonPosition (i, w, h));
        names[(size_t) i]->setBounds (SongChainGeometry::LabelBounds (i, w, h));
    }
}

bool VXDSongChainView::isInterestedInDragSource (const SourceDetails& details)
{
    return details.description.toString() == patternDragDescription;
}

void VXDSongChainView::itemDragEnter (const SourceDetails&)
{
    selectionStart = -1;
    // One pattern is being dragged, so the previews, which take their width from selectionLength,
    // open or mark a single bar.
    selectionLength = 1;
    UpdateSelection();
}

void VXDSongChainView::itemDragMove (const SourceDetails& details) { TargetAt (details.localPosition.x, details.localPosition.y); }

void VXDSongChainView::itemDragExit (const SourceDetails&)
{
    // Nothing lands outside: the preview of the gap or the paste goes.
    targetBar = -1;
    Refresh();
}

void VXDSongChainView::itemDropped (const SourceDetails& details)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const int target = targetBar;
    // Yields null when the source is gone or is no pattern key, and the drop then only restores
    // the view.
    const auto* source = dynamic_cast<const VXDPatternSelectButton*> (details.sourceComponent.get());
    if (target < 0 || target >= barCount || source == nullptr || reader == nullptr || eventManager == nullptr)
    {
        Refresh();
        return;
    }
    const int pattern = source->GetPatternId();
    if (insertMode)
        Perform (std::make_unique<VXDSongEditAction> (*reader, *eventManager, VXDSongEditAction::insertRun, target,
                                                      std::vector<int32_t> { pattern }));
    else
        Perform (std::make_unique<VXDSongAction> (*reader, *eventManager, target, pattern));
    // A drop is a complete gesture, so the next edit starts its own undo step.
    transactionOpen = false;
    selectionStart = target;
    selectionLength = 1;
    UpdateSelection();
    Refresh();
}

void VXDSongChainView::guiMessageReceived (int type, NJGuiMessage*)
{
    if (type == NJGuiMessageType::songChainChanged)
        Refresh();
}

void VXDSongChainView::parameterChanged (int id, float value)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (gui == nullptr)
        return;
    switch (id)
    {
        case P::songMode:
            if (songPositionBar > 0)
                GetButton (songPositionBar).SetLit (false);
            return;
        case P::songPosition:
        {
            if (! IsSongMode())
                return;
            const int bar = juce::jlimit (0, barCount - 1, (int) value);
            // While recording is on and the transport is not playing, the new position lights at
            // once. Otherwise the light stays one position behind: when 5 follows 4, bar 4 is lit
            // and songPositionBar becomes 5.
            if (gui->GetParameter (P::record) > 0.0f && (int) gui->GetParameter (P::play) != transportPlaying)
                songPositionBar = litBar = bar;
            else
            {
                litBar = songPositionBar;
                songPositionBar = bar;
            }
            SetPlayingBar (litBar);
            return;
        }
        case P::editedSongEntry:
            GetButton (litBar).SetPattern ((int) value);
            return;
        case P::play:
            if (value == 0.0f && listener != nullptr)
                listener->Pulse (false);
            return;
        default: return;
    }
}

void VXDSongChainView::kernelMessageReceived (int kind, const int32_t* words, int wordCount)
{
    if (kind != lightEventKind || words == nullptr || wordCount < 1 || ! IsSongMode())
        return;
    // The event's own word: opcode, sub-kind, the light's id, its state.
    const auto word = (uint32_t) words[0];
    // The light's id is in bits 16 to 23 and its state in the top byte: 0x01140000 is light 20,
    // switched on. Any light from 16 to 31 blinks the bar at the song position; which one it was
    // makes no difference.
    const int light = (int) ((word >> 16) & 0xff);
    if (light < firstPatternLight || light > lastPatternLight)
        return;
    const bool on = (word >> 24) != 0;
    GetButton (songPositionBar).SetLit (on);
    if (listener != nullptr)
    {
        listener->BlinkPattern (on, EntryAt (songPositionBar), false);
        listener->Pulse (on);
    }
}

} // namespace NORVELL_VEXEL
