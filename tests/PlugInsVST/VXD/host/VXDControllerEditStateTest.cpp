/*
 * Drives VXDControllerEditState through copy, erase, cancel, screen timeout and pattern length
 * sequences, and checks the parameter changes, LEDs, screen texts and kernel messages that come
 * out. Calls such as BeginCopyErase, AddAssignEntry and ShowPatternLength only make a request,
 * which GetNextState can already show, and a later Step sends the text or message, so the tests
 * alternate requests and steps. The fakes are handed over by reference, so a test can change a
 * parameter, the preset text or the clock between two steps and the next Step sees it. Time moves
 * only when a test adds to the fake clock.
 */
#include "VXD/host/VXDControllerEditState.h"

#include "VXD/parameters/AudioProcessorInterface.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/host/VXDControllerEditHost.h"
#include "VXD/host/VXDMillisecondClock.h"
#include "VXD/formats/KernelMessage.h"
#include "tests/support/AudioThreadAllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

using namespace NORVELL_VEXEL;
namespace P = ParameterIds;

namespace
{
/** Parameter values in a plain array and every change in a fixed log, so
    recording allocates nothing. */
class FakeProcessor : public AudioProcessorInterface
{
public:
    struct Change { int id; float value; ParameterSetFlags flags; };

    void SetParameterWithFlags (int id, float value, const ParameterSetFlags& flags) override
    {
        if (id >= 0 && id < (int) values.size())
            values[(size_t) id] = value;
        // A full log drops further changes, but the value above is still stored, so GetParameter
        // stays right.
        if (changeCount < (int) changes.size())
            changes[(size_t) changeCount++] = { id, value, flags };
    }
    void HandleControlEvent (int, int, int, int, int32_t, int32_t, int) override {}
    float GetParameter (int id) override { return id >= 0 && id < (int) values.size() ? values[(size_t) id] : 0.0f; }

    // Returns the logged changes of one parameter in the order they were made. The vector
    // allocates, so this must not be called while allocations are being counted.
    std::vector<Change> ChangesOf (int id) const
    {
        std::vector<Change> found;
        for (int i = 0; i < changeCount; ++i)
            if (changes[(size_t) i].id == id)
                found.push_back (changes[(size_t) i]);
        return found;
    }

    std::array<float, P::count> values {};
    std::array<Change, 256> changes {};
    int changeCount = 0;
};

// Records LEDs, texts and messages in fixed arrays, so that it adds no allocations of its own to
// the counted test. Entries beyond an array's size are dropped.
class FakeHost : public VXDControllerEditHost
{
public:
    struct Text { char bytes[256]; int length; bool mirror, touch, force, refresh; };
    struct Led { int item, state; bool mirror, wake; };

