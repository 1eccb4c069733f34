/*
 * Drives the software kernel from outside and watches what it asks of its processor. FakeProcessor
 * stands on the other side of the interfaces: it records the calls it gets and, for a parameter
 * whose flags say so, passes the value back into the kernel, which closes the loop the transport
 * tests rely on. The fixture wires mapper, processor and kernel and starts it, but leaves the two
 * readers to Bind(), since a block without them does no work. Commands go in through the proxy,
 * Run() processes a block of 32 frames, and the answers are read from the fake's lists or popped
 * from the GUI queue.
 */
#include "VXD/host/VXDParameterMapper.h"
#include "VXD/parameters/ParameterReaderInterface.h"
#include "VXD/parameters/AudioProcessorInterface.h"
#include "VXD/formats/KernelMessage.h"
#include "VXD/kernel/VXDKernelHost.h"
#include "VXD/kernel/VXDSoftwareKernel.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace NORVELL_VEXEL;
namespace P = ParameterIds;

namespace
{
/** The processor side of the kernel: parameter values, the calls it gets. */
class FakeProcessor : public AudioProcessorInterface, public VXDKernelHost, public ParameterReaderInterface
{
public:
    void SetParameterWithFlags (int id, float value, const ParameterSetFlags& flags) override
    {
        // The value is stored before the kernel is called, so a GetParameter made while it is
        // being applied already sees the new value.
        values[id] = value;
        lastFlags = flags;
        if (flags.kernel && kernel != nullptr)
            kernel->ApplyParameter (id, value, flags.kernelArgument);
    }
    void HandleControlEvent (int id, int status, int, int data2, int32_t, int32_t, int source) override
    {
        controlEvents.push_back ({ id, status, source, data2 });
    }
    // Looks the id up before indexing, because operator[] on the map would insert an entry for an
    // unknown id. A parameter that was never set reads as 0.0, which the confirmation tests make
    // use of.
    float GetParameter (int id) override { return values.count (id) != 0 ? values[id] : 0.0f; }
    juce::String GetParameterName (int) override { return {}; }

    void SetControllerLed (int item, int state, bool, bool) override { lights.push_back ({ item, state }); }
    // The string is built from the given length rather than up to a zero byte, so wrongly counted
    // padding would show in the recorded text.
    void SendControllerText (const char* bytes, int length, bool, bool, bool, bool, int, int) override { texts.emplace_back (bytes, (size_t) length); }
    void ShowLoadedNotice (int kind) override { notices.push_back (kind); }
    void ToggleControllerBinding() override { ++toggles; }
    void BeatNotice() override {}
    void ReloadState() override
    {
        ++reloads;
        // Samples the engine's rate during the call itself; read afterwards, it could not show
        // whether the reload came before or after the change.
        rateAtReload = kernel->GetEngineData().sampleRate;
    }
    void ProcessControllerQueues() override { ++controllerQueueRuns; }
    void ResendLaneParameter (int track, int lane) override { lanes.push_back ({ track, lane }); }
    void ClearHostNotificationPending (int id) override { cleared.push_back (id); }

