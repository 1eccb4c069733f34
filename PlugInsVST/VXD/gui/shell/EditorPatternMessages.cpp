/*
 * Turns GUI messages about the sequencer's content into parameter writes, resets in the pattern
 * store and transfers of items. Handle unpacks a message and calls one method per type; transfers
 * and resets put a question first and change nothing when it is refused. CopyMoveSwap is the part
 * after the question and asks nothing itself, so a direct caller gets the edit at once.
 * Instruments are moved by the event manager, other kinds are planned on the pattern image and run
 * as an undoable action, and resets write straight through the pattern reader.
 */
#include "EditorPatternMessages.h"

#include "ConfirmationTexts.h"
#include "NJGuiInterface.h"
#include "PatternItemTransfer.h"
#include "PatternTransferAction.h"
#include "VXDMessageBoxes.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/host/VXDAudioProcessor.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetAttributes.h"
#include "VXD/storage/VXDPresetChunkManager.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int trackCount = 16;
constexpr int laneCount = 36;
// The count itself is outside: with 16, the values 0 and 15 pass while -1 and 16 fail.
bool InRange (int value, int count) noexcept { return value >= 0 && value < count; }

// These values are compared with the first integer of a reset request, so they cannot be
// renumbered without its senders.
enum ResetKind
{
    resetTrack = 2,
    resetTrackAutomation = 3,
    resetLane = 4
};

/** The ids of a track's strip, in the order they are sent again. */
constexpr int trackEchoOffsets[] = { 191, 207, 39, 57, 73, 89, 143, 159, 175, 287, 303, 319 };
} // namespace

// The float parameter is truncated, then clamped: a value below 0 gives bank 0 and one past the
// end gives the last bank.
int EditorPatternMessages::CurrentBank() { return juce::jlimit (0, PatternStore::bankCount - 1, (int) editor.GetParameter (ParameterIds::currentBank)); }

int EditorPatternMessages::CurrentPattern()
{
    return juce::jlimit (0, PatternStore::patternsPerBank - 1, (int) editor.GetParameter (ParameterIds::currentPattern));
}

void EditorPatternMessages::Handle (int type, NJGuiMessage* message)
{
    if (message == nullptr)
        return;
    namespace T = NJGuiMessageType;
    // An integer the message lacks reads as 0. The lambda dereferences the message, so it has to
    // follow the null check.
    const auto arg = [message] (uint32_t i) { return message->GetIntOr (i, 0); };
    switch (type)
    {
        case T::selectPattern: SelectPattern (arg (0), arg (1)); break;
        case T::copyMoveSwap: ConfirmCopyMoveSwap (arg (0), arg (1), arg (2), arg (3)); break;
        case T::resetRequest: ConfirmReset (arg (0), arg (1), arg (2), arg (3), arg (4)); break;
        // The whole message is passed because this method has to tell a missing integer from a 0.
        case T::motionParameter: MotionParameter (*message); break;
        default: break;
    }
}

void EditorPatternMessages::SelectPattern (int pattern, int bank)
{
    namespace P = ParameterIds;
    // Both numbers must be valid even when the bank is not going to be written below.
    if (! InRange (pattern, PatternStore::patternsPerBank) || ! InRange (bank, PatternStore::bankCount))
        return;
    const EditorWrite write { true, true, true, false };
    // While the erase or copy mode is on, a pattern click names a pattern of the current bank.
    const int assignMode = (int) editor.GetParameter (P::erase);
    if (assignMode != 1 && assignMode != 2)
        editor.SetParameter (P::nextBankSelection, (float) bank, write);
    editor.SetParameter (P::nextPatternSelection, (float) pattern, write);
}

void EditorPatternMessages::ConfirmCopyMoveSwap (int operation, int kind, int first, int second)
{
    // The cast gives null for no preset or one of another type; the question is then asked with
    // empty instrument names.
    auto* preset = dynamic_cast<VXDPreset*> (editor.GetShownPreset());
    const auto instrumentName = [preset] (int track) {
        return preset != nullptr ? VXDPresetAttributes::GetTrackInstrumentName (*preset, track) : juce::String();
    };
    ConfirmationTexts::Box box;
    // A request that has no text ends here, before any box is shown.
    if (! ConfirmationTexts::ForCopyMoveSwap (operation, kind, first, second, CurrentBank(), instrumentName, box))
        return;
    if (! ShowOkCancelMessageBox (0, box.title, box.message, "Yes", "No"))
        return;
    // The result is not looked at: the views are refreshed even if the transfer turned out to
    // change nothing.
    CopyMoveSwap (operation, kind, first, second);
    editor.RefreshViews();
}