    void SetControllerLed (int item, int state, bool mirror, bool wake) override
    {
        if (ledCount < (int) leds.size())
            leds[(size_t) ledCount++] = { item, state, mirror, wake };
    }
    void SendControllerText (const char* bytes, int length, bool mirror, bool touch, bool force, bool refresh, int, int) override
    {
        // Length 255 is the longest text accepted, because one of the 256 bytes is needed for the
        // terminator added below.
        if (textCount >= (int) texts.size() || length < 0 || length >= 256)
            return;
        auto& t = texts[(size_t) textCount++];
        std::memcpy (t.bytes, bytes, (size_t) length);
        t.bytes[length] = 0;
        t.length = length, t.mirror = mirror, t.touch = touch, t.force = force, t.refresh = refresh;
    }
    void GetPresetDisplayText (char* buffer, int* length) override { Copy (presetDisplayText, buffer, length); }
    void GetPresetName (char* buffer, int* length) override { Copy (presetName, buffer, length); }
    void GetParameterNameChars (int id, char* buffer, int* length) override
    {
        // Clears 256 bytes whatever the name's length, so the caller's buffer must be at least
        // that large.
        std::memset (buffer, 0, 256);
        // The cutoff name starts with a space, which is why the expected texts have two spaces
        // after "Automation".
        const char* name = id == P::tuneMode ? "TUNE Mode" : id == P::trackFilterCutoff ? " 1 BD Cutoff" : "";
        std::strcpy (buffer, name);
        *length = (int) std::strlen (name);
    }
    // Bank and pattern index the 4 by 16 table directly, so the caller has to check their range
    // first.
    int GetPatternLength (int bank, int pattern) override { return lengths[(size_t) bank][(size_t) pattern]; }
    void SetPatternLength (int bank, int pattern, int length) override
    {
        lengths[(size_t) bank][(size_t) pattern] = length;
        ++lengthWrites;
    }
    // Hands out the next array element, reset to a fresh message. The host keeps ownership, and
    // the pointer stays valid as long as the host because the array never moves. Returns null for
    // an oversized request or when all eight are used.
    KernelMessage* AllocOutgoing (int bytes) override
    {
        if (bytes > KernelMessage::byteCount || messageCount >= (int) messages.size())
            return nullptr;
        messages[(size_t) messageCount] = KernelMessage();
        return &messages[(size_t) messageCount++];
    }

    std::string LastText() const { return textCount > 0 ? std::string (texts[(size_t) textCount - 1].bytes) : std::string(); }
    // Needs at least one recorded text, unlike LastText, which returns an empty string when there
    // is none.
    const Text& Last() const { return texts[(size_t) textCount - 1]; }

    // Copies the terminator too but leaves it out of the length. The buffer must have room for the
    // text plus one byte.
    static void Copy (const char* text, char* buffer, int* length)
    {
        const int n = (int) std::strlen (text);
        std::memcpy (buffer, text, (size_t) n + 1);
        *length = n;
    }

    // A pointer, so a test can swap in "" to stand for having no current preset.
    const char* presetDisplayText = "Funk Kit\nKit: 808";
    const char* presetName = "Funk Kit";
    std::array<Text, 64> texts {};
    int textCount = 0;
    std::array<Led, 64> leds {};
    int ledCount = 0;
    std::array<KernelMessage, 8> messages {};
    int messageCount = 0;
    std::array<std::array<int, 16>, 4> lengths {};
    int lengthWrites = 0;
};

class FakeClock : public VXDMillisecondClock
{
public:
    int64_t GetMilliseconds() const noexcept override { return now; }
    int64_t now = 10000;
};

// Compares each of the nine flags exactly, so a flag set by mistake fails just like a missing one.
// The arguments follow the order of the comparisons below.
bool HasFlags (const ParameterSetFlags& f, bool gui, bool kernel, bool controller, bool host, bool record, bool force,
               bool assign, bool kernelArgument, bool undo)
{
    return f.gui == gui && f.kernel == kernel && f.controller == controller && f.host == host && f.record == record
        && f.force == force && f.assign == assign && f.kernelArgument == kernelArgument && f.undo == undo;
}

class ControllerEditStateTest : public ::testing::Test
{
protected:
    FakeProcessor processor;
    FakeHost host;
    FakeClock clock;
    // Declared after the fakes because members are constructed in declaration order and this one
    // is bound to the other three.
    VXDControllerEditState edit { processor, host, clock };

    void SetUp() override
    {
        processor.values[P::currentBank] = 1.0f; // bank B
        processor.values[P::currentPattern] = 5.0f;
        host.lengths[1][5] = 16;
    }

    /** What the kernel does when the assign mode changes. */
    void StartMode (int mode)
    {
        // Written straight into the array, which bypasses the log, so ChangesOf (P::erase) later
        // shows only what the edit state itself wrote.
        processor.values[P::erase] = (float) mode;
        edit.BeginCopyErase (mode);
    }
};
} // namespace

