/*
 * Feeds key presses and releases into the processor's HandleControlEvent and checks what comes
 * out: parameter values, messages staged for the kernel, commands in queue A, controller lights
 * and echoed MIDI. The fixture builds a processor around a small recording kernel, and each test
 * first puts parameters and pattern data into a known state, then sends events, then reads the
 * results. Staged messages stay in place when read, so their counts add up within a test, while
 * queue A and the light log are emptied by reading. Nearly all tests call the handler directly;
 * one sends MIDI through a rendered block, and the last one replays most of the controls while
 * counting allocations.
 */
#include "ProcessorTestSupport.h"

#include "VXD/parameters/ParameterId.h"
#include "VXD/host/VXDControlEventHandler.h"
#include "VXD/host/VXDControllerEditState.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/host/VXDParameterSetter.h"
#include "VXD/kernel/KernelCommands.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/storage/VXDPresetChunkManager.h"

#include "tests/support/AudioThreadAllocationCounter.h"

#include <cstring>
#include <string>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
namespace P = ParameterIds;

constexpr int controller = VXDControlEventHandler::sourceController;
constexpr int gui = VXDControlEventHandler::sourceGui;
constexpr int mapping = VXDControlEventHandler::sourceMidiMapping;

/** A kernel that only answers the pad function, and keeps the solos the way
    the drum machine does: leaving solo mode saves and clears them, coming
    back restores them. Its writes go back through the processor's setter from
    inside the setter's own call, as the kernel's do. Every other parameter
    only arrives, so these tests see what the handler itself wrote (the drum
    machine's own reactions have tests of their own). */
class PadModeKernel : public ScheduleKernel
{
public:
    // The solo writes below come back into this method while it is still running. They carry solo
    // ids and leave at the first check, so they can neither recurse further nor disturb
    // previousMode.
    void ApplyParameter (int id, float value, bool) override
    {
        // The pointer is null until SetUp fills it in after Initialise, so shift values that
        // arrive earlier are ignored and are not recorded in modes.
        if (id != P::shift || parameters == nullptr)
            return;
        const int mode = (int) value;
        // Only the direct step from 3 to 0 saves the solos. Going from 3 to 2 leaves both the
        // solos and the saved copy as they are.
        if (mode == 0 && previousMode == 3)
            for (int t = 0; t < 16; ++t)
            {
                // The value has to be read before the next line clears it, or the later restore
                // would bring back zeros.
                saved[t] = parameters->GetParameter (P::trackSolo + t);
                parameters->SetParameterWithFlags (P::trackSolo + t, 0.0f, ParameterSetFlags { true, true, true, true });
            }
        // Entering mode 3 for the first time writes the initial zeros of saved, so solos set
        // before that are cleared.
        if (mode == 3)
            for (int t = 0; t < 16; ++t)
                parameters->SetParameterWithFlags (P::trackSolo + t, saved[t], ParameterSetFlags { true, true, true, true });
        // Updated last, because the test for leaving solo mode above needs the mode from the
        // previous call.
        previousMode = mode;
        // The mask turns modes into a ring of 16: the seventeenth mode overwrites entry 0, while
        // modeCount keeps counting.
        modes[modeCount++ & 15] = mode;
    }

    // Points back at the processor without owning it. The fixture sets it once Initialise has made
    // the kernel.
    AudioProcessorInterface* parameters = nullptr;
    float saved[16] {};
    int previousMode = 0;
    int modes[16] {};
    int modeCount = 0;
};

/** The processor with that kernel; it also keeps the controller lights it sets. */
class PadModeProcessor : public TestProcessor
{
public:
    // The fixture's Kernel() casts to PadModeKernel without a check, so this must keep returning
    // that type.
    std::unique_ptr<VXDSoftwareKernel> CreateKernel() override { return std::make_unique<PadModeKernel>(); }
    void SetControllerLed (int item, int state, bool mirrorToGui, bool wake) override
    {
        // Lights beyond the 64 slots are dropped instead of growing the log, so recording never
        // allocates and can run inside the allocation test.
        if (lightCount < (int) lights.size())
            lights[(size_t) lightCount++] = item << 8 | state;
        TestProcessor::SetControllerLed (item, state, mirrorToGui, wake);
    }
    std::vector<int> TakeLights()
    {
        // Copies only the filled part and then rewinds the count, so each call returns the lights
        // set since the previous one.
        std::vector<int> taken (lights.begin(), lights.begin() + lightCount);
        lightCount = 0;
        return taken;
    }

    void SendControllerText (const char* bytes, int length, bool mirrorToGui, bool touchEditState, bool force,
                             bool requestLedRefresh, int a, int b) override
    {
        // A negative length becomes an empty text. Cast straight to size_t it would turn into a
        // huge count and read far past the buffer.
        lastText.assign (bytes, (size_t) std::max (length, 0));
        TestProcessor::SendControllerText (bytes, length, mirrorToGui, touchEditState, force, requestLedRefresh, a, b);
    }

    std::array<int, 64> lights {};
    int lightCount = 0;
    std::string lastText;
};

class ControlEventTest : public ProcessorTest
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<PadModeProcessor>();
        // An ASSERT inside SetUp stops the fixture here, so no test body runs on a processor that
        // failed to start.
        ASSERT_TRUE (processor->Initialise());
        processor->prepareToPlay (44100.0, 32);
        // Must follow Initialise, since the kernel is reached through the processor. From here on
        // shift changes are recorded and solos are saved.
        Kernel().parameters = processor.get();
        // Every one of the 64 song positions starts as 0xFF, the empty entry, so only entries a
        // test writes itself can select a pattern.
        for (int i = 0; i < 64; ++i)
            Store().SetSongChainEntry ((uint8_t) i, 0xFF);
    }

    PadModeKernel& Kernel() { return static_cast<PadModeKernel&> (processor->Kernel()); }
    VXDPatternRecallInfoReader& Store() { return processor->GetChunkManager()->GetPatternReader(); }

    // Sends a note on. What the two data values mean depends on the control: the step buttons take
    // their number from data1, the live effect buttons from the velocity argument.
    void Press (int id, int data1 = 0, int velocity = 100, int source = controller, int32_t time = 0)
    {
        processor->HandleControlEvent (id, 0x90, data1, velocity, time, 0, source);
    }
    // Sends a note off. For live effects data2 carries the button number here too, so press and
    // release must be given the same one.
    void Release (int id, int data1 = 0, int data2 = 0, int source = controller, int32_t time = 0)
    {
        processor->HandleControlEvent (id, 0x80, data1, data2, time, 0, source);
    }
    // The comma operator guarantees that the press is finished before the release starts. The
    // press has velocity 100 and the release 0.
    void Click (int id, int data1 = 0) { Press (id, data1), Release (id, data1); }
    float Value (int id) { return processor->GetParameter (id); }
    // Writes straight into the parameter handler instead of going through SetParameterWithFlags,
    // so a test can arrange a state without the steps that belong to the setter.
    void SetValue (int id, float value) { processor->GetParameterHandler()->SetValue (id, value); }

    /** Staged messages of the block whose second word is `header` (or whose
        low byte is it, for 12). */
    std::vector<std::vector<uint32_t>> Staged (uint32_t header)
    {
        std::vector<std::vector<uint32_t>> found;
        const ScheduleKernel& kernel = processor->Kernel();
        for (int i = 0; i < kernel.GetStagedCount(); ++i)
        {
            const auto& words = kernel.GetStagedMessage (i).words;
            // A header above 0xff is compared with the whole word, so 10067 must match exactly. A
            // smaller one is compared with the low byte only, because the upper bits then hold
            // arguments such as a parameter id.
            const uint32_t mask = header > 0xff ? 0xffffffffu : 0xffu;
            if ((words[1] & mask) == header)
                found.emplace_back (words, words + 6);
        }
        return found;
    }
    /** The staged events of kind 83 with sub-kind `sub`, whatever their arguments. */
    std::vector<std::vector<uint32_t>> StagedEvents (uint8_t sub)
    {
        std::vector<std::vector<uint32_t>> found;
        const ScheduleKernel& kernel = processor->Kernel();
        for (int i = 0; i < kernel.GetStagedCount(); ++i)
        {
            const auto& words = kernel.GetStagedMessage (i).words;
            // The low 16 bits identify the event: kind in the low byte, sub-kind above it. For a
            // bank selection that is 83 + 12 * 256 = 3155. The upper 16 bits hold arguments and
            // are masked off.
            if ((words[1] & 0xffff) == KernelEvent::ControllerEventId (sub))
                found.emplace_back (words, words + 6);
        }
        return found;
    }
    /** The short commands queued in queue A, as (opcode, b1, b2, b3). */
    std::vector<std::array<int, 4>> QueueA()
    {
        std::vector<std::array<int, 4>> commands;
        KernelMessage message;
        // Popping removes the commands, so a second call returns only what was queued in between.
        while (processor->Kernel().GetProxy().PopAudioCommand (message))
        {
            const uint32_t h = message.words[1];
            // The four bytes are unpacked from the lowest up. A pad press reads as opcode, status,
            // note, velocity, for instance 91, 0x90, 62, 100.
            commands.push_back ({ (int) (h & 0xff), (int) (h >> 8 & 0xff), (int) (h >> 16 & 0xff), (int) (h >> 24 & 0xff) });
        }
        return commands;
    }
    // Drops only the short commands. Staged messages and recorded lights stay where they are.
    void ClearQueues() { QueueA(); }

    std::unique_ptr<PadModeProcessor> processor;
};
} // namespace

