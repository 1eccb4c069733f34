/*
 * Covers how played notes reach the host's MIDI buffer, first with the record manager alone and
 * then through a whole processor. SequencerNote, PadEvent and PolyphonicAftertouch put a message
 * and its time stamp into a ring, as far as the settings and the last TransportChanged allow.
 * WriteQueuedNotes then empties the ring into a juce::MidiBuffer and turns the stamps into frames
 * of the current block. The manager reads its settings through the interface given to Bind, so a
 * test can change them between two notes.
 */
#include "ProcessorTestSupport.h"

#include "VXD/host/VXDMidiRecordManager.h"
#include "VXD/kernel/SequencerKernel.h"
#include "VXD/parameters/AudioProcessorInterface.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDParameterHandler.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace NORVELL_VEXEL;
namespace P = ParameterIds;

namespace
{
// Holds settings in a map. An id that no test has set reads as 0, which for the two output
// switches means off.
class FakeParameters : public AudioProcessorInterface
{
public:
    void SetParameterWithFlags (int id, float value, const ParameterSetFlags&) override { values[id] = value; }
    void HandleControlEvent (int, int, int, int, int32_t, int32_t, int) override {}
    float GetParameter (int id) override { return values.count (id) != 0 ? values[id] : 0.0f; }
    std::map<int, float> values;
};

// One MIDI message in a form that can be compared. A data byte the message does not have is -1, so
// it cannot be mistaken for a real 0.
struct Written
{
    int frame;
    int status, data1, data2;
    bool operator== (const Written&) const = default;
};

std::vector<Written> Events (const juce::MidiBuffer& midi)
{
    std::vector<Written> out;
    for (const auto event : midi)
    {
        const uint8_t* raw = event.data;
        out.push_back ({ event.samplePosition, raw[0], event.numBytes > 1 ? raw[1] : -1, event.numBytes > 2 ? raw[2] : -1 });
    }
    return out;
}

class MidiRecordManagerTest : public ::testing::Test
{
protected:
    // Starts with both outputs on and a mode that records, so a test needs just TransportChanged
    // (2) before sequencer notes are taken.
    void SetUp() override
    {
        parameters.values[P::syncMode] = 4.0f;
        parameters.values[P::sendMidiFromSequencer] = 1.0f;
        parameters.values[P::sendMidiFromPads] = 1.0f;
        manager.Bind (&parameters, nullptr);
    }
    std::vector<Written> Write (int64_t t0 = 0, int leftover = 0, int frames = 512)
    {
        juce::MidiBuffer midi;
        manager.WriteQueuedNotes (midi, t0, leftover, frames);
        return Events (midi);
    }

    FakeParameters parameters;
    VXDMidiRecordManager manager;
};
} // namespace

TEST_F (MidiRecordManagerTest, NotesAreWrittenAtTheFirstFrameOfTheirSubBlock)
{
    manager.TransportChanged (2);
    manager.SequencerNote (0x99, 60, 100, 10);
    manager.SequencerNote (0x89, 60, 0, 12);
    // Stamps count sub-blocks of 32 frames, and the frame is leftover + (stamp - t0) x 32. Stamp
    // 10 gives 8 + 0 = 8, stamp 12 gives 8 + 2 x 32 = 72.
    EXPECT_EQ (Write (10, 8), (std::vector<Written> { { 8, 0x99, 60, 100 }, { 72, 0x89, 60, 0 } }));
    EXPECT_EQ (manager.GetQueuedWordCount(), 0) << "every write empties the ring";
    EXPECT_TRUE (Write (10, 8).empty());
}

TEST_F (MidiRecordManagerTest, PositionsStayInsideTheBlock)
{
    // A pad event stamped before this block (its notice came blocks ago) and
    // one far past its end are both written inside the block, never before 0.
    manager.TransportChanged (2);
    // With t0 = 7, stamp 3 would fall at -4 x 32 = -128 and is moved to 0. Stamp 400 would fall at
    // 393 x 32 = 12576 and is moved to 63, the last of the 64 frames.
    manager.SequencerNote (0x90, 61, 90, 3);
    manager.SequencerNote (0x80, 61, 0, 400);
    EXPECT_EQ (Write (7, 0, 64), (std::vector<Written> { { 0, 0x90, 61, 90 }, { 63, 0x80, 61, 0 } }));
}

TEST_F (MidiRecordManagerTest, WhatIsRecordedAndWrittenFollowsTheSettings)
{
    // Transport 2 is started and 4 is stopped. Sequencer notes need a recording mode, their own
    // switch and a started transport; pad events need the mode and their switch but not the
    // transport.
    struct Case
    {
        const char* name;
        float mode, fromSequencer, fromPads;
        int transport;
        size_t sequencerWritten, padsWritten;
    };
    const Case cases[] = {
        { "mode 4, both on, started", 4, 1, 1, 2, 1, 1 },
        { "mode 3 follows the host too", 3, 1, 1, 2, 1, 1 },
        { "mode 0 records nothing", 0, 1, 1, 2, 0, 0 },
        { "mode 1 records nothing", 1, 1, 1, 2, 0, 0 },
        { "sequencer notes need a started transport", 4, 1, 1, 4, 0, 1 },
        { "sequencer output off", 4, 0, 1, 2, 0, 1 },
        { "pads output off, transport stopped", 4, 1, 0, 4, 0, 0 },
        { "pads output off, transport started", 4, 1, 0, 2, 1, 0 },
    };
    for (const auto& c : cases)
    {
        parameters.values[P::syncMode] = c.mode;
        parameters.values[P::sendMidiFromSequencer] = c.fromSequencer;
        parameters.values[P::sendMidiFromPads] = c.fromPads;
        manager.TransportChanged (c.transport);
        manager.SequencerNote (0x90, 60, 100, 0);
        EXPECT_EQ (Write().size(), c.sequencerWritten) << c.name;
        manager.PadEvent (0x90, 64, 100);
        EXPECT_EQ (Write().size(), c.padsWritten) << c.name;
        // Stops the transport and empties the ring, so that nothing from this row is counted in
        // the next one.
        manager.TransportChanged (4);
        Write();
    }
}

