/*
 * Feeds the dispatcher hand-built kernel messages and checks what comes out: changes to the
 * pattern store, named undoable actions, host gestures, settle commands, and events passed to the
 * editor or the MIDI manager. A message is a run of 32-bit words whose first word packs the
 * message kind and its sub-kind into bytes. Most tests use a shared fixture with a fake host and
 * editor, while the touch and gesture tests build their own host to control what it accepts. One
 * group puts a real software kernel behind the dispatcher, so that a settle command goes out and
 * its answer comes back as a release. Commands pile up in the rig until drained, so tests drain it
 * before the step they want to observe.
 */
#include "UIEventManagerRig.h"

#include "VXD/commands/NJKernelMessage.h"
#include "VXD/commands/VXDKernelEventDispatcher.h"
#include "VXD/formats/PatternStore.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/kernel/KernelCommands.h"
#include "VXD/kernel/VXDKernelHost.h"
#include "VXD/kernel/VXDSoftwareKernel.h"
#include "VXD/parameters/AudioProcessorInterface.h"
#include "VXD/parameters/ParameterReaderInterface.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/VXDAutomationLanes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
/** A host whose pattern snapshot a test hands out. */
struct SnapshotHost : FakeUIEventHost
{
    const uint8_t* GetPatternInfoSnapshot() const noexcept override { return snapshot; }
    // Null until a test sets it, which stands for a snapshot that has not arrived. The host does
    // not own the bytes.
    const uint8_t* snapshot = nullptr;
};

class KernelEventDispatcherTest : public ::testing::Test
{
protected:
    // The dispatcher is built from references into the rig, which works because the rig is
    // declared before it.
    KernelEventDispatcherTest() : dispatcher (rig.proxy, rig.sender, *rig.events, rig.host)
    {
        rig.events->SetEditor (&editor);
        editor.messenger.AddKernelListener (41, &listener);
        editor.messenger.AddKernelListener (39, &listener);
    }
    ~KernelEventDispatcherTest() override
    {
        // Listeners are taken off before the members go, as the messenger holds pointers to them.
        editor.messenger.RemoveKernelListener (41, &listener);
        editor.messenger.RemoveKernelListener (39, &listener);
        rig.events->SetEditor (nullptr);
    }

    static uint32_t Header (int subKind, int b2 = 0, int b3 = 0)
    {
        // The low byte is 83 and the sub-kind sits in the next one, so Header (41) is 83 + 41 *
        // 256 = 10579.
        return 83u | (uint32_t) subKind << 8 | (uint32_t) b2 << 16 | (uint32_t) b3 << 24;
    }
    void Dispatch (std::vector<uint32_t> words) { dispatcher.Dispatch (words.data(), (int) words.size()); }

    PatternStore& Store() { return rig.chunks.GetPatternReader().GetPatternStore(); }
    static uint8_t* Bytes (Pattern& p) { return reinterpret_cast<uint8_t*> (&p); }
    /** Writes a pattern full of one byte (its changed flag as it falls). */
    void Fill (int bank, int pattern, uint8_t value) { std::memset (Bytes (Store().GetPattern (bank, pattern)), value, sizeof (Pattern)); }
    // True only if every byte of the pattern matches, so a copy that misses even one byte is
    // caught.
    bool Holds (int bank, int pattern, uint8_t value)
    {
        const uint8_t* p = Bytes (Store().GetPattern (bank, pattern));
        return std::all_of (p, p + sizeof (Pattern), [&] (uint8_t b) { return b == value; });
    }

    UIEventManagerRig rig;
    FakeEditor editor;
    Heard heard;
    RecordingKernelListener listener { heard, "editor" };
    VXDKernelEventDispatcher dispatcher;
};
} // namespace

