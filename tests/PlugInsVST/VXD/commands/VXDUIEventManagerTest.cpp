/*
 * Drives the UI event manager through a test rig and checks its effects: values in the parameter
 * store, words in module records, and commands taken from the queue by Drain. Most tests follow
 * one pattern: set up records or targets, drain to discard what the setup sent, make one call,
 * then drain again and compare. Loads need more steps: a request sends holds, OnTracksReady
 * reports which tracks are ready, the manager sends records and releases, and KernelSettles
 * precedes a further request. Track numbers come in two forms, with 0-based arguments such as
 * RequestUndoRedoReload (6) showing up as track 7 in records and commands. Expectations on record
 * chunks ask HasLoadHandler where a kind may have no form to send.
 */
#include "UIEventManagerRig.h"

#include "VXD/commands/AudioExportTarget.h"
#include "VXD/commands/StoredTrackProgram.h"
#include "VXD/commands/VXDAudioExporter.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/modules/effects/EffectKnobTable.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"
#include "VXD/modules/mixers/Mixer20Words.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include <algorithm>
#include <cstring>
#include <thread>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
class UIEventManagerTest : public ::testing::Test
{
protected:
    // Declared before the reference below, which binds to the manager the rig has already made.
    UIEventManagerRig rig;
    VXDUIEventManager& events = *rig.events;

    /** The set-parameter commands among the sent ones. */
    static std::vector<Sent> ParameterCommands (const std::vector<Sent>& sent)
    {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (s.Opcode() == KernelOpcode::Long (KernelOpcode::setParameter))
                out.push_back (s);
        return out;
    }
};

// Takes the bits as they are instead of converting the number: 0x3f000000 becomes 0.5. Going
// through memcpy avoids reading an integer through a float pointer.
float FloatOf (uint32_t bits)
{
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}
} // namespace

// Runs one parameter write against three targets at once: a record column, a connection's amount
// and a typed field. The table shows the rule for storing: a value is kept when `store` is set or
// when nothing goes to the kernel, and sent without being kept in the one remaining case.
TEST_F (UIEventManagerTest, AParameterWriteStoresAppliesAndSendsAsItsFlagsSay)
{
    // Target 0: a column of the main mixer; target 1: a connection of track 2.
    ASSERT_TRUE (rig.programs.Put (0, 1161));
    ASSERT_EQ (rig.programs.AddConnection (2, 14, 0, 20, 0, 16256), 0);
    rig.mapper.targets[0].kind = ParameterTarget::moduleParameter;
    rig.mapper.targets[0].track = 0;
    rig.mapper.targets[0].instance = 1161;
    rig.mapper.targets[0].column = 8;
    rig.mapper.targets[1].kind = ParameterTarget::connectionAmount;
    rig.mapper.targets[1].track = 2;
    rig.mapper.targets[1].instance = 14;
    rig.mapper.targets[1].column = 0;
    rig.mapper.targets[1].destinationInstance = 20;
    rig.mapper.targets[1].destinationPort = 0;
    rig.mapper.targets[2].kind = ParameterTarget::typedField;
    rig.mapper.targets[2].track = 3;
    rig.mapper.targets[2].instance = 56;
    rig.mapper.targets[2].column = 4;
    // Target 3 ends the walk: its track is negative.

    struct Case
    {
        bool toKernel, store;
        // In the order of the call's last five arguments, these become bits 0 to 4 of the
        // command's flags. The first alone gives 1, the fifth alone 16, all together 31.
        bool f[5];
        bool stored;       // the store and the records take the value
        uint32_t flags;    // of the command, when one goes
    };
    const Case cases[] = {
        { false, false, { true, true, true, true, true }, true, 0 },   // not sent: stored whatever `store` says
        { false, true, { false, false, false, false, false }, true, 0 },
        { true, false, { true, false, false, false, false }, false, 1 },
        { true, true, { false, true, false, false, false }, true, 2 },
        { true, true, { false, false, true, false, false }, true, 4 },
        { true, true, { false, false, false, true, false }, true, 8 },
        { true, true, { false, false, false, false, true }, true, 16 },
        { true, true, { true, true, true, true, true }, true, 31 },
    };
    int round = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE (round);
        // A fresh id for each round, 3 to 10, because the mapper's list of stored ids is checked
        // below and an id from an earlier round would already be in it.
        const int id = 3 + round;
        // Multiples of 1/8 are exact as floats, so the comparisons below can ask for equality.
        const float value = 0.125f * (float) (round + 1);
        // The records must receive the word the mapper gives, not the float written to the store.
        // The two are kept far apart, 100 against 0.125 in the first round, so a mix-up shows.
        const int16_t word = (int16_t) (100 + round);
        rig.mapper.targets[0].value = word;
        rig.mapper.targets[1].value = word;
        rig.handler.SetValue (id, 0.0f);
        int length = 0;
        // The record column and the amount go back to 0 and 1, neither of which any round writes,
        // so an unstored value can be told from a stored one.
        rig.programs.GetRecord (0, 1161, length)[8] = 0;
        rig.programs.GetConnections (2)->SetAmountAt (0, 1);
        rig.programs.log.clear();
        rig.Drain();

        EXPECT_TRUE (events.SetParameter (id, value, c.toKernel, c.store, c.f[0], c.f[1], c.f[2], c.f[3], c.f[4]));
        EXPECT_EQ (rig.handler.GetValue (id), c.stored ? value : 0.0f);
        EXPECT_EQ (rig.programs.GetRecord (0, 1161, length)[8], c.stored ? word : 0);
        EXPECT_EQ (rig.programs.GetConnections (2)->GetEntries()[0].amount, c.stored ? word : 1);
        EXPECT_EQ (rig.programs.log, c.stored ? std::vector<std::string> { "typed 3 56 4" } : std::vector<std::string> {});
        EXPECT_EQ (rig.mapper.stored.count (id) != 0, c.stored) << "the shown value follows a stored value";

        const auto commands = ParameterCommands (rig.Drain());
        ASSERT_EQ (commands.size(), c.toKernel ? 1u : 0u);
        if (c.toKernel)
        {
            EXPECT_EQ ((commands[0].Header() >> 8) & 0xffff, (uint32_t) id);
            // The flags fill the header's top byte, above the 16-bit parameter id checked in the
            // line before.
            EXPECT_EQ (commands[0].Header() >> 24, c.flags);
            EXPECT_EQ (FloatOf (commands[0].message.words[2]), value);
        }
        ++round;
    }
    // 65536 is the first id that does not fit the header's 16 bits; cut down it would address
    // parameter 0.
    EXPECT_FALSE (events.SetParameter (65536, 1.0f, true, true, false, false, false, false, false)) << "no 16-bit id";
}

// Fills the queue with waiting switched off until a command is refused, then repeats with waiting
// allowed. The refusal concerns the command alone: the store has taken the value, so a false
// result does not mean that nothing changed.
TEST (UIEventManagerQueue, AFullQueueRefusesTheCommandAndTheStoreKeepsTheValue)
{
    UIEventManagerRig rig (8);
    rig.events->GetOutbox().SetMaxWaiting (0);
    int accepted = 0;
    // The bound of 64 turns a queue that never refuses into a failed assertion instead of an
    // endless loop.
    while (accepted < 64 && rig.events->SetParameter (3, 0.5f, true, true, false, false, false, false, false))
        ++accepted;
    ASSERT_LT (accepted, 64) << "the ring fills";
    EXPECT_FALSE (rig.events->SetParameter (4, 0.75f, true, true, false, false, false, false, false));
    EXPECT_EQ (rig.handler.GetValue (4), 0.75f) << "the store keeps the new value";

    // With room to wait in, nothing is refused and nothing lost.
    rig.Drain();
    rig.events->GetOutbox().SetMaxWaiting (VXDUIEventManager::maxWaitingCommands);
    // 100 commands without a drain in between are more than the queue took above, so the rest must
    // wait in the outbox. All of them have to arrive, and the last one must carry the last value,
    // 99.
    for (int k = 0; k < 100; ++k)
        ASSERT_TRUE (rig.events->SetParameter (5, (float) k, true, true, false, false, false, false, false));
    const auto sent = rig.Drain();
    ASSERT_EQ (sent.size(), 100u);
    EXPECT_EQ (FloatOf (sent.back().message.words[2]), 99.0f);
}

