/*
 * Checks how parameter values enter the processor: from the host on the message thread or another
 * thread, through flagged sets, and as queued controller events. Each test starts with a fresh
 * prepared processor, pushes a change in by one of these roads and then looks at three places: the
 * stored value, the messages staged for the kernel, and the list of ids announced to the
 * controller. A change from the message thread needs a Render before the kernel has applied it,
 * and a posted controller event needs a drain or a Render. The order of set, run and check is
 * therefore part of what each test proves.
 */
#include "ProcessorTestSupport.h"

#include "controller/ControllerEvent.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDParameterHandler.h"

#include <cstring>
#include <thread>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
class ProcessorParameterTest : public ProcessorTest
{
protected:
    void SetUp() override { processor = OpenPrepared (64); }

    /** Runs `work` on a thread that is not the message thread, as host automation does. */
    template <typename Work>
    void OnAudioThread (Work&& work)
    {
        // Joining before returning means the work has finished when the expectations run, so the
        // test thread reads its results without a race.
        std::thread thread (std::forward<Work> (work));
        thread.join();
    }

    int32_t FloatBits (float value)
    {
        // The bytes are copied because reading a float through an integer pointer is undefined. As
        // an example, 0.625f becomes 0x3F200000, the form in which float events carry their value
        // in an integer word.
        int32_t bits;
        std::memcpy (&bits, &value, sizeof (bits));
        return bits;
    }

    std::unique_ptr<TestProcessor> processor;
};
} // namespace

TEST_F (ProcessorParameterTest, TheHostSeesItsParametersAndChannels)
{
    // The host's ids run from 0 to 768, so 769 is the first id outside its range.
    EXPECT_EQ (processor->getNumParameters(), 769);
    EXPECT_EQ (processor->getOutputChannelName (0), "1");
    // Channel names count from one while indices count from zero, so index 33 reads "34".
    EXPECT_EQ (processor->getOutputChannelName (33), "34");
    EXPECT_EQ (processor->getInputChannelName (1), "2");
    EXPECT_TRUE (processor->isOutputChannelStereoPair (5));
    EXPECT_TRUE (processor->isParameterAutomatable (P::nextBank));
    EXPECT_FALSE (processor->isMetaParameter (0));
    EXPECT_EQ (processor->getNumPrograms(), 0);
    EXPECT_TRUE (processor->acceptsMidi());
    EXPECT_TRUE (processor->producesMidi());
    EXPECT_FALSE (processor->IsNotShiftParameter (P::shift));
    EXPECT_TRUE (processor->IsNotShiftParameter (P::shownInstrumentHalf));

    // Names are the parameter handler's host names.
    const juce::String name = processor->getParameterName (P::mainVolume);
    EXPECT_TRUE (name.isNotEmpty());
    EXPECT_EQ (name, processor->GetParameterHandler()->GetParameterNameString (P::mainVolume));
}

TEST_F (ProcessorParameterTest, HostAutomationOnTheAudioThreadReachesTheFlaggedSetter)
{
    OnAudioThread ([this] {
        processor->setParameter (P::mainVolume, 0.25f);  // main volume
        processor->setParameter (P::trackMute, 1.0f);   // mute of track 1
        processor->setParameter (P::syncMode, 4.0f); // the binding's synchronisation mode
        processor->setParameter (P::erase, 1.0f); // not a host parameter: ignored
    });
    EXPECT_EQ (processor->getParameter (P::mainVolume), 0.25f);
    EXPECT_EQ (processor->GetParameter (P::trackMute), 1.0f);
    EXPECT_EQ (processor->GetParameter (P::syncMode), 4.0f);
    // Read through the processor's own getter, since the id lies outside the host's list. The 1.0
    // sent above must have left no trace.
    EXPECT_EQ (processor->GetParameter (P::erase), 0.0f);

    // The controller flag: set for the mutes (and 105), clear for the main volume; always for 3780.
    const auto& notified = processor->controllerNotified;
    // The list holds one entry per announcement, so counting an id shows both a missing notice and
    // a doubled one.
    EXPECT_EQ (std::count (notified.begin(), notified.end(), P::mainVolume), 0);
    EXPECT_EQ (std::count (notified.begin(), notified.end(), P::trackMute), 1);
    EXPECT_EQ (std::count (notified.begin(), notified.end(), P::syncMode), 1);
}