TEST_F (KernelEventDispatcherTest, ABankCopyMovesTheWholeBankAndLeavesOneUndoableCopy)
{
    static_assert (PatternStore::bankBytes == 9633872, "a bank is 16 patterns of 602,117 bytes");
    for (int p = 0; p < 16; ++p)
    {
        // Each source pattern gets its own byte, 1 to 16, so a pattern copied to the wrong place
        // in the bank would show. The destination starts as 0xee, which is also what undo has to
        // bring back.
        Fill (0, p, (uint8_t) (p + 1));
        Fill (2, p, 0xee);
    }
    // Markers at the start of bank 1 and the end of bank 3. A copy that began a bank too early or
    // ran on a bank too far would overwrite one of them.
    Fill (1, 0, 0x55);
    Fill (3, 15, 0x66);

    // After the header come selector and value pairs, where selector 3 names a bank: from bank 0
    // (A) to bank 2 (C).
    Dispatch ({ Header (41), 3, 0, 3, 2 });

    for (int p = 0; p < 16; ++p)
    {
        EXPECT_TRUE (Holds (2, p, (uint8_t) (p + 1))) << p;
        EXPECT_TRUE (Holds (0, p, (uint8_t) (p + 1))) << p;
    }
    EXPECT_TRUE (Holds (1, 0, 0x55));
    EXPECT_TRUE (Holds (3, 15, 0x66));
    EXPECT_EQ (rig.host.performedNames, (std::vector<std::string> { "Copy Bank A to C" }));
    EXPECT_EQ (heard.lines, (std::vector<std::string> { "editor k 41 " + std::to_string ((int32_t) Header (41)) + " 3 0 3 2" }));

    // Undo gives the destination bank back.
    rig.host.Undo();
    for (int p = 0; p < 16; ++p)
        EXPECT_TRUE (Holds (2, p, 0xee)) << p;
}

TEST_F (KernelEventDispatcherTest, PatternCopiesFollowTheirFormsAndAnUnknownFormCopiesNothing)
{
    // Makes B the current bank, which is the source bank for any form that does not name one.
    rig.events->SetParameter (ParameterIds::currentBank, 1.0f, false, true, false, false, false, false, false);
    struct Case
    {
        // Selector 2 names a pattern and 3 a bank, both zero-based. In { 2, 3, 3, 2, 2, 9 } the
        // source is pattern 3 of the current bank and the target is bank 2, pattern 9, hence "B4
        // to C10". A destination without a bank stays in the source's bank: { 3, 0, 2, 3, 2, 5 }
        // ends in A, although B is current.
        std::vector<uint32_t> pairs;
        int toBank, toPattern; // -1: nothing copied
        const char* name;
    };
    const std::vector<Case> cases = {
        { { 2, 3, 2, 7 }, 1, 7, "Copy Pattern B4 to B8" },
        { { 2, 3, 3, 2, 2, 9 }, 2, 9, "Copy Pattern B4 to C10" },
        { { 3, 0, 2, 3, 2, 5 }, 0, 5, "Copy Pattern A4 to A6" },
        { { 3, 2, 2, 3, 3, 3, 2, 12 }, 3, 12, "Copy Pattern C4 to D13" },
        // Forms that name no destination copy nothing, pattern 0 included.
        { { 2, 3, 7, 1 }, -1, -1, "Copy " },
        { { 2, 3, 3, 2, 7, 4 }, -1, -1, "Copy " },
        { { 2, 3 }, -1, -1, "Copy " },
        // Out of range values name nothing either.
        { { 2, 16, 2, 1 }, -1, -1, "Copy " },
        { { 3, 4, 3, 0 }, -1, -1, "Copy " },
        { { 2, 3, 3, 9, 2, 1 }, -1, -1, "Copy " },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (int b = 0; b < 4; ++b)
            for (int p = 0; p < 16; ++p)
                Fill (b, p, 0);
        // Pattern 3 is the source in every valid case. Giving it 0x10 plus the bank number lets
        // the copied byte tell which bank it was read from.
        for (int b = 0; b < 4; ++b)
            Fill (b, 3, (uint8_t) (0x10 + b));
        rig.host.performedNames.clear();
        std::vector<uint32_t> words { Header (41) };
        words.insert (words.end(), c.pairs.begin(), c.pairs.end());
        Dispatch (words);
        // A form that copies nothing is still performed under the bare name "Copy ", so the
        // history is checked in all cases.
        EXPECT_EQ (rig.host.performedNames, (std::vector<std::string> { c.name }));
        int changed = 0;
        for (int b = 0; b < 4; ++b)
            for (int p = 0; p < 16; ++p)
                if (p != 3 && ! Holds (b, p, 0))
                    ++changed;
        EXPECT_EQ (changed, c.toPattern >= 0 ? 1 : 0);
        if (c.toPattern >= 0)
        {
            // Works out the source bank the way the message does: a leading selector 3 gives it,
            // otherwise it is the current bank, 1.
            const int fromBank = c.pairs[0] == 3 ? (int) c.pairs[1] : 1;
            EXPECT_TRUE (Holds (c.toBank, c.toPattern, (uint8_t) (0x10 + fromBank)));
        }
    }
}