// Follows the send state from a request to idle for each kind of load. The states seen are 1 for a
// project, 2 for one track, 3 for a pair, 4 for a type reset and 0 for idle.
TEST_F (UIEventManagerTest, TheHandshakeSendsWhatEachStateWaitsForAndEndsIdle)
{
    // Tracks 3 and 7 (0-based 2 and 6) as the loads name them.
    enum class Start { project, oneTrack, trackPair, typeReset, none };
    struct Step
    {
        // Bit n reports track n + 1 as ready, so 1u << 6 stands for track 7.
        uint32_t mask;
        std::vector<int> released; // tracks whose release goes out with this report
        int stateAfter;
    };
    struct Case
    {
        const char* what;
        Start start;
        int firstState;
        std::vector<int> held;
        std::vector<Step> steps;
    };
    std::vector<int> everyTrack;
    for (int t = 1; t <= 16; ++t)
        everyTrack.push_back (t);
    // Number 0 comes after the sixteen tracks: the project's own release has to be the last one
    // out.
    everyTrack.push_back (0);
    // A project waits until the reports together cover all 16 tracks: 0x00ff releases nothing and
    // 0xff00 completes it. A pair with one track ready drops to state 2 and goes on as a one-track
    // load. An empty report ends a one-track load without a release, while a type reset stays in
    // state 4 and keeps waiting.
    const Case cases[] = {
        { "project, all ready at once", Start::project, 1, { 0 }, { { 0xffff, everyTrack, 0 } } },
        { "project, ready in two reports", Start::project, 1, { 0 }, { { 0x00ff, {}, 1 }, { 0xff00, everyTrack, 0 } } },
        { "one track", Start::oneTrack, 2, { 7 }, { { 1u << 6, { 7 }, 0 } } },
        { "one track, a report without it", Start::oneTrack, 2, { 7 }, { { 0, {}, 0 } } },
        { "two tracks at once", Start::trackPair, 3, { 3, 7 }, { { 1u << 2 | 1u << 6, { 3, 7 }, 0 } } },
        { "two tracks one by one", Start::trackPair, 3, { 3, 7 }, { { 1u << 2, { 3 }, 2 }, { 1u << 6, { 7 }, 0 } } },
        { "type reset, late", Start::typeReset, 4, { 7 }, { { 0, {}, 4 }, { 1u << 6, { 7 }, 0 } } },
        { "nothing asked", Start::none, 0, {}, { { 0xffff, {}, 0 } } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case gets its own rig, since a load left over in one would make the next request be
        // refused.
        UIEventManagerRig fresh;
        VXDUIEventManager& e = *fresh.events;
        fresh.programs.log.clear();
        switch (c.start)
        {
            case Start::project: ASSERT_TRUE (e.ReloadProject()); break;
            case Start::oneTrack: ASSERT_TRUE (e.RequestUndoRedoReload (6)); break;
            case Start::trackPair: ASSERT_TRUE (e.RequestUndoRedoReload (2, 6)); break;
            case Start::typeReset: ASSERT_TRUE (e.ResetTrackType (6, 2)); break;
            case Start::none: break;
        }
        EXPECT_EQ (e.GetSendState(), c.firstState);
        const auto holds = fresh.Drain();
        std::vector<int> held;
        for (const Sent& s : holds)
            if (s.Opcode() == KernelOpcode::trackHold)
                held.push_back (s.B1() & 0x7f);
        EXPECT_EQ (held, c.held);
        if (c.start == Start::typeReset)
        {
            // A type reset changes the track's program at the request itself, before any track has
            // reported ready.
            EXPECT_EQ (fresh.programs.log, (std::vector<std::string> { "reset 7 2" }));
        }

        for (const Step& step : c.steps)
        {
            e.OnTracksReady (step.mask);
            EXPECT_EQ (UIEventManagerRig::Releases (fresh.Drain()), step.released) << "mask " << step.mask;
            EXPECT_EQ (e.GetSendState(), step.stateAfter) << "mask " << step.mask;
        }
        if (c.start != Start::none && c.start != Start::project)
        {
            EXPECT_EQ (e.GetLoadBusy(), 0) << "the sends are over";
        }
    }
}

// Checks the order inside a one-track send: old samples released and new ones loaded, then
// records, connection list, release, and last the lane values. Lane values sent before the release
// would fail the comparison.
TEST_F (UIEventManagerTest, ASentTrackBringsItsSamplesItsRecordsItsReleaseAndItsLanes)
{
    ASSERT_TRUE (rig.programs.Put (7, 0));
    ASSERT_TRUE (events.RequestUndoRedoReload (6));
    rig.Drain();
    events.OnTracksReady (1u << 6);
    const auto sent = rig.Drain();
    EXPECT_EQ (rig.programs.log, (std::vector<std::string> { "release samples 7", "load samples 7" }));

    // Records, the connection list, the release, then the lane values and the pan as stored.
    std::vector<std::string> shape;
    // Notes just the three kinds of message that matter for the order; anything else sent in
    // between is passed over.
    for (const Sent& s : sent)
    {
        if (s.IsRecordChunk())
            shape.push_back ("record " + std::to_string (s.B3()));
        else if (s.IsRelease (7))
            shape.push_back ("release");
        else if (s.Opcode() == KernelOpcode::Long (KernelOpcode::setParameter))
            shape.push_back ("lane " + std::to_string ((s.Header() >> 8) & 0xffff));
    }
    std::vector<std::string> expected { "record " + std::to_string (ModuleKinds::keyboard), "record " + std::to_string (ModuleKinds::connections),
                                        "release" };
    // Each number is the id of the first track's lane in a group of consecutive ids, and track 7
    // lies 6 further on: 143 gives 149.
    for (const int base : { 143, 159, 175, 287, 303, 319, 191, 207, 223, 73, 89, 39, 57 })
        expected.push_back ("lane " + std::to_string (base + 6));
    EXPECT_EQ (shape, expected);
}

// A stop of the running sends must not outlast them. If the abandon mark stayed set, the next load
// would send its releases without any records, and the kernel would play on with the old programs.
TEST_F (UIEventManagerTest, AProjectSendAbandonedOnceStillReachesTheKernelTheNextTime)
{
    ASSERT_TRUE (rig.programs.Put (1, 0));
    events.AbandonTrackSends(); // a running loader was stopped; its sends end
    ASSERT_TRUE (events.ReloadProject());
    rig.Drain();
    events.OnTracksReady (0xffff);
    const auto sent = rig.Drain();
    // Looks for a record chunk of track 1, the one track given a program here. The releases alone
    // would not prove that the project arrived.
    const bool records = std::any_of (sent.begin(), sent.end(), [] (const Sent& s) { return s.IsRecordChunk() && s.B1() == 1; });
    EXPECT_TRUE (records) << "the replacing project's programs go out, not only the releases";
    EXPECT_FALSE (events.IsAbandoningSends());

    // The same for a one-track load that comes after an abandoned one.
    rig.KernelSettles();
    // A reload is refused while a send is still running, so the first one has to be over before
    // the next request.
    ASSERT_TRUE (PumpUntil ([&] { return ! events.IsSendPending(); }));
    ASSERT_TRUE (events.RequestUndoRedoReload (0));
    rig.Drain();
    // This time the call falls between the request and the ready report. The track's records and
    // its release still have to go out.
    events.AbandonTrackSends();
    events.OnTracksReady (1u);
    const auto oneTrack = rig.Drain();
    EXPECT_EQ (UIEventManagerRig::Releases (oneTrack), (std::vector<int> { 1 }));
    EXPECT_TRUE (std::any_of (oneTrack.begin(), oneTrack.end(), [] (const Sent& s) { return s.IsRecordChunk(); }));
    EXPECT_FALSE (events.IsAbandoningSends());
}

// Saves a project whose knob values and assign targets stand in each other's places, marks its
// programs as version 4 and loads it again. Loading exchanges the two, and the send that follows
// stores knob values from the slot's record. Unless the record took the exchanged values too, the
// send would overwrite them.
TEST_F (UIEventManagerTest, AVersionFourProjectKeepsTheValuesItsLoadExchangedThroughItsSend)
{
    // The project's own programs; track 1 plays a compressor in its first insert slot.
    events.SetProgramAccess (&rig.chunks);
    int length = 0;
    int16_t* slot = rig.chunks.GetModuleRecord (1, 49, length);
    ASSERT_NE (slot, nullptr);
    ASSERT_TRUE (InitEffectRecordForType (ModuleKinds::compressor, 0, 0, { slot, (size_t) length }));

    // A project of version-4 programs: the first inserts' knob values where
    // the assign targets are now, the targets (ids) in the knobs' places.
    auto knobValue = [] (int t) { return (float) (t % 15 + 1) / 16.0f; };
    for (int t = 0; t < 16; ++t)
    {
        rig.handler.SetValue (P::secondAssignSlot1 + t, knobValue (t));
        rig.handler.SetValue (P::insertEffect1Knob + t, (float) (P::assignableKnob1 + t));
    }
    juce::MemoryOutputStream written;
    ASSERT_TRUE (rig.chunks.WriteDataPart (written, nullptr));
    juce::MemoryBlock part = written.getMemoryBlock();
    VXDPresetChunkManager::ParsedDataPart parsed;
    juce::String error;
    ASSERT_TRUE (VXDPresetChunkManager::ParseDataPart (part.getData(), part.getSize(), parsed, error)) << error;
    // The parsed blobs point into `part` itself, so the difference of the pointers is a blob's
    // offset there, and byte 8 of each is set to 4. The block must not be resized between the
    // parsing and this loop.
    for (const auto& blob : parsed.programBlobs)
        static_cast<uint8_t*> (part.getData())[blob.data() - static_cast<const uint8_t*> (part.getData()) + 8] = 4;
    // The false makes the stream read from `part` without copying it, so the block has to stay
    // alive and unchanged while it is read.
    juce::MemoryInputStream in (part, false);
    ASSERT_TRUE (rig.chunks.ReadDataPart (&in, nullptr));

    // The whole project goes to the kernel: the slot's values are shown from its record.
    ASSERT_TRUE (events.ReloadProject());
    rig.Drain();
    events.OnTracksReady (0xffff);
    rig.Drain();
    rig.KernelSettles();
    // Goes through the knobs a compressor has on this page; both halves of the exchange are
    // checked for each.
    for (int t = 0; t < GetEffectKnobCount (ModuleKinds::compressor, true); ++t)
    {
        EXPECT_EQ (rig.handler.GetValue (P::insertEffect1Knob + t), knobValue (t)) << "knob " << t;
        EXPECT_EQ (rig.handler.GetValue (P::secondAssignSlot1 + t), (float) (P::assignableKnob1 + t)) << "target " << t;
    }
}

// Compares the sequence of records sent for a program, and then for the project, with a table of
// instance ranges. The expected list is worked out from the records themselves, so it adapts to
// which kinds have a load handler and leaves the order as the thing under test.
TEST_F (UIEventManagerTest, ProgramsGoInTheKernelsLoadOrderAndTheProjectsRecordsInTheirs)
{
    const int track = 5;
    // Every program instance the records have defaults for.
    std::vector<int> present;
    for (int instance = 0; instance <= 1152; ++instance)
        if (instance != 51 && instance != 54 && instance != 55 && rig.programs.Put (track, instance))
            present.push_back (instance);
    for (int instance = 1153; instance <= 1174; ++instance)
        rig.programs.Put (0, instance);
    // Samples, zones, groups and the instrument are in use only where marked.
    for (const int inUse : { 56, 60, 1079, 1083, 1145, 1152 })
    {
        int length = 0;
        int16_t* record = rig.programs.GetRecord (track, inUse, length);
        // The two header forms mark use in different places: a long one by a bit in word 1, a
        // short one by a 0 in word 3.
        ASSERT_NE (record, nullptr) << inUse;
        if (ModuleRecordHeader::IsLong (record))
            record[1] = (int16_t) ((uint16_t) record[1] | ModuleRecordHeader::presentBit);
        else
            record[3] = 0;
    }
    rig.Drain();

    // Pairs of first instance and count, in sending order. The order is not ascending: 41 goes
    // before 38 and 39, and 40 comes after 44.
    const std::vector<std::pair<int, int>> programOrder = {
        { 0, 38 }, { 41, 1 }, { 38, 2 }, { 42, 2 }, { 44, 1 }, { 40, 1 }, { 45, 1 }, { 46, 1 }, { 47, 1 }, { 48, 1 },
        { 49, 2 }, { 52, 1 }, { 53, 1 }, { 56, 1024 }, { 1080, 64 }, { 1144, 8 }, { 1152, 1 },
    };
    // The lists can be long, so a failure names the first position where they differ instead of
    // leaving the reader to compare both printouts. A list that stops early shows as "end".
    auto firstDifference = [] (const std::vector<std::string>& a, const std::vector<std::string>& b) {
        const auto [x, y] = std::mismatch (a.begin(), a.end(), b.begin(), b.end());
        return testing::Message() << "first difference at " << (x - a.begin()) << ": " << (x != a.end() ? *x : "end") << " / "
                                  << (y != b.end() ? *y : "end") << " of " << a.size() << " / " << b.size();
    };
    // Describes each record as kind/level/number plus the command that carries it, once from the
    // store and once from the sent chunks. An effect slot goes by the load command, anything else
    // by the replace command.
    auto expectOrder = [&] (int trackNumber, const std::vector<std::pair<int, int>>& order, const std::vector<Sent>& sent) {
        std::vector<std::string> expected, actual;
        for (const auto& [first, count] : order)
            for (int instance = first; instance < first + count; ++instance)
            {
                int length = 0;
                const int16_t* record = rig.programs.GetRecord (trackNumber, instance, length);
                const int kind = ModuleInstanceTable::GetKind (instance);
                // A chunk names its record by one byte: numbers past 255 cannot go.
                if (record == nullptr || ! ModuleRecordHeader::IsValid (record) || ! ModuleParameterHandlers::HasLoadHandler (kind)
                    || ModuleInstanceTable::GetNumber (instance) > 255)
                    continue;
                const bool effect = kind == ModuleKinds::effect;
                expected.push_back (std::to_string (kind) + "/" + std::to_string (ModuleInstanceTable::GetLevel (instance)) + "/"
                                    + std::to_string (ModuleInstanceTable::GetNumber (instance) & 0xff) + (effect ? " load" : " replace"));
            }
        // A chunk is counted when the top byte of word 2 is 0, so a record that takes several
        // chunks appears once in the list.
        for (const Sent& s : sent)
            if (s.IsRecordChunk() && (s.message.words[2] >> 24) == 0 && s.B1() == trackNumber)
                actual.push_back (std::to_string (s.B3()) + "/" + std::to_string (s.B2()) + "/" + std::to_string (s.message.words[2] & 0xff)
                                  + (s.Opcode() == KernelOpcode::Long (KernelOpcode::loadRecordChunk) ? " load" : " replace"));
        return std::make_pair (expected, actual);
    };

    int headerLength = 0;
    const int16_t* storedHeader = rig.programs.GetRecord (track, 47, headerLength);
    ASSERT_NE (storedHeader, nullptr);
    // A copy, because the pointer shows the live record: comparing it with itself after the send
    // would prove nothing.
    const std::vector<int16_t> headerBefore (storedHeader, storedHeader + headerLength);
    events.SendProgramRecords (track);
    const auto [expected, actual] = expectOrder (track, programOrder, rig.Drain());
    EXPECT_GT (expected.size(), 40u) << "most instances have a load form";
    EXPECT_EQ (actual, expected) << firstDifference (actual, expected);
    // Instance 60 is sample 4, so its text must be in the expected list. Without this check, an
    // error in marking the records would empty both lists alike and go unnoticed.
    EXPECT_NE (std::find (expected.begin(), expected.end(), "100/1/4 replace"), expected.end()) << "sample 4 is in use";
    EXPECT_EQ (std::count_if (actual.begin(), actual.end(), [] (const std::string& s) { return s.rfind ("100/", 0) == 0; }), 2)
        << "samples 0 and 4 go, sample 1023 cannot be named";
    // The header goes as the pads' playing header (its range the track's pad
    // note); the program's own stored header is left as it is.
    EXPECT_EQ (std::vector<int16_t> (storedHeader, storedHeader + headerLength), headerBefore);
    const std::vector<int16_t> playing = StoredTrackProgram::PlayingHeader (track);
    ASSERT_GT (playing.size(), 26u);
    // For track 5 both ends of the range are 5 + 59 = 64, a single note.
    EXPECT_EQ (playing[25], track + 59);
    EXPECT_EQ (playing[26], track + 59);

    events.SendGlobalRecords();
    // The project's records follow their own order, starting with 1171 and 1169 before the mixers
    // at 1161.
    const auto [globalExpected, globalActual]
        = expectOrder (0, { { 1171, 1 }, { 1169, 1 }, { 1161, 3 }, { 1153, 8 }, { 1164, 4 }, { 1174, 1 }, { 1173, 1 } }, rig.Drain());
    EXPECT_GT (globalExpected.size(), 10u);
    EXPECT_EQ (globalActual, globalExpected) << firstDifference (globalActual, globalExpected);
}

// Gives input 3 of the main mixer output 2 and sends the record twice. With the sync mode at 0 the
// routing goes out as stored; at 1 the sent copy has output 0, and the stored record is left
// alone.
TEST_F (UIEventManagerTest, AStandAloneInstanceSendsTheMainMixerWithEveryChannelOnTheMainOutput)
{
    ASSERT_TRUE (rig.programs.Put (0, 1161));
    int length = 0;
    int16_t* mixer = rig.programs.GetRecord (0, 1161, length);
    ASSERT_GT (length, Mixer20Words::StoredOutputColumn (19));
    mixer[Mixer20Words::StoredOutputColumn (3)] = 2;
    // The output word of input 3 in the record's engine form: header, then the value block.
    constexpr size_t outputByte = (size_t) Mixer20Words::Output (3) * 4;
    for (const float standAlone : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (standAlone);
        rig.handler.SetValue (P::syncMode, standAlone);
        rig.Drain();
        events.SendGlobalRecords();
        // The record can be spread over several chunks, so their payloads are joined in the order
        // of sending. The length in word 0 also covers words 1 and 2, hence the 8 taken off; the
        // payload starts at word 3.
        std::vector<uint8_t> image;
        for (const Sent& s : rig.Drain())
            if (s.IsRecordChunk() && s.B3() == ModuleKinds::mixer20 && (s.message.words[2] & 0xff) == 0)
            {
                const auto* bytes = reinterpret_cast<const uint8_t*> (&s.message.words[3]);
                image.insert (image.end(), bytes, bytes + (s.message.words[0] - 8));
            }
        // The image must reach past the output word, or the memcpy below would read beyond its
        // end.
        ASSERT_GT (image.size(), outputByte + 4);
        uint32_t output;
        std::memcpy (&output, image.data() + outputByte, 4);
        EXPECT_EQ (output, standAlone == 1.0f ? 0u : 2u);
        EXPECT_EQ (mixer[Mixer20Words::StoredOutputColumn (3)], 2) << "the stored record keeps its routing";
    }
}

// A status text is cut at 244 bytes and filled up with zeros to whole words. The byte count is 8
// plus the padded text: 5 characters take 8 bytes and give 16, and 300 characters are cut to 244
// and give 252. No terminator is added, as an empty text gives just 8.
TEST_F (UIEventManagerTest, AStatusTextIsPaddedToWholeWordsBehindItsFlags)
{
    struct Case
    {
        size_t length;
        uint32_t byteCount;
    };
    for (const Case c : { Case { 0, 8 }, Case { 1, 12 }, Case { 5, 16 }, Case { 244, 252 }, Case { 300, 252 } })
    {
        SCOPED_TRACE (c.length);
        juce::String text;
        for (size_t i = 0; i < c.length; ++i)
            text << juce::String::charToString ((juce::juce_wchar) ('a' + (int) (i % 26)));
        rig.Drain();
        ASSERT_TRUE (events.ShowStatus (text, true, false, 0x12, 0xff));
        const auto sent = rig.Drain();
        ASSERT_EQ (sent.size(), 1u);
        const KernelMessage& m = sent[0].message;
        EXPECT_EQ (m.words[0], c.byteCount);
        EXPECT_EQ (m.words[1], 211u | 3u << 8 | c.byteCount << 16);
        // The two switches and the two numbers each take one byte, in the order of the arguments
        // from the lowest up.
        EXPECT_EQ (m.words[2], 1u | 0u << 8 | 0x12u << 16 | 0xffu << 24);
        const size_t kept = std::min<size_t> (c.length, 244);
        for (size_t i = 0; i < c.byteCount - 8; ++i)
        {
            // Characters are packed from the lowest byte of each word, so character 5 is the
            // second byte of word 4. Bytes behind the kept text must be 0 and not left-overs.
            const auto byte = (uint8_t) (m.words[3 + i / 4] >> (8 * (i % 4)));
            EXPECT_EQ (byte, i < kept ? (uint8_t) ('a' + (int) (i % 26)) : 0) << "byte " << i;
        }
    }
    // Bytes above 127 keep all their bits.
    rig.Drain();
    ASSERT_TRUE (events.ShowStatus (juce::String::fromUTF8 ("\xc3\xa9"), false, true, 0, 0));
    const auto sent = rig.Drain();
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].message.words[2], 1u << 8);
    // The two UTF-8 bytes c3 and a9 land lowest first, giving 0xa9c3. A byte widened as a signed
    // char would fill the upper bits with ones.
    EXPECT_EQ (sent[0].message.words[3], 0xa9c3u);
}

