/*
 * Brings messages from the audio kernel to the message thread and acts on them there. The thread
 * in run() polls the proxy, checks and copies each message and posts it; Dispatch then sorts by
 * the lowest header byte, and HandleControllerAction by the second. Touch, OnPollTick and Release
 * share arrays, indexed by parameter id, that hold the start value, the last polled value and
 * whether a host gesture is open. The erase and copy commands edit the pattern store in place,
 * wrapped in an undoable action that is built before the edit.
 */
#include "VXDKernelEventDispatcher.h"

#include "NJKernelMessage.h"
#include "NJParameterMessenger.h"
#include "VXDEditorLink.h"
#include "VXDMemoryBlockAction.h"
#include "VXDPatternAction.h"
#include "VXDRecordAction.h"
#include "VXDSimpleAction.h"
#include "VXDSongAction.h"
#include "VXDUIEventHost.h"
#include "VXDUIEventManager.h"

#include "VXD/formats/PatternStore.h"
#include "VXD/formats/SongChain.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/parameters/VXDAutomationLanes.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"

#include "VXD/kernel/AudioKernelProxy.h"

#include "controller/NorvellMidiManager.h"
#include "VXD/parameters/ParameterId.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
// Message kinds, found in the lowest byte of the header word.
constexpr uint32_t parameterEcho = 12;
constexpr uint32_t midiDisplayBytes = 18;
constexpr uint32_t tracksReady = 90;
constexpr uint32_t tracksHeld = 93;
constexpr uint32_t controllerAction = 83;

// Sub-kinds of a controllerAction message, found in the second byte of its header. A touch
// therefore starts with a header whose low 16 bits are 0x2253: 34 above 83.
constexpr int abandonSends = 13;
constexpr int reloadProject = 20;
constexpr int touch = 34;
constexpr int release = 35;
constexpr int undoRedo = 38;
constexpr int patternEdit = 39;
constexpr int erase = 40;
constexpr int copy = 41;
constexpr int recordingPass = 42;
constexpr int saveProject = 43;
constexpr int songChainEdit = 45;

// Erase modes and copy pair kinds.
constexpr uint32_t erasePad = 1;
constexpr uint32_t erasePattern = 2;
constexpr uint32_t eraseBank = 3;
constexpr uint32_t eraseLane = 4;
constexpr uint32_t copyPatternKind = 2;
constexpr uint32_t copyBankKind = 3;
// The longest form of a copy needs four pairs: source bank, source pattern, destination bank,
// destination pattern.
constexpr int copyPairs = 4;

constexpr int laneCount = 36;
constexpr int bankCount = PatternStore::bankCount;
constexpr int patternsPerBank = PatternStore::patternsPerBank;
constexpr int trackCount = ParameterIds::trackCount;
constexpr int stepCount = 64;

// Reads the word's bits as a float instead of converting its number: 0x3f800000 gives 1.0. The
// memcpy avoids the undefined behaviour of a pointer cast.
float AsFloat (uint32_t bits) noexcept
{
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

/** The controller's performance effects close their own gestures and are never polled. */
bool IsPerformanceEffectParameter (int id) noexcept { return id == 3 || id == 4 || id == 6 || id == 109 || id == 110; }
// The filter's pad (6) carries its two axes (3, 4) along, the roller's (110) its rate (109).
constexpr int filterPad = 6, filterAxisX = 3, filterAxisY = 4, rollerPad = 110, rollerRate = 109;

// Counts from the low end: byte 1 of 0x0A0B0C0D is 0x0C.
uint8_t Byte (uint32_t word, int index) noexcept { return (uint8_t) (word >> (8 * index)); }
bool IsBank (int bank) noexcept { return bank >= 0 && bank < bankCount; }
bool IsPattern (int pattern) noexcept { return pattern >= 0 && pattern < patternsPerBank; }
// Banks are shown as letters and patterns from 1, so bank 1, pattern 4 reads "B5".
juce::String PatternName (int bank, int pattern) { return juce::String::charToString ((juce::juce_wchar) ('A' + bank)) + juce::String (pattern + 1); }
juce::String BankName (int bank) { return juce::String::charToString ((juce::juce_wchar) ('A' + bank)); }

/** The ids whose echoes reach the MIDI manager also while no editor is open. */
bool FollowedWithoutEditor (int id) noexcept
{
    namespace P = ParameterIds;
    return id == P::selectedDrum || id == P::jogWheel || id == P::jogWheelPush || id == P::jogWheelMode;
}

// Owns a copy of the message's words, so run() can reuse its slot while this one waits in the
// queue.
struct KernelEventMessage : public juce::Message
{
    std::vector<uint32_t> words;
};
} // namespace