//==============================================================================
// Toggles and simple buttons.

TEST_F (ControlEventTest, TogglesFlipOnPressesAndNotifyTheHostForTheMutesSolosAndLoopButtons)
{
    struct Case
    {
        int id;
        bool notifiesHost;
    };
    const Case cases[] = { { P::trackMute, true }, { P::trackMute + 15, true }, { P::trackSolo + 5, true },
                           { P::trackSolo + 15, true }, { P::loopMode, true }, { P::loopMoveMode, true },
                           { P::shownInstrumentHalf, false }, { P::accentMode, false }, { P::stepEdit, false },
                           { P::songMode, false }, { P::record, false } };
    for (const auto& c : cases)
    {
        // Cleared first so that the check at the end of the loop shows what these presses did, not
        // a notification left from setting up.
        processor->GetParameterSetter().ClearHostNotificationPending (c.id);
        Press (c.id);
        EXPECT_EQ (Value (c.id), 1.0f) << c.id;
        Release (c.id);
        processor->HandleControlEvent (c.id, 0x90, 0, 0, 0, 0, controller); // a note on without velocity releases
        EXPECT_EQ (Value (c.id), 1.0f) << c.id << ": releases change nothing";
        // The second press proves a toggle: a control that merely set 1 would have passed the
        // checks so far.
        Press (c.id);
        EXPECT_EQ (Value (c.id), 0.0f) << c.id;
        EXPECT_EQ (processor->IsHostNotificationPending (c.id), c.notifiesHost) << c.id;
    }

    // Messages that are no key press do nothing.
    processor->HandleControlEvent (P::trackMute, 0xB0, 0, 100, 0, 0, controller);
    EXPECT_EQ (Value (P::trackMute), 0.0f);
}

// These controls do not simply flip. Each block pins down one rule: a value taken from data1, a
// value that lasts while held, or one taken on the release.
TEST_F (ControlEventTest, ButtonsWithValuesOfTheirOwn)
{
    Press (P::selectedDrum, 5);
    // The drum number is stored as a fraction of 15, so drum 5 becomes 0.333. Numbers above 15 are
    // ignored rather than clamped, which would have given 1.0 below.
    EXPECT_FLOAT_EQ (Value (P::selectedDrum), 5.0f / 15.0f);
    Press (P::selectedDrum, 16); // no drum 16
    Press (P::selectedDrum, 127);
    EXPECT_FLOAT_EQ (Value (P::selectedDrum), 5.0f / 15.0f);

    // Erase takes the pressed number as its mode. Another number switches directly, here from 2 to
    // 1, and pressing the active number again returns to 0.
    Press (P::erase, 2);
    EXPECT_EQ (Value (P::erase), 2.0f);
    Press (P::erase, 1);
    EXPECT_EQ (Value (P::erase), 1.0f);
    Press (P::erase, 1);
    EXPECT_EQ (Value (P::erase), 0.0f);

    for (const int id : { P::playPauseButton, P::stopButton })
    {
        // The release comes first, while the value is still 0, to show that it is the press that
        // sets these buttons.
        Release (id);
        EXPECT_EQ (Value (id), 0.0f);
        Press (id);
        EXPECT_EQ (Value (id), 1.0f);
    }

    for (const int id : { P::jogWheelPush, P::pageLeft, P::pageRight })
    {
        // Unlike play and stop above, these three are 1 only while they are held.
        Press (id);
        EXPECT_EQ (Value (id), 1.0f) << id;
        Release (id);
        EXPECT_EQ (Value (id), 0.0f) << id;
    }

    Release (P::tapTempo);
    EXPECT_EQ (Value (P::tapTempo), 1.0f) << "every tap counts, press or release";

    // The starting value is read instead of assumed, so the check on the press holds whatever the
    // default is.
    const float jogMode = Value (P::jogWheelMode);
    Press (P::jogWheelMode, 1);
    EXPECT_EQ (Value (P::jogWheelMode), jogMode) << "the mode is taken on the release";
    Release (P::jogWheelMode, 1);
    EXPECT_EQ (Value (P::jogWheelMode), 1.0f);

    Press (P::panelHelp);
    EXPECT_EQ (Value (P::panelHelp), 1.0f);

    for (const auto& [key, mode] : { std::pair { 16, 1.0f }, { 17, 2.0f }, { 3, 0.0f } })
    {
        Press (P::stepKeyMode, key);
        EXPECT_EQ (Value (P::stepKeyMode), mode) << key;
    }

    // Ids without a control do nothing.
    const float setting = Value (P::firstGlobalSetting + 16);
    // An id between the known ones, a negative one and one far too large. They must be turned away
    // before they index anything; one global setting is watched to see that it stays unchanged.
    Press (3000);
    Press (-5);
    Press (99999);
    EXPECT_EQ (Value (P::firstGlobalSetting + 16), setting);
}