// Adding a connection stores it with a starting amount that depends on the destination input, and
// sends one insert command naming its index. The full amount is 16256, and a quarter of it is
// 4064.
TEST_F (UIEventManagerTest, ConnectionsStartAtTheirAmountAndEditsOfMissingOnesSendNothing)
{
    struct Case
    {
        int source, output, destination, input, amount;
    };
    // Filter 1 input 1 and the stereo filter's input 2 start at a quarter.
    for (const Case c : { Case { 1, 0, 10, 1, 4064 }, Case { 1, 0, 40, 2, 4064 }, Case { 1, 0, 10, 0, 16256 }, Case { 14, 0, 20, 0, 16256 } })
    {
        SCOPED_TRACE (c.destination * 10 + c.input);
        rig.Drain();
        const int index = events.AddConnection (3, c.source, c.output, c.destination, c.input);
        ASSERT_GE (index, 0);
        EXPECT_EQ (rig.programs.GetConnections (3)->GetEntries()[index].amount, c.amount);
        const auto sent = rig.Drain();
        ASSERT_EQ (sent.size(), 1u);
        EXPECT_EQ (sent[0].Opcode(), KernelOpcode::Long (KernelOpcode::connectionInsert));
        EXPECT_EQ (sent[0].B1(), 3);
        EXPECT_EQ (sent[0].B3(), index);
    }

    // A packed word for a connection from 2 to 11 that was never added. The edits must find it
    // missing and leave the queue empty, and reading its amount gives 0.
    const uint32_t missing = ConnectionWord::Pack (0, 2, 0, 0, 11, 0, 0, 0);
    rig.Drain();
    EXPECT_FALSE (events.RemoveConnection (3, 2, 0, 11, 0));
    EXPECT_FALSE (events.SetConnectionAmount (3, missing, 100));
    EXPECT_FALSE (events.SetConnectionPolarity (3, missing, 2));
    EXPECT_EQ (events.GetConnectionAmountRaw (3, missing), 0);
    EXPECT_TRUE (rig.Drain().empty());

    const uint32_t present = rig.programs.GetConnections (3)->GetEntries()[0].word;
    // Raw amounts are scaled by 16256, so 8128 reads back as 0.5.
    EXPECT_TRUE (events.SetConnectionAmount (3, present, 8128));
    EXPECT_EQ (events.GetConnectionAmount (3, present), 0.5f);
    EXPECT_TRUE (events.SetConnectionPolarity (3, present, 2));
    EXPECT_EQ (events.GetConnectionPolarity (3, present), 2);
    const auto edits = rig.Drain();
    ASSERT_EQ (edits.size(), 2u);
    EXPECT_EQ (edits[0].Opcode(), KernelOpcode::Long (KernelOpcode::connectionAmount));
    EXPECT_EQ (edits[1].Opcode(), KernelOpcode::Long (KernelOpcode::connectionMode));
    EXPECT_EQ (rig.programs.log.back(), "assign connection 3");

    // Removal names the connection by its end points, not by its index. This is the last one added
    // above.
    EXPECT_TRUE (events.RemoveConnection (3, 14, 0, 20, 0));
    const auto removed = rig.Drain();
    ASSERT_EQ (removed.size(), 1u);
    EXPECT_EQ (removed[0].Opcode(), KernelOpcode::connectionRemove);
}

