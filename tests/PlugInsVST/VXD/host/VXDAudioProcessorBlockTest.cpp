/*
 * Drives processBlock with host blocks of many sizes and checks the audio, MIDI and state that
 * come out. The kernel works in sub-blocks of 32 frames, so a host block that ends inside one
 * leaves rendered frames behind, and the next block plays those first. Tests open a processor with
 * OpenPrepared, pass blocks through Render and then read the fixture's buffer and what
 * ScheduleKernel recorded. The buffer is reused, so samples are checked before the next Render,
 * while the kernel's call count runs on from block to block.
 */
#include "ProcessorTestSupport.h"

#include "tests/support/AudioThreadAllocationCounter.h"

#include "controller/ControllerEvent.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDParameterHandler.h"

#include "platform/win/ScopedFlushToZero.h"

#include <cstring>
#include <random>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
class ProcessorBlockTest : public ProcessorTest
{
protected:
    /** Runs the blocks and checks that the host's output is the kernel's frame
        sequence without a gap or delay. */
    void RunAndCheckStream (TestProcessor& processor, const std::vector<int>& sizes,
                            std::vector<int64_t>* renders = nullptr, std::vector<int>* leftovers = nullptr)
    {
        // Runs on across the blocks, so a frame lost, repeated or delayed at a block boundary puts
        // the later comparisons out of step as well. It advances together with i in the inner
        // loop.
        int64_t hostFrame = 0;
        for (size_t b = 0; b < sizes.size(); ++b)
        {
            // The kernel's counter is cumulative, so the difference across one Render is the
            // number of sub-blocks this block needed, which may be zero.
            const int64_t before = processor.Kernel().processCalls;
            Render (processor, sizes[b]);
            if (renders != nullptr)
                renders->push_back (processor.Kernel().processCalls - before);
            if (leftovers != nullptr)
                leftovers->push_back (processor.GetLeftoverCount());
            // A failed ASSERT returns from this helper only: the calling test goes on, with
            // renders and leftovers filled up to the failing block. The channels checked are the
            // first two, one in the middle and the last of the 34.
            for (int i = 0; i < sizes[b]; ++i, ++hostFrame)
                for (int c : { 0, 1, 17, 33 })
                    ASSERT_EQ (buffer.getSample (c, i), ScheduleKernel::Expected (hostFrame, c))
                        << "block " << b << " frame " << i << " channel " << c;
        }
    }
};

constexpr uint8_t polyAftertouch = 0xA0;
} // namespace

TEST_F (ProcessorBlockTest, HostBlockSizesGiveTheSubBlockScheduleAndLeftovers)
{
    struct Case
    {
        const char* name;
        std::vector<int> sizes;
        std::vector<int64_t> renders;
        std::vector<int> leftovers;
    };
    // The first block of 40 needs two renders (64 frames) and leaves 24. The second takes those
    // 24, needs 16 more, renders once and leaves 16. In the third case the 24 left over serve
    // three blocks of 8 without a render; the fourth finds nothing left, renders 32 and leaves 24.
    const Case cases[] = {
        { "32 each", { 32, 32, 32 }, { 1, 1, 1 }, { 0, 0, 0 } },
        { "40 each", { 40, 40 }, { 2, 1 }, { 24, 16 } },
        { "8 after a leftover of 24", { 40, 8, 8, 8, 8 }, { 2, 0, 0, 0, 1 }, { 24, 16, 8, 0, 24 } },
        { "one frame", { 1, 1 }, { 1, 0 }, { 31, 30 } },
        { "64", { 64 }, { 2 }, { 0 } },
    };
    for (const auto& c : cases)
    {
        // A new processor for each case, because a leftover from the case before would shift the
        // whole schedule.
        auto processor = OpenPrepared (c.sizes.front());
        std::vector<int64_t> renders;
        std::vector<int> leftovers;
        RunAndCheckStream (*processor, c.sizes, &renders, &leftovers);
        EXPECT_EQ (renders, c.renders) << c.name;
        EXPECT_EQ (leftovers, c.leftovers) << c.name;
    }
}

TEST_F (ProcessorBlockTest, AnyMixOfBlockSizesDeliversTheKernelFramesWithoutDelay)
{
    auto processor = OpenPrepared (512);
    // The fixed seed repeats the same sizes on each run, so a failing block number can be
    // reproduced.
    std::mt19937 random (7);
    // Sizes go up to 700 although the processor is prepared for 512, so blocks above the prepared
    // size are covered too.
    std::uniform_int_distribution<int> size (1, 700);
    std::vector<int> sizes;
    for (int i = 0; i < 300; ++i)
        sizes.push_back (size (random));
    RunAndCheckStream (*processor, sizes);
}

