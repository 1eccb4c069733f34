/*
 * Checks what the processor sends out beside audio: lights and texts mirrored to the editor,
 * parameter echoes to the host, controller binding and the messages around undo. Actions are
 * called on the processor, blocks are rendered where the kernel has to pass something on, and the
 * message loop is pumped until the result arrives. Mirrored events come back as word arrays whose
 * first word is a header, and the tests find their event by that header. Searching consumes the
 * messages it passes, so results must be looked for in the order they were sent.
 */
#include "ProcessorTestSupport.h"

#include "controller/VXDHWMapper.h"
#include "controller/VXDHWMsgManager.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/commands/VXDUndoableAction.h"

#include <cstring>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
class ProcessorServicesTest : public ProcessorTest
{
protected:
    void SetUp() override { processor = OpenPrepared (32); }

    /** The next message the dispatcher delivered on the message thread. */
    std::vector<uint32_t> NextEvent()
    {
        // The count is filled in by the condition itself while the message loop runs. If nothing
        // arrives in time it stays 0 and the caller gets an empty vector, which stands for "no
        // message".
        std::vector<uint32_t> words (80);
        int count = 0;
        PumpUntil ([&] { return (count = processor->PopTestEvent (words.data(), (int) words.size())) > 0; });
        words.resize ((size_t) count);
        return words;
    }

    /** Delivered messages until one with the header, or none. */
    std::vector<uint32_t> EventWithHeader (uint32_t header)
    {
        // Messages with other headers are dropped on the way, and the search gives up after 50 of
        // them, so a steady stream of unrelated events cannot hang a test.
        for (int i = 0; i < 50; ++i)
        {
            auto words = NextEvent();
            if (words.empty())
                return {};
            if (words[0] == header)
                return words;
        }
        return {};
    }

    std::unique_ptr<TestProcessor> processor;
};

// Keeps the index and value of each parameter change the host would see, in order of arrival.
struct HostListener : public juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { changes.push_back ({ index, value }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    std::vector<std::pair<int, float>> changes;
};
} // namespace

TEST_F (ProcessorServicesTest, ControllerLightsAndTextsAreMirroredToTheGui)
{
    processor->SetControllerLed (17, 1, true, true);
    // The header packs the event number in the low bits, the light number from bit 16 and its
    // state from bit 24. Light 17 switched on adds 0x1110000 to the event number.
    const auto light = EventWithHeader (VXDAudioProcessor::lightMirrorEvent | 17u << 16 | 1u << 24);
    EXPECT_FALSE (light.empty());

    processor->ShowLoadedNotice (2);
    // For texts the header carries the length from bit 16, and "Kit Loaded" has 10 characters.
    const auto text = EventWithHeader (VXDAudioProcessor::screenTextMirrorEvent | 10u << 16);
    // Ten characters fill three words, so with the header at least four are needed before 12 bytes
    // may be copied.
    ASSERT_GE (text.size(), 4u);
    char bytes[16] {};
    std::memcpy (bytes, &text[1], 12);
    EXPECT_EQ (std::string (bytes, 10), "Kit Loaded");

    // Unknown kinds show nothing; with the browser open texts are not sent.
    processor->ShowLoadedNotice (9);
    processor->GetParameterHandler()->SetValue (ParameterIds::browserOpen, 1.0f);
    // Both texts have six characters and so the same header. They differ in the fifth argument
    // alone, and if the first one had been sent, the search would find it before "forced" and the
    // comparison would fail.
    processor->SendControllerText ("hidden", 6, true, false, false, false, 0, 0);
    processor->SendControllerText ("forced", 6, true, false, true, false, 0, 0);
    const auto forced = EventWithHeader (VXDAudioProcessor::screenTextMirrorEvent | 6u << 16);
    ASSERT_GE (forced.size(), 3u);
    EXPECT_EQ (std::memcmp (&forced[1], "forced", 6), 0);
}

TEST_F (ProcessorServicesTest, EachBeatPulsesTheTapLightInTheEditorWithoutAController)
{
    // No controller is bound: the tempo light still reaches the editor's light mirror.
    processor->BeatNotice();
    // The beat only requests the light; running the controller queues is what carries it on to the
    // mirror.
    processor->ProcessControllerQueues();
    const uint32_t tapOn = VXDAudioProcessor::lightMirrorEvent | (uint32_t) VXDHWMsgManager::tempoLight << 16 | 1u << 24;
    EXPECT_FALSE (EventWithHeader (tapOn).empty());
}

TEST_F (ProcessorServicesTest, HostEchoesOfTheKernelReachTheHostOnTheMessageThread)
{
    HostListener listener;
    // The processor keeps a plain pointer to this local object, so it is removed again before the
    // test ends.
    processor->addListener (&listener);
    ParameterSetFlags flags;
    flags.host = true;
    processor->SetParameterWithFlags (P::masterFilterType, 0.375f, flags);
    Render (*processor, 32); // the block flushes the staged echo to the GUI side
    ASSERT_TRUE (PumpUntil ([&] { return ! listener.changes.empty(); }));
    EXPECT_EQ (listener.changes.front(), std::make_pair (5, 0.375f));

    processor->NotifyHostParameterChanged (769, 1.0f); // not a host id: nothing
    // Nothing is expected to arrive, so the loop is given a little time before the count is
    // checked. Without the pump a late echo would go unnoticed.
    Pump (20);
    EXPECT_EQ (listener.changes.size(), 1u);
    processor->removeListener (&listener);
}