TEST_F (ControllerEditStateTest, EraseOfThreePadsAndAnAutomatedParameter)
{
    // False does not mean refused here: erase returns false and copy returns true. The eight light
    // resets below show that the mode did begin.
    EXPECT_FALSE (edit.BeginCopyErase (1));
    for (int i = 0; i < 8; ++i)
    {
        const auto lights = processor.ChangesOf (P::controllerAssignSlot + i);
        ASSERT_EQ (lights.size(), 1u);
        EXPECT_EQ (lights[0].value, 0.0f);
        EXPECT_TRUE (HasFlags (lights[0].flags, false, true, false, false, false, false, false, false, false));
    }
    processor.values[P::erase] = 1.0f;
    edit.Step();
    EXPECT_EQ (host.LastText(), "Erase: Press\nPad, Pattern or Bank");
    EXPECT_TRUE (host.Last().touch && host.Last().mirror && ! host.Last().force);
    // The first Step sent the prompt; this second one reaches state 2, where the entries are then
    // added.
    edit.Step();
    EXPECT_EQ (edit.GetState(), 2);

    edit.AddAssignEntry (1, 2);
    edit.AddAssignEntry (1, 9);
    edit.AddAssignEntry (1, 12);
    edit.AddAssignEntry (4, P::trackFilterCutoff);
    // Pads light their item through the assign-slot parameters; the automation lights nothing.
    EXPECT_EQ (processor.values[P::controllerAssignSlot + 0], 55.0f);
    // The lit item is 53 plus the pad modulo 8: pad 2 gives 55, pad 9 wraps round to 54 and pad 12
    // gives 57.
    EXPECT_EQ (processor.values[P::controllerAssignSlot + 1], 54.0f);
    EXPECT_EQ (processor.values[P::controllerAssignSlot + 2], 57.0f);
    EXPECT_EQ (processor.ChangesOf (P::controllerAssignSlot + 3).size(), 1u) << "only the reset";

    edit.Step();
    // Pads are counted from 0 in the entries and from 1 on the screen, so pad 2 reads "Pad 3".
    EXPECT_EQ (host.LastText(), "Erasing\nPad 3 Pad 10 Pad 13 Automation  1 BD Cutoff");
    ASSERT_EQ (host.ledCount, 1);
    EXPECT_EQ (host.leds[0].item, 55);
    EXPECT_EQ (host.leds[0].state, 1);
    EXPECT_TRUE (host.leds[0].mirror && ! host.leds[0].wake);
    EXPECT_TRUE (edit.IsCommitted());
    // Slots 0 to 3 are taken, so an accepted entry would have landed in slot 4.
    edit.AddAssignEntry (1, 4);
    EXPECT_EQ (edit.GetSlot (4).type, 0) << "entries are ignored once the erase is shown";

    edit.Step();
    ASSERT_EQ (host.messageCount, 1);
    const auto& m = host.messages[0];
    EXPECT_EQ (m.words[0], 16u);
    EXPECT_EQ (m.words[1], 10323u);
    // Words 2 and 3 carry the type and value of slot 0, here type 1 with pad 2.
    EXPECT_EQ (m.words[2], 1u);
    EXPECT_EQ (m.words[3], 2u) << "only the first slot is posted";
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (edit.GetSlot (i).type, 0);

    // The mode ends 100 ms after the commit.
    clock.now += 99;
    edit.Step();
    // The commit was at 10000 and the clock is now at 10099, one millisecond short of the end.
    EXPECT_TRUE (processor.ChangesOf (P::erase).empty());
    clock.now += 1;
    edit.Step();
    const auto ends = processor.ChangesOf (P::erase);
    ASSERT_EQ (ends.size(), 1u);
    EXPECT_EQ (ends[0].value, 0.0f);
    // The end of the mode goes to the GUI, kernel and controller, but is neither sent to the host
    // nor recorded.
    EXPECT_TRUE (HasFlags (ends[0].flags, true, true, true, false, false, false, false, false, false));
    EXPECT_FALSE (edit.IsCommitted());
}