TEST_F (ProcessorBlockTest, HostMidiReachesTheKernelAtTheStartOfTheSubBlockItFallsIn)
{
    struct Case
    {
        const char* name;
        std::vector<int> before;      // blocks rendered first
        int frames;                   // the block with the events
        std::vector<int> eventFrames;
        std::vector<int64_t> subBlock; // the kernel sub-block (counted from 1) that takes each event
    };
    // After a block of 40 the kernel has run twice and 24 frames are left. In the next block of
    // 40, frame 3 lies in the leftover, which is already rendered, and frame 30 is frame 6 of the
    // new render, so both go to sub-block 3. In the last case 31 / 32 = 0, 32 / 32 = 1 and 95 / 32
    // = 2, which counted from 1 gives 1, 2 and 3.
    const Case cases[] = {
        { "64 frames, events at 5 and 40", {}, 64, { 5, 40 }, { 1, 2 } },
        { "events inside the leftover go before the first new sub-block", { 40 }, 40, { 3, 30 }, { 3, 3 } },
        { "a block inside the leftover holds its events for the next render", { 40 }, 8, { 2 }, { 3 } },
        { "last frames of a sub-block", {}, 96, { 31, 32, 95 }, { 1, 2, 3 } },
    };
    for (const auto& c : cases)
    {
        auto processor = OpenPrepared (64);
        for (int frames : c.before)
            Render (*processor, frames);
        juce::MidiBuffer midi;
        // The data byte rises from 60 with each event, so the check below also proves that the
        // events keep their order.
        for (size_t e = 0; e < c.eventFrames.size(); ++e)
            AddMidi (midi, c.eventFrames[e], polyAftertouch, (uint8_t) (60 + e), 100);
        Render (*processor, c.frames, midi);
        // Needed for the block of 8: it leaves 16 frames, so 64 more take sub-blocks 3 and 4, and
        // the held event must arrive in the first of them.
        if (processor->Kernel().arrivalCount < (int) c.eventFrames.size())
            Render (*processor, 64); // the events held by a block that rendered nothing

        ScheduleKernel& kernel = processor->Kernel();
        ASSERT_EQ (kernel.arrivalCount, (int) c.eventFrames.size()) << c.name;
        for (size_t e = 0; e < c.eventFrames.size(); ++e)
        {
            EXPECT_EQ (kernel.arrivals[e].subBlock, c.subBlock[e]) << c.name << ", event " << e;
            EXPECT_EQ (kernel.arrivals[e].data1, 60 + (int) e) << c.name;
            EXPECT_EQ (kernel.arrivals[e].status, polyAftertouch) << c.name;
        }
    }
}

TEST_F (ProcessorBlockTest, MappedHostNotesPlayTheirPadAndHostMidiIsConsumed)
{
    auto processor = OpenPrepared (64);
    // Notes above the sixteen a fresh installation maps to the pads.
    processor->GetMidiManager().MapNoteToTarget (70, ParameterIds::pad + 2);
    juce::MidiBuffer midi;
    AddMidi (midi, 10, 0x90, 70, 100); // mapped
    AddMidi (midi, 12, 0x90, 90, 100); // not mapped: no pad to play
    Render (*processor, 64, midi);
    EXPECT_TRUE (midi.isEmpty()) << "the host's input events are consumed";

    ScheduleKernel& kernel = processor->Kernel();
    // One arrival for two notes shows that the unmapped note 90 is dropped and not passed on under
    // its own number. The mapped note keeps its status and velocity; only its number changes.
    ASSERT_EQ (kernel.arrivalCount, 1);
    EXPECT_EQ (kernel.arrivals[0].status, 0x90);
    EXPECT_EQ (kernel.arrivals[0].data1, VXDAudioProcessor::padNoteBase + 2);
    EXPECT_EQ (kernel.arrivals[0].data2, 100);
}

TEST_F (ProcessorBlockTest, EveryFiftiethHostBlockSendsActiveSensing)
{
    auto processor = OpenPrepared (32);
    for (int block = 1; block <= 100; ++block)
    {
        // Empty before each call, so an event found after Render was put there by the processor.
        juce::MidiBuffer midi;
        midi.ensureSize (256);
        Render (*processor, 32, midi);
        if (block % 50 == 0)
        {
            ASSERT_EQ (midi.getNumEvents(), 1) << "block " << block;
            const auto event = *midi.begin();
            EXPECT_EQ (event.samplePosition, 0);
            ASSERT_EQ (event.numBytes, 1);
            EXPECT_EQ (event.data[0], VXDAudioProcessor::activeSensing);
        }
        else
        {
            ASSERT_TRUE (midi.isEmpty()) << "block " << block;
        }
    }
}