// The manager looks for an envelope whose output feeds an amplifier and connects the keyboard to
// that one. The calls take the 0-based track 4, which is track 5 in the program records.
TEST_F (UIEventManagerTest, TheKeyboardVelocityGoesToTheEnvelopeThatDrivesAnAmplifier)
{
    events.ConnectKeyboardToAmpEnvelope (4);
    // With an empty list there is no such envelope, and the call must not choose one by default.
    EXPECT_EQ (rig.programs.GetConnections (5)->GetConnectionCount(), 0) << "no envelope feeds an amplifier: nothing added";
    ASSERT_GE (rig.programs.AddConnection (5, 16, 0, 21, 0, 16256), 0); // envelope 3 drives amplifier 2
    ASSERT_GE (rig.programs.AddConnection (5, 15, 0, 10, 0, 16256), 0); // envelope 2 drives a filter only
    rig.Drain();
    events.ConnectKeyboardToAmpEnvelope (4);
    const ConnectionManager& table = *rig.programs.GetConnections (5);
    EXPECT_GE (table.IndexOfEndpoints (0, 5, 0, 16, 5), 0);
    EXPECT_LT (table.IndexOfEndpoints (0, 5, 0, 15, 5), 0);
    events.DisconnectKeyboardFromAmpEnvelope (4);
    EXPECT_LT (table.IndexOfEndpoints (0, 5, 0, 16, 5), 0);
    // Connecting and then disconnecting leaves the two connections added by hand, so the removal
    // takes out nothing but the keyboard's own.
    EXPECT_EQ (table.GetConnectionCount(), 2);
}