    // Not owned. The fixture sets it before anything is sent, and while it is null a parameter is
    // recorded without being applied.
    VXDSoftwareKernel* kernel = nullptr;
    std::map<int, float> values;
    ParameterSetFlags lastFlags;
    struct Control { int id, status, source, data2; };
    std::vector<Control> controlEvents;
    std::vector<std::pair<int, int>> lights, lanes;
    std::vector<std::string> texts;
    std::vector<int> notices, cleared;
    int toggles = 0, reloads = 0, controllerQueueRuns = 0;
    float rateAtReload = 0.0f;
};

class VXDSoftwareKernelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kernel = std::make_unique<VXDSoftwareKernel>();
        // Kernel and processor point at each other: the kernel calls the processor's setter, and
        // the setter calls ApplyParameter back.
        processor.kernel = kernel.get();
        mapper.SetEngineData (&kernel->GetEngineData());
        kernel->SetParameterMapper (&mapper);
        // The same object is passed twice because it implements more than one of the interfaces
        // the kernel talks to.
        kernel->BindProcessor (&processor, &processor);
        kernel->Start();
        for (int c = 0; c < VXDSoftwareKernel::outputChannelCount; ++c)
            outputs[c] = channels[c];
    }

    // Kept apart from SetUp so that a test can run a block without the readers, and so that tests
    // which never process a block can leave them out.
    void Bind()
    {
        kernel->SetParameterReader (&processor);
        kernel->SetPatternReader (&patterns);
    }

    void Run()
    {
        kernel->Process (nullptr, 0, VXDSoftwareKernel::outputChannelCount, outputs, 32);
    }

    /** A drum-machine command on queue B, as the GUI side sends it. */
    void SendExtended (int sub, int a1, int a2, const std::vector<uint32_t>& payload = {})
    {
        KernelMessage message;
        // The length covers the event word and the payload, not the length word itself: no payload
        // gives 4 bytes, two payload words give 12.
        const auto bytes = (uint32_t) (4 + 4 * payload.size());
        message.words[0] = bytes;
        // Without a payload both arguments travel in the event word, one byte each: a1 = 3 and a2
        // = 100 fill the upper half as 0x6403. Larger values would spill into the neighbouring
        // byte. With a payload, 211 (83 with bit 7 set) marks the long form, the upper half holds
        // the byte length, and a1 and a2 are not sent.
        if (payload.empty())
            message.words[1] = 83u | (uint32_t) sub << 8 | (uint32_t) a1 << 16 | (uint32_t) a2 << 24;
        else
            message.words[1] = 211u | (uint32_t) sub << 8 | bytes << 16;
        for (size_t i = 0; i < payload.size(); ++i)
            message.words[2 + i] = payload[i];
        ASSERT_TRUE (kernel->GetProxy().PostPreparedCommand (message));
    }

    // Gives the float's bit pattern, as values travel in 32-bit message words; a plain cast to
    // uint32_t would turn 0.25 into 0.
    static uint32_t Bits (float value)
    {
        uint32_t bits;
        std::memcpy (&bits, &value, sizeof (bits));
        return bits;
    }

    int CountStaged (uint32_t eventWord)
    {
        int count = 0;
        for (int i = 0; i < kernel->GetStagedCount(); ++i)
            count += kernel->GetStagedMessage (i).words[1] == eventWord ? 1 : 0;
        return count;
    }

    // These three are declared before the kernel, so they outlive it: members are destroyed in
    // reverse order, and the kernel has been given pointers to them.
    FakeProcessor processor;
    VXDParameterMapper mapper;
    VXDPatternRecallInfoReader patterns;
    std::unique_ptr<VXDSoftwareKernel> kernel;
    float channels[VXDSoftwareKernel::outputChannelCount][32] {};
    float* outputs[VXDSoftwareKernel::outputChannelCount] {};
};
} // namespace

TEST_F (VXDSoftwareKernelTest, WithoutItsReadersTheKernelSilencesTheMainPairAndDoesNoWork)
{
    // The buffers start as zeros, so they are filled with 0.5 first; otherwise silence written by
    // the kernel would look the same as a buffer it never touched.
    for (auto& channel : channels)
        std::fill (std::begin (channel), std::end (channel), 0.5f);
    Run();
    EXPECT_EQ (channels[0][31], 0.0f);
    EXPECT_EQ (channels[1][0], 0.0f);
    EXPECT_EQ (channels[2][0], 0.5f) << "the other channels are left alone";
    EXPECT_EQ (processor.controllerQueueRuns, 0);
    EXPECT_EQ (kernel->GetSubBlockCounter(), 0);

    Bind();
    Run();
    EXPECT_EQ (processor.controllerQueueRuns, 1);
    // Channel 33 still held 0.5 after the unbound block, so this zero was written by the bound
    // one.
    EXPECT_EQ (channels[33][0], 0.0f) << "every output is silent until the output stage exists";
    EXPECT_EQ (kernel->GetSubBlockCounter(), 1);
}

TEST_F (VXDSoftwareKernelTest, TheTransportOperationsSetThePlayParameter)
{
    // No block is run in this test. The transport calls reach the processor's setter directly, and
    // the fake hands the play value back to the kernel.
    kernel->Locate (8.0);
    EXPECT_EQ (processor.values[ParameterIds::play], 1.0f);
    EXPECT_TRUE (kernel->IsPlaying());
    EXPECT_EQ (kernel->GetPosition(), 8.0) << "applying play takes the pending position";
    kernel->SetPosition (3.5, false);
    EXPECT_EQ (kernel->GetSequencer().GetRunningPosition(), 3.5) << "a playing sequencer follows the host's position";

    kernel->PlayStop (false);
    EXPECT_EQ (processor.values[ParameterIds::play], 2.0f) << "pause";
    EXPECT_FALSE (kernel->IsPlaying());
    kernel->PlayStop (true);
    EXPECT_EQ (processor.values[ParameterIds::play], 0.0f) << "stop";

    kernel->SetPosition (5.0, false);
    EXPECT_EQ (kernel->GetSequencer().GetRunningPosition(), 3.5) << "a stopped sequencer ignores it";
    // With the sentinel there is no position to take over, so play starts at 3.5, the place kept
    // through the pause, the stop and the ignored 5.0.
    kernel->Locate (VXDParameterApplication::noPendingLocate);
    EXPECT_EQ (kernel->GetSequencer().GetRunningPosition(), 3.5) << "a continue goes on from where it is";
}