VXDKernelEventDispatcher::VXDKernelEventDispatcher (AudioKernelProxy& proxy, UIToUICmdSender& sender,
                                                    VXDUIEventManager& manager, VXDUIEventHost& owner)
    : juce::Thread (threadName), kernelProxy (proxy), commandSender (sender), eventManager (manager), processor (owner)
{
    // Started in the constructor body, after the members are initialised, because run() uses the
    // proxy at once.
    startThread();
}

VXDKernelEventDispatcher::~VXDKernelEventDispatcher()
{
    signalThreadShouldExit();
    // Ends a running idle wait early so that the join below returns sooner.
    notify();
    // The thread sleeps at most 20 ms between passes; it is never killed.
    waitForThreadToExit (-1);
}

void VXDKernelEventDispatcher::run()
{
    KernelMessage slot;
    while (! threadShouldExit())
    {
        // Cleared before each pop so that no length or word of the previous message can be taken
        // for part of the next one.
        std::memset (slot.words, 0, sizeof (slot.words));
        if (! kernelProxy.PopGuiMessage (slot))
        {
            // A wait, not a sleep, so that the destructor's notify can cut it short.
            wait (idleSleepMs);
            continue;
        }
        // A count past the slot is not the kernel's: drop it rather than read a cut message.
        const uint32_t bytes = slot.words[0];
        if (bytes == 0 || bytes > (uint32_t) KernelMessage::maxBodyBytes)
            continue;
        // Rounds bytes up to whole words: 5 bytes give (5 + 3) / 4 = 2 words.
        const int count = (int) ((bytes + 3) / 4);
        auto* message = new KernelEventMessage();
        // Word 0 of the slot is the byte count and is left out, so the copied message begins with
        // its header.
        message->words.assign (slot.words + 1, slot.words + 1 + count);
        postMessage (message);
    }
}

void VXDKernelEventDispatcher::handleMessage (const juce::Message& message)
{
    if (const auto* event = dynamic_cast<const KernelEventMessage*> (&message))
        Dispatch (event->words.data(), (int) event->words.size());
}

void VXDKernelEventDispatcher::Dispatch (const uint32_t* words, int wordCount)
{
    if (wordCount <= 0)
        return;
    // The kept events are a bounded queue for PopDeliveredEvent: when nobody collects them, the
    // oldest makes room for the newest.
    if (delivered.size() >= keptEventCount)
        delivered.pop_front();
    delivered.emplace_back (words, words + wordCount);

    const uint32_t header = words[0];
    // Words past the end of a short message read as 0 instead of running off the buffer.
    auto word = [&] (int i) { return i < wordCount ? words[i] : 0u; };

    switch (header & 0xff)
    {
        case parameterEcho:
        {
            // The header packs kind, id and flags: 0x0300050C is kind 12, id 5, flags 3. Flag bit
            // 0 sends the value to the MIDI manager's listeners and bit 1 to the host,
            // independently of each other. The event manager hears of the echo whatever the flags
            // are.
            const int id = (int) ((header >> 8) & 0xffff);
            const uint32_t flags = header >> 24;
            eventManager.OnParameterEcho (id);
            float value;
            const uint32_t bits = word (1);
            std::memcpy (&value, &bits, sizeof (value));
            if ((flags & 1u) != 0 && (processor.IsEditorOpen() || FollowedWithoutEditor (id)))
            {
                processor.GetMidiManager().NotifyActivity();
                processor.GetMidiManager().NotifyControllerParameterListeners (id, value);
            }
            if ((flags & 2u) != 0)
                processor.NotifyHostParameterChanged (id, value);
            break;
        }
        case midiDisplayBytes:
            ShowMidiBytes (header);
            break;
        case tracksReady:
            eventManager.OnTracksReady (header >> 8);
            break;
        case tracksHeld:
            eventManager.OnTracksHeld (header >> 8);
            break;
        case controllerAction:
            HandleControllerAction (words, wordCount);
            break;
        default:
            break;
    }
}