TEST_F (ControllerEditStateTest, CopyDescriptions)
{
    struct Entry { int type; int value; };
    struct Case { std::vector<Entry> entries; const char* text; bool complete; int lit; };
    // These locals hide the alias P for plain uses, but a name before :: is looked up only among
    // namespaces, types and templates, so P::currentBank below still compiles.
    constexpr int P = 2, B = 3;
    // Patterns light item 16 plus their index and banks 32 plus theirs, so pattern 3 is 19 and
    // bank 2 is 34. On screen banks are letters and patterns count from 1. A pattern given without
    // a bank uses the current bank, 1, so pattern 3 reads "B4"; after bank 2 as destination,
    // pattern 0 reads "C1".
    const Case cases[] = {
        { { { P, 3 } }, "Copy Pattern\nB4", false, 19 },
        { { { P, 3 }, { P, 5 } }, "Copying Pattern\nB4 to B6", true, 21 },
        { { { P, 3 }, { B, 2 } }, "Copy Pattern\nB4 to C", false, 34 },
        { { { P, 3 }, { B, 2 }, { P, 0 } }, "Copying Pattern\nB4 to C1", true, 16 },
        { { { B, 0 } }, "Copy Bank\nA", false, 32 },
        { { { B, 0 }, { B, 3 } }, "Copying Bank\nA to D", true, 35 },
        { { { B, 2 }, { P, 1 } }, "Copy Pattern\nC2", false, 17 },
        { { { B, 2 }, { P, 1 }, { P, 7 } }, "Copying Pattern\nC2 to C8", true, 23 },
        { { { B, 2 }, { P, 1 }, { B, 3 } }, "Copy Pattern\nC2 to D", false, 35 },
        { { { B, 2 }, { P, 1 }, { B, 3 }, { P, 4 } }, "Copying Pattern\nC2 to D5", true, 20 },
        // A later destination bank replaces the one in slot 2.
        { { { B, 2 }, { P, 1 }, { B, 3 }, { B, 0 } }, "Copy Pattern\nC2 to A", false, 32 },
        // A sequence the table does not describe shows the prefix only.
        { { { P, 3 }, { B, 2 }, { B, 1 } }, "Copy ", false, 34 },
    };
    for (const auto& c : cases)
    {
        // Fresh fakes for each case keep slots, texts and messages from carrying over.
        FakeHost h;
        FakeProcessor p;
        p.values[P::currentBank] = 1.0f;
        p.values[P::erase] = 2.0f;
        VXDControllerEditState e { p, h, clock };
        EXPECT_TRUE (e.BeginCopyErase (2));
        e.Step();
        EXPECT_EQ (h.LastText(), "Copy: Press\nPattern or Bank");
        e.Step();
        for (const auto& entry : c.entries)
        {
            e.AddAssignEntry (entry.type, entry.value);
            // Unlike the erase test, which adds several entries before one Step, a copy is stepped
            // after each entry.
            e.Step();
        }
        EXPECT_EQ (h.LastText(), c.text) << c.text;
        EXPECT_EQ (e.IsCommitted(), c.complete) << c.text;
        EXPECT_EQ (e.GetLitItem(), c.lit) << c.text;
        // State 9 posts the message on the next Step; state 4 means the copy is still incomplete,
        // and the next Step posts nothing.
        EXPECT_EQ (e.GetNextState(), c.complete ? 9 : 4) << c.text;

        e.Step();
        ASSERT_EQ (h.messageCount, c.complete ? 1 : 0) << c.text;
        if (c.complete)
        {
            const auto& m = h.messages[0];
            EXPECT_EQ (m.words[0], 40u);
            EXPECT_EQ (m.words[1], 10579u);
            for (int i = 0; i < 4; ++i)
            {
                // Four type and value pairs follow the first two words. Slots never filled are
                // sent as type 0 with value -1, so a two-entry copy ends in two such pairs.
                const bool filled = i < (int) c.entries.size();
                EXPECT_EQ ((int) m.words[2 + 2 * i], filled ? c.entries[(size_t) i].type : 0) << c.text;
                EXPECT_EQ ((int) m.words[3 + 2 * i], filled ? c.entries[(size_t) i].value : -1) << c.text;
            }
        }
    }
}