// Covers adding and removing a module and then a parameter change that is shared by both
// amplifiers of a program. Each step drains first or checks for an empty queue, since a repeated
// removal and a stored-only change must send nothing.
TEST_F (UIEventManagerTest, ModulesComeAndGoAndTheAmplifiersOfAProgramChangeTogether)
{
    rig.Drain();
    ASSERT_TRUE (events.AddModule (2, 14));
    const auto added = rig.Drain();
    ASSERT_FALSE (added.empty());
    EXPECT_TRUE (added[0].IsRecordChunk());
    EXPECT_EQ (added[0].B3(), ModuleKinds::envelope);

    ASSERT_TRUE (events.RemoveModule (2, 14));
    const auto removed = rig.Drain();
    ASSERT_EQ (removed.size(), 1u);
    // The mask leaves the command's number, so the comparison holds whichever flag bits the opcode
    // carries.
    EXPECT_EQ (removed[0].Opcode() & KernelOpcode::numberMask, KernelOpcode::moduleInstance);
    EXPECT_FALSE (events.RemoveModule (2, 14)) << "absent now";
    EXPECT_TRUE (rig.Drain().empty());

    ASSERT_TRUE (rig.programs.Put (2, 20));
    ASSERT_TRUE (rig.programs.Put (2, 21));
    rig.programs.log.clear();
    // The change names amplifier 21, yet word 9 of 20 takes the same value and both are sent, the
    // lower instance first. Only the named one is logged for reassignment.
    EXPECT_TRUE (events.SetModuleParameter (2, 21, 9, 5000, true));
    int length = 0;
    EXPECT_EQ (rig.programs.GetRecord (2, 20, length)[9], 5000);
    EXPECT_EQ (rig.programs.GetRecord (2, 21, length)[9], 5000);
    std::vector<int> instances;
    for (const Sent& s : rig.Drain())
        if (s.Opcode() == KernelOpcode::Long (KernelOpcode::wordList))
            instances.push_back (s.B2());
    EXPECT_EQ (instances, (std::vector<int> { 20, 21 }));
    EXPECT_EQ (rig.programs.log, (std::vector<std::string> { "assign 2 21" }));
    EXPECT_FALSE (events.SetModuleParameter (2, 22, 4, 1, true)) << "no record for the instance";
    EXPECT_TRUE (events.SetModuleParameter (2, 20, 9, 10, false));
    EXPECT_TRUE (rig.Drain().empty()) << "stored only";
}

// A loader thread may call the manager, but the work itself has to wait for the message thread.
// The calls return true at once, meaning that the request was taken and not that it has been
// carried out.
TEST_F (UIEventManagerTest, RequestsOfOtherThreadsAreCarriedOutOnTheMessageThread)
{
    // An action without effect; its name is what identifies it in the undo history afterwards.
    struct Named : VXDUndoableAction
    {
        using VXDUndoableAction::VXDUndoableAction;
        bool perform() override { return true; }
        bool undo() override { return true; }
        juce::String GetName() const override { return "From a loader"; }
    };
    const auto messageThread = std::this_thread::get_id();
    rig.Drain();
    std::thread loader ([&] {
        EXPECT_TRUE (events.PerformUndoableAction (std::make_unique<Named> (events)));
        EXPECT_TRUE (events.SendLoadFinished (2));
    });
    loader.join();
    // The loader has been joined and the message loop has not run yet, so anything done by now
    // would have been done on the wrong thread.
    EXPECT_TRUE (rig.host.performedOn.empty()) << "nothing ran on the loader thread";
    EXPECT_TRUE (rig.Drain().empty()) << "queue B has one producer";
    // Runs the message loop until the host has noted a performed action, or gives up and fails the
    // test.
    ASSERT_TRUE (PumpUntil ([&] { return ! rig.host.performedOn.empty(); }));
    EXPECT_EQ (rig.host.performedOn[0], messageThread);
    EXPECT_EQ (rig.host.undoManager.getUndoDescription(), "From a loader");
}

// Builds its own rig instead of using the fixture, because it destroys the manager in the middle
// of the test.
TEST (UIEventManagerThreads, ALoadFinishedNoticeFromALoaderIsSentOnceOnTheMessageThread)
{
    UIEventManagerRig rig;
    std::thread loader ([&] { rig.events->SendLoadFinished (4); });
    loader.join();
    EXPECT_TRUE (rig.Drain().empty());
    std::vector<Sent> sent;
    ASSERT_TRUE (PumpUntil ([&] {
        // A drain removes what it returns, so the condition has to collect the messages itself;
        // otherwise the one that ends the waiting would be lost.
        auto more = rig.Drain();
        sent.insert (sent.end(), more.begin(), more.end());
        return ! sent.empty();
    }));
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].message.words[1], 83u | 17u << 8 | 4u << 16);

    // One still on its way when the manager goes is dropped with it.
    std::thread late ([&] { rig.events->SendLoadFinished (1); });
    // Joined before the manager is destroyed, so the request was made on a live object and is
    // still waiting in the message loop. Running the loop afterwards must not reach into the
    // destroyed manager.
    late.join();
    rig.events.reset();
    PumpMessages();
}

// While one reload waits for its track, any further reload or type reset is refused, not queued,
// so a caller has to ask again later.
TEST_F (UIEventManagerTest, AnUndoReloadIsRefusedWhileALoadOrASendRuns)
{
    ASSERT_TRUE (events.RequestUndoRedoReload (3));
    EXPECT_TRUE (events.IsLoadBusy());
    EXPECT_FALSE (events.RequestUndoRedoReload (4));
    EXPECT_FALSE (events.RequestUndoRedoReload (-1));
    EXPECT_FALSE (events.ResetTrackType (4, 1));
    rig.Drain();
    events.OnTracksReady (1u << 3);
    EXPECT_FALSE (events.IsLoadBusy());
    // After the ready report the load no longer counts as busy, but a new request is made only
    // once the kernel has settled, because the send has to be over too.
    rig.KernelSettles();
    EXPECT_TRUE (events.RequestUndoRedoReload (-1)) << "the last send is over";
}