TEST_F (KernelEventDispatcherTest, OutsideBytesAreCheckedBeforeUseAndABadMessageChangesNothing)
{
    // Many of the messages below leave their other fields at zero, so a value wrongly folded to 0
    // would hit this pattern and show.
    Fill (0, 0, 0x11);
    // A step edit packs its place into one word, from the low byte up: bank 0 to 3, pattern 0 to
    // 15, step 0 to 63, track 0 to 15. Each of the first four entries goes one past one of these
    // limits.
    const std::vector<std::vector<uint32_t>> bad = {
        { Header (39), 2, 4u | 0u << 8 | 0u << 16 | 0u << 24, 1 },  // bank 4
        { Header (39), 2, 0u | 16u << 8, 1 },                       // pattern 16
        { Header (39), 2, 0u | 0u << 8 | 64u << 16, 1 },            // step 64
        { Header (39), 2, 0u | 0u << 8 | 0u << 16 | 16u << 24, 1 }, // track 16
        { Header (39), 43, 0, 1 },                                  // no such edit
        { Header (39), 2, 0 },                                      // too short
        { Header (40), 1, 16 },                                     // pad 17
        { Header (40), 2, 16 },                                     // pattern 17
        { Header (40), 3, 4 },                                      // bank E
        { Header (40), 1 },                                         // too short
        { Header (45), 0, 0, 1u | 0u << 8 | 64u << 16 },            // song position 64
        { Header (45), 0, 0 },                                      // too short
    };
    for (const auto& words : bad)
        Dispatch (words);
    EXPECT_TRUE (rig.host.performedNames.empty());
    EXPECT_TRUE (Holds (0, 0, 0x11));

    // Queue C: a byte count past the slot is dropped, a good one delivered whole.
    uint32_t got[KernelMessage::wordCount] {};
    // Empties what was delivered earlier, so that the count read further down belongs to the
    // messages pushed here.
    while (dispatcher.PopDeliveredEvent (got, KernelMessage::wordCount) > 0)
    {
    }
    KernelMessage slot;
    // Word 0 holds the body's length in bytes. This claims one word more than the slot has room
    // for.
    slot.words[0] = KernelMessage::maxBodyBytes + 4;
    slot.words[1] = Header (41);
    ASSERT_TRUE (rig.proxy.GetQueueC().Push (slot.words));
    slot = KernelMessage();
    // 12 bytes are three words. The length word itself is not handed out, so got[0] is what was
    // stored in words[1].
    slot.words[0] = 12;
    slot.words[1] = 12u | 5u << 8;
    slot.words[2] = 0x3f800000u;
    ASSERT_TRUE (rig.proxy.GetQueueC().Push (slot.words));
    int count = 0;
    // The condition does the popping itself and keeps the result in count. A second pop after the
    // wait would find the event already taken.
    ASSERT_TRUE (PumpUntil ([&] { return (count = dispatcher.PopDeliveredEvent (got, KernelMessage::wordCount)) > 0; }));
    EXPECT_EQ (count, 3);
    EXPECT_EQ (got[0], 12u | 5u << 8);
    PumpMessages();
    // The oversized message was pushed first, so if it were only late it would have turned up by
    // now.
    EXPECT_EQ (dispatcher.PopDeliveredEvent (got, KernelMessage::wordCount), 0);
}