TEST_F (ControllerEditStateTest, EntriesTheModeOrTheRangeRefuses)
{
    struct Case { int mode; int type; int value; };
    // Types are 1 for a pad, 2 for a pattern, 3 for a bank and 4 for an automated parameter. Types
    // 0 and 5, on either side of that range, are refused as well.
    const Case refused[] = {
        { 2, 1, 3 },      // pads cannot be copied
        { 2, 4, P::trackFilterCutoff }, // nor automation
        { 1, 1, 16 },     // no pad 17
        { 1, 1, -1 },
        { 1, 2, 16 },     // no pattern 17
        { 1, 3, 4 },      // no bank E
        { 1, 3, -2 },
        { 1, 4, P::count }, // no such parameter
        { 1, 4, -1 },
        { 1, 0, 0 },
        { 1, 5, 1 },
    };
    for (const auto& c : refused)
    {
        FakeProcessor p;
        FakeHost h;
        VXDControllerEditState e { p, h, clock };
        e.BeginCopyErase (c.mode);
        e.Step();
        e.Step();
        // Taken after the mode has begun, so the eight light resets are already counted and only a
        // light from the entry itself would raise it.
        const int changes = p.changeCount;
        e.AddAssignEntry (c.type, c.value);
        EXPECT_EQ (e.GetSlot (0).type, 0) << c.type << " " << c.value;
        EXPECT_EQ (e.GetNextState(), 2) << c.type << " " << c.value;
        EXPECT_EQ (p.changeCount, changes) << "no light for a refused entry";
    }

    // Modes other than 0 to 2 change nothing.
    EXPECT_FALSE (edit.BeginCopyErase (7));
    EXPECT_FALSE (edit.BeginCopyErase (-1));
    // Not even the light resets happen, which tells an invalid mode apart from erase, since both
    // return false.
    EXPECT_EQ (processor.changeCount, 0);
    EXPECT_EQ (edit.GetNextState(), 0);
}

TEST_F (ControllerEditStateTest, NinthEntryIsDroppedButStillDescribed)
{
    StartMode (1);
    edit.Step();
    edit.Step();
    // No Step comes between the entries, because the step that shows the erase also commits it and
    // closes the list.
    for (int pad = 0; pad < 9; ++pad)
        edit.AddAssignEntry (1, pad);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (edit.GetSlot (i).value, i);
    // The last light is still that of pad 7, item 60; the ninth pad did not overwrite the eighth
    // slot.
    EXPECT_EQ (processor.ChangesOf (P::controllerAssignSlot + 7).back().value, 7.0f + 53.0f);
    EXPECT_EQ (edit.GetNextState(), 3);
    edit.Step();
    EXPECT_EQ (host.LastText(), "Erasing\nPad 1 Pad 2 Pad 3 Pad 4 Pad 5 Pad 6 Pad 7 Pad 8 ");
}

TEST_F (ControllerEditStateTest, LongDescriptionsAreCutAtTheTextBuffer)
{
    StartMode (1);
    edit.Step();
    edit.Step();
    for (int i = 0; i < 8; ++i)
        edit.AddAssignEntry (4, P::trackFilterCutoff);
    edit.Step();
    // Each entry adds at least 23 characters, "Automation " plus a 12-character name, so with the
    // 8 of "Erasing\n" the full text would need at least 192. It is cut to leave room for the
    // terminator.
    EXPECT_EQ (host.Last().length, VXDControllerEditState::textCapacity - 1);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // check.
    EXPECT_EQ (host.LastText().rfind ("Erasing\nAutomation  1 BD Cutoff", 0), 0u);
}