// Pad n plays note 60 + n and previews use the selected track. Each sounding note has an end that
// comes from its timer, from the next pad note or from an explicit stop. The timer callbacks are
// called by hand, so the test does not depend on real time.
TEST_F (UIEventManagerTest, PadsPlayShortNotesAtTheSetVelocity)
{
    auto notes = [&] {
        std::vector<uint32_t> headers;
        for (const Sent& s : rig.Drain())
            headers.push_back (s.Header());
        return headers;
    };
    // Packs a control event as the manager should send it: status, note and velocity in the
    // second, third and fourth byte. The casts keep a status or velocity shift within unsigned
    // arithmetic.
    auto event91 = [] (int status, int note, int velocity) {
        return (uint32_t) KernelOpcode::controlEvent | (uint32_t) status << 8 | (uint32_t) note << 16 | (uint32_t) velocity << 24;
    };
    rig.Drain();
    ASSERT_TRUE (events.PlayPadNote (2));
    EXPECT_EQ (notes(), (std::vector<uint32_t> { event91 (0x90, 62, 64) }));
    events.OnTimer (VXDUIEventManager::padNoteTimer);
    EXPECT_EQ (notes(), (std::vector<uint32_t> { event91 (0x80, 62, 64) }));

    // With the custom velocity off, the note above had 64. The stored value is a fraction of 127,
    // so 100 / 127 must come back as exactly 100 and not be rounded down to 99.
    rig.handler.SetValue (P::customVelocityOn, 1.0f);
    rig.handler.SetValue (P::customVelocity, 100.0f / 127.0f);
    ASSERT_TRUE (events.PlayPadNote (0));
    ASSERT_TRUE (events.PlayPadNote (1)); // the first one's end goes before the second note
    EXPECT_EQ (notes(), (std::vector<uint32_t> { event91 (0x90, 60, 100), event91 (0x80, 60, 100), event91 (0x90, 61, 100) }));
    events.OnTimer (VXDUIEventManager::padNoteTimer);
    EXPECT_EQ (notes(), (std::vector<uint32_t> { event91 (0x80, 61, 100) }));

    // A previewed note of the selected track (track 15 x 4/15 = 4).
    rig.handler.SetValue (P::selectedDrum, 4.0f / 15.0f);
    rig.handler.SetValue (P::previewVelocity, 0.5f);
    // A velocity of 0 asks for the set preview velocity: 0.5 * 127 = 63.5, sent as 64. A given
    // velocity such as the 90 below is used as it is.
    events.PreviewInstrumentNote (true, 2, 0);
    EXPECT_EQ (notes(), (std::vector<uint32_t> { 83u | 31u << 8 | 64u << 16 | 64u << 24 }));
    events.OnTimer (VXDUIEventManager::previewNoteTimer);
    EXPECT_EQ (notes(), (std::vector<uint32_t> { 83u | 32u << 8 | 64u << 16 | 1u << 24 }));
    events.PreviewInstrumentNote (true, 1, 90);
    events.PreviewInstrumentNote (false, 1, 0);
    EXPECT_EQ (notes(), (std::vector<uint32_t> { 83u | 31u << 8 | 64u << 16 | 90u << 24, 83u | 32u << 8 | 64u << 16 | 1u << 24 }));
}

// Changes the effect kind of slots on tracks and in the project, then refreshes them. The record
// is the source: the kind id and the knobs in the store are derived from it, and the record is
// sent to the kernel each time.
TEST_F (UIEventManagerTest, AnEffectSlotsKindAndKnobsAreStoredFromItsRecordAndTheRecordIsSent)
{
    struct Case
    {
        // The ids depend on the track: track 3 is the third, so its kind id lies 2 past the first
        // and its knob page 12 * 2 further on. Track 0 means the project, whose slots 0 and 2 are
        // instances 1164 and 1166.
        int track, slot, instance, kindId, mainKnobs;
        // Selects the command for the record: replace when set, load when not.
        bool blockFlag;
        int kind;
    };
    const Case cases[] = {
        { 3, 0, 49, P::insertEffect1Kind + 2, P::insertEffect1Knob + 12 * 2, true, ModuleKinds::delay },
        { 16, 1, 50, P::insertEffect2Kind + 15, P::insertEffect2Knob + 12 * 15, false, ModuleKinds::paramEq },
        { 0, 0, 1164, P::masterEffect1Kind, P::masterEffect1Knob, false, ModuleKinds::compressor },
        { 0, 2, 1166, P::returnEffect1Kind, P::returnEffect1Knob, true, ModuleKinds::delay },
    };
    // The record goes out in its engine form, which the effect container's load handler gives.
    const bool sendable = ModuleParameterHandlers::HasLoadHandler (ModuleKinds::effect);
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.instance);
        ASSERT_TRUE (rig.programs.Put (c.track, c.instance));
        int length = 0;
        int16_t* record = rig.programs.GetRecord (c.track, c.instance, length);
        ASSERT_GE (length, 40);
        rig.Drain();
        EXPECT_EQ (events.SetEffectType (c.track, c.slot, c.blockFlag, true, c.kind), sendable);
        // Word 11 holds the kind in its high byte; the shift and the mask take it out whatever the
        // low byte holds.
        EXPECT_EQ ((record[11] >> 8) & 0xff, c.kind) << "the slot holds the new kind";
        EXPECT_EQ (rig.handler.GetValue (c.kindId), (float) (c.kind - ModuleKinds::bypass));
        record[9] = 8128; // the dry/wet word
        record[7] = 1;    // bypassed
        // With the pick switched off and -1 as kind, the call is a refresh: it copies the words
        // changed just above into the store and sends the record. 8128 of 16256 reads as a mix of
        // 0.5 on knob 11, and the bypass goes to knob 10.
        EXPECT_EQ (events.SetEffectType (c.track, c.slot, c.blockFlag, false, -1), sendable);
        EXPECT_EQ ((record[11] >> 8) & 0xff, c.kind) << "a refresh keeps the kind";
        EXPECT_EQ (rig.handler.GetValue (c.mainKnobs + 11), 0.5f);
        EXPECT_EQ (rig.handler.GetValue (c.mainKnobs + 10), 1.0f);
        bool sent = false;
        for (const Sent& s : rig.Drain())
            if (s.IsRecordChunk() && s.B3() == ModuleKinds::effect && s.B1() == c.track)
            {
                sent = true;
                EXPECT_EQ (s.Opcode(), KernelOpcode::Long (c.blockFlag ? KernelOpcode::replaceRecordChunk : KernelOpcode::loadRecordChunk));
            }
        EXPECT_EQ (sent, sendable);
    }
    // Which kinds are allowed depends on the slot, and a refused pick must leave the old kind in
    // place rather than clear the slot.
    EXPECT_FALSE (events.SetEffectType (0, 0, false, true, ModuleKinds::delay)) << "the master offers no delay";
    int masterLength = 0;
    EXPECT_EQ ((rig.programs.GetRecord (0, 1164, masterLength)[11] >> 8) & 0xff, ModuleKinds::compressor) << "and keeps its effect";
    EXPECT_FALSE (events.SetEffectType (3, 2, false, false, -1)) << "a track has two slots";
    EXPECT_FALSE (events.SetEffectType (0, 4, false, false, -1)) << "the project four";
    EXPECT_FALSE (events.SetEffectParameter (5, 0, 9, 100)) << "no record for the slot";
}