void VXDKernelEventDispatcher::HandleControllerAction (const uint32_t* words, int wordCount)
{
    const int subKind = Byte (words[0], 1);
    auto word = [&] (int i) { return i < wordCount ? words[i] : 0u; };
    VXDPatternRecallInfoReader& reader = eventManager.GetChunkManager().GetPatternReader();
    switch (subKind)
    {
        case abandonSends: eventManager.AbandonTrackSends(); break;
        case reloadProject: eventManager.ReloadProject(); break;
        case touch:
            // The id indexes the per-parameter arrays, so it is checked here first; as an unsigned
            // compare this also refuses a negative id. Id, value and release marker are required,
            // while the gesture word may be absent and then counts as 0.
            if (wordCount < 4 || words[1] >= (uint32_t) parameterCount)
                return;
            Touch ((int) words[1], AsFloat (words[2]), AsFloat (words[3]), word (4) != 0);
            break;
        case release:
            if (wordCount < 3 || words[1] >= (uint32_t) parameterCount)
                return;
            Release ((int) words[1], AsFloat (words[2]));
            break;
        case undoRedo:
            if (word (1) == 1)
                processor.Undo();
            else
                processor.Redo();
            break;
        case patternEdit:
        {
            // The reader the kernel names is this instance's own one.
            if (wordCount < 4)
                return;
            const int type = (int) words[1];
            // One word carries the whole position: 0x03020100 is bank 0, pattern 1, step 2, track
            // 3. A byte can hold values beyond each range, hence the checks before the action is
            // built.
            const int bank = Byte (words[2], 0), pattern = Byte (words[2], 1), step = Byte (words[2], 2), track = Byte (words[2], 3);
            if (type < 0 || type > VXDPatternAction::lastType || ! IsBank (bank) || ! IsPattern (pattern) || step >= stepCount
                || track >= trackCount)
                return;
            processor.PerformUndoableAction (std::make_unique<VXDPatternAction> (type, bank, pattern, step, track, Byte (words[3], 0),
                                                                                 Byte (words[3], 1), reader, eventManager, 0));
            break;
        }
        case erase: ErasePatternMemory (words, wordCount); break;
        case copy: CopyPatternMemory (words, wordCount); break;
        case recordingPass: MakeRecordingUndoable(); break;
        case saveProject:
        {
            // A user project is saved where it is, a factory one as a user copy.
            VXDPresetFilterManager& project = eventManager.GetCurrentProject();
            project.SaveProjectAsUser (project.GetCurrentPreset(), &eventManager);
            break;
        }
        case songChainEdit:
        {
            if (wordCount < 4)
                return;
            // Position shares a word with the two values handed to the action, and is checked
            // because it selects an entry of the song chain.
            const int position = Byte (words[3], 2);
            if (position >= SongChain::entryCount)
                return;
            processor.PerformUndoableAction (
                std::make_unique<VXDSongAction> (eventManager, Byte (words[3], 0), Byte (words[3], 1), position, reader));
            break;
        }
        default: break;
    }
    // The editor hears of the message after the action has run, so its views find the new state.
    // Unknown sub-kinds are passed on as well, but a message refused with a return above is not.
    ForwardToEditor (subKind, words, wordCount);
}

void VXDKernelEventDispatcher::ShowMidiBytes (uint32_t header)
{
    // MIDI display bytes are dropped while no editor is attached.
    if (eventManager.GetGuiMessageRelay().GetEditor() == nullptr)
        return;
    const int status = Byte (header, 1), first = Byte (header, 2), second = Byte (header, 3);
    // Only a channel message with its data bytes is shown; anything else is not the kernel's.
    if (status < 0x80 || status >= 0xf0 || first > 0x7f || second > 0x7f)
        return;
    // The manager's handling of a message tells its activity listeners once.
    processor.GetMidiManager().HandleMidiMessage (juce::MidiMessage (status, first, second, 0.0));
}

// Starts tracking a parameter the controller has taken hold of. The value is kept twice: as the
// undo value for Release and as the reference for the first poll. Parameters other than the
// performance effects also start a timer under their own id, which runs until the value settles.
void VXDKernelEventDispatcher::Touch (int id, float value, float releaseMarker, bool openGesture)
{
    touchStartValue[(size_t) id] = value;
    lastPolledValue[(size_t) id] = value;
    if (! IsPerformanceEffectParameter (id))
    {
        startTimer (id, pollMs);
    }
    else
    {
        // A new touch of a pad first closes what its previous touch left open, carried parameters
        // included.
        if (id == filterPad || id == rollerPad)
        {
            processor.ClearPendingGesture (id);
            CloseGesture (id);
        }
        // With this marker no host gesture begins. The start value is already stored, so a later
        // release can still become an undo step.
        if (releaseMarker == 1.0f)
            return;
    }
    // Ids from hostParameterCount up get no host gesture. A second touch without a release ends
    // the open gesture first, so the host sees matched begin and end calls.
    if (openGesture && id < hostParameterCount)
    {
        EndOpenGesture (id);
        gestureOpen[(size_t) id] = 1;
        processor.BeginParameterGesture (id);
    }
}