// Runs one chain of key events in which each step starts from the mode the previous one left, so
// the order of the table matters.
TEST_F (ControlEventTest, ShiftChoosesThePadFunctionAndAMomentaryBankMode)
{
    struct Step
    {
        bool press;
        int key;
        float expected;
    };
    const Step steps[] = {
        { true, 38, 1.0f }, { false, 38, 0.0f },  // bank and pattern mode lasts while held
        { true, 39, 3.0f }, { false, 39, 3.0f },  // solo stays
        { true, 40, 2.0f }, { true, 40, 0.0f },   // mute, then off again
        { true, 38, 1.0f }, { true, 38, 0.0f },   // twice: back to 0
        { true, 39, 3.0f }, { true, 41, 0.0f },   // any other key: play
    };
    // Step three, for instance, expects 3 from 0, the next release keeps it, and the press of key
    // 40 then moves straight from 3 to 2 without passing through 0.
    for (const auto& s : steps)
    {
        if (s.press)
            Press (P::shift, s.key);
        else
            Release (P::shift, s.key);
        EXPECT_EQ (Value (P::shift), s.expected) << s.key;
    }
}

TEST_F (ControlEventTest, SoloThenPlayThenSoloRestoresTheSolos)
{
    // Takes the mode from 0 to 3. The kernel restores its empty copy here, which is why the solos
    // are pressed only afterwards.
    Press (P::shift, 39); // solo mode
    Press (P::trackSolo + 2);
    Press (P::trackSolo + 9);
    // The same key pressed in its own mode returns to 0, and this step from 3 to 0 is the one on
    // which the kernel saves.
    Press (P::shift, 39); // play: the kernel saves and clears the solos
    for (int t = 0; t < 16; ++t)
        EXPECT_EQ (Value (P::trackSolo + t), 0.0f) << t;
    Press (P::shift, 39); // solo again: the kernel restores them
    for (int t = 0; t < 16; ++t)
        EXPECT_EQ (Value (P::trackSolo + t), t == 2 || t == 9 ? 1.0f : 0.0f) << t;

    // Exactly three entries: each press reaches the kernel once, and the solo writes it makes in
    // between add none.
    ASSERT_EQ (Kernel().modeCount, 3);
    EXPECT_EQ (Kernel().modes[0], 3);
    EXPECT_EQ (Kernel().modes[1], 0);
    EXPECT_EQ (Kernel().modes[2], 3);

    // The kernel's writes, made from inside the setter, are echoed too.
    bool echoed = false;
    // An echo message carries its kind in the low byte and the parameter id in the 16 bits above,
    // hence the shift by 8.
    for (const auto& words : Staged (VXDParameterSetter::echoKind))
        echoed = echoed || ((words[1] >> 8) & 0xffff) == (uint32_t) (P::trackSolo + 9);
    EXPECT_TRUE (echoed);
}

//==============================================================================
// Banks and patterns.

TEST_F (ControlEventTest, BankAndPatternButtonsQueueTheirChoiceAndTellTheGui)
{
    Press (P::bankButton + 2);
    EXPECT_EQ (Value (P::nextBankSelection), 2.0f);
    auto banks = StagedEvents (KernelEvent::bankSelection);
    ASSERT_EQ (banks.size(), 1u);
    EXPECT_EQ (banks[0][0], 8u);
    // The chosen bank sits in the upper half of the word, above the event id.
    EXPECT_EQ (banks[0][1], 3155u + 2u * 65536u);

    Press (P::patternButton + 5);
    EXPECT_EQ (Value (P::nextPatternSelection), 5.0f);
    auto patterns = StagedEvents (KernelEvent::patternSelection);
    ASSERT_EQ (patterns.size(), 1u);
    // The pattern goes into bits 16 to 23 and the queued bank into bits 24 to 31. The bank is 2
    // because the bank button pressed above is still queued.
    EXPECT_EQ (patterns[0][1], 2899u + (5u + 2u * 256u) * 65536u);

    // No bank queued: the top byte says none.
    SetValue (P::nextBankSelection, -1.0f);
    Press (P::patternButton + 15);
    patterns = StagedEvents (KernelEvent::patternSelection);
    // The first pattern event is still staged, so the new one is the second entry.
    ASSERT_EQ (patterns.size(), 2u);
    // A queued bank of -1 is sent as 0xFF in the top byte.
    EXPECT_EQ (patterns[1][1], 2899u | 15u << 16 | 0xFFu << 24);

    // Releases post nothing.
    Release (P::bankButton + 1);
    Release (P::patternButton + 1);
    EXPECT_EQ (StagedEvents (KernelEvent::bankSelection).size(), 1u);
    EXPECT_EQ (StagedEvents (KernelEvent::patternSelection).size(), 2u);
}

// With erase on, presses fill the slots of the edit state in the order they are made, instead of
// playing or selecting.
TEST_F (ControlEventTest, EraseModeCollectsPadsPatternsAndBanks)
{
    SetValue (P::erase, 1.0f);
    SetValue (P::nextBankSelection, 2.0f);
    SetValue (P::nextPatternSelection, 4.0f);
    Press (P::pad + 3);
    Press (P::patternButton + 7);
    Press (P::bankButton + 1);
    // Empties queue A so that the later count of two commands covers only the two pads that are
    // meant to play.
    ClearQueues();

    const VXDControllerEditState& edit = *processor->GetControllerEditState();
    EXPECT_EQ (edit.GetSlot (0).type, VXDControllerEditState::slotPad);
    EXPECT_EQ (edit.GetSlot (0).value, 3);
    EXPECT_EQ (edit.GetSlot (1).type, VXDControllerEditState::slotPattern);
    EXPECT_EQ (edit.GetSlot (1).value, 7);
    EXPECT_EQ (edit.GetSlot (2).type, VXDControllerEditState::slotBank);
    EXPECT_EQ (edit.GetSlot (2).value, 1);
    // Bank and pattern presses in erase mode also withdraw a choice that was already queued; -1
    // stands for none.
    EXPECT_EQ (Value (P::nextBankSelection), -1.0f);
    EXPECT_EQ (Value (P::nextPatternSelection), -1.0f);
    EXPECT_TRUE (StagedEvents (KernelEvent::bankSelection).empty());

    // An automated parameter is collected by the setter itself.
    processor->SetParameterWithFlags (P::trackFilterCutoff, 0.5f, ParameterSetFlags { true, true, true, false, false, false, true, true, true });
    EXPECT_EQ (edit.GetSlot (3).type, VXDControllerEditState::slotAutomation);
    EXPECT_EQ (edit.GetSlot (3).value, 191);
    // The setter takes the change as an erase target and does not store the value.
    EXPECT_NE (Value (P::trackFilterCutoff), 0.5f);

    // While recording and playing a pad plays even in erase mode; a pad of the MIDI mapping always plays.
    SetValue (P::record, 1.0f);
    SetValue (P::play, 1.0f);
    Press (P::pad + 4);
    // With record off, erase mode would collect a pad from the controller again. The next pad
    // plays only because it comes from the MIDI mapping.
    SetValue (P::record, 0.0f);
    Press (P::pad + 5, 65, 90, mapping, 10);
    const auto commands = QueueA();
    ASSERT_EQ (commands.size(), 2u);
    // A controller pad is sent with opcode 91 and note 60 plus the pad number, here 64. The mapped
    // pad below uses opcode 18.
    EXPECT_EQ (commands[0], (std::array<int, 4> { 91, 0x90, 64, 100 }));
    EXPECT_EQ (commands[1], (std::array<int, 4> { 18, 0x90, 65, 90 }));
    // The slot after the automation entry is still free, so neither of the two pads was collected
    // as well as played.
    EXPECT_EQ (edit.GetSlot (4).type, VXDControllerEditState::slotFree);
}