TEST_F (ControllerEditStateTest, CancelShowsWhichModeWasCancelled)
{
    for (const int mode : { 1, 2 })
    {
        FakeProcessor p;
        FakeHost h;
        VXDControllerEditState e { p, h, clock };
        e.BeginCopyErase (mode);
        e.Step();
        e.Step();
        ASSERT_EQ (e.GetState(), 2);
        // Fills slot 0 so that the check below proves the cancel empties it.
        e.AddAssignEntry (3, 1);
        e.BeginCopyErase (0);
        e.Step();
        EXPECT_EQ (h.LastText(), mode == 2 ? "Copy cancelled" : "Erase cancelled");
        EXPECT_EQ (e.GetSlot (0).type, 0);
        EXPECT_FALSE (e.IsCopyMode());
        EXPECT_EQ (e.GetNextState(), 0);
    }

    // Starting again while waiting keeps waiting; cancelling while idle does nothing.
    StartMode (2);
    edit.Step();
    edit.Step();
    // Called directly instead of through StartMode, so the erase parameter stays at 2 while the
    // requested mode becomes 1. IsCopyMode must follow the request, not the parameter.
    edit.BeginCopyErase (1);
    EXPECT_EQ (edit.GetNextState(), 7);
    // State 7 leads back to waiting: two steps later the state is 2 again, now for an erase.
    edit.Step();
    edit.Step();
    EXPECT_EQ (edit.GetState(), 2);
    EXPECT_FALSE (edit.IsCopyMode());

    FakeProcessor p;
    FakeHost h;
    VXDControllerEditState idle { p, h, clock };
    idle.BeginCopyErase (0);
    EXPECT_EQ (idle.GetNextState(), 0);
}

TEST_F (ControllerEditStateTest, ScreenReturnsToThePresetTwoSecondsAfterATemporaryText)
{
    edit.MarkScreenTextTime(); // "Saving project..." was just sent
    clock.now += 1999;
    // At 11999 the text sent at 10000 is 1999 ms old and stays; at 12000 the preset text replaces
    // it.
    edit.Step();
    EXPECT_EQ (host.textCount, 0);
    clock.now += 1;
    edit.Step();
    ASSERT_EQ (host.textCount, 1);
    EXPECT_EQ (host.LastText(), "Funk Kit\nKit: 808");
    EXPECT_FALSE (host.Last().touch) << "the preset text does not restart the timer";
    EXPECT_TRUE (host.Last().mirror);
    // Well past another two seconds, so a timer still running would show the text a second time.
    clock.now += 5000;
    edit.Step();
    EXPECT_EQ (host.textCount, 1) << "shown once";

    // With tune mode on: the name and the tune mode's name.
    processor.values[P::tuneMode] = 1.0f;
    edit.MarkScreenTextTime();
    clock.now += 2000;
    edit.Step();
    EXPECT_EQ (host.LastText(), "Funk Kit\nTUNE Mode");

    // Without a current preset nothing is sent.
    host.presetDisplayText = "";
    processor.values[P::tuneMode] = 0.0f;
    edit.MarkScreenTextTime();
    clock.now += 2000;
    edit.Step();
    // Still the two texts from before. The empty display text suppresses the send altogether, it
    // does not blank the screen.
    EXPECT_EQ (host.textCount, 2);
}