TEST_F (ProcessorServicesTest, TheControllerLinkToggleBindsOrReleases)
{
    VXDHWMapper* mapper = GetHWMapper();
    ASSERT_NE (mapper, nullptr);
    processor->ToggleControllerBinding();
    // The toggle does not take effect within the call, so the loop is pumped until the mapper
    // holds the request.
    ASSERT_TRUE (PumpUntil ([&] { return mapper->GetPendingProcessor() != nullptr; }))
        << "no controller connected: the request waits for one";

    // The linked state is simply written into the parameter, which is enough for the next toggle
    // to take the releasing branch without a device.
    processor->GetParameterHandler()->SetValue (ParameterIds::controllerState, 1.0f);
    processor->ToggleControllerBinding();
    EXPECT_EQ (processor->GetParameter (ParameterIds::controllerState), 0.0f) << "a linked controller is released";
}

TEST_F (ProcessorServicesTest, NothingToUndoIsSaidOnTheController)
{
    processor->Undo();
    processor->Redo();
    Render (*processor, 32);
    EXPECT_FALSE (processor->Kernel().IsStopped()) << "status texts are well-formed commands for the kernel";
    for (const char* expected : { "Nothing to undo", "Nothing to redo" })
    {
        // Both texts are 15 characters long and share one header, so they are told apart by order
        // alone: undo was called first and its text must come first.
        const auto text = EventWithHeader (VXDAudioProcessor::screenTextMirrorEvent | 15u << 16);
        // Fifteen characters take four words, plus one for the header.
        ASSERT_GE (text.size(), 5u);
        EXPECT_EQ (std::memcmp (&text[1], expected, 15), 0) << expected;
    }
    EXPECT_FALSE (processor->GetUndoManager().canUndo());
}

TEST_F (ProcessorServicesTest, ParameterScreenDisplaysAreQueuedForShownIdsOnly)
{
    ParameterSetFlags controller;
    controller.controller = true;
    processor->SetParameterWithFlags (P::masterFilterCutoff, 0.5f, controller);  // shown on the controller screen
    processor->SetParameterWithFlags (P::trackMute, 1.0f, controller);  // a mute: lights only
    // The ids are listed in the order of the two calls: 3 for the filter cutoff, 7 for the first
    // mute.
    EXPECT_EQ (processor->controllerNotified, (std::vector<int> { 3, 7 }));
}

TEST_F (ProcessorServicesTest, AnUndoWhileALoadIsBeingSentIsRefusedSaidSoAndKeptForLater)
{
    struct Edit : VXDUndoableAction
    {
        Edit (VXDUIEventManager& m, bool& flag) : VXDUndoableAction (m), undone (flag) {}
        bool perform() override { return true; }
        // Sets the test's flag and returns true in one expression, so the test can see whether the
        // undo really ran.
        bool undo() override { return undone = true; }
        juce::String GetName() const override { return "Edit"; }
        bool& undone;
    };
    bool undone = false;
    VXDUIEventManager& events = *processor->GetUIEventManager();
    // Drives both sides in turn, a block for the kernel and a pump for the message thread, until
    // the send is over. It stops after 3000 blocks, and the result tells whether the send
    // finished.
    auto settle = [&] {
        for (int block = 0; block < 3000 && events.IsSendPending(); ++block)
        {
            Render (*processor, 32);
            Pump (1);
        }
        return ! events.IsSendPending();
    };
    // The first project's own load has to be over first, so that the busy state checked below
    // comes from the reload alone.
    ASSERT_TRUE (settle()) << "the instance's first project is in place";
    ASSERT_TRUE (processor->PerformUndoableAction (std::make_unique<Edit> (events, undone)));
    events.ReloadProject(); // a load is on its way to the kernel
    // The refusal can only be tested while the load is still under way, so no block is rendered
    // between the reload and the undo.
    ASSERT_TRUE (events.IsLoadBusy());

    processor->Undo();
    EXPECT_FALSE (undone);
    EXPECT_TRUE (processor->GetUndoManager().canUndo()) << "the history is kept";
    Render (*processor, 32);
    const std::string refused = VXDUndoHistory::undoRefusedText;
    const auto text = EventWithHeader (VXDAudioProcessor::screenTextMirrorEvent | (uint32_t) refused.size() << 16);
    // The size is compared in bytes: four for the header word plus the length of the text.
    ASSERT_GE (text.size() * 4, refused.size() + 4);
    EXPECT_EQ (std::memcmp (&text[1], refused.data(), refused.size()), 0);

    ASSERT_TRUE (settle());
    // The same action is undone now, which shows that the refused attempt did not use up the
    // history entry.
    processor->Undo();
    EXPECT_TRUE (undone) << "once the load is over";
}