// Guards the words in which a slot keeps its kind. Storing a value under a parameter id also
// writes the word the mapper resolves for it, so the raw value could end up in the nested header.
// For header columns such a write has to be dropped or turned into a proper change of kind.
TEST_F (UIEventManagerTest, AnEffectSlotsRecordKeepsItsWordsWhenItsValuesAreStoredOrItsKindIdIsWritten)
{
    // The kind id resolves to the container's column 11, the nested header
    // word that packs the kind: raw values written there would empty the slot.
    ASSERT_TRUE (rig.programs.Put (0, 1166));
    int length = 0;
    int16_t* record = rig.programs.GetRecord (0, 1166, length);
    ASSERT_GE (length, 40);
    ASSERT_TRUE (events.SetEffectType (0, 2, false, true, ModuleKinds::delay) || ! ModuleParameterHandlers::HasLoadHandler (ModuleKinds::effect));
    record[9] = 8128;
    const std::vector<int16_t> before (record, record + length);
    // 11 and 12 belong to the nested header, 22 is a knob's column. The refresh must leave all
    // three alone, but a direct write is tried just on the header ones, since the knob's word is
    // meant to change.
    for (const int column : { 11, 12, 22 })
    {
        SCOPED_TRACE (column);
        rig.mapper.targets[0].kind = ParameterTarget::moduleParameter;
        rig.mapper.targets[0].track = 0;
        rig.mapper.targets[0].instance = 1166;
        rig.mapper.targets[0].column = column;
        rig.mapper.targets[0].value = 300; // kind 322: no slot offers it
        events.SetEffectType (0, 2, false, false, -1);
        EXPECT_EQ (std::vector<int16_t> (record, record + length), before) << "storing the slot's values from its record";
        if (column != 22)
        {
            events.SetParameter (P::returnEffect1Kind, 0.0f, true, true, true, false, false, false, false);
            EXPECT_EQ (std::vector<int16_t> (record, record + length), before) << "a write of the kind id";
        }
    }
    EXPECT_EQ ((record[11] >> 8) & 0xff, ModuleKinds::delay);
    rig.mapper.targets[0].column = 22;
    // The counterpart to the loop: a guard that blocked column 22 as well would stop knobs from
    // reaching the record.
    events.SetParameter (P::returnEffect1Knob, 0.0f, true, true, true, false, false, false, false);
    EXPECT_EQ (record[22], 300) << "a knob's column still follows its id";

    // A kind a slot offers changes the slot's effect, as the mixer's menu does.
    rig.Drain();
    rig.mapper.targets[0].column = 11;
    // The mapped value counts from the bypass kind, so the manager has to add that back to get the
    // kind for the record.
    rig.mapper.targets[0].value = ModuleKinds::plateReverb - ModuleKinds::bypass;
    events.SetParameter (P::returnEffect1Kind, (float) rig.mapper.targets[0].value, true, true, true, false, false, false, false);
    EXPECT_EQ ((record[11] >> 8) & 0xff, ModuleKinds::plateReverb);
    // The default mix is a fraction, scaled by 16256 and cut to a whole number. A change of kind
    // therefore replaces the 8128 set earlier.
    EXPECT_EQ (record[9], (int16_t) (GetEffectDefaultMix (ModuleKinds::plateReverb) * 16256.0f)) << "the slot starts from the kind's mix";
    EXPECT_EQ (rig.handler.GetValue (P::returnEffect1Kind), (float) (ModuleKinds::plateReverb - ModuleKinds::bypass));
    const std::vector<Sent> sent = rig.Drain();
    EXPECT_EQ (std::count_if (sent.begin(), sent.end(), [] (const Sent& s) { return s.IsRecordChunk() && s.B3() == ModuleKinds::effect; }),
               ModuleParameterHandlers::HasLoadHandler (ModuleKinds::effect) ? 1 : 0)
        << "the new record goes to the kernel";
}

// Starts without any record in the slot. A pick has to create one, but just for a kind the track
// offers; a refused pick or a mere refresh must not leave an empty record behind.
TEST_F (UIEventManagerTest, AKindPickedForAnInsertItsTrackKeepsNoRecordOfMakesTheRecord)
{
    // Programs that keep no records of their inserts: picking a kind makes
    // the slot's record, by a write of the kind id as by the menu.
    int length = 0;
    ASSERT_EQ (rig.programs.GetRecord (4, 50, length), nullptr);
    rig.mapper.targets[0].kind = ParameterTarget::moduleParameter;
    rig.mapper.targets[0].track = 4;
    rig.mapper.targets[0].instance = 50;
    rig.mapper.targets[0].column = 11;
    rig.mapper.targets[0].value = ModuleKinds::plateReverb - ModuleKinds::bypass;
    // Track 4 has its kind id 3 past the first, and instance 50 is its second insert. The target
    // is set by hand, so id and target have to name the same slot.
    events.SetParameter (P::insertEffect2Kind + 3, (float) rig.mapper.targets[0].value, true, true, true, false, false, false, false);
    EXPECT_EQ (rig.programs.GetRecord (4, 50, length), nullptr) << "a kind the track does not offer makes nothing";

    rig.Drain();
    rig.mapper.targets[0].value = ModuleKinds::chorus - ModuleKinds::bypass;
    events.SetParameter (P::insertEffect2Kind + 3, (float) rig.mapper.targets[0].value, true, true, true, false, false, false, false);
    // Fetched again after the write, because the earlier lookup gave null and the record exists
    // only now.
    const int16_t* record = rig.programs.GetRecord (4, 50, length);
    ASSERT_NE (record, nullptr);
    ASSERT_GE (length, 40);
    EXPECT_EQ ((record[11] >> 8) & 0xff, ModuleKinds::chorus);
    EXPECT_EQ (record[9], (int16_t) (GetEffectDefaultMix (ModuleKinds::chorus) * 16256.0f)) << "the slot starts from the kind's mix";
    const std::vector<Sent> sent = rig.Drain();
    EXPECT_EQ (std::count_if (sent.begin(), sent.end(), [] (const Sent& s) { return s.IsRecordChunk() && s.B3() == ModuleKinds::effect; }),
               ModuleParameterHandlers::HasLoadHandler (ModuleKinds::effect) ? 1 : 0)
        << "the new record goes to the kernel";

    events.SetEffectType (6, 0, false, true, ModuleKinds::analogDualPhaser);
    record = rig.programs.GetRecord (6, 49, length);
    ASSERT_NE (record, nullptr);
    EXPECT_EQ ((record[11] >> 8) & 0xff, ModuleKinds::analogDualPhaser) << "the menu's pick";
    events.SetEffectType (7, 0, false, false, -1);
    EXPECT_EQ (rig.programs.GetRecord (7, 49, length), nullptr) << "a refresh of a slot without a record makes none";
}

// Here a record exists but is marked unused, so testing the pointer for null is not enough: word 3
// has to be looked at before the slot is read or refreshed.
TEST_F (UIEventManagerTest, AKindPickedForAnInsertTheProjectsProgramDoesNotUseMakesItPresentThere)
{
    // The project's own programs hold every insert record, unused ones with a
    // valid word of -1: a refresh leaves those alone, a pick makes the slot
    // present in the program the track plays and saves.
    events.SetProgramAccess (nullptr);
    // Without a program access given, the manager works on the project's own programs, which is
    // why the record is read from the rig's chunks below.
    ASSERT_EQ (events.GetProgramAccess()->RemoveModule (6, 49), 0);
    int length = 0;
    const int16_t* record = rig.chunks.GetModuleRecord (6, 49, length);
    ASSERT_NE (record, nullptr);
    ASSERT_EQ (record[3], -1);
    const float kindBefore = rig.handler.GetValue (P::insertEffect1Kind + 5);
    rig.Drain();
    EXPECT_FALSE (events.SetEffectType (6, 0, false, false, -1));
    EXPECT_EQ (record[3], -1);
    // The unused record still holds words, and copying them would change the shown kind to one the
    // track does not play.
    EXPECT_EQ (rig.handler.GetValue (P::insertEffect1Kind + 5), kindBefore) << "nothing is stored from an unused slot";
    EXPECT_TRUE (rig.Drain().empty());

    events.SetEffectType (6, 0, false, true, ModuleKinds::analogDualPhaser);
    // The pick writes into the same record, so the pointer taken before it shows the new state:
    // marked as used and holding the picked kind.
    EXPECT_NE (record[3], -1);
    EXPECT_EQ ((record[11] >> 8) & 0xff, ModuleKinds::analogDualPhaser);
    EXPECT_EQ (rig.handler.GetValue (P::insertEffect1Kind + 5), (float) (ModuleKinds::analogDualPhaser - ModuleKinds::bypass));
    // Gives the manager back the rig's programs, which the fixture's other parts expect.
    events.SetProgramAccess (&rig.programs);
}