void VXDKernelEventDispatcher::EndOpenGesture (int id)
{
    // The host is never told of the end of a gesture it never saw begin.
    if (id < 0 || id >= hostParameterCount || gestureOpen[(size_t) id] == 0)
        return;
    // Cleared before the host is told, so that a repeated call finds nothing left to end.
    gestureOpen[(size_t) id] = 0;
    processor.EndParameterGesture (id);
}

// Ends the gesture of a parameter and, for the two pads, of the parameters they carry along.
// Closing pad 6 also closes 3 and 4, and closing 110 also closes 109, where those are marked
// pending.
void VXDKernelEventDispatcher::CloseGesture (int id)
{
    EndOpenGesture (id);
    auto endCarried = [this] (int carried) {
        if (! processor.IsGesturePending (carried))
            return;
        processor.ClearPendingGesture (carried);
        EndOpenGesture (carried);
    };
    if (id == filterPad)
    {
        endCarried (filterAxisX);
        endCarried (filterAxisY);
    }
    else if (id == rollerPad)
    {
        endCarried (rollerRate);
    }
}

void VXDKernelEventDispatcher::Release (int id, float value)
{
    if (id < hostParameterCount && gestureOpen[(size_t) id] != 0)
        CloseGesture (id);
    // A release without a touch before it has no value to go back to: nothing to undo.
    const float start = touchStartValue[(size_t) id];
    // A parameter touched at 0.2 and released at 0.7 gives an action with new value 0.7 and old
    // value 0.2. Released where it was touched, it leaves no history entry.
    if (start != -1.0f && value != start && processor.IsUndoableParameterId (id))
        processor.PerformUndoableAction (std::make_unique<VXDSimpleAction> (id, value, start, eventManager));
    // Back to the "not touched" mark, so a second release in a row adds no further undo step.
    touchStartValue[(size_t) id] = -1.0f;
}

// Detects that a parameter has come to rest: two equal readings in a row end the polling. Touched
// at 0.5 and then read as 0.6 and 0.6, it stores 0.6 on the first tick; the second tick stops the
// timer and reports 0.6 as settled.
void VXDKernelEventDispatcher::OnPollTick (int id)
{
    if (id < 0 || id >= parameterCount)
        return;
    const float value = eventManager.GetParameter (id);
    if (value == lastPolledValue[(size_t) id])
    {
        stopTimer (id);
        lastPolledValue[(size_t) id] = -1.0f;
        eventManager.SendParameterSettled (id, value);
        return;
    }
    lastPolledValue[(size_t) id] = value;
}

void VXDKernelEventDispatcher::ForwardToEditor (int subKind, const uint32_t* words, int wordCount)
{
    VXDEditorLink* editor = eventManager.GetGuiMessageRelay().GetEditor();
    if (editor == nullptr)
        return;
    editor->GetMessenger().DispatchKernelMessage (subKind, std::make_unique<NJKernelMessage> (words, (uint32_t) wordCount));
}

// Sends a lane command for each lane that holds data on tracks firstTrack up to, but not
// including, endTrack. The erase code calls it before clearing, since LaneHasData would find
// nothing afterwards. Note the order of the arguments: pattern comes before bank.
void VXDKernelEventDispatcher::ResendLanes (int pattern, int bank, int firstTrack, int endTrack)
{
    const VXDPatternRecallInfoReader& reader = eventManager.GetChunkManager().GetPatternReader();
    for (int track = firstTrack; track < endTrack; ++track)
        for (int lane = 0; lane < laneCount; ++lane)
            if (reader.LaneHasData ((uint8_t) bank, (uint8_t) pattern, (uint8_t) track, (uint8_t) lane))
                eventManager.SendLaneCommand (track, lane);
}