TEST_F (ProcessorBlockTest, TheKernelRunsWithFlushToZeroAndTheCallersControlWordComesBack)
{
    auto processor = OpenPrepared (64);
    // Put back before the checks run, so a failure cannot leave the thread with the changed word.
    const uint32_t callers = platform::ScopedFlushToZero::ReadControlWord();
    // The caller runs without either flag.
    platform::ScopedFlushToZero::WriteControlWord (callers & ~(platform::ScopedFlushToZero::flushToZeroBit | platform::ScopedFlushToZero::denormalsAreZeroBit));
    const uint32_t before = platform::ScopedFlushToZero::ReadControlWord();
    Render (*processor, 64);
    const uint32_t after = platform::ScopedFlushToZero::ReadControlWord();
    platform::ScopedFlushToZero::WriteControlWord (callers);

    const uint32_t flags = platform::ScopedFlushToZero::flushToZeroBit | platform::ScopedFlushToZero::denormalsAreZeroBit;
    // The word the kernel saw must have both bits set. The caller had cleared them, so the
    // processor itself must have set them for the render.
    EXPECT_EQ (processor->Kernel().lastControlWord & flags, flags);
    EXPECT_EQ (after, before);
}

TEST_F (ProcessorBlockTest, ASuspendedProcessorAndAnEmptyBlockRenderNothing)
{
    auto processor = OpenPrepared (64);
    Render (*processor, 40);
    ASSERT_EQ (processor->GetLeftoverCount(), 24);
    const int64_t calls = processor->Kernel().processCalls;

    processor->suspendProcessing (true);
    // A block of 32 is longer than the leftover of 24, so a processor that was not suspended would
    // have to render. The sample of 0.25 and the single note reveal a write to the buffer or a
    // consumed event.
    buffer.setSize (34, 32, false, false, true);
    buffer.setSample (0, 0, 0.25f);
    juce::MidiBuffer midi;
    AddMidi (midi, 0, 0x90, 36, 1);
    processor->processBlock (buffer, midi);
    EXPECT_EQ (buffer.getSample (0, 0), 0.25f);
    EXPECT_EQ (midi.getNumEvents(), 1);
    processor->suspendProcessing (false);

    Render (*processor, 0);
    EXPECT_EQ (processor->Kernel().processCalls, calls);
    EXPECT_EQ (processor->GetLeftoverCount(), 24) << "a call without frames keeps the leftover";
}

TEST_F (ProcessorBlockTest, RenderingMakesNoHeapAllocationOnTheAudioThread)
{
    auto processor = OpenPrepared (512);
    TestPlayHead head;
    processor->setPlayHead (&head);
    processor->GetMidiManager().MapControllerToParameter (20, P::mainVolume);
    processor->GetMidiManager().MapNoteToTarget (36, ParameterIds::pad);
    processor->GetParameterHandler()->SetValue (P::followHostTransport, 1.0f);

    std::mt19937 random (3);
    std::uniform_int_distribution<int> size (1, 600);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    int64_t allocations = 0;
    for (int block = 0; block < 400; ++block)
    {
        // At least 1, so the last event's position, frames - 1, is never negative.
        const int frames = size (random);
        midi.clear();
        AddMidi (midi, 0, 0xB0, 20, (uint8_t) (block % 128));       // mapped controller
        AddMidi (midi, frames / 2, 0x90, 36, 90);                     // mapped note
        AddMidi (midi, frames - 1, polyAftertouch, 61, 30);           // aftertouch to the kernel
        processor->PostControllerEvent (ControllerEvent::absoluteInteger, P::mainVolume, 1, ControllerEvent::flagGui | ControllerEvent::flagKernel);
        processor->PostControllerEvent (ControllerEvent::padPressure, 3, 40, 0);
        // The second argument flips every 50 blocks and the third cycles from 100 to 106, so the
        // transport being followed keeps changing during the run.
        head.Set (block * 0.5, (block / 50) % 2 == 0, 100.0 + block % 7);

        // Starts after the events are built and posted, so their own allocations are not counted.
        ScopedAllocationCounter counter;
        Render (*processor, frames, midi);
        allocations += counter.GetCount();
    }
    EXPECT_EQ (allocations, 0);
    // The play head is declared after the processor and is therefore destroyed first; the
    // processor must not keep a pointer to it.
    processor->setPlayHead (nullptr);
}

TEST_F (ProcessorBlockTest, TheCpuLoadIsASmoothedPercentage)
{
    auto processor = OpenPrepared (256);
    for (int i = 0; i < 50; ++i)
        Render (*processor, 256);
    // The load depends on the machine that runs the test, so only its range can be checked.
    EXPECT_GE (processor->GetCpuLoad(), 0);
    EXPECT_LE (processor->GetCpuLoad(), 100);
}