// A record is sent under the instance its header names, so a wrong header would overwrite another
// module in the kernel. The sender therefore has to compare the header with the place the record
// is stored at.
TEST_F (UIEventManagerTest, AStoredRecordWhoseHeaderNamesAnotherInstanceIsNotSentAsThisOne)
{
    // Oscillator 1's place holding a record that says it is oscillator 2 (a damaged file).
    ASSERT_TRUE (rig.programs.Put (5, 1));
    ASSERT_TRUE (rig.programs.Put (5, 2));
    int length = 0;
    int16_t* record = rig.programs.GetRecord (5, 1, length);
    const int16_t* other = rig.programs.GetRecord (5, 2, length);
    // Word 1 carries the identity; taking it over from instance 2 makes the record at place 1
    // claim to be the other oscillator.
    record[1] = other[1];
    rig.Drain();
    events.SendProgramRecords (5);
    int oscillators = 0;
    // Counts records of the oscillators' kind on track 5, first chunks only. Were both sent, there
    // would be two under the same identity.
    for (const Sent& s : rig.Drain())
        if (s.IsRecordChunk() && s.B1() == 5 && s.B3() == ModuleInstanceTable::GetKind (2) && (s.message.words[2] >> 24) == 0)
            ++oscillators;
    EXPECT_EQ (oscillators, ModuleParameterHandlers::HasLoadHandler (ModuleInstanceTable::GetKind (2)) ? 1 : 0)
        << "only the record at its own place goes";
}

// A slot has two pages of knobs in the store, and both must show the same bypass and mix. The main
// pages lie effectKnobCount ids apart per track and the full pages 16, so track 4 needs 3 steps on
// either.
TEST_F (UIEventManagerTest, BothKnobPagesOfASlotHoldItsBypassAndMixAndTheFullPageSpansTheWord)
{
    // The stored knob values are what the kernel is given back after a send:
    // knobs 10 and 11 of either page are the slot's bypass and mix, and a
    // full-page knob reads its word over the whole scale, as the mapper writes it.
    ASSERT_TRUE (rig.programs.Put (4, 49));
    int length = 0;
    int16_t* record = rig.programs.GetRecord (4, 49, length);
    const int mainPage = P::insertEffect1Knob + P::effectKnobCount * 3;
    const int fullPage = P::insertEffect1SecondPage + 16 * 3;
    for (const int kind : { (int) ModuleKinds::chorus, (int) ModuleKinds::vocalFilter })
    {
        SCOPED_TRACE (kind);
        ASSERT_TRUE (events.SetEffectType (4, 0, false, true, kind) || ! ModuleParameterHandlers::HasLoadHandler (ModuleKinds::effect));
        record[EffectSlotRecord::bypassWord] = 1;
        // Neither the default nor a round fraction: 12000 / 16256 is about 0.738, so a page that
        // was not refreshed stands out.
        record[EffectSlotRecord::mixWord] = 12000;
        events.SetEffectType (4, 0, false, false, -1);
        for (const int page : { mainPage, fullPage })
        {
            EXPECT_EQ (rig.handler.GetValue (page + EffectKnobTable::bypassKnob), 1.0f);
            EXPECT_FLOAT_EQ (rig.handler.GetValue (page + EffectKnobTable::dryWetKnob), 12000.0f / 16256.0f);
        }
        // A kind may have nothing on the first full-page knob, shown by a negative column; using
        // that as index would read in front of the record.
        const int column = GetEffectKnobColumn (kind, 0, false);
        if (column >= 0)
        {
            EXPECT_FLOAT_EQ (rig.handler.GetValue (fullPage),
                             (float) record[column + EffectKnobTable::containerColumnOffset] / (float) EffectKnobTable::fullScale);
        }
    }
}

// Separates a pick, which writes a kind's extra defaults, from a refresh, which must not write
// them again.
TEST_F (UIEventManagerTest, APickedKindGetsItsExtraDefaultsAndARefreshKeepsTheUsersSettingsOfThem)
{
    ASSERT_TRUE (rig.programs.Put (4, 49));
    int length = 0;
    int16_t* record = rig.programs.GetRecord (4, 49, length);
    ASSERT_GE (length, 40);
    events.SetEffectType (4, 0, false, true, ModuleKinds::paramEq);
    // The band switches: low shelf, peak 1 and high shelf on, peak 2 off.
    EXPECT_EQ ((std::vector<int16_t> (record + 29, record + 33)), (std::vector<int16_t> { 1, 1, 0, 1 }));
    // Turns the first switch off and the third on, both against the defaults 1, 1, 0, 1. After the
    // refresh the words must read 0, 1, 1, 1; defaults written again would undo both changes.
    record[29] = 0;
    record[31] = 1;
    events.SetEffectType (4, 0, false, false, -1);
    EXPECT_EQ ((std::vector<int16_t> (record + 29, record + 33)), (std::vector<int16_t> { 0, 1, 1, 1 }));
}

namespace
{
/** An export that runs until it is told to finish or asked to stop. */
class HeldExport : public AudioExportTarget
{
public:
    // Notes its bank and pattern first, so the test can tell that the thread has really arrived
    // here, then polls every millisecond. A stop is counted by the thread's exit request, so an
    // export ended through `finish` does not add to it.
    bool ExportAudio (const juce::File&, int bank, int pattern) override
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            started.push_back ({ bank, pattern });
        }
        while (! juce::Thread::currentThreadShouldExit() && ! finish.load())
            juce::Thread::sleep (1);
        if (juce::Thread::currentThreadShouldExit())
            ++stopped;
        return true;
    }
    // Returns a copy made under the lock, as the export thread may be adding to the list at the
    // same moment.
    std::vector<std::pair<int, int>> Started()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return started;
    }
    // Set by the test and read by the export thread, hence atomic; the counter below goes the
    // other way.
    std::atomic<bool> finish { false };
    std::atomic<int> stopped { 0 };

private:
    std::mutex mutex;
    std::vector<std::pair<int, int>> started;
};
} // namespace

// Goes through the exporter's life: a start without an editor, a start that replaces a running
// export, a cancel, and an export that ends by itself. At most one export runs at a time, so each
// start has to stop the one before it.
TEST_F (UIEventManagerTest, AudioExportsStartStopAndReplaceEachOther)
{
    HeldExport target;
    FakeEditor editor;
    events.SetAudioExportTarget (&target);
    const juce::File file (juce::File (TestFolder().string()).getChildFile ("export.wav"));

    // No editor attached: the export renders nothing.
    events.StartAudioExport (file, 0, 0);
    ASSERT_NE (events.GetAudioExporter(), nullptr);
    // Waits for the thread to end by itself, which is quick because nothing is rendered; the
    // target would otherwise hold it until `finish` is set.
    ASSERT_TRUE (events.GetAudioExporter()->waitForThreadToExit (5000));
    EXPECT_FALSE (events.GetAudioExporter()->HasRendered());

    events.SetEditor (&editor);
    events.StartAudioExport (file, 1, 2);
    // The second start must meet an export that is already running. Without the wait, the thread
    // might be stopped before it reached the target, and the counts below would not hold.
    while (target.Started().empty())
        juce::Thread::sleep (1);
    // A second start stops the first before it begins.
    events.StartAudioExport (file, 3, -1);
    // Checked without waiting: when the start returns, the old thread has already ended.
    EXPECT_EQ (target.stopped.load(), 1);
    ASSERT_NE (events.GetAudioExporter(), nullptr);
    while (target.Started().size() < 2)
        juce::Thread::sleep (1);
    // -1 as pattern is passed on to the target unchanged, whereas -1 as bank starts nothing.
    EXPECT_EQ (target.Started(), (std::vector<std::pair<int, int>> { { 1, 2 }, { 3, -1 } }));

    // Bank -1 only cancels.
    events.StartAudioExport (file, -1, 0);
    EXPECT_EQ (target.stopped.load(), 2);
    EXPECT_EQ (events.GetAudioExporter(), nullptr);
    // Still two entries, so the cancelling call has not reached the target.
    EXPECT_EQ (target.Started().size(), 2u);

    // Set before the start, so this export returns at once and ends without a stop request. It
    // then counts as succeeded, and the finished exporter stays in place until it is stopped
    // explicitly.
    target.finish = true;
    events.StartAudioExport (file, 2, 5);
    ASSERT_TRUE (events.GetAudioExporter()->waitForThreadToExit (5000));
    EXPECT_TRUE (events.GetAudioExporter()->Succeeded());
    events.StopAudioExporter();
    EXPECT_EQ (events.GetAudioExporter(), nullptr);
    // The editor is a local that is destroyed before the fixture's rig, so the manager must not
    // keep pointing to it.
    events.SetEditor (nullptr);
}