bool EditorPatternMessages::CopyMoveSwap (int operation, int kind, int first, int second)
{
    VXDUIEventManager* events = services.eventManager;
    // This test precedes the split by kind, so it covers instruments as well as the items of the
    // pattern image.
    if (events == nullptr || ! PatternItemTransfer::ChangesAnything (kind, first, second))
        return false;
    // Instruments need only the event manager, which is why the other two services are checked
    // after this branch.
    if (kind == PatternItemTransfer::instruments)
    {
        switch (operation)
        {
            case PatternItemTransfer::move: return events->MoveInstrument (first, second);
            case PatternItemTransfer::copy: return events->CopyInstrument (first, second);
            case PatternItemTransfer::swap: return events->SwapInstruments (first, second);
            default: return false;
        }
    }
    if (services.chunkManager == nullptr || services.processor == nullptr)
        return false;
    uint8_t* image = services.chunkManager->GetPatternReader().GetData();
    PatternItemTransfer::Plan plan = PatternItemTransfer::Prepare (operation, kind, first, second, CurrentBank(), CurrentPattern(), image);
    // Leaving on an empty plan keeps an action that would do nothing from being performed.
    if (plan.IsEmpty())
        return false;
    // The text is built again just for its title, which names the undoable action. No instrument
    // lookup is passed, since instruments have already returned above.
    ConfirmationTexts::Box box;
    ConfirmationTexts::ForCopyMoveSwap (operation, kind, first, second, CurrentBank(), {}, box);
    services.processor->PerformUndoableAction (
        std::make_unique<PatternTransferAction> (*events, image, std::move (plan), box.title.trim()));
    return true;
}

void EditorPatternMessages::ConfirmReset (int kind, int track, int bank, int pattern, int lane)
{
    ConfirmationTexts::Box box;
    if (! ConfirmationTexts::ForReset (kind, box))
        return;
    // The pattern store is addressed by these numbers: every one must name a place in it.
    if (! InRange (track, trackCount) || ! InRange (bank, PatternStore::bankCount) || ! InRange (pattern, PatternStore::patternsPerBank)
        || (kind == resetLane && ! InRange (lane, laneCount)) || services.chunkManager == nullptr)
        return;
    // Asked after the range checks, so a request that cannot be carried out puts up no question.
    if (! ShowOkCancelMessageBox (0, box.title, box.message))
        return;
    VXDPatternRecallInfoReader& reader = services.chunkManager->GetPatternReader();
    // Narrowing has to follow the range checks: an unchecked track of 256 would wrap to 0 and
    // clear the first track.
    const auto b = (uint8_t) bank, p = (uint8_t) pattern, t = (uint8_t) track;
    switch (kind)
    {
        case resetTrack:
            reader.ClearTrack (b, p, t);
            ResetTrackEcho (track);
            break;
        case resetTrackAutomation:
            reader.ClearTrackAutomation (b, p, t);
            ResetTrackEcho (track);
            break;
        case resetLane:
            reader.ClearLane (b, p, t, (uint8_t) lane);
            // The processor is optional here: without one the lane is still cleared, but its
            // parameter is not sent again.
            if (services.processor != nullptr)
                services.processor->ResendLaneParameter (track, lane);
            break;
        // A kind that has a question but no case above leaves without sending a refresh.
        default: return;
    }
    // The refresh carries one integer, the track that was reset, and the GUI interface takes
    // ownership of the message.
    auto refresh = std::make_unique<NJGuiMessage> (1, 0);
    refresh->SetInt (0, track);
    gui.SendGuiMessage (NJGuiMessageType::refresh, std::move (refresh), false);
}

void EditorPatternMessages::ResetTrackEcho (int track)
{
    // Checked here too, because the method is public and can be reached without the checks of a
    // reset.
    if (! InRange (track, trackCount))
        return;
    const EditorWrite write { true, true, false, false };
    // Offset plus track is the parameter id, in blocks of 16: offset 191 gives 191 for track 0 and
    // 206 for track 15, just before the block at 207. A track out of range would therefore touch a
    // neighbouring block.
    for (const int offset : trackEchoOffsets)
        editor.SetParameter (track + offset, editor.GetParameter (track + offset), write);
}

void EditorPatternMessages::MotionParameter (NJGuiMessage& message)
{
    // The fallback is -1 so that a message without a choice does nothing instead of acting as
    // choice 0.
    const int choice = message.GetIntOr (0, -1);
    if (choice == 0)
        editor.ShowLowerScreen (true, 1);
    else if (choice == 1 && message.GetNumInts() >= 3 && services.processor != nullptr)
    {
        const int id = message.GetIntOr (1, -1);
        // The third integer is inverted: 0 enables the lane's automation and any other value
        // disables it.
        if (InRange (id, ParameterIds::count))
            services.processor->SetLaneAutomationEnabled (id, message.GetIntOr (2, 0) == 0);
    }
}

} // namespace NORVELL_VEXEL