TEST_F (KernelEventDispatcherTest, EditsEraseAndSongEntriesBecomeUndoableActions)
{
    // A pattern edit: the trig byte of bank B, pattern 3, step 5, track 2.
    Dispatch ({ Header (39), 2, 1u | 2u << 8 | 5u << 16 | 2u << 24, 1u | 0u << 8, 0 });
    // The message packs step before track, but GetStep takes track before step: step 5 of track 2
    // is read as (1, 2, 2, 5).
    EXPECT_EQ (Store().GetStep (1, 2, 2, 5).velocity, 1);
    // A song entry at position 4.
    Dispatch ({ Header (45), 0, 0, 7u | 0u << 8 | 4u << 16, 0 });
    EXPECT_EQ (rig.chunks.GetPatternReader().GetSongChainEntry (4), 7);

    // Erasing a pattern that is not the current one sends no lane command but still clears it.
    rig.events->SetParameter (ParameterIds::currentBank, 1.0f, false, true, false, false, false, false, false);
    rig.events->SetParameter (ParameterIds::currentPattern, 0.0f, false, true, false, false, false, false, false);
    // Discards the commands caused by the two parameter writes, so that the next drain shows only
    // what the erase sent.
    rig.Drain();
    Dispatch ({ Header (40), 2, 2 });
    EXPECT_EQ (Store().GetStep (1, 2, 2, 5).velocity, 0);
    EXPECT_TRUE (UIEventManagerRig::LaneCommands (rig.Drain()).empty());
    // Sub-command 1 erases a pad and 3 a bank. Both numbers are zero-based in the message and
    // shown to the user as pad 16 and bank D.
    Dispatch ({ Header (40), 1, 15 });
    Dispatch ({ Header (40), 3, 3 });
    EXPECT_EQ (rig.host.performedNames.size(), 5u);
    // Skips the first two actions, the step edit and the song entry, and compares only the names
    // of the three erases.
    const std::vector<std::string> names (rig.host.performedNames.begin() + 2, rig.host.performedNames.end());
    EXPECT_EQ (names, (std::vector<std::string> { "Erase Pattern B3", "Erase Pad 16", "Erase Bank D" }));
    EXPECT_EQ (heard.lines.size(), 1u); // the pattern edit went on to the editor
}

TEST (KernelEventDispatcherRecordTest, ARecordingPassWaitsForTheSnapshotOnlyAWhile)
{
    UIEventManagerRig rig;
    SnapshotHost host;
    VXDKernelEventDispatcher dispatcher (rig.proxy, rig.sender, *rig.events, host);
    // Keeps the wait short, as the first dispatch has to run it out completely before it returns.
    dispatcher.SetRecordWait (3, 1);
    const uint32_t header = 83u | 42u << 8;
    dispatcher.Dispatch (&header, 1); // never a snapshot: returns, nothing made
    EXPECT_TRUE (host.performedNames.empty());

    // The vector owns the bytes the host points to, so it has to stay alive and unresized during
    // the dispatch.
    std::vector<uint8_t> snapshot (PatternStore::byteCount, 0);
    host.snapshot = snapshot.data();
    dispatcher.Dispatch (&header, 1);
    EXPECT_EQ (host.performedNames.size(), 1u);
}

namespace
{
/** A host that takes parameter 7 into its undo history. */
struct UndoableHost : FakeUIEventHost
{
    // Id 7 alone is accepted, so tests can use any other id to check that a moved value leaves no
    // history entry.
    bool IsUndoableParameterId (int id) const noexcept override { return id == 7; }
};

/** The settled values (id, value) among the sent commands. */
std::vector<std::pair<int, float>> Settled (const std::vector<Sent>& sent)
{
    // The parameter id is in word 2 and the float's bit pattern in word 3, which is why the value
    // is copied and not cast.
    std::vector<std::pair<int, float>> out;
    for (const Sent& s : sent)
        if (s.Opcode() == 211 && s.B1() == DrumMachineCommand::parameterValue)
        {
            float value;
            std::memcpy (&value, &s.message.words[3], sizeof (value));
            out.emplace_back ((int) s.message.words[2], value);
        }
    return out;
}

// Packs a float into a message word by its bits: 0.5f becomes 0x3f000000, where a plain cast would
// give 0.
uint32_t Bits (float value)
{
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}
} // namespace