// A bank or pattern press is echoed only if it has a mapped note, did not come from the mapping
// itself, and output is on for the pads and off for the sequencer. A pad is echoed even with the
// sequencer output on.
TEST_F (ControlEventTest, BankPatternAndPadPressesAreEchoedToTheMidiOutput)
{
    processor->GetMidiManager().MapNoteToTarget (36, P::bankButton + 1);
    processor->GetMidiManager().MapNoteToTarget (48, P::patternButton + 0);
    processor->GetMidiManager().MapNoteToTarget (70, P::pad + 2);
    const VXDMidiRecordManager& out = processor->GetMidiRecordManager();

    struct Case
    {
        const char* name;
        float fromPads, fromSequencer;
        int id, source;
        bool press;
        int expected; // the pad event written, 0 none
    };
    // The expected event packs status, note and velocity from the low byte up. Bank and pattern
    // echoes have velocity 64 whatever the press had, while a pad keeps its own, here 100.
    const Case cases[] = {
        { "bank press", 1, 0, P::bankButton + 1, controller, true, 0x90 | 36 << 8 | 64 << 16 },
        { "bank release", 1, 0, P::bankButton + 1, controller, false, 0x80 | 36 << 8 | 64 << 16 },
        { "pattern from the gui", 1, 0, P::patternButton, gui, true, 0x90 | 48 << 8 | 64 << 16 },
        { "unmapped bank", 1, 0, P::bankButton + 2, controller, true, 0 },
        { "bank of the mapping", 1, 0, P::bankButton + 1, mapping, true, 0 },
        { "sequencer output on", 1, 1, P::bankButton + 1, controller, true, 0 },
        { "pads output off", 0, 0, P::bankButton + 1, controller, true, 0 },
        { "pad with its velocity", 1, 1, P::pad + 2, controller, true, 0x90 | 70 << 8 | 100 << 16 },
        { "pad output off", 0, 0, P::pad + 2, controller, true, 0 },
    };
    for (const auto& c : cases)
    {
        // Both switches are set for every case, so none depends on the one before it.
        SetValue (P::sendMidiFromPads, c.fromPads);
        SetValue (P::sendMidiFromSequencer, c.fromSequencer);
        // The event count runs on through the cases, so only the difference tells what this one
        // wrote.
        const int before = out.GetPadEventCount();
        if (c.press)
            Press (c.id, 0, 100, c.source);
        else
            Release (c.id, 0, 0, c.source);
        EXPECT_EQ (out.GetPadEventCount() - before, c.expected != 0 ? 1 : 0) << c.name;
        // When nothing was written, the last event is still the one from an earlier case, so
        // comparing it would say nothing.
        if (c.expected != 0)
        {
            EXPECT_EQ (out.GetLastPadEvent(), c.expected) << c.name;
        }
    }
}

TEST_F (ControlEventTest, InSongEditingAPatternButtonWritesTheSongChain)
{
    // Song mode and record on with play off together make up song editing. The last part of this
    // test shows that play alone ends it.
    SetValue (P::songMode, 1.0f);
    SetValue (P::record, 1.0f);
    SetValue (P::play, 0.0f);
    SetValue (P::songPosition, 6.0f);
    SetValue (P::currentBank, 1.0f);
    SetValue (P::nextBankSelection, 3.0f);
    Store().SetSongChainEntry (6, 0x22);

    Press (P::patternButton + 9);
    auto actions = StagedEvents (KernelEvent::songAction);
    ASSERT_EQ (actions.size(), 1u);
    EXPECT_EQ (actions[0][0], 24u);
    EXPECT_EQ (actions[0][2], 6u) << "song position";
    // A chain entry is bank * 16 + pattern, so bank 1 and pattern 9 give 25. The queued bank 3 is
    // ignored at this point.
    EXPECT_EQ (actions[0][3], 1u * 16u + 9u) << "the current bank's pattern";
    EXPECT_EQ (actions[0][4], 0x22u) << "the entry it replaces";
    EXPECT_NE (Value (P::nextPatternSelection), 9.0f) << "no pattern is queued";

    // With the next-selection mode the queued bank counts; releases post nothing.
    SetValue (P::selectionSwitchMode, 1.0f);
    Press (P::patternButton + 2);
    Release (P::patternButton + 2);
    actions = StagedEvents (KernelEvent::songAction);
    ASSERT_EQ (actions.size(), 2u);
    // Now the queued bank 3 is used: 3 * 16 + 2 = 50.
    EXPECT_EQ (actions[1][3], 3u * 16u + 2u);

    // Playing, or a song position outside the chain: no action.
    SetValue (P::songPosition, 64.0f);
    Press (P::patternButton + 2);
    SetValue (P::songPosition, 6.0f);
    SetValue (P::play, 1.0f);
    Press (P::patternButton + 2);
    EXPECT_EQ (StagedEvents (KernelEvent::songAction).size(), 2u);
    EXPECT_EQ (Value (P::nextPatternSelection), 2.0f) << "while playing the button selects as usual";
}

//==============================================================================
// Step buttons.

TEST_F (ControlEventTest, AStepButtonTogglesItsStepOnTheRelease)
{
    // Bank, pattern, drum and page together decide which step a button stands for. All four are
    // set to different values so that swapped fields would show.
    SetValue (P::currentBank, 2.0f);
    SetValue (P::currentPattern, 7.0f);
    SetValue (P::selectedDrum, 3.0f / 15.0f);
    SetValue (P::shownStepPage, 1.0f);

    Press (P::heldSteps, 4);
    Press (P::heldSteps, 6, 0); // any note on presses a step button
    // The held buttons are a bit mask stored as a float: 16 + 64 = 80.
    EXPECT_EQ (Value (P::heldSteps), (float) (1 << 4 | 1 << 6));
    EXPECT_TRUE (Staged (10067).empty()) << "nothing happens on the press";

    Release (P::heldSteps, 4);
    EXPECT_EQ (Value (P::heldSteps), (float) (1 << 6));
    auto toggles = Staged (10067);
    ASSERT_EQ (toggles.size(), 1u);
    EXPECT_EQ (toggles[0][0], 24u);
    EXPECT_EQ (toggles[0][2], (uint32_t) VXDControlEventHandler::stepToggleVelocity);
    // One byte each for bank, pattern, step and drum, from the low end up. The step is page 1 * 16
    // + button 4 = 20.
    EXPECT_EQ (toggles[0][3], 2u | 7u << 8 | 20u << 16 | 3u << 24) << "step 16 + 4 of drum 3";
    EXPECT_EQ (toggles[0][4], 64u) << "from nothing to the default velocity";
    EXPECT_EQ (toggles[0][5], VXDControlEventHandler::projectPatternStore);

    struct Case
    {
        const char* name;
        uint8_t velocity, accent;
        float accentMode, customOn, custom;
        uint32_t kind, values;
    };
    // The values word holds the old value in the high byte and the new one in the low byte, so 90
    // << 8 clears a step of velocity 90. A custom velocity of 0.5 becomes 63, as 63.5 is cut off.
    // Kind 2 changes the velocity and kind 3 the accent.
    const Case cases[] = {
        { "set step clears", 90, 0, 0, 0, 0, 2, 90u << 8 | 0 },
        { "custom velocity", 0, 0, 0, 1, 0.5f, 2, 63 },
        { "accent on", 90, 0, 1, 0, 0, 3, 64 },
        { "accent off", 90, 100, 1, 0, 0, 3, 100u << 8 | 0 },
    };
    for (const auto& c : cases)
    {
        // Step 21 is button 5 on page 1, the step that ToggleStep (5, ...) reaches below.
        Store().SetStepVelocity (2, 7, 21, 3, c.velocity);
        Store().SetStepAccent (2, 7, 21, 3, c.accent);
        SetValue (P::accentMode, c.accentMode);
        SetValue (P::customVelocityOn, c.customOn);
        SetValue (P::customVelocity, c.custom);
        // Staged messages are not removed by reading, so the cases look for one more than before
        // and examine the last.
        const size_t before = Staged (10067).size();
        processor->ToggleStep (5, false);
        toggles = Staged (10067);
        ASSERT_EQ (toggles.size(), before + 1) << c.name;
        EXPECT_EQ (toggles.back()[2], c.kind) << c.name;
        EXPECT_EQ (toggles.back()[4], c.values) << c.name;
    }

    // Only-set leaves a set step alone (not in accent mode); the last page wraps into the first.
    SetValue (P::accentMode, 0.0f);
    const size_t before = Staged (10067).size();
    // Relies on the velocity of 90 that the last case left in step 21. With an empty step the same
    // call would set it.
    processor->ToggleStep (5, true);
    EXPECT_EQ (Staged (10067).size(), before);
    SetValue (P::shownStepPage, 3.0f);
    processor->ToggleStep (15, false);
    // Page 3 and button 15 give 3 * 16 + 15 = 63.
    EXPECT_EQ (Staged (10067).back()[3] >> 16 & 0xff, 63u);

    // Nothing is toggled without a drum, a bank or a pattern to put it in.
    for (const auto& [id, value] : { std::pair { P::selectedDrum, 2.0f }, { P::currentBank, 4.0f }, { P::currentPattern, -1.0f } })
    {
        // One value at a time is made invalid and put back afterwards, so each pass tests a single
        // condition. The drum value 2.0 would be drum 30, and bank 4 lies just past the last bank,
        // 3.
        const float old = Value (id);
        SetValue (id, value);
        const size_t count = Staged (10067).size();
        processor->ToggleStep (1, false);
        EXPECT_EQ (Staged (10067).size(), count) << id;
        SetValue (id, old);
    }
}