// Erases a pad, a pattern, a bank or one automation lane as a single undoable step. Word 1 is the
// mode and word 2 its argument; pad and lane erases apply to the current bank and pattern, a
// pattern erase to the current bank.
void VXDKernelEventDispatcher::ErasePatternMemory (const uint32_t* words, int wordCount)
{
    if (wordCount < 3)
        return;
    namespace P = ParameterIds;
    VXDPatternRecallInfoReader& reader = eventManager.GetChunkManager().GetPatternReader();
    // Clamped because both numbers go on to index the pattern store.
    const int bank = std::clamp ((int) eventManager.GetParameter (P::currentBank), 0, bankCount - 1);
    const int pattern = std::clamp ((int) eventManager.GetParameter (P::currentPattern), 0, patternsPerBank - 1);
    const int argument = Byte (words[2], 0);
    juce::String text = "Erase ";
    uint8_t* store = reader.GetData();
    // Built while the store still holds the old patterns, so this line must stay ahead of the
    // clearing below. A refused argument returns early and drops the action without performing it.
    auto action = std::make_unique<VXDMemoryBlockAction> (eventManager, store, PatternStore::byteCount, store, PatternStore::byteCount,
                                                          "Erase", true);
    switch (words[1])
    {
        case erasePad:
            if (argument >= trackCount)
                return;
            ResendLanes (pattern, bank, argument, argument + 1);
            reader.ClearTrack ((uint8_t) bank, (uint8_t) pattern, (uint8_t) argument);
            text << "Pad " << (argument + 1);
            break;
        case erasePattern:
            if (! IsPattern (argument))
                return;
            // Lane commands go out just for the pattern now selected; clearing another pattern
            // sends none.
            if (argument == pattern)
                ResendLanes (argument, bank, 0, trackCount);
            reader.ClearPattern ((uint8_t) bank, (uint8_t) argument, true);
            text << "Pattern " << PatternName (bank, argument);
            break;
        case eraseBank:
            if (! IsBank (argument))
                return;
            // Even for a whole bank, the lanes sent are those of the current pattern, and then
            // only if the bank is the current one.
            if (argument == bank)
                ResendLanes (pattern, argument, 0, trackCount);
            reader.ClearBank ((uint8_t) argument, true);
            text << "Bank " << BankName (argument);
            break;
        case eraseLane:
        {
            // The selected drum is a value from 0 to 1 spread over 16 tracks: 0.2 * 15 = 3 selects
            // track 3. Rounding keeps a slightly inexact float from falling to the track below.
            const int drum = std::clamp ((int) std::lround (eventManager.GetParameter (P::selectedDrum) * 15.0f), 0, trackCount - 1);
            AutomationLane lane;
            // In this mode the whole of word 2 is a parameter id, not just its low byte. An id
            // without a lane, or with one outside the store's ranges, ends the command with
            // nothing changed.
            if (! VXDAutomationLanes::GetAutomationLane ((ParameterId) words[2], drum, lane) || lane.track < 0 || lane.track >= trackCount
                || lane.lane < 0 || lane.lane >= laneCount)
                return;
            reader.ClearLane ((uint8_t) bank, (uint8_t) pattern, (uint8_t) lane.track, (uint8_t) lane.lane);
            eventManager.SendLaneCommand (lane.track, lane.lane);
            text << "Motion " << eventManager.GetParameterName ((int) words[2]);
            break;
        }
        default:
            return;
    }
    action->SetName (text);
    processor.PerformUndoableAction (std::move (action));
}