// Drives the polling by hand, one tick at a time. A tick that finds the value changed only notes
// it, and the first tick that finds it unchanged sends the settled value and ends the polling.
// Whether the release can be undone depends on its value against the first value of the touch.
TEST (KernelEventDispatcherTouchTest, ATouchedParameterSettlesAtTheFirstTickThatSeesNoChangeAndAMovedReleaseIsUndoable)
{
    UIEventManagerRig rig;
    UndoableHost host;
    VXDKernelEventDispatcher dispatcher (rig.proxy, rig.sender, *rig.events, host);
    auto set = [&] (int id, float v) { rig.events->SetParameter (id, v, false, true, false, false, false, false, false); };
    auto dispatch = [&] (std::vector<uint32_t> words) { dispatcher.Dispatch (words.data(), (int) words.size()); };
    const uint32_t touch = 83u | 34u << 8, release = 83u | 35u << 8;

    set (7, 0.25f);
    rig.Drain();
    dispatch ({ touch, 7, Bits (0.25f), Bits (0.0f), 0 });
    EXPECT_TRUE (dispatcher.IsPolling (7));
    dispatcher.OnPollTick (7); // unchanged since the touch: settled at once
    EXPECT_EQ (Settled (rig.Drain()), (std::vector<std::pair<int, float>> { { 7, 0.25f } }));
    EXPECT_FALSE (dispatcher.IsPolling (7));
    dispatch ({ release, 7, Bits (0.25f) }); // no change: nothing to undo
    EXPECT_TRUE (host.performedNames.empty());

    dispatch ({ touch, 7, Bits (0.25f), Bits (0.0f), 0 });
    // Moves the value before the first tick. That tick sees 0.25 become 0.5 and sends nothing, and
    // the second sees 0.5 again and settles.
    set (7, 0.5f);
    dispatcher.OnPollTick (7);
    EXPECT_TRUE (Settled (rig.Drain()).empty());
    dispatcher.OnPollTick (7);
    EXPECT_EQ (Settled (rig.Drain()), (std::vector<std::pair<int, float>> { { 7, 0.5f } }));
    // The touch started at 0.25 and the release says 0.5, so this is a real move and makes one
    // action.
    dispatch ({ release, 7, Bits (0.5f) });
    EXPECT_EQ (host.performedNames.size(), 1u);

    // A parameter the history does not take, a performance effect, an id past the table, a release without a touch.
    dispatch ({ touch, 8, Bits (0.1f), Bits (0.0f), 0 });
    dispatch ({ release, 8, Bits (0.9f) });
    dispatch ({ touch, 6, Bits (0.1f), Bits (0.0f), 0 });
    EXPECT_FALSE (dispatcher.IsPolling (6));
    dispatch ({ touch, 4483, Bits (0.1f), Bits (0.0f), 0 });
    // The earlier release already used up the touch on 7, so this one has no starting value to
    // compare with and makes no action.
    dispatch ({ release, 7, Bits (0.75f) });
    EXPECT_EQ (host.performedNames.size(), 1u);
}

namespace
{
/** The kernel's view of the parameters: the values a test gives it. */
class KernelSideValues : public AudioProcessorInterface, public VXDKernelHost, public ParameterReaderInterface
{
public:
    void SetParameterWithFlags (int id, float value, const ParameterSetFlags&) override { values[id] = value; }
    void HandleControlEvent (int, int, int, int, int32_t, int32_t, int) override {}
    // Looks the id up before reading, so an unset id gives 0 without adding an entry to the map.
    float GetParameter (int id) override { return values.count (id) != 0 ? values[id] : 0.0f; }
    juce::String GetParameterName (int) override { return {}; }
    void SetControllerLed (int, int, bool, bool) override {}
    void SendControllerText (const char*, int, bool, bool, bool, bool, int, int) override {}
    void ShowLoadedNotice (int) override {}
    void ToggleControllerBinding() override {}
    void BeatNotice() override {}
    void ReloadState() override {}
    void ProcessControllerQueues() override {}
    void ResendLaneParameter (int, int) override {}
    void ClearHostNotificationPending (int) override {}