// The button number becomes a bit position and a step index, so anything outside 0 to 15 must be
// dropped before it is used. For 32 and above or for -1, even the shift itself would be undefined.
TEST_F (ControlEventTest, StepButtonNumbersOutsideTheSixteenButtonsIndexNothing)
{
    SetValue (P::heldSteps, (float) (1 << 2));
    SetValue (P::lanePreview + 5, 7.0f);
    for (const int button : { 16, 17, 31, 32, 127, 255, -1 })
    {
        Press (P::heldSteps, button);
        EXPECT_EQ (Value (P::heldSteps), (float) (1 << 2)) << button;
    }
    // The kernel's release of "no button" (17) still ends a lane preview, and toggles nothing.
    Release (P::heldSteps, 17);
    EXPECT_EQ (Value (P::heldSteps), (float) (1 << 2));
    // A lane preview of -1 means that none is active.
    EXPECT_EQ (Value (P::lanePreview + 5), -1.0f);
    EXPECT_TRUE (Staged (10067).empty());

    // A mask that is no 16-bit number is taken as none held.
    SetValue (P::heldSteps, 1.0e9f);
    Press (P::heldSteps, 1);
    // Button 1 alone gives 1 << 1 = 2, so nothing of the oversized old value got into the mask.
    EXPECT_EQ (Value (P::heldSteps), 2.0f);
}

// When the release ends a lane preview, a step that is already set must not be cleared. Without a
// preview, the same click would toggle it off.
TEST_F (ControlEventTest, ALaneAPreviewEndsOnlySetsTheStep)
{
    Store().SetStepVelocity (0, 0, 3, 0, 80);
    SetValue (P::lanePreview + 0, 4.0f);
    // Zero counts as an active preview; only -1 is idle, as in the next lane.
    SetValue (P::lanePreview + 9, 0.0f);
    SetValue (P::lanePreview + 10, -1.0f);
    Press (P::heldSteps, 3);
    Release (P::heldSteps, 3);
    EXPECT_EQ (Value (P::lanePreview + 0), -1.0f);
    EXPECT_EQ (Value (P::lanePreview + 9), -1.0f);
    EXPECT_TRUE (Staged (10067).empty()) << "the set step stays";

    // With the step emptied, the same release now sets it to 64. Bank, pattern, page and drum are
    // all at their starting value of 0 here.
    Store().SetStepVelocity (0, 0, 3, 0, 0);
    SetValue (P::lanePreview + 1, 2.0f);
    // A release without a new press is enough, since the step is decided on the release alone.
    Release (P::heldSteps, 3);
    ASSERT_EQ (Staged (10067).size(), 1u);
    EXPECT_EQ (Staged (10067)[0][4], 64u);
}

TEST_F (ControlEventTest, ShiftedStepButtonsAreFunctionKeys)
{
    SetValue (P::shift, 1.0f);
    Click (P::heldSteps, 5);
    // The button number itself becomes the requested screen.
    EXPECT_EQ (Value (P::screenRequest), 5.0f);

    Click (P::heldSteps, 8);
    auto saves = StagedEvents (KernelEvent::saveProject);
    ASSERT_EQ (saves.size(), 1u);
    EXPECT_EQ (saves[0][0], 8u);
    EXPECT_EQ (processor->lastText, "Saving project...");

    Click (P::heldSteps, 9);
    Click (P::heldSteps, 10);
    const auto undo = StagedEvents (KernelEvent::undoRedo);
    ASSERT_EQ (undo.size(), 2u);
    EXPECT_EQ (undo[0][0], 12u);
    EXPECT_EQ (undo[0][2], 0u) << "9 redoes";
    EXPECT_EQ (undo[1][2], 1u) << "10 undoes";

    struct Case
    {
        int button, model, id;
        float expected;
    };
    for (const auto& c : { Case { 12, 0, P::tuneMode, 1.0f }, Case { 12, 1, P::tuneMode, 1.0f }, Case { 13, 0, P::metronome, 0.0f },
                           Case { 13, 1, P::metronome, 1.0f }, Case { 15, 1, P::fullVelocity, 1.0f } })
    {
        // The cases build on each other. On model 1, button 12 must leave tune mode at the 1 set
        // on model 0, where a second toggle would give 0. Button 13 does nothing to the metronome
        // on model 0 and switches it on for model 1.
        SetValue (P::controllerModel, (float) c.model);
        Click (P::heldSteps, c.button);
        EXPECT_EQ (Value (c.id), c.expected) << c.button << " on model " << c.model;
    }
    EXPECT_TRUE (Staged (10067).empty()) << "no step is toggled with shift";
}