TEST_F (MidiRecordManagerTest, PressureIsRecordedButNeverWritten)
{
    manager.TransportChanged (2);
    manager.PolyphonicAftertouch (65, 77);
    manager.PadEvent (0xD0, 50, 0);
    manager.PadEvent (0xB0, 1, 2); // a controller change is not a pad event
    // Two messages at two words each, the message and its stamp; the controller change adds
    // nothing. The write below takes these words out as well, although it puts just the note into
    // the buffer.
    EXPECT_EQ (manager.GetQueuedWordCount(), 4) << "aftertouch and channel pressure are queued";
    manager.PadEvent (0x90, 64, 100);
    EXPECT_EQ (Write(), (std::vector<Written> { { 0, 0x90, 64, 100 } }));
    EXPECT_EQ (manager.GetLastAftertouchNote(), 65);
}

TEST_F (MidiRecordManagerTest, AFullRingDropsWholePairs)
{
    manager.TransportChanged (2);
    for (int i = 0; i < 200; ++i)
        manager.SequencerNote (0x90, i & 0x7f, 100, 0);
    // The 128th pair would need two words where one is left, so it is dropped whole. The messages
    // written below are numbers 0 to 126: a full ring keeps the oldest notes and refuses the new
    // ones.
    EXPECT_EQ (manager.GetQueuedWordCount(), 254) << "127 pairs fit in the 255 usable words";
    const auto written = Write();
    ASSERT_EQ (written.size(), 127u);
    for (size_t i = 0; i < written.size(); ++i)
    {
        EXPECT_EQ (written[i].data1, (int) i & 0x7f) << "every message keeps its own time stamp";
        EXPECT_EQ (written[i].frame, 0);
    }
    manager.SequencerNote (0x80, 5, 0, 0);
    EXPECT_EQ (Write(), (std::vector<Written> { { 0, 0x80, 5, 0 } })) << "a drained ring takes notes again";
}

TEST_F (MidiRecordManagerTest, AnUnboundManagerRecordsNothing)
{
    VXDMidiRecordManager unbound;
    unbound.TransportChanged (2);
    unbound.SequencerNote (0x90, 60, 100, 0);
    unbound.PadEvent (0x90, 60, 100);
    EXPECT_EQ (unbound.GetQueuedWordCount(), 0);
}

namespace
{
class ProcessorMidiOutputTest : public vexel_test::ProcessorTest
{
};
} // namespace

TEST_F (ProcessorMidiOutputTest, ASequencerNoteInTheSecondSubBlockLandsAfterTheLeftoverFrames)
{
    auto processor = OpenPrepared (512);
    ASSERT_NE (processor, nullptr);
    vexel_test::TestPlayHead head;
    processor->setPlayHead (&head);
    auto* handler = processor->GetParameterHandler();
    handler->SetValue (P::followHostTransport, 1.0f);
    handler->SetValue (P::followHostTempo, 0.0f);
    handler->SetValue (P::syncMode, 4.0f);
    handler->SetValue (P::sendMidiFromSequencer, 1.0f);
    handler->SetValue (P::sendMidiFromPads, 0.0f);

    // 24 frames: one sub-block rendered, 8 of its frames left over.
    head.Set (0.0, true);
    Render (*processor, 24);
    auto& kernel = processor->Kernel();
    // The event type sits in the lowest byte, then status, note and velocity, one byte each.
    kernel.playNoteWord = (uint32_t) SequencerKernel::playNoteEvent | 0x99u << 8 | 62u << 16 | 110u << 24;
    // The next block uses up the 8 leftover frames and then renders sub-blocks at frames 8, 40, 72
    // and 104. The second kernel call from here is the one at 8 + 32 = 40.
    kernel.playNoteAtCall = kernel.processCalls + 2;

    juce::MidiBuffer midi;
    head.Set (0.1, true);
    Render (*processor, 128, midi);
    std::vector<Written> notes;
    // The mask keeps 0x80 to 0x9F, note off and note on of all channels, and leaves out whatever
    // else the block may contain.
    for (const auto& e : Events (midi))
        if ((e.status & 0xe0) == 0x80)
            notes.push_back (e);
    EXPECT_EQ (notes, (std::vector<Written> { { 40, 0x99, 62, 110 } }));
    // The play head is a local made after the processor and so destroyed before it; the processor
    // must not keep a pointer to it.
    processor->setPlayHead (nullptr);
}