    std::map<int, float> values;
};

/** The dispatcher with a real kernel behind it: the settle commands it sends
    go to the kernel, and the kernel's answers come back to it. */
struct SettleRoundTrip
{
    // Binds the processor and both readers before starting the kernel, then builds the array of
    // channel pointers that Process takes.
    SettleRoundTrip()
    {
        kernel.BindProcessor (&kernelSide, &kernelSide);
        kernel.SetParameterReader (&kernelSide);
        kernel.SetPatternReader (&patterns);
        kernel.Start();
        for (int c = 0; c < VXDSoftwareKernel::outputChannelCount; ++c)
            outputs[c] = channels[c];
    }

    // The event manager and the kernel side keep separate values. Both are written, so that the
    // dispatcher polls the same value the kernel reads.
    void Set (int id, float value)
    {
        rig.events->SetParameter (id, value, false, true, false, false, false, false, false);
        kernelSide.values[id] = value;
    }
    void Dispatch (std::vector<uint32_t> words) { dispatcher.Dispatch (words.data(), (int) words.size()); }

    /** Ticks until the dispatcher stops polling, then carries what it sent
        through the kernel and the kernel's answers back to it. */
    void Settle (int id)
    {
        // Stops after eight ticks at the latest, so a parameter that never settles fails the test
        // and does not hang it.
        for (int tick = 0; tick < 8 && dispatcher.IsPolling (id); ++tick)
            dispatcher.OnPollTick (id);
        // The rig's proxy is not the kernel's, so the commands are carried across by hand. A
        // failed assertion here leaves only this function, not the calling test.
        for (const Sent& s : rig.Drain())
            ASSERT_TRUE (kernel.GetProxy().PostPreparedCommand (s.message));
        // Runs a single block of 32 frames without inputs, which gives the kernel its chance to
        // take the commands and post answers.
        kernel.Process (nullptr, 0, VXDSoftwareKernel::outputChannelCount, outputs, 32);
        KernelMessage answer;
        while (kernel.GetProxy().PopGuiMessage (answer))
            dispatcher.Dispatch (&answer.words[1], (int) ((answer.words[0] + 3) / 4));
    }

    UIEventManagerRig rig;
    UndoableHost host;
    VXDKernelEventDispatcher dispatcher { rig.proxy, rig.sender, *rig.events, host };
    KernelSideValues kernelSide;
    VXDPatternRecallInfoReader patterns;
    // Declared after the values and pattern reader it was given pointers to, so the kernel is
    // destroyed before them.
    VXDSoftwareKernel kernel;
    float channels[VXDSoftwareKernel::outputChannelCount][32] {};
    float* outputs[VXDSoftwareKernel::outputChannelCount] {};
};
} // namespace

// Runs three touches through the whole circle. In each, the kernel's answer is compared with the
// old value carried by the touch: 0.25 to 0.25 makes nothing, 0.25 to 0.5 makes one action, and
// 0.5 to 0.75 and back adds none.
TEST (KernelEventDispatcherTouchTest, ATouchSettledThroughTheKernelIsUndoableExactlyWhenItsValueMoved)
{
    // The touch carries (old, new) as the kernel posts it; the release is the
    // kernel's answer to the settle the dispatcher sends.
    const uint32_t touch = 83u | 34u << 8;
    SettleRoundTrip trip;
    trip.Set (7, 0.25f);
    trip.rig.Drain();

    trip.Dispatch ({ touch, 7, Bits (0.25f), Bits (0.25f), 0 }); // written with the value it held
    trip.Settle (7);
    EXPECT_TRUE (trip.host.performedNames.empty()) << "a write of the same value is no edit";
    EXPECT_FALSE (trip.dispatcher.IsPolling (7));

    trip.Dispatch ({ touch, 7, Bits (0.25f), Bits (0.5f), 0 });
    trip.Set (7, 0.5f);
    trip.Settle (7);
    EXPECT_EQ (trip.host.performedNames.size(), 1u) << "a moved value is one step";

    trip.Dispatch ({ touch, 7, Bits (0.5f), Bits (0.75f), 0 });
    trip.Set (7, 0.75f);
    trip.Set (7, 0.5f); // and back before it settled
    trip.Settle (7);
    EXPECT_EQ (trip.host.performedNames.size(), 1u) << "a touch that ends where it began is no step";
}