// The song position is page * 16 + button, here 2 * 16 + 5 = 37. The entry stored there, 2 * 16 +
// 11, names bank 2 and pattern 11.
TEST_F (ControlEventTest, InSongModeAStepButtonPicksTheSongPosition)
{
    SetValue (P::songMode, 1.0f);
    SetValue (P::shownStepPage, 2.0f);
    Store().SetSongChainEntry (37, 2 * 16 + 11);

    // Playing: the entry is queued.
    SetValue (P::play, 1.0f);
    Click (P::heldSteps, 5);
    EXPECT_EQ (Value (P::songPosition), 37.0f);
    EXPECT_EQ (Value (P::nextBankSelection), 2.0f);
    EXPECT_EQ (Value (P::nextPatternSelection), 11.0f);

    // Editing the song: it becomes the current pattern at once.
    SetValue (P::play, 0.0f);
    // Recording without playing is song editing. The entry then goes straight to the current bank
    // and pattern, and the choice queued while playing is withdrawn.
    SetValue (P::record, 1.0f);
    Click (P::heldSteps, 5);
    EXPECT_EQ (Value (P::currentBank), 2.0f);
    EXPECT_EQ (Value (P::currentPattern), 11.0f);
    EXPECT_EQ (Value (P::nextBankSelection), -1.0f);
    EXPECT_EQ (Value (P::nextPatternSelection), -1.0f);

    // An empty entry, or one naming no pattern of the project, selects nothing.
    Store().SetSongChainEntry (38, 0xFF);
    Store().SetSongChainEntry (39, 0x40);
    // 0x40 would be bank 4, one past the last bank.
    for (const int button : { 6, 7 })
    {
        Click (P::heldSteps, button);
        // The position still moves to 38 and 39; only the selection of a pattern is skipped.
        EXPECT_EQ (Value (P::songPosition), 32.0f + (float) button);
        EXPECT_EQ (Value (P::currentPattern), 11.0f);
    }
    EXPECT_TRUE (Staged (10067).empty());
}

// The button sets the pitch through the drum's first assignable knob, and the note that plays
// stays the drum's own. That needs a knob mode other than 0 for the selected drum.
TEST_F (ControlEventTest, InTuneModeTheStepButtonsPlayTheSelectedDrumAtTheirPitch)
{
    SetValue (P::tuneMode, 1.0f);
    SetValue (P::selectedDrum, 6.0f / 15.0f);
    SetValue (P::assignableKnob1Mode + 6, 1.0f);
    SetValue (P::tuneOffset, 2.0f);
    SetValue (P::customVelocity, 0.5f);

    Press (P::heldSteps, 10);
    // Offset 2, button 10 and a fixed 16 add up to 28 of 48, so the knob goes to about 0.583.
    EXPECT_FLOAT_EQ (Value (P::assignableKnob1 + 6), (2.0f + 10.0f + 16.0f) / 48.0f);
    Release (P::heldSteps, 10);
    auto commands = QueueA();
    ASSERT_EQ (commands.size(), 2u);
    // Note 66 is drum 6. The velocity comes from the custom velocity, 0.5 * 127 cut down to 63,
    // and the release carries it too.
    EXPECT_EQ (commands[0], (std::array<int, 4> { 91, 0x90, 66, 63 }));
    EXPECT_EQ (commands[1], (std::array<int, 4> { 91, 0x80, 66, 63 }));
    EXPECT_EQ (Value (P::heldSteps), 0.0f) << "no step is held or toggled";

    // With the keyboard on the pads the step buttons play their own pads, at full velocity when asked.
    SetValue (P::tuneKeysOnPads, 1.0f);
    SetValue (P::assignableKnob1Mode + 6, 0.0f);
    SetValue (P::fullVelocity, 1.0f);
    Press (P::heldSteps, 2);
    commands = QueueA();
    ASSERT_EQ (commands.size(), 1u);
    // Button 2 plays note 62, its own pad, and no longer the selected drum.
    EXPECT_EQ (commands[0], (std::array<int, 4> { 91, 0x90, 62, 127 }));

    // The pitch is kept to 0..1.
    SetValue (P::tuneKeysOnPads, 0.0f);
    SetValue (P::assignableKnob1Mode + 6, 2.0f);
    SetValue (P::tuneOffset, 40.0f);
    Press (P::heldSteps, 15);
    // 40 + 15 + 16 = 71 of 48 would be about 1.48, so the result is clamped to 1.
    EXPECT_EQ (Value (P::assignableKnob1 + 6), 1.0f);
}

//==============================================================================
// Live effects.

TEST_F (ControlEventTest, ALiveEffectButtonActsOnItsRelease)
{
    SetValue (P::selectedLiveEffect, 1.0f); // the slicer
    SetValue (P::masterFilterType, 0.0f);
    SetValue (P::masterFilterBypass, 0.0f);
    SetValue (P::slicerBypass, 0.0f);
    SetValue (P::xyPadTouched, 1.0f);

    // For most buttons a note on with a zero second value counts as a release. Here that value is
    // the button number, so the status alone has to tell press from release.
    Press (P::selectedLiveEffect, 0, 0); // data 2 = button 0: the press is the note on
    EXPECT_EQ (Value (P::heldLiveEffect), 0.0f);
    EXPECT_EQ (Value (P::selectedLiveEffect), 1.0f) << "nothing is chosen on the press";

    // Selecting the filter: the touch effects besides it are bypassed, its own bypass lifted.
    Release (P::selectedLiveEffect, 0, 0);
    EXPECT_EQ (Value (P::heldLiveEffect), -1.0f);
    EXPECT_EQ (Value (P::selectedLiveEffect), 0.0f);
    EXPECT_EQ (Value (P::slicerBypass), 1.0f);
    EXPECT_EQ (Value (P::rollerOff), 1.0f);
    EXPECT_EQ (Value (P::masterFilterBypass), 0.0f);
    EXPECT_EQ (Value (P::masterFilterType), 0.0f) << "selecting does not advance";

    // Each further click advances the filter type, wrapping after the eighth.
    for (int k = 1; k <= 8; ++k)
    {
        Release (P::selectedLiveEffect, 0, 0);
        EXPECT_FLOAT_EQ (Value (P::masterFilterType), (float) (k % 8) / 7.0f) << k;
    }

    // A hold that played the XY pad chooses nothing.
    Press (P::selectedLiveEffect, 0, 0);
    // Set between press and release, as it would be during a real hold.
    SetValue (P::xyPadUsed, 1.0f);
    Release (P::selectedLiveEffect, 0, 0);
    // Zero is where the eight clicks above ended; one more step would have given 1/7.
    EXPECT_EQ (Value (P::masterFilterType), 0.0f);

    // Buttons outside the six do nothing.
    for (const int button : { 6, 100, 255 })
    {
        Press (P::selectedLiveEffect, 0, button);
        Release (P::selectedLiveEffect, 0, button);
    }
    EXPECT_EQ (Value (P::heldLiveEffect), -1.0f);
    EXPECT_EQ (Value (P::selectedLiveEffect), 0.0f);
}