TEST_F (ControllerEditStateTest, PatternLengthIsShownEditedAndCommitted)
{
    edit.ShowPatternLength (true);
    edit.Step();
    EXPECT_EQ (host.LastText(), "Pattern Length\n   16 Step(s)");
    EXPECT_TRUE (host.Last().touch);
    // The text was sent by the step before; this one settles in state 13, where the length can be
    // edited.
    edit.Step();
    EXPECT_EQ (edit.GetState(), 13);

    edit.SetNewLength (24);
    edit.Step();
    EXPECT_EQ (host.LastText(), "Pattern Length\n   24 Step(s)");
    // Values just outside the range at both ends, 0 and 65, and a negative one leave the earlier
    // 24 in place.
    for (const int bad : { 0, 65, -1 })
    {
        edit.SetNewLength (bad);
        EXPECT_EQ (edit.GetEditedLength(), 24) << bad;
    }

    // False commits the edited length. Nothing is written until the next Step, which updates the
    // host's table and the parameter together.
    edit.ShowPatternLength (false);
    edit.Step();
    EXPECT_EQ (host.LastText(), "New Length Set\n   24 Step(s)");
    EXPECT_EQ (host.lengths[1][5], 24);
    const auto set = processor.ChangesOf (P::patternLength);
    ASSERT_EQ (set.size(), 1u);
    EXPECT_EQ (set[0].value, 24.0f);
    // Unlike the end of an erase, this change also sets the assign, kernelArgument and undo flags.
    EXPECT_TRUE (HasFlags (set[0].flags, true, true, true, false, false, false, true, true, true));
    // The edited length goes back to -1, meaning none, so a second commit has nothing to write.
    EXPECT_EQ (edit.GetEditedLength(), -1);
    EXPECT_EQ (edit.GetNextState(), 0);

    // A commit without a length, or for a pattern that is not one, writes nothing.
    edit.ShowPatternLength (false);
    edit.Step();
    // Patterns run from 0 to 15, so 16 is the first index that is not one.
    processor.values[P::currentPattern] = 16.0f;
    edit.SetNewLength (8);
    edit.ShowPatternLength (false);
    edit.Step();
    // The count stays at the one write from the valid commit, so neither of the two later commits
    // reached the host.
    EXPECT_EQ (host.lengthWrites, 1);
    EXPECT_EQ (processor.ChangesOf (P::patternLength).size(), 1u);
    edit.Step();
    edit.ShowPatternLength (true);
    EXPECT_EQ (edit.GetNextState(), 0) << "no length to show for a pattern that is not one";
}

TEST_F (ControllerEditStateTest, SteppingAllocatesNothing)
{
    // Counts from here on, so the section below avoids ChangesOf and LastText, which build vectors
    // and strings.
    vexel_test::ScopedAllocationCounter counter;
    StartMode (1);
    edit.Step();
    edit.Step();
    edit.AddAssignEntry (1, 3);
    edit.AddAssignEntry (4, P::trackFilterCutoff);
    // Steps run at 0, 150, 300 and 450 ms, enough to show the erase, post it and pass the 100 ms
    // after which the mode ends.
    for (int i = 0; i < 4; ++i, clock.now += 150)
        edit.Step();
    StartMode (2);
    edit.Step();
    edit.Step();
    edit.AddAssignEntry (2, 1);
    edit.Step();
    edit.AddAssignEntry (2, 2);
    edit.Step();
    edit.Step();
    edit.Step();
    edit.ShowPatternLength (true);
    edit.Step();
    edit.SetNewLength (12);
    edit.Step();
    edit.ShowPatternLength (false);
    edit.Step();
    processor.values[P::tuneMode] = 1.0f;
    edit.MarkScreenTextTime();
    clock.now += 5000;
    edit.Step();
    // Read before LastText below, whose std::string may allocate.
    EXPECT_EQ (counter.GetCount(), 0);
    // Two texts come from the erase (prompt, result), three from the copy (prompt, source,
    // result), three from the length (shown, edited, set) and one is the preset. A different total
    // means a step above was skipped or repeated, and the allocation check no longer covers every
    // path.
    EXPECT_EQ (host.textCount, 9);
    EXPECT_EQ (host.LastText(), "Funk Kit\nTUNE Mode");
}
