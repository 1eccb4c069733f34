// The host binding driven the way the library drives it, over the test processor.

#include "VXD/host/HostControlValue.h"
#include "VXD/host/JucePlugInGroup.h"
#include "VXD/host/JucePlugInProcess.h"

#include "platform/rtas/CEffectMIDIWorld.h"
#include "platform/rtas/PlugInLibrary.h"
#include "tests/support/AudioThreadAllocationCounter.h"
#include "tests/support/TestPassThroughProcessor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <thread>
#include <vector>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace
{
using namespace NORVELL_VEXEL;
using vexel_test::TestPassThroughProcessor;

// Smaller than the 256 frames the fake host states at attach, so a plain Render reaches a prepared
// processor as one block.
constexpr int frames = 64;

/** The host side: what the binding reads and what it reports. */
struct FakeHost
{
    std::vector<PlugInMidiPacket> midiIn;
    // Counts calls, even those that find nothing waiting, so a test can show that the binding left
    // the host's MIDI alone.
    int midiReads = 0;
    std::vector<PlugInMidiPacket> midiOut;
    std::vector<std::pair<int32_t, int32_t>> controlChanges;
    std::vector<std::pair<int32_t, int32_t>> gestures;
    // As the play head test uses them, the values are tempo, numerator, denominator and playing
    // flag; the last two are the playback and the stopped location in samples.
    PlugInTransportState transport { 120.0, 4, 4, 0, 0, 0, 0 };
    int32_t frameRateCode = 0;
    int64_t frameOffset = 0;
    /** What the host's buffer is now; it starts as the size stated at attach. */
    int32_t hardwareBuffer = 256;

    // The lambdas capture nothing, so they can serve as plain function pointers, and they find
    // their host through the context pointer. This object must therefore stay alive and in place
    // as long as the process may call back.
    PlugInHostServices Services (bool midi)
    {
        PlugInHostServices s {};
        s.structSize = sizeof (s);
        s.context = this;
        s.sampleRate = 48000;
        s.hardwareBufferSize = 256;
        s.midiAvailable = midi ? 1 : 0;
        s.GetRunningTime = [] (void*) -> int64_t { return 0; };
        // One read empties the whole queue, including packets beyond the capacity, so a later
        // block finds only what a test has added since.
        s.ReadMidiInput = [] (void* c, int64_t, int32_t, PlugInMidiPacket* packets, int32_t capacity) -> int32_t {
            auto& host = *static_cast<FakeHost*> (c);
            ++host.midiReads;
            const auto count = std::min<int32_t> ((int32_t) host.midiIn.size(), capacity);
            std::copy_n (host.midiIn.begin(), count, packets);
            host.midiIn.clear();
            return count;
        };
        s.WriteMidiOutput = [] (void* c, const PlugInMidiPacket* p) -> int32_t {
            static_cast<FakeHost*> (c)->midiOut.push_back (*p);
            return 0;
        };
        s.GetTransport = [] (void* c, PlugInTransportState* state) { *state = static_cast<FakeHost*> (c)->transport; };
        // A fixed 1000 ticks per sample keeps the positions easy to work out: sample 480 is tick
        // 480000, half a quarter note.
        s.TicksAtSampleLocation = [] (void*, int64_t location) -> int64_t { return location * 1000; };
        s.GetTimeCode = [] (void* c, int32_t* code, int64_t* offset) {
            *code = static_cast<FakeHost*> (c)->frameRateCode;
            *offset = static_cast<FakeHost*> (c)->frameOffset;
        };
        s.ControlChanged = [] (void* c, int32_t index, int32_t value) {
            static_cast<FakeHost*> (c)->controlChanges.emplace_back (index, value);
        };
        s.ControlGesture = [] (void* c, int32_t index, int32_t begin) {
            static_cast<FakeHost*> (c)->gestures.emplace_back (index, begin);
        };
        s.GetHardwareBufferSize = [] (void* c) -> int32_t { return static_cast<FakeHost*> (c)->hardwareBuffer; };
        return s;
    }
};

// The process takes over the returned object; the destruction test sees the processor's live count
// fall to zero when the process is deleted.
juce::AudioProcessor* MakeTestProcessor() { return new TestPassThroughProcessor(); }
juce::AudioProcessor* MakeNoProcessor() { return nullptr; }
// Gives Create the form without arguments that the group stores as its creator; the group test
// compares this very address.
platform::CEffectProcess* CreateForGroup() { return JucePlugInProcess::Create (&MakeTestProcessor); }

class JucePlugInProcessTest : public ::testing::Test
{
protected:
    void SetUp() override { Make (true); }
    void TearDown() override { delete process; }

    // The order matters: the group must be initialised before it can supply effect type 0, and the
    // process needs its host services and type attached before Initialize declares controls, stems
    // and MIDI nodes from them.
    void Make (bool midi)
    {
        group.Initialize();
        process = JucePlugInProcess::Create (&MakeTestProcessor);
        ASSERT_NE (process, nullptr);
        process->AttachHost (host.Services (midi), group.GetEffectType (0), &group);
        ASSERT_EQ (process->Initialize(), kPlugInOk);

        // The left channel runs from 0.01 to 0.64 and the right from 0.02 to 1.28. No sample is
        // zero and the channels differ in every frame, so silence or a swapped pair shows up.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i)
                in[c][i] = float (c + 1) * 0.01f * float (i + 1);
    }

    // The cast holds because Make passes MakeTestProcessor as the factory.
    TestPassThroughProcessor& Processor() { return *static_cast<TestPassThroughProcessor*> (process->GetProcessor()); }

    void Render (int n = frames)
    {
        // 7 is neither silence nor an input value, the largest being 1.28, so a channel the
        // binding fails to write is caught by the output checks.
        for (auto& channel : out)
            std::fill (std::begin (channel), std::end (channel), 7.0f); // whatever the host left there
        const float* inputs[2] = { in[0], in[1] };
        float* outputs[34];
        for (int c = 0; c < 34; ++c)
            outputs[c] = out[c];
        process->Render (inputs, outputs, n);
    }

    // The first Render only schedules the prepare, which then runs on the message loop; the loop
    // here pumps until it is done or 50 rounds have passed. On a process that is already prepared,
    // the call just renders one more block.
    void Prepare()
    {
        Render();
        for (int i = 0; i < 50 && ! process->IsPrepared(); ++i)
            platform::PlugInLibrary::Get().PumpMessages (2);
        ASSERT_TRUE (process->IsPrepared());
    }

    // Bypass means an exact copy of the main pair and zeros on the other 32 channels. A failing
    // ASSERT leaves only this helper, not the test that called it.
    void ExpectBypassOutput()
    {
        for (int i = 0; i < frames; ++i)
        {
            ASSERT_EQ (out[0][i], in[0][i]);
            ASSERT_EQ (out[1][i], in[1][i]);
            for (int c = 2; c < 34; ++c)
                ASSERT_EQ (out[c][i], 0.0f) << "channel " << c;
        }
    }

    // The process is given a pointer to this group and to the host below. TearDown deletes it
    // while both members still exist.
    JucePlugInGroup group { true, &CreateForGroup };
    FakeHost host;
    JucePlugInProcess* process = nullptr;
    float in[2][frames] {};
    float out[34][frames] {};
};

TEST (JucePlugInGroup, DescribesThePlugInAndItsEffectType)
{
    JucePlugInGroup group (true, &CreateForGroup);
    group.Initialize();
    // Long and short names share one string, parted by a newline. The comparison is exact, so the
    // manufacturer's closing newline counts, as does its absence from the plug-in's names.
    EXPECT_EQ (group.GetManufacturerNames(), "Norvell\nnrvl\n");
    EXPECT_EQ (group.GetManufacturerId(), platform::MakeOSType ("nrvl"));
    EXPECT_EQ (group.GetPlugInNames(), "Vexel\nVexe");
    EXPECT_EQ (group.GetVersion(), 0x10701u);
    EXPECT_EQ (group.GetGestalts(), std::vector<int32_t> { 14 });
    // Fatal on a wrong count because the next step dereferences effect type 0.
    ASSERT_EQ (group.GetNumEffectTypes(), 1);

    const auto& type = *group.GetEffectType (0);
    EXPECT_EQ (type.GetTypeId(), platform::MakeOSType ("jcaa"));
    EXPECT_EQ (type.GetProductId(), platform::MakeOSType ("NvVx"));
    EXPECT_EQ (type.GetCategory(), 0x800u);
    EXPECT_EQ (type.GetCategoryVariant(), 1);
    EXPECT_EQ (type.GetTypeNames(), "Vexel\nVexe");
    EXPECT_EQ (type.GetSampleRateSupport(), 6);
    EXPECT_EQ (type.GetStemFormats(), (std::array<int32_t, 3> { 1, 1, 0 }));
    EXPECT_EQ (type.GetGestalts(), (std::vector<int32_t> { 8, 48, 41 }));
    EXPECT_EQ (type.GetCreator(), &CreateForGroup);
}

TEST_F (JucePlugInProcessTest, EffectInitialisationDeclaresControlsStemsNodesAndState)
{
    // Control indices start at 1: the bypass comes first and parameter i follows at index i + 2.
    // "Gain", parameter 0, is thus control 2, while its ID is 1.
    ASSERT_EQ (process->GetNumControls(), 1 + TestPassThroughProcessor::parameterCount);
    EXPECT_EQ (process->GetMasterBypassControlIndex(), 1);
    EXPECT_EQ (process->GetControl (1)->GetID(), platform::MakeOSType ("bypa"));
    EXPECT_EQ (process->GetControl (1)->GetValue(), 0);
    EXPECT_TRUE (process->GetControl (1)->IsAutomatable());

    const char* names[] = { "Gain", "Aux Level", "Echo MIDI" };
    for (int i = 0; i < TestPassThroughProcessor::parameterCount; ++i)
    {
        auto* control = process->GetControl (2 + i);
        EXPECT_EQ (control->GetID(), uint32_t (i + 1));
        EXPECT_EQ (control->GetDefaultValue(), std::numeric_limits<int32_t>::min());
        // 4294967295 is the distance from the smallest to the largest int32, the same span the
        // value conversion uses.
        EXPECT_EQ (control->GetNumSteps(), 0xFFFFFFFFu);
        EXPECT_EQ (control->GetControlType(), 1);
        char name[32];
        // The length leaves out the terminating zero, so 31 fits the array of 32. With 3 the names
        // are cut to "Gai", "Aux" and "Ech".
        control->GetNameOfLength (name, 31);
        EXPECT_STREQ (name, names[i]);
        control->GetNameOfLength (name, 3);
        EXPECT_EQ (std::string (name), std::string (names[i]).substr (0, 3));
    }

    ASSERT_EQ (process->GetNumAuxOutputStems(), 16);
    for (int k = 1; k <= 16; ++k)
    {
        const auto* stem = process->GetAuxOutputStem (k - 1);
        EXPECT_EQ (stem->GetName(), "Vexel Aux " + std::to_string (k));
        // Channels count from 1 and the main pair takes 1 and 2, so the first stem starts at 3 and
        // the sixteenth at 33, ending on channel 34.
        EXPECT_EQ (stem->GetFirstChannel(), 2 * k + 1);
        EXPECT_EQ (stem->GetFormat(), 1);
        EXPECT_EQ (stem->GetFlag(), 1);
    }
    EXPECT_EQ (process->GetNumInputs(), 2);
    EXPECT_EQ (process->GetNumOutputs(), 34);

    auto* world = process->GetMIDIWorld();
    ASSERT_NE (world, nullptr);
    ASSERT_NE (world->GetInputNode(), nullptr);
    EXPECT_EQ (world->GetInputNode()->GetName(), "Vexel");
    EXPECT_EQ (world->GetInputNode()->GetBufferPackets(), 8192);
    EXPECT_EQ (world->GetInputNode()->GetInitMode(), 1);
    EXPECT_TRUE (world->GetInputNode()->IsEnabled());
    ASSERT_NE (world->GetOutputNode(), nullptr);
    EXPECT_EQ (world->GetOutputNode()->GetName(), "Vexel");
    EXPECT_EQ (world->GetOutputNode()->GetBufferPackets(), 8192);

    ASSERT_EQ (process->GetChunkTypes().size(), 1u);
    EXPECT_EQ (process->GetChunkTypes()[0].type, platform::MakeOSType ("juce"));
    EXPECT_EQ (process->GetChunkTypes()[0].name, "Juce Audio Plugin Data");
    EXPECT_EQ (process->GetChunkTypes()[0].value, -152);

    EXPECT_EQ (Processor().GetSynchronisationMode(), 4.0f);
    // The process is itself the processor's play head, which is why the transport test can ask it
    // for the position directly.
    EXPECT_EQ (Processor().getPlayHead(), process);
    EXPECT_EQ (Processor().getTotalNumOutputChannels(), 34);
    EXPECT_EQ (process->GetDelaySamplesLong(), 0);
}

TEST_F (JucePlugInProcessTest, RenderBeforeThePrepareGivesTheBypassOutputAndSchedulesIt)
{
    // This note must stay in the host's queue: until the prepare has run, the binding neither
    // reads MIDI nor calls the processor.
    host.midiIn.push_back ({ 0, 3, { 0x90, 36, 100, 0 } });
    Render();
    ExpectBypassOutput();
    EXPECT_FALSE (process->IsPrepared());
    EXPECT_EQ (Processor().GetProcessCount(), 0);
    EXPECT_EQ (host.midiReads, 0);

    platform::PlugInLibrary::Get().PumpMessages (5);
    for (int i = 0; i < 50 && ! process->IsPrepared(); ++i)
        platform::PlugInLibrary::Get().PumpMessages (2);
    ASSERT_TRUE (process->IsPrepared());
    EXPECT_EQ (Processor().GetPrepareCount(), 1);
    // Rate and block size come from the services given at attach, not from the 64 frames of the
    // call that scheduled the prepare.
    EXPECT_EQ (Processor().GetPreparedRate(), 48000.0);
    EXPECT_EQ (Processor().GetPreparedBlockSize(), 256);

    Render();
    EXPECT_EQ (Processor().GetProcessCount(), 1);
    EXPECT_EQ (Processor().GetLastBlockFrames(), frames);
    for (int i = 0; i < frames; ++i)
        ASSERT_EQ (out[0][i], in[0][i]); // gain 1

    platform::PlugInLibrary::Get().PumpMessages (5);
    EXPECT_EQ (Processor().GetPrepareCount(), 1); // once only
}

TEST_F (JucePlugInProcessTest, MasterBypassNeverCallsTheProcessorNorTouchesMidi)
{
    Prepare();
    const auto before = Processor().GetProcessCount();
    const auto reads = host.midiReads;
    ASSERT_EQ (process->SetControlValue (1, 1), kPlugInOk);
    EXPECT_TRUE (process->IsBypassed());

    const uint8_t note[] = { 0x90, 40, 90 };
    // An event waiting in the processor and a packet waiting at the host cover both directions;
    // while bypassed, neither may move.
    Processor().QueueOutputEvent (note, 3, 0);
    host.midiIn.push_back ({ 3, 3, { 0x90, 36, 100, 0 } });
    for (int block = 0; block < 3; ++block)
    {
        Render();
        ExpectBypassOutput();
    }
    EXPECT_EQ (Processor().GetProcessCount(), before);
    EXPECT_EQ (host.midiReads, reads);
    EXPECT_TRUE (host.midiOut.empty());

    ASSERT_EQ (process->SetControlValue (1, 0), kPlugInOk);
    Render();
    // Leaving bypass gives one process call and one MIDI read for the new block; the three
    // bypassed blocks are not made up for.
    EXPECT_EQ (Processor().GetProcessCount(), before + 1);
    EXPECT_EQ (host.midiReads, reads + 1);
}

TEST_F (JucePlugInProcessTest, ControlIndexOneIsTheBypassAndTwoOnAreTheParameters)
{
    // Index 2 reaches parameter 0, index 3 parameter 1 and so on. The middle value 0 reads as 0.5,
    // and the two int32 limits read as exactly 0 and 1.
    const struct { int32_t index; int32_t value; int parameter; float expected; } cases[] = {
        { 2, 0, 0, 0.5f },
        { 2, std::numeric_limits<int32_t>::min(), 0, 0.0f },
        { 3, std::numeric_limits<int32_t>::max(), 1, 1.0f },
        { 4, HostControlValue::FromParameter (0.25f), 2, 0.25f },
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ (process->SetControlValue (c.index, c.value), kPlugInOk);
        EXPECT_EQ (Processor().getParameter (c.parameter), c.expected) << c.index;
        int32_t stored = 0;
        process->GetControlValue (c.index, stored);
        // The control keeps the integer it was given, so nothing is lost by converting to a float
        // and back.
        EXPECT_EQ (stored, c.value);
    }

    const auto gain = Processor().getParameter (0);
    // The bypass goes by sign here: 12345 turns it on and -5 turns it off. Neither may spill into
    // parameter 0, which would happen if the index were off by one.
    ASSERT_EQ (process->SetControlValue (1, 12345), kPlugInOk);
    EXPECT_TRUE (process->IsBypassed());
    EXPECT_EQ (Processor().getParameter (0), gain);
    EXPECT_EQ (Processor().GetSynchronisationMode(), 4.0f);
    ASSERT_EQ (process->SetControlValue (1, -5), kPlugInOk);
    EXPECT_FALSE (process->IsBypassed());
}

TEST_F (JucePlugInProcessTest, HostMidiIsPlacedInsideTheBlock)
{
    Prepare();
    // Stamps are held within 0 to 63: 64 and 100000 both land on the last frame, and -3 on the
    // first.
    const struct { int32_t stamp; uint32_t position; } cases[] = {
        { 0, 0 }, { 10, 10 }, { frames - 1, frames - 1 }, { frames, frames - 1 }, { 100000, frames - 1 }, { -3, 0 },
    };
    for (const auto& c : cases)
    {
        host.midiIn.push_back ({ c.stamp, 3, { 0x90, 36, 100, 0 } });
        Render();
        uint32_t words[4] = {};
        ASSERT_EQ (Processor().PopTestEvent (words, 4), 4) << c.stamp;
        // The event's frame position sits above the low eight bits of the fourth word. Popping one
        // event per case keeps the test queue in step with the table.
        EXPECT_EQ (words[3] >> 8, c.position) << c.stamp;
    }

    // Packets without bytes are left out; a length above four is read as four.
    host.midiIn.push_back ({ 0, 0, { 0x90, 36, 100, 0 } });
    host.midiIn.push_back ({ 0, 9, { 0x90, 37, 100, 0 } });
    Render();
    EXPECT_EQ (Processor().GetLastMidiEventCount(), 1);
}

TEST_F (JucePlugInProcessTest, ACallLongerThanThePreparedBufferIsRenderedWholeWithItsMidi)
{
    Prepare();
    ASSERT_EQ (Processor().GetPreparedBlockSize(), 256);
    // With the echo on, the notes come back out, so the same call also checks the frame positions
    // on the way to the host.
    Processor().setParameter (TestPassThroughProcessor::echoMidiParameter, 1.0f);

    // The host grows its buffer after the prepare and calls with more frames.
    constexpr int longFrames = 1000;
    host.hardwareBuffer = longFrames;
    std::vector<std::vector<float>> longIn (2, std::vector<float> (longFrames));
    std::vector<std::vector<float>> longOut (34, std::vector<float> (longFrames, 7.0f));
    // The samples rise from frame to frame, so a piece read from or written to the wrong offset
    // cannot match.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < longFrames; ++i)
            longIn[(size_t) c][(size_t) i] = float (c + 1) * 0.001f * float (i + 1);
    const float* inputs[2] = { longIn[0].data(), longIn[1].data() };
    float* outputs[34];
    for (int c = 0; c < 34; ++c)
        outputs[c] = longOut[(size_t) c].data();

    // Chosen around the cuts: 255 is the last frame of the first piece, 256 the first of the
    // second, and 999 the last frame of the call.
    const int32_t stamps[] = { 10, 255, 256, 300, 999 };
    for (const auto stamp : stamps)
        host.midiIn.push_back ({ stamp, 3, { 0x90, uint8_t (36 + host.midiIn.size()), 100, 0 } });
    host.midiOut.reserve (16); // the fake host's own log must not count below
    const auto before = Processor().GetProcessCount();
    int64_t allocations = -1;
    {
        // The counter's scope encloses nothing but the Render call, so vectors built by the test
        // itself stay out of the count.
        vexel_test::ScopedAllocationCounter counter;
        process->Render (inputs, outputs, longFrames);
        allocations = counter.GetCount();
    }
    EXPECT_EQ (allocations, 0);

    // Every frame is the processor's: the main pair at gain 1, the auxiliary pairs silent.
    for (int i = 0; i < longFrames; ++i)
    {
        ASSERT_EQ (longOut[0][(size_t) i], longIn[0][(size_t) i]) << i;
        ASSERT_EQ (longOut[1][(size_t) i], longIn[1][(size_t) i]) << i;
        for (int c = 2; c < 34; ++c)
            ASSERT_EQ (longOut[(size_t) c][(size_t) i], 0.0f) << "channel " << c << " frame " << i;
    }

    // The processor took it in pieces of the prepared size, each note in its piece.
    EXPECT_EQ (Processor().GetProcessCount() - before, 4);
    // 1000 frames make three pieces of 256 and a last one of 1000 - 768 = 232.
    EXPECT_EQ (Processor().GetLastBlockFrames(), longFrames - 3 * 256);
    for (const auto stamp : stamps)
    {
        uint32_t words[4] = {};
        ASSERT_EQ (Processor().PopTestEvent (words, 4), 4) << stamp;
        // The processor sees positions relative to its piece: stamp 300 arrives at 44 in the
        // second piece, and 999 at 231 in the fourth.
        EXPECT_EQ (words[3] >> 8, uint32_t (stamp % 256)) << stamp;
    }

    // Its MIDI reaches the host at the host's frames, in order.
    ASSERT_EQ (host.midiOut.size(), std::size (stamps));
    for (size_t k = 0; k < host.midiOut.size(); ++k)
    {
        // On the way out the start of the piece is added back, so 44 in the second piece is 256 +
        // 44 = 300 for the host again.
        EXPECT_EQ (host.midiOut[k].timeStamp, stamps[k]);
        EXPECT_EQ (host.midiOut[k].data[1], 36 + k);
    }
    EXPECT_EQ (Processor().GetPrepareCount(), 1);
}

TEST_F (JucePlugInProcessTest, ProcessorMidiGoesOutWithItsFirstFourBytes)
{
    Prepare();
    const uint8_t sysex[] = { 0xF0, 0x7D, 0x01, 0x02, 0xF7 };
    Processor().QueueOutputEvent (sysex, 5, 12);
    Render();
    ASSERT_EQ (host.midiOut.size(), 1u);
    EXPECT_EQ (host.midiOut[0].timeStamp, 12);
    // The packet states the event's full length of five although only four bytes are carried, so a
    // reader of the packet must not take the length as the number of bytes present.
    EXPECT_EQ (host.midiOut[0].length, 5);
    EXPECT_EQ (std::memcmp (host.midiOut[0].data, sysex, 4), 0);

    Render();
    EXPECT_EQ (host.midiOut.size(), 1u); // the buffer is cleared after each block
}

TEST_F (JucePlugInProcessTest, ProcessorChangesAndGesturesReachTheHostControls)
{
    // No block has been rendered yet: changes and gestures travel from the processor to the host's
    // controls without waiting for the prepare.
    Processor().NotifyHost (1, 0.75f);
    Processor().beginParameterChangeGesture (2);
    Processor().endParameterChangeGesture (2);

    // Exactly one change is expected, so the gesture on parameter 2 must not report a value of its
    // own.
    ASSERT_EQ (host.controlChanges.size(), 1u);
    EXPECT_EQ (host.controlChanges[0], std::make_pair (3, HostControlValue::FromParameter (0.75f)));
    int32_t stored = 0;
    process->GetControlValue (3, stored);
    EXPECT_EQ (stored, HostControlValue::FromParameter (0.75f));
    // Parameter 2 is control 4; the second number is 1 when the gesture begins and 0 when it ends.
    EXPECT_EQ (host.gestures, (std::vector<std::pair<int32_t, int32_t>> { { 4, 1 }, { 4, 0 } }));
}

TEST_F (JucePlugInProcessTest, StateChunkCarriesTheProcessorStateBehindTheHeader)
{
    Processor().setParameter (0, 0.3f);
    Processor().setParameter (2, 0.9f);
    constexpr auto type = JucePlugInProcess::stateChunkType;

    int32_t size = 0;
    ASSERT_EQ (process->GetChunkSize (type, size), kPlugInOk);
    juce::MemoryBlock state;
    Processor().getStateInformation (state);
    ASSERT_EQ (size, (int32_t) state.getSize() + 56);

    // Words instead of bytes give the storage the alignment the header needs. The size is rounded
    // up, so 57 bytes would take 15 words, or 60 bytes.
    std::vector<uint32_t> chunk (size_t (size + 3) / 4);
    auto* header = reinterpret_cast<PlugInChunkHeader*> (chunk.data());
    ASSERT_EQ (process->GetChunk (type, header, size), kPlugInOk);
    EXPECT_EQ (header->size, size);
    EXPECT_EQ (std::memcmp (reinterpret_cast<char*> (chunk.data()) + 56, state.getData(), state.getSize()), 0);

    // Both values are cleared first, so what is read after SetChunk can only have come from the
    // chunk.
    Processor().setParameter (0, 0.0f);
    Processor().setParameter (2, 0.0f);
    ASSERT_EQ (process->SetChunk (type, header), kPlugInOk);
    EXPECT_EQ (Processor().getParameter (0), 0.3f);
    EXPECT_EQ (Processor().getParameter (2), 0.9f);

    // A chunk of a header only reaches nothing; a buffer too small is refused.
    Processor().setParameter (0, 0.6f);
    header->size = 56;
    EXPECT_EQ (process->SetChunk (type, header), kPlugInOk);
    EXPECT_EQ (Processor().getParameter (0), 0.6f);
    EXPECT_EQ (process->GetChunk (type, header, 60), kPlugInBufferTooSmall);

    EXPECT_EQ (process->GetChunkSize (platform::MakeOSType ("othr"), size), kPlugInUnknownChunk);
}

TEST_F (JucePlugInProcessTest, PlayHeadFollowsTheHostTransport)
{
    host.transport = { 90.0, 3, 4, 1, 0, 480, 96 };
    host.frameRateCode = 7;
    host.frameOffset = 48;

    auto position = process->getPosition();
    ASSERT_TRUE (position.hasValue());
    EXPECT_EQ (*position->getBpm(), 90.0);
    EXPECT_EQ (position->getTimeSignature()->numerator, 3);
    EXPECT_TRUE (position->getIsPlaying());
    // 480 samples are 480000 ticks, which is 0.5 quarter notes; the stopped location of 96 below
    // gives 0.1. The two differ, so using the wrong one is noticed.
    EXPECT_EQ (*position->getPpqPosition(), 480.0 * 1000 / 960000.0); // from the playback location
    EXPECT_DOUBLE_EQ (*position->getEditOriginTime(), 48.0 / 23.976);

    host.transport.playing = 0;
    // The position is a snapshot, so it has to be fetched again after the host's transport
    // changes.
    position = process->getPosition();
    EXPECT_FALSE (position->getIsPlaying());
    EXPECT_EQ (*position->getPpqPosition(), 96.0 * 1000 / 960000.0); // from the stopped location
}

TEST_F (JucePlugInProcessTest, ASuspendedProcessorOrAHeldCallbackLockGivesSilenceAndNoMidiWithoutWaiting)
{
    // The render thread never waits for the message thread: while another
    // thread holds the callback lock (a state reload, a prepare) the block is
    // silence at once, as it is while the processor is suspended.
    enum class Hold { suspended, callbackLock };
    for (const Hold hold : { Hold::suspended, Hold::callbackLock })
    {
        SCOPED_TRACE (hold == Hold::suspended ? "suspended" : "callback lock held by another thread");
        Prepare();
        const auto before = Processor().GetProcessCount();
        // The first promise tells the test that the lock is really held before it renders; the
        // second keeps it held until the checks are over.
        std::promise<void> locked, release;
        std::thread holder;
        if (hold == Hold::suspended)
            Processor().suspendProcessing (true);
        else
        {
            // The lock must be held by another thread, because a JUCE critical section can be
            // entered again by the thread that already owns it and Render would then get through.
            holder = std::thread ([&] {
                const juce::ScopedLock lock (Processor().getCallbackLock());
                locked.set_value();
                release.get_future().wait();
            });
            locked.get_future().wait();
        }
        host.midiIn.push_back ({ 0, 3, { 0x90, 36, 100, 0 } });
        Render();
        for (int c = 0; c < 34; ++c)
            for (int i = 0; i < frames; ++i)
                ASSERT_EQ (out[c][i], 0.0f);
        EXPECT_EQ (Processor().GetProcessCount(), before);
        EXPECT_TRUE (host.midiOut.empty());
        if (hold == Hold::suspended)
            Processor().suspendProcessing (false);
        else
        {
            // The release has to come before the join; the holder waits for it, and joining first
            // would never return.
            release.set_value();
            holder.join();
        }

        Render();
        EXPECT_GT (Processor().GetProcessCount(), before) << "rendered again once the lock is free";
    }
}

TEST_F (JucePlugInProcessTest, DestructionReleasesAPreparedProcessorAndEndsTheToolkit)
{
    Prepare();
    EXPECT_EQ (JucePlugInProcess::GetLiveProcessCount(), 1);
    EXPECT_EQ (TestPassThroughProcessor::GetLiveInstances(), 1);
    delete process;
    // TearDown deletes this pointer too, and deleting null does nothing.
    process = nullptr;
    EXPECT_EQ (JucePlugInProcess::GetLiveProcessCount(), 0);
    EXPECT_EQ (TestPassThroughProcessor::GetLiveInstances(), 0);
    // Asked without creating, since getInstance would make a new message manager and hide that the
    // old one went with the last process.
    EXPECT_EQ (juce::MessageManager::getInstanceWithoutCreating(), nullptr);
}

TEST (JucePlugInProcessMake, AFactoryWithoutProcessorGivesNoProcess)
{
    EXPECT_EQ (JucePlugInProcess::Create (&MakeNoProcessor), nullptr);
    // A refused creation must leave the live count at zero, or the toolkit would later seem to be
    // in use still.
    EXPECT_EQ (JucePlugInProcess::GetLiveProcessCount(), 0);
}

TEST (JucePlugInProcessMake, WithoutMidiTheProcessRunsWithoutNodes)
{
    JucePlugInGroup group (true, &CreateForGroup);
    group.Initialize();
    FakeHost host;
    // Declared after the group and the host, so it is destroyed before them and does not outlive
    // what it points to.
    std::unique_ptr<JucePlugInProcess> process (JucePlugInProcess::Create (&MakeTestProcessor));
    process->AttachHost (host.Services (false), group.GetEffectType (0), &group);
    ASSERT_EQ (process->Initialize(), kPlugInOk);
    EXPECT_FALSE (process->IsMIDILoggedIn());
    EXPECT_EQ (process->GetMIDIWorld(), nullptr);
    // The auxiliary stems do not depend on MIDI: all 16 are declared although there is no MIDI
    // world.
    EXPECT_EQ (process->GetNumAuxOutputStems(), 16);

    // The play head answers with its defaults.
    const auto position = process->getPosition();
    EXPECT_EQ (*position->getBpm(), 120.0);
    EXPECT_EQ (*position->getPpqPosition(), 0.0);
}

} // namespace