TEST_F (ControlEventTest, TheSlicerAndRollerEffectsCycleThroughTheirChoices)
{
    SetValue (P::selectedLiveEffect, 1.0f);
    // The slicer value is a single bit divided by 32. It doubles from 1/32 up to 32/32, goes to 0
    // for none, and then starts again.
    for (const int bits : { 1, 2, 4, 8, 16, 32, 0, 1 })
    {
        Release (P::selectedLiveEffect, 0, 1);
        EXPECT_FLOAT_EQ (Value (P::slicerEffect), (float) bits / 32.0f) << bits;
    }
    SetValue (P::slicerEffect, 3.0f / 32.0f); // between two choices: the next one up
    Release (P::selectedLiveEffect, 0, 1);
    EXPECT_FLOAT_EQ (Value (P::slicerEffect), 4.0f / 32.0f);

    SetValue (P::selectedLiveEffect, 2.0f);
    SetValue (P::controllerState, 1.0f); // the full-size controller: three effects
    // With three choices the value moves in thirds and returns to 0 after the last.
    for (const float expected : { 1.0f / 3.0f, 2.0f / 3.0f, 1.0f, 0.0f })
    {
        Release (P::selectedLiveEffect, 0, 2);
        EXPECT_FLOAT_EQ (Value (P::rollerEffect), expected);
    }
    EXPECT_EQ (processor->GetRollerEffectChoiceCount(), 3);
    SetValue (P::controllerState, 3.0f); // the small controller: the roller alone
    EXPECT_EQ (processor->GetRollerEffectChoiceCount(), 1);
    // With a single choice there is nothing to step to, so the value stays at 0.
    Release (P::selectedLiveEffect, 0, 2);
    EXPECT_EQ (Value (P::rollerEffect), 0.0f);
    SetValue (P::controllerState, 0.0f);
    // Controller state 0 together with model 1 also leaves one choice.
    SetValue (P::controllerModel, 1.0f);
    EXPECT_EQ (processor->GetRollerEffectChoiceCount(), 1);
}

TEST_F (ControlEventTest, ShiftLatchesALiveEffectAndAClickReleasesIt)
{
    SetValue (P::shift, 1.0f);
    Release (P::selectedLiveEffect, 0, 1);
    // With shift held, the click latches the effect rather than selecting it or changing its type.
    EXPECT_EQ (Value (P::touchLatchMode + 1), 1.0f);

    // Latch modes 3 to 5 exclude each other and select themselves.
    SetValue (P::touchLatchMode + 3, 1.0f);
    // Choosing 4 clears the latch set on 3, and the selection follows to 4, which latching the
    // slicer above was not checked for.
    Release (P::selectedLiveEffect, 0, 4);
    EXPECT_EQ (Value (P::touchLatchMode + 3), 0.0f);
    EXPECT_EQ (Value (P::touchLatchMode + 4), 1.0f);
    EXPECT_EQ (Value (P::touchLatchMode + 5), 0.0f);
    EXPECT_EQ (Value (P::selectedLiveEffect), 4.0f);

    // Without shift, a click on the latched selected effect releases it and bypasses it.
    SetValue (P::shift, 0.0f);
    // The slicer is still latched from the start of the test. A click on an effect that is both
    // selected and latched only undoes the latch.
    SetValue (P::selectedLiveEffect, 1.0f);
    SetValue (P::slicerBypass, 0.0f);
    Release (P::selectedLiveEffect, 0, 1);
    EXPECT_EQ (Value (P::touchLatchMode + 1), 0.0f);
    EXPECT_EQ (Value (P::slicerBypass), 1.0f);
    EXPECT_EQ (Value (P::slicerEffect), 0.0f) << "no type change";

    // Choosing a touch mode bypasses the touch effects and clears the other latched modes.
    SetValue (P::touchLatchMode + 2, 1.0f); // the roller is latched
    SetValue (P::masterFilterBypass, 0.0f);
    SetValue (P::rollerOff, 0.0f);
    // Button 5 is a touch mode: the filter, which is not latched, gets bypassed, while the latched
    // roller is left running.
    Release (P::selectedLiveEffect, 0, 5);
    EXPECT_EQ (Value (P::masterFilterBypass), 1.0f);
    EXPECT_EQ (Value (P::rollerOff), 0.0f) << "a latched effect keeps running";
    EXPECT_EQ (Value (P::touchLatchMode + 4), 0.0f);
    EXPECT_EQ (Value (P::selectedLiveEffect), 5.0f);
}

//==============================================================================
// Pads.

TEST_F (ControlEventTest, APadPlaysItsTrackAndLightsIt)
{
    Press (P::pad + 2, 0, 100, controller);
    Release (P::pad + 2, 0, 0, controller);
    Press (P::pad + 12, 0, 90, gui);
    auto commands = QueueA();
    ASSERT_EQ (commands.size(), 3u);
    // Pads use note 60 plus their number, so pad 2 plays 62. Controller and gui share opcode 91.
    EXPECT_EQ (commands[0], (std::array<int, 4> { 91, 0x90, 62, 100 }));
    EXPECT_EQ (commands[1], (std::array<int, 4> { 91, 0x80, 62, 0 }));
    EXPECT_EQ (commands[2], (std::array<int, 4> { 91, 0x90, 72, 90 }));

    // The sequencer's notes go back to the kernel as its own kind.
    Press (P::pad + 1, 0, 80, VXDControlEventHandler::sourceSequencer);
    commands = QueueA();
    ASSERT_EQ (commands.size(), 1u);
    EXPECT_EQ (commands[0][0], 92);

    // Lights: pads 0..7 or 8..15 of the shown half.
    EXPECT_EQ (processor->TakeLights(), (std::vector<int> { 55 << 8 | 1, 55 << 8 | 0, 54 << 8 | 1 }));
    SetValue (P::shownInstrumentHalf, 1.0f);
    Press (P::pad + 12);
    Press (P::pad + 3);
    // In the upper half pad 12 is the fifth pad, 53 + 4 = 57, and now pad 3 is the one without a
    // light.
    EXPECT_EQ (processor->TakeLights(), (std::vector<int> { 57 << 8 | 1 }));

    // In solo or mute function a soloed or muted pad is lit the other way round.
    SetValue (P::shownInstrumentHalf, 0.0f);
    SetValue (P::shift, 3.0f);
    SetValue (P::trackSolo + 4, 1.0f);
    Press (P::pad + 4);
    SetValue (P::shift, 2.0f);
    Press (P::pad + 5);
    SetValue (P::trackMute + 5, 1.0f);
    Release (P::pad + 5);
    // The soloed pad 4 goes dark on its press. Pad 5 lights normally while unmuted, and once muted
    // its release lights it instead of putting it out.
    EXPECT_EQ (processor->TakeLights(), (std::vector<int> { 57 << 8 | 0, 58 << 8 | 1, 58 << 8 | 1 }));

    // Unknown sources play nothing.
    ClearQueues();
    Press (P::pad + 6, 0, 100, 5);
    Press (P::pad + 6, 0, 100, -1);
    EXPECT_TRUE (QueueA().empty());
    EXPECT_TRUE (processor->TakeLights().empty());
}

// A release is held back when it comes 1 to 32 samples after its press, so that both do not land
// in one sub-block. At the same time, or more than 32 samples later, it goes out at once.
TEST_F (ControlEventTest, AQuickPadReleaseWaitsForTheNextSubBlock)
{
    struct Case
    {
        int32_t pressTime, releaseTime;
        bool held;
    };
    // 42 - 10 = 32 is the last distance held and 43 - 10 = 33 the first that is not. In the last
    // case the release time lies before the press time, and the release passes directly.
    const Case cases[] = { { 10, 10, false }, { 10, 11, true }, { 10, 42, true }, { 10, 43, false }, { 40, 5, false } };
    for (const auto& c : cases)
    {
        ClearQueues();
        processor->FlushPendingNoteOffs (0);
        Press (P::pad + 7, 67, 100, mapping, c.pressTime);
        Release (P::pad + 7, 67, 0, mapping, c.releaseTime);
        const auto commands = QueueA();
        ASSERT_EQ (commands.size(), c.held ? 1u : 2u) << c.pressTime << " " << c.releaseTime;
        const auto& pending = processor->GetControlEventHandler().GetPendingPad (7);
        // The status byte of the pad's slot tells whether a release is waiting: 0x80 while one is
        // held, 0xF0 once it has been flushed.
        EXPECT_EQ (pending.status == 0x80, c.held);

        // The flush delivers a held release by the road the press took, and puts the light out.
        processor->TakeLights();
        processor->FlushPendingNoteOffs (64);
        const auto flushed = QueueA();
        ASSERT_EQ (flushed.size(), c.held ? 1u : 0u);
        if (! c.held)
            continue;
        // Opcode 18 is what a mapped press uses. A release sent under another opcode would not
        // match the road its press took.
        EXPECT_EQ (flushed[0], (std::array<int, 4> { 18, 0x80, 67, 0 }));
        EXPECT_EQ (processor->TakeLights(), (std::vector<int> { 60 << 8 | 0 }));
        EXPECT_EQ (processor->GetControlEventHandler().GetPendingPad (7).status, 0xF0);
        EXPECT_EQ (processor->GetControlEventHandler().GetPendingPad (7).time, 64);
    }
}