TEST_F (VXDSoftwareKernelTest, GuiParameterCommandsReachTheProcessorsSetter)
{
    // A block without the readers does no work, so the command would stay unhandled if Bind were
    // left out.
    Bind();
    ASSERT_TRUE (kernel->GetProxy().SendParameter (P::firstSpareHostSlots + 8, 0.5f, true, false, true, false, true));
    Run();
    EXPECT_EQ (processor.values[P::firstSpareHostSlots + 8], 0.5f);
    EXPECT_TRUE (processor.lastFlags.force);
    // The setter receives the flags as named fields; three sent as true and one sent as false are
    // checked, so a mix-up between them would show.
    EXPECT_TRUE (processor.lastFlags.assign);
    EXPECT_FALSE (processor.lastFlags.kernelArgument);
    EXPECT_TRUE (processor.lastFlags.undo);
}

TEST_F (VXDSoftwareKernelTest, ExtendedCommandsReachTheProcessorServices)
{
    Bind();
    SendExtended (VXDExtendedCommands::extendedLight, 0, 40);  // on
    SendExtended (VXDExtendedCommands::extendedLight, 1, 41);  // off
    SendExtended (VXDExtendedCommands::extendedLight, 2, 42);  // not a light state
    SendExtended (VXDExtendedCommands::extendedLoadedNotice, 0, 0, { 5 });
    // The editing side's short form: the kind in its own byte, and the next command still its own.
    SendExtended (VXDExtendedCommands::extendedLoadedNotice, 3, 0);
    SendExtended (VXDExtendedCommands::extendedPadPressed, 3, 100);
    SendExtended (VXDExtendedCommands::extendedPadReleased, 3, 0);
    SendExtended (VXDExtendedCommands::extendedToggleBinding, 0, 0);
    SendExtended (VXDExtendedCommands::extendedLaneRefresh, 2, 7);
    // Status text: the flags word, then "Hi!" padded; the command's length counts the text.
    SendExtended (VXDExtendedCommands::extendedScreenText, 0, 0, { 1u, 'H' | 'i' << 8 | '!' << 16 });
    Run();

    // Three light commands were sent, but state 2 is neither on nor off and is dropped without a
    // call.
    ASSERT_EQ (processor.lights.size(), 2u);
    EXPECT_EQ (processor.lights[0], std::make_pair (40, 1));
    EXPECT_EQ (processor.lights[1], std::make_pair (41, 0));
    // The first kind comes from the payload word, the second from the a1 byte of the short form.
    // Reading a payload for the short form would swallow the pad command that follows it.
    EXPECT_EQ (processor.notices, (std::vector<int> { 5, 3 }));
    ASSERT_EQ (processor.controlEvents.size(), 2u);
    EXPECT_EQ (processor.controlEvents[0].id, VXDSoftwareKernel::padParameterBase + 3);
    // 144 and 128 are 0x90 and 0x80, the MIDI status bytes for note-on and note-off. The pad
    // number is added to a base to give the parameter id.
    EXPECT_EQ (processor.controlEvents[0].status, 144);
    EXPECT_EQ (processor.controlEvents[1].status, 128);
    EXPECT_EQ (processor.toggles, 1);
    EXPECT_EQ (processor.lanes, (std::vector<std::pair<int, int>> { { 2, 7 } }));
    // The command is 12 bytes long: event word, flags word and one word of text. That last word
    // holds three characters and a zero, and the zero must not become part of the string.
    EXPECT_EQ (processor.texts, std::vector<std::string> { "Hi!" });
    EXPECT_FALSE (kernel->IsStopped());
}

TEST_F (VXDSoftwareKernelTest, APadPressedFromTheEditorCarriesItsVelocityAndItsReleaseNone)
{
    Bind();
    // The pad number travels in the a1 byte and the velocity in a2.
    SendExtended (VXDExtendedCommands::extendedPadPressed, 62, 100);
    SendExtended (VXDExtendedCommands::extendedPadReleased, 62, 0);
    Run();
    ASSERT_EQ (processor.controlEvents.size(), 2u);
    EXPECT_EQ (processor.controlEvents[0].status, 144);
    EXPECT_EQ (processor.controlEvents[0].data2, 100) << "a press without its velocity would be heard as a release";
    EXPECT_EQ (processor.controlEvents[1].status, 128);
    EXPECT_EQ (processor.controlEvents[1].data2, 0);
}