TEST_F (ProcessorParameterTest, HostChangesOnTheMessageThreadAreStoredAndReachTheKernel)
{
    // No editor is open: the change takes the GUI road without it.
    processor->setParameter (P::mainVolume, 0.75f);
    processor->setParameter (P::trackMute, 1.0f);
    EXPECT_EQ (processor->getParameter (P::mainVolume), 0.75f) << "stored at once";
    EXPECT_EQ (processor->getParameter (P::trackMute), 1.0f);
    EXPECT_TRUE (processor->controllerNotified.empty()) << "the audio thread applies it";

    // One block lets the kernel take the staged changes. The controller notice appears only after
    // it, which is why the list was still empty above.
    Render (*processor, 64);
    const auto& notified = processor->controllerNotified;
    EXPECT_EQ (std::count (notified.begin(), notified.end(), P::trackMute), 1) << "applied by the kernel with the mute's controller flag";
    EXPECT_EQ (std::count (notified.begin(), notified.end(), P::mainVolume), 0);
    EXPECT_EQ (processor->getParameter (P::mainVolume), 0.75f);

    processor->setParameter (P::syncMode, 1.0f);
    EXPECT_EQ (processor->GetParameter (P::syncMode), 1.0f) << "3780 is stored from any thread";
}

TEST_F (ProcessorParameterTest, AHostChangeIsAnnouncedOncePerPendingChange)
{
    // Counts the parameter change messages waiting in the kernel's stage by their second word. No
    // block is rendered in this test, so the stage is not emptied and the counts add up from one
    // check to the next.
    auto staged8787 = [this] {
        int count = 0;
        for (int i = 0; i < processor->Kernel().GetStagedCount(); ++i)
            if (processor->Kernel().GetStagedMessage (i).words[1] == VXDExtendedCommands::parameterChangeEvent)
                ++count;
        return count;
    };
    ParameterSetFlags host;
    host.host = true;
    processor->SetParameterWithFlags (P::spareTempo, 0.2f, host);
    processor->SetParameterWithFlags (P::spareTempo, 0.3f, host);
    // Two sets gave one message: the first left the notification pending, and the second, to 0.3,
    // found it pending and staged no other.
    EXPECT_EQ (staged8787(), 1);
    EXPECT_TRUE (processor->IsHostNotificationPending (P::spareTempo));

    processor->ClearHostNotificationPending (P::spareTempo); // the kernel's confirmation after the gesture
    processor->SetParameterWithFlags (P::spareTempo, 0.4f, host);
    // With the pending mark cleared, the next set stages again, which takes the count from 1 to 2.
    EXPECT_EQ (staged8787(), 2);

    // Ids of 769 and above never notify the host; undoable ones still announce the change.
    ParameterSetFlags plain;
    processor->SetParameterWithFlags (P::firstGlobalSetting + 16, 0.5f, plain);
    EXPECT_EQ (staged8787(), 2);
}

//==============================================================================
// Controller events.