TEST_F (ControlEventTest, TheBlockDeliversAHeldPadReleaseOneSubBlockAfterItsPress)
{
    // Both notes of a mapped pad fall into the first sub-block of a host block.
    processor->GetMidiManager().MapNoteToTarget (72, P::pad + 3); // above the notes a fresh installation maps
    juce::MidiBuffer midi;
    // Samples 2 and 9 are only 7 apart, well inside the 32 in which a release is held.
    AddMidi (midi, 2, 0x90, 72, 100);
    AddMidi (midi, 9, 0x80, 72, 0);
    Render (*processor, 96, midi);
    Render (*processor, 32);

    const ScheduleKernel& kernel = processor->Kernel();
    ASSERT_EQ (kernel.arrivalCount, 2);
    EXPECT_EQ (kernel.arrivals[0].status, 0x90);
    // The kernel gets note 63, pad 3's own, not the mapped input note 72.
    EXPECT_EQ (kernel.arrivals[0].data1, 63);
    EXPECT_EQ (kernel.arrivals[1].status, 0x80);
    EXPECT_EQ (kernel.arrivals[1].subBlock, kernel.arrivals[0].subBlock + 1) << "the press had a sub-block of its own";
}

TEST_F (ControlEventTest, InTuneModeThePadsPlayTheSelectedDrumAtTheirPitch)
{
    SetValue (P::tuneMode, 1.0f);
    SetValue (P::tuneKeysOnPads, 1.0f);
    SetValue (P::selectedDrum, 9.0f / 15.0f);
    SetValue (P::assignableKnob1Mode + 9, 2.0f);

    Press (P::pad + 4, 0, 100, controller);
    // The tune offset is still 0, so pad 4 gives 20 of 48, about 0.417.
    EXPECT_FLOAT_EQ (Value (P::assignableKnob1 + 9), (0.0f + 4.0f + 16.0f) / 48.0f);
    Press (P::pad + 5, 0, 100, VXDControlEventHandler::sourceSequencer); // the sequencer's notes are not keys
    auto commands = QueueA();
    ASSERT_EQ (commands.size(), 2u);
    // Pad 4 sounds as note 69, the selected drum 9. The sequencer's pad 5 below keeps its own note
    // 65.
    EXPECT_EQ (commands[0], (std::array<int, 4> { 91, 0x90, 69, 100 }));
    EXPECT_EQ (commands[1], (std::array<int, 4> { 92, 0x90, 65, 100 }));

    // With shift held, or a drum that plays no pitches, the pads are pads.
    SetValue (P::shift, 1.0f);
    Press (P::pad + 4);
    SetValue (P::shift, 0.0f);
    SetValue (P::assignableKnob1Mode + 9, 0.0f);
    Press (P::pad + 5);
    commands = QueueA();
    // Both presses arrive as 64 and 65, the pads' own notes: shift blocks the first and knob mode
    // 0 the second.
    ASSERT_EQ (commands.size(), 2u);
    EXPECT_EQ (commands[0][2], 64);
    EXPECT_EQ (commands[1][2], 65);
}

TEST_F (ControlEventTest, NoControlEventAllocates)
{
    processor->GetMidiManager().MapNoteToTarget (36, P::bankButton + 1);
    SetValue (P::sendMidiFromPads, 1.0f);
    SetValue (P::selectedDrum, 2.0f / 15.0f);
    SetValue (P::lanePreview + 3, 1.0f);
    Render (*processor, 32);

    // Everything called in here has to be free of allocations itself. Staged, StagedEvents, QueueA
    // and TakeLights return vectors and would be counted, so results must not be read inside the
    // script.
    auto script = [this] {
        for (int pass = 0; pass < 2; ++pass)
        {
            // The first pass runs the buttons in normal mode. The second has song mode and record
            // on, which leads the pattern and step buttons down their song paths.
            SetValue (P::songMode, (float) pass);
            SetValue (P::record, (float) pass);
            SetValue (P::erase, 0.0f);
            for (int t = 0; t < 16; ++t)
                Click (P::pad + t);
            // Release follows press by one sample, so it is held, and the flush two lines on has
            // something to deliver.
            Press (P::pad + 2, 0, 100, mapping, 5);
            Release (P::pad + 2, 0, 0, mapping, 6);
            processor->FlushPendingNoteOffs (32);
            for (int b = 0; b < 4; ++b)
                Click (P::bankButton + b);
            for (int p = 0; p < 16; ++p)
                Click (P::patternButton + p);
            for (const int id : { 7, 30, 105, 107, 3116, 3123, 3138, 3143, 3146, 3148, 3149, 3791, 3792, 3801, 3803, 3804, 3830, 3844 })
                Click (id, 3);
            for (const int key : { 38, 39, 40, 39 })
                Click (P::shift, key);
            // Runs to 17 on purpose, so the numbers past the last button, 15, are covered as well.
            for (int y = 0; y < 18; ++y)
                Click (P::heldSteps, y);
            SetValue (P::shift, 1.0f);
            for (int y = 0; y < 16; ++y)
                Click (P::heldSteps, y);
            SetValue (P::shift, 0.0f);
            // Seven rounds for six effects: number 6 takes the path that ignores unknown buttons.
            for (int n = 0; n < 7; ++n)
            {
                processor->HandleControlEvent (P::selectedLiveEffect, 0x90, 0, n, 0, 0, controller);
                processor->HandleControlEvent (P::selectedLiveEffect, 0x80, 0, n, 0, 0, controller);
            }
            // Erase is switched on last, because it makes pads, patterns and banks fill edit slots
            // instead of acting. The next pass turns it off again.
            SetValue (P::erase, 1.0f);
            Click (P::pad + 1);
            Click (P::patternButton + 3);
            Click (P::bankButton + 2);
            processor->SetParameterWithFlags (P::trackFilterCutoff, 0.5f, ParameterSetFlags { true, true, true, true, true, true, true, true, true });
        }
    };
    script(); // the first pass settles anything made once
    // Rendering and clearing the queue between the runs keeps the first run's leftovers from
    // affecting the counted one.
    Render (*processor, 32);
    ClearQueues();

    AudioThreadAllocationCounter::Reset();
    {
        // Counts only within this scope, so the warm-up run and the render before it do not add to
        // the result.
        ScopedAllocationCounter counter;
        script();
        EXPECT_EQ (counter.GetCount(), 0);
    }
}