TEST_F (VXDSoftwareKernelTest, AParameterConfirmationAcknowledgesAnEqualValueAndEchoesAChangedOne)
{
    Bind();
    // Just the first of the two parameters is given a value. The second reads as 0.0, so its
    // confirmed 0.5 counts as changed.
    processor.values[P::trackSolo + 10] = 0.25f;
    SendExtended (VXDExtendedCommands::extendedParameterConfirm, 0, 0, { P::trackSolo + 10, Bits (0.25f) });
    SendExtended (VXDExtendedCommands::extendedParameterConfirm, 0, 0, { P::trackSolo + 11, Bits (0.5f) });
    kernel->Process (nullptr, 0, 2, outputs, 32);
    // Staged messages are flushed to queue C at the end of the block.
    KernelMessage message;
    std::vector<uint32_t> events;
    // The GUI queue is emptied completely and the events are counted by word, so other messages in
    // it do no harm.
    while (kernel->GetProxy().PopGuiMessage (message))
        events.push_back (message.words[1]);
    EXPECT_EQ (std::count (events.begin(), events.end(), VXDExtendedCommands::parameterAcknowledgeEvent), 1);
    EXPECT_EQ (std::count (events.begin(), events.end(), VXDExtendedCommands::parameterChangeEvent), 1);
    // Agreement on the value is what clears the pending notification; the parameter whose value
    // differs keeps its own.
    EXPECT_EQ (processor.cleared, std::vector<int> { P::trackSolo + 10 });
}

TEST_F (VXDSoftwareKernelTest, BothAnswersToAConfirmationCarryTheConfirmedValueAsAFloat)
{
    // The editor reads the answer's third word as the value its gesture ended
    // at; anything else there turns every settled touch into an undo step.
    Bind();
    processor.values[P::trackSolo + 10] = 0.25f;
    // The processor holds 0.75 while 0.5 is confirmed, so the answer shows which of the two it
    // carries: the confirmed 0.5.
    processor.values[P::trackSolo + 11] = 0.75f;
    SendExtended (VXDExtendedCommands::extendedParameterConfirm, 0, 0, { P::trackSolo + 10, Bits (0.25f) });
    SendExtended (VXDExtendedCommands::extendedParameterConfirm, 0, 0, { P::trackSolo + 11, Bits (0.5f) });
    kernel->Process (nullptr, 0, 2, outputs, 32);
    std::map<uint32_t, std::vector<uint32_t>> answers;
    KernelMessage message;
    // Keyed by event word, so a later answer of the same kind would replace an earlier one; one of
    // each is expected here. Words 2 and 3 are the parameter id and the value's bits.
    while (kernel->GetProxy().PopGuiMessage (message))
        answers[message.words[1]] = { message.words[2], message.words[3] };
    ASSERT_EQ (answers.count (VXDExtendedCommands::parameterAcknowledgeEvent), 1u);
    ASSERT_EQ (answers.count (VXDExtendedCommands::parameterChangeEvent), 1u);
    EXPECT_EQ (answers[VXDExtendedCommands::parameterAcknowledgeEvent], (std::vector<uint32_t> { P::trackSolo + 10, Bits (0.25f) }));
    EXPECT_EQ (answers[VXDExtendedCommands::parameterChangeEvent], (std::vector<uint32_t> { P::trackSolo + 11, Bits (0.5f) }));
}

TEST_F (VXDSoftwareKernelTest, ARateChangeReloadsTheProcessorsStateFirst)
{
    // Setting the rate the engine already has must not reload, even though a block size comes with
    // it.
    kernel->SetSampleRate (44100.0, 256);
    EXPECT_EQ (processor.reloads, 0) << "the engine starts at 44100";
    kernel->SetSampleRate (96000.0, 128);
    EXPECT_EQ (processor.reloads, 1);
    EXPECT_EQ (processor.rateAtReload, 44100.0f) << "before the engine's rate changes";
    EXPECT_EQ (kernel->GetEngineData().sampleRate, 96000.0f);
    EXPECT_EQ (kernel->GetBlockSize(), 128);
}

TEST_F (VXDSoftwareKernelTest, ClockBytesLastOneBlock)
{
    Bind();
    kernel->SetClockBytes (1, 1);
    // Read before the block as well, to show that the byte was set and that processing the block
    // is what cleared it.
    EXPECT_EQ (kernel->GetClockByte (0), 1);
    Run();
    EXPECT_EQ (kernel->GetClockByte (0), 0);
    EXPECT_EQ (kernel->GetClockByte (1), 0);
}