// Copies a pattern or a whole bank inside the store. The message is a list of (kind, value) pairs
// read from left to right: a source, then a destination. A pattern named without a bank belongs to
// the current bank as source, and to the source's bank as destination.
void VXDKernelEventDispatcher::CopyPatternMemory (const uint32_t* words, int wordCount)
{
    namespace P = ParameterIds;
    VXDPatternRecallInfoReader& reader = eventManager.GetChunkManager().GetPatternReader();
    PatternStore& store = reader.GetPatternStore();
    const int currentBank = std::clamp ((int) eventManager.GetParameter (P::currentBank), 0, bankCount - 1);

    // The pairs the message holds; a pair past its end has kind 0.
    uint32_t kinds[copyPairs] {}, values[copyPairs] {};
    // A pair counts only if both its words are present: a message of 5 words, header included,
    // holds pairs 0 and 1, while pair 2 would need word 6.
    for (int i = 0; i < copyPairs && 2 + 2 * i < wordCount; ++i)
    {
        kinds[i] = words[1 + 2 * i];
        values[i] = words[2 + 2 * i];
    }
    auto isPattern = [&] (int i) { return kinds[i] == copyPatternKind && values[i] < (uint32_t) patternsPerBank; };
    auto isBank = [&] (int i) { return kinds[i] == copyBankKind && values[i] < (uint32_t) bankCount; };

    int fromBank = -1, fromPattern = -1, toBank = -1, toPattern = -1;
    bool wholeBank = false;
    if (isPattern (0))
    {
        fromBank = currentBank;
        fromPattern = (int) values[0];
        if (isPattern (1))
        {
            toBank = currentBank;
            toPattern = (int) values[1];
        }
        else if (isBank (1) && isPattern (2))
        {
            // With bank 0 current, the pairs pattern 3, bank 1, pattern 5 copy A4 to B6.
            toBank = (int) values[1];
            toPattern = (int) values[2];
        }
        // Any other second pair names no destination: nothing is copied
        // (pattern 0 of the current bank is never overwritten by default).
    }
    else if (isBank (0))
    {
        fromBank = (int) values[0];
        // One bank followed by two patterns copies within that bank; bank 1, pattern 0, pattern 2
        // copies B1 to B3.
        if (isPattern (1) && isPattern (2))
        {
            fromPattern = (int) values[1];
            toBank = fromBank;
            toPattern = (int) values[2];
        }
        else if (isPattern (1) && isBank (2) && isPattern (3))
        {
            fromPattern = (int) values[1];
            toBank = (int) values[2];
            toPattern = (int) values[3];
        }
        else if (isBank (1))
        {
            // Two banks in a row copy all patterns: bank 0, bank 2 copies A to C.
            toBank = (int) values[1];
            wholeBank = true;
        }
    }

    uint8_t* image = reader.GetData();
    // Has to be built before the memmove below, while the destination still holds its old
    // patterns.
    auto action = std::make_unique<VXDMemoryBlockAction> (eventManager, image, PatternStore::byteCount, image, PatternStore::byteCount,
                                                          "Copy", true);
    juce::String text = "Copy ";
    if (wholeBank)
    {
        // Moves the bank as one block from its first pattern on, which relies on a bank's patterns
        // lying next to each other in the store.
        if (toBank != fromBank)
            std::memmove (&store.GetPattern (toBank, 0), &store.GetPattern (fromBank, 0), PatternStore::bankBytes);
        text << "Bank " << BankName (fromBank) << " to " << BankName (toBank);
    }
    else if (toPattern >= 0)
    {
        if (toBank != fromBank || toPattern != fromPattern)
            std::memmove (&store.GetPattern (toBank, toPattern), &store.GetPattern (fromBank, fromPattern), sizeof (Pattern));
        text << "Pattern " << PatternName (fromBank, fromPattern) << " to " << PatternName (toBank, toPattern);
    }
    // Performed also when nothing was copied, so the controller's step has its history entry.
    action->SetName (text);
    processor.PerformUndoableAction (std::move (action));
}

// Turns a finished recording pass into one undo step from the kernel's snapshot of the patterns.
// It polls for the snapshot in short sleeps on the message thread, for at most recordSteps times
// recordStepMs milliseconds.
void VXDKernelEventDispatcher::MakeRecordingUndoable()
{
    // The kernel's copy of the store is under way on its own thread; a
    // pass whose copy never comes is dropped instead of holding this thread.
    const uint8_t* snapshot = processor.GetPatternInfoSnapshot();
    for (int step = 0; snapshot == nullptr && step < recordSteps; ++step)
    {
        juce::Thread::sleep (recordStepMs);
        snapshot = processor.GetPatternInfoSnapshot();
    }
    if (snapshot == nullptr)
        return;
    processor.PerformUndoableAction (
        std::make_unique<VXDRecordAction> (eventManager, snapshot, eventManager.GetChunkManager().GetPatternReader()));
}

// Hands out the oldest kept event and returns the number of words written, or 0 if there is none
// or the buffer is unusable. The event is removed even when it did not fit: with room for 2 words,
// a 5-word event yields its first 2 and the rest is lost.
int VXDKernelEventDispatcher::PopDeliveredEvent (uint32_t* words, int capacity)
{
    if (delivered.empty() || words == nullptr || capacity <= 0)
        return 0;
    const auto& front = delivered.front();
    const int count = std::min (capacity, (int) front.size());
    std::copy (front.begin(), front.begin() + count, words);
    delivered.pop_front();
    return count;
}

} // namespace NORVELL_VEXEL