TEST_F (ProcessorParameterTest, ControllerEventsApplyByKindAndAreRefusedWhenTheyCannotBeQueued)
{
    constexpr int gk = ControllerEvent::flagGui | ControllerEvent::flagKernel;
    struct Case
    {
        const char* name;
        int kind, id;
        float start;
        int32_t value;
        float expected;
    };
    // Relative kinds add the value to the start and keep the sum within 0 and 1: 0.5 + 0.25 gives
    // 0.75, 0.9 + 0.5 = 1.4 is held at 1, and 0.1 - 0.5 = -0.4 is held at 0. The integer kind
    // stores its word as a plain number, so 3 becomes 3.0 without such a limit.
    const Case cases[] = {
        { "float bits", ControllerEvent::absoluteFloat, 40, 0.0f, FloatBits (0.625f), 0.625f },
        { "integer", ControllerEvent::absoluteInteger, 3793, 0.0f, 3, 3.0f },
        { "relative", ControllerEvent::relativeFloat, 41, 0.5f, FloatBits (0.25f), 0.75f },
        { "relative clamped above", ControllerEvent::relativeFloat, 42, 0.9f, FloatBits (0.5f), 1.0f },
        { "relative clamped below", ControllerEvent::relativeFloat, 43, 0.1f, FloatBits (-0.5f), 0.0f },
        { "unknown kind ignored", 9, 44, 0.3f, FloatBits (0.9f), 0.3f },
        { "negative kind ignored", -2, 45, 0.3f, FloatBits (0.9f), 0.3f },
    };
    for (const auto& c : cases)
    {
        // The start value is put straight into the handler, so the relative cases have a known
        // base and the ignored kinds have a value to leave alone.
        processor->GetParameterHandler()->SetValue (c.id, c.start);
        // Posting succeeds for the unknown kinds too. The kind is judged when the queue is
        // drained, so those cases show up as an unchanged value and not as a refusal.
        ASSERT_TRUE (processor->PostControllerEvent (c.kind, c.id, c.value, gk)) << c.name;
        processor->DrainControllerEvents();
        EXPECT_FLOAT_EQ (processor->GetParameter (c.id), c.expected) << c.name;
    }

    // A value of -1 is refused at the door, unlike the kind of -2 above, which was queued and then
    // ignored.
    EXPECT_FALSE (processor->PostControllerEvent (ControllerEvent::absoluteInteger, P::channelVolume + 1, -1, gk)) << "a word holding the marker";
    processor->SetExportRunning (true);
    EXPECT_FALSE (processor->PostControllerEvent (ControllerEvent::absoluteInteger, P::channelVolume + 1, 1, gk)) << "refused while exporting";
    processor->SetExportRunning (false);

    // The queue is empty here, because each case above drained it and the two refused posts added
    // nothing. The number accepted is therefore the full capacity in records, and the loop ends on
    // the first refusal.
    int accepted = 0;
    while (processor->PostControllerEvent (ControllerEvent::absoluteInteger, P::channelVolume + 1, 1, gk))
        ++accepted;
    EXPECT_EQ (accepted, ControllerEvent::queueCapacity / ControllerEvent::recordSize) << "a full queue refuses";
    // Draining frees the room again, so the post that was just refused for lack of space now
    // succeeds.
    processor->DrainControllerEvents();
    EXPECT_TRUE (processor->PostControllerEvent (ControllerEvent::absoluteInteger, P::channelVolume + 1, 1, gk));
}

TEST_F (ProcessorParameterTest, ControlEventsAndPadPressureTakeTheirOwnRoads)
{
    // Kind 2: a press on the mute of track 3 toggles it.
    ASSERT_TRUE (processor->PostControllerEvent (ControllerEvent::controlEvent, P::trackMute + 2, 0x90 | 1 << 8 | 100 << 16, 0));
    processor->DrainControllerEvents();
    EXPECT_EQ (processor->GetParameter (P::trackMute + 2), 1.0f);

    // Kind 3: pad pressure becomes aftertouch on note 60 + pad for the engine and the record manager.
    processor->GetParameterHandler()->SetValue (P::rollerOff, 0.0f);
    // For this kind the id field carries a pad number and not a parameter. The constant used has
    // the value 5, so the expected note is 60 + 5 = 65, and 77 is the pressure.
    ASSERT_TRUE (processor->PostControllerEvent (ControllerEvent::padPressure, P::masterFilterType, 77, 0));
    Render (*processor, 32);
    EXPECT_EQ (processor->GetMidiRecordManager().GetLastAftertouchNote(), 65);
    ScheduleKernel& kernel = processor->Kernel();
    // Asserted before the entry is read, so a missing arrival ends the test instead of checking a
    // stale slot.
    ASSERT_EQ (kernel.arrivalCount, 1);
    EXPECT_EQ (kernel.arrivals[0].status, 0xA0);
    EXPECT_EQ (kernel.arrivals[0].data1, 65);
    EXPECT_EQ (kernel.arrivals[0].data2, 77);

    // Only while the roller's bypass (3152) is 0 does the pressure reach the engine.
    processor->GetParameterHandler()->SetValue (P::rollerOff, 1.0f);
    ASSERT_TRUE (processor->PostControllerEvent (ControllerEvent::padPressure, P::masterFilterType, 70, 0));
    Render (*processor, 32);
    // The count stays at 1, the arrival from the first press, so the second pressure of 70 was
    // held back from the engine.
    EXPECT_EQ (kernel.arrivalCount, 1);
}