TEST_F (KernelEventDispatcherTest, ALaneEraseClearsTheLaneOfItsParameterAndRefreshesIt)
{
    VXDPatternRecallInfoReader& reader = rig.chunks.GetPatternReader();
    // The erase message carries only a parameter id, so bank and pattern come from the current
    // selection. It is set to the place where the lane is written below.
    rig.events->SetParameter (ParameterIds::currentBank, 1.0f, false, true, false, false, false, false, false);
    rig.events->SetParameter (ParameterIds::currentPattern, 2.0f, false, true, false, false, false, false, false);
    AutomationLane lane;
    ASSERT_TRUE (VXDAutomationLanes::GetAutomationLane (VXDAutomationLanes::GetLaneParameterId (3, 5), 0, lane));
    reader.SetLaneValue ((uint8_t) lane.lane, 1, 2, 5, 7, 0, 0.75f);
    // The mask has one bit per lane. Its 1 is 64 bits wide because shifting a plain int by 32 or
    // more is undefined.
    reader.UpdateLaneMask (1, 2, 5, 7, uint64_t { 1 } << lane.lane, 0.75f);
    // Makes sure there is something to erase, or the check after the dispatch would pass without
    // proving anything.
    ASSERT_TRUE (reader.LaneHasData (1, 2, 5, (uint8_t) lane.lane));
    rig.Drain();

    Dispatch ({ Header (40), 4, (uint32_t) VXDAutomationLanes::GetLaneParameterId (3, 5) });
    EXPECT_FALSE (reader.LaneHasData (1, 2, 5, (uint8_t) lane.lane));
    EXPECT_EQ (UIEventManagerRig::LaneCommands (rig.Drain()), (std::vector<std::pair<int, int>> { { 5, lane.lane } }));
    ASSERT_EQ (rig.host.performedNames.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the name open.
    EXPECT_EQ (rig.host.performedNames[0].rfind ("Erase Motion ", 0), 0u);

    Dispatch ({ Header (40), 4, 3116 }); // not a lane parameter
    EXPECT_EQ (rig.host.performedNames.size(), 1u);
}

namespace
{
/** A host that notes the gestures it is asked for and keeps the performance effects' pending flags. */
struct GestureHost : FakeUIEventHost
{
    void BeginParameterGesture (int id) override { gestures.push_back ("begin " + std::to_string (id)); }
    void EndParameterGesture (int id) override { gestures.push_back ("end " + std::to_string (id)); }
    bool IsGesturePending (int id) const noexcept override { return pendingIds.count (id) != 0; }
    void ClearPendingGesture (int id) noexcept override { pendingIds.erase (id); }
    std::vector<std::string> gestures;
    std::set<int> pendingIds;
};

/** What the MIDI manager's listeners heard: activity and notes. */
struct MidiHeard : NorvellMidiManagerListener
{
    void HandleActivity() override { ++activity; }
    void HandleNote (int note, bool on) override { notes.push_back ((on ? "on " : "off ") + std::to_string (note)); }
    int activity = 0;
    std::vector<std::string> notes;
};
} // namespace

TEST (KernelEventDispatcherGestureTest, ATouchThatAsksOpensTheHostsGestureAndItsReleaseOrItsPerformanceEffectClosesIt)
{
    UIEventManagerRig rig;
    GestureHost host;
    VXDKernelEventDispatcher dispatcher (rig.proxy, rig.sender, *rig.events, host);
    auto dispatch = [&] (std::vector<uint32_t> words) { dispatcher.Dispatch (words.data(), (int) words.size()); };
    const uint32_t touch = 83u | 34u << 8, release = 83u | 35u << 8;
    using Gestures = std::vector<std::string>;

    // The last word asks for a host gesture when it is 1. The touch on 41 below has 0 there and
    // opens none.
    dispatch ({ touch, 40, Bits (0.5f), Bits (0.0f), 1 });
    EXPECT_TRUE (dispatcher.IsGestureOpen (40));
    dispatch ({ touch, 40, Bits (0.6f), Bits (0.0f), 1 }); // a second touch restarts the gesture
    dispatch ({ touch, 41, Bits (0.5f), Bits (0.0f), 0 }); // not asked: no gesture
    dispatch ({ touch, 2000, Bits (0.5f), Bits (0.0f), 1 }); // not a host parameter
    // The second touch on 40 ends the open gesture before beginning another, so the host never
    // sees two begins in a row for one parameter.
    EXPECT_EQ (host.gestures, (Gestures { "begin 40", "end 40", "begin 40" }));
    dispatch ({ release, 40, Bits (0.6f) });
    dispatch ({ release, 41, Bits (0.5f) });
    dispatch ({ release, 2000, Bits (0.5f) });
    EXPECT_EQ (host.gestures, (Gestures { "begin 40", "end 40", "begin 40", "end 40" })) << "closed once, only where one was open";
    EXPECT_FALSE (dispatcher.IsGestureOpen (40));

    // The filter's axes carry a gesture each; the filter pad's own touch ends those still pending.
    host.gestures.clear();
    dispatch ({ touch, 3, Bits (0.2f), Bits (0.0f), 1 });
    dispatch ({ touch, 4, Bits (0.3f), Bits (0.0f), 1 });
    // The pad's own id is pending as well. Its flag has to be cleared with the other two, although
    // no "end 6" is expected because no gesture was opened for it.
    host.pendingIds = { 3, 4, 6 };
    dispatch ({ touch, 6, Bits (0.0f), Bits (1.0f), 1 }); // the release marker: nothing opens for the pad itself
    EXPECT_EQ (host.gestures, (Gestures { "begin 3", "begin 4", "end 3", "end 4" }));
    EXPECT_TRUE (host.pendingIds.empty());
    EXPECT_FALSE (dispatcher.IsGestureOpen (6));
    // The roller's pad with no release marker opens its own gesture after ending its rate's.
    host.gestures.clear();
    dispatch ({ touch, 109, Bits (0.2f), Bits (0.0f), 1 });
    host.pendingIds = { 109 };
    // The fourth word is 0 here, where the filter pad's touch had 1.0. Without that marker the pad
    // opens a gesture of its own, after the pending one on 109 is ended.
    dispatch ({ touch, 110, Bits (1.0f), Bits (0.0f), 1 });
    EXPECT_EQ (host.gestures, (Gestures { "begin 109", "end 109", "begin 110" }));
    EXPECT_FALSE (dispatcher.IsPolling (110));
}

TEST_F (KernelEventDispatcherTest, MidiBytesForTheDisplayReachTheMidiManagerOnlyWithAnEditorAndAsAChannelMessage)
{
    MidiHeard midi;
    rig.host.midi.AddActivityListener (&midi);
    rig.host.midi.AddNoteListener (&midi, 40);
    auto display = [] (int status, int first, int second) {
        // Packs the three MIDI bytes above the message kind 18: display (0x90, 40, 100) gives
        // 0x64289012.
        return std::vector<uint32_t> { 18u | (uint32_t) status << 8 | (uint32_t) first << 16 | (uint32_t) second << 24 };
    };
    Dispatch (display (0x90, 40, 100));
    Dispatch (display (0x80, 40, 0));
    // In turn: a status without its high bit, a system status that belongs to no channel, and a
    // first and a second data byte above 0x7f.
    for (const auto& bad : { display (0x40, 40, 100), display (0xf0, 40, 100), display (0x90, 0x80, 100), display (0x90, 40, 0xff) })
        Dispatch (bad);
    // The note sent next is well formed, so the missing editor is the only reason for it to be
    // dropped.
    rig.events->SetEditor (nullptr);
    Dispatch (display (0x90, 40, 100));
    EXPECT_EQ (midi.notes, (std::vector<std::string> { "on 40", "off 40" }));
    // Two activity calls match the two good messages, which shows that rejected ones do not count
    // as activity either.
    EXPECT_EQ (midi.activity, 2);
    // The listener is a local that goes away before the fixture's MIDI manager, so it has to be
    // removed here.
    rig.host.midi.RemoveActivityListener (&midi);
    rig.host.midi.RemoveNoteListener (&midi, 40);
}
