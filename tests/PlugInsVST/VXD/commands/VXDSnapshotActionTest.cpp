/*
 * Checks that undoable actions give back exact state, by running them against a rig that stands in
 * for the kernel and the host. A test takes "before", builds the action, makes the change and only
 * then performs it, because most of these actions read the old state while being built and treat
 * their first perform as already done. Undo then writes the old state back and keeps what it found
 * for the redo. A kit or track undo also starts a send to the kernel, so the tests let that send
 * finish before the next step. The rig's message queue is drained between steps so that each check
 * sees only the messages of the step before it.
 */
#include "UIEventManagerRig.h"

#include "VXD/commands/VXDLoadInstrumentAction.h"
#include "VXD/commands/VXDLoadKitAction.h"
#include "VXD/commands/VXDMemoryBlockAction.h"
#include "VXD/commands/VXDRecordAction.h"
#include "VXD/commands/VXDSampleLayerEditor.h"
#include "VXD/commands/VXDSampleLoadAction.h"
#include "VXD/commands/VXDSimpleAction.h"
#include "VXD/formats/PatternStore.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDKitSnapshotSource.h"
#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDProgramPreset.h"

#include "tests/support/ScriptedDialogService.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
using Lines = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

/** The kit's stored forms as plain bytes: what a test writes is what the snapshots must give back. */
struct FakeKitData : VXDKitSnapshotSource
{
    // Compared byte for byte by the tests, so the contents need no valid program format, only
    // values that differ between loads.
    Bytes globals;
    std::array<Bytes, 16> programs, samplePaths;

    // Writes a four-byte length and then the bytes, so Take knows where the block ends; Filled (5,
    // 5) becomes 9 bytes. An empty block is the length alone, which avoids a write from a vector
    // whose data pointer may be null.
    static bool Put (juce::OutputStream& out, const Bytes& bytes)
    {
        return out.writeInt ((int) bytes.size()) && (bytes.empty() || out.write (bytes.data(), bytes.size()));
    }
    static bool Take (juce::InputStream& in, Bytes& bytes)
    {
        const int size = in.readInt();
        // The length is checked before anything is allocated: 0 to 1048576 bytes are accepted, a
        // negative or larger value is refused.
        if (size < 0 || size > (1 << 20))
            return false;
        // Read into a local first, so a stream that ends early returns false and leaves the
        // caller's block as it was.
        Bytes read ((size_t) size);
        if (size > 0 && in.read (read.data(), size) != size)
            return false;
        bytes = std::move (read);
        return true;
    }
    bool WriteGlobalRecords (juce::OutputStream& out) override { return Put (out, globals); }
    bool ReadGlobalRecords (juce::InputStream& in) override { return Take (in, globals); }
    // The track index is zero-based and must lie in 0 to 15, since it goes straight into the
    // array.
    bool WriteTrackProgram (int t, juce::OutputStream& out) override { return Put (out, programs[(size_t) t]); }
    bool ReadTrackProgram (int t, juce::InputStream& in) override { return Take (in, programs[(size_t) t]); }
    bool WriteSamplePaths (int t, juce::OutputStream& out) override { return Put (out, samplePaths[(size_t) t]); }
    bool ReadSamplePaths (int t, juce::InputStream& in) override { return Take (in, samplePaths[(size_t) t]); }

    bool operator== (const FakeKitData& other) const
    {
        // Compares the contents only; the snapshot source base has no part in equality.
        return globals == other.globals && programs == other.programs && samplePaths == other.samplePaths;
    }
};

// Makes a repeatable pattern whose bytes step by 7 and wrap at 256. With seed 99 it runs 99, 106,
// 113 and reaches 4 at index 23 (99 + 161 = 260). Different seeds differ at each index, so a block
// from the wrong load can't pass for the right one.
Bytes Filled (size_t size, uint8_t seed)
{
    Bytes bytes (size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (uint8_t) (seed + i * 7);
    return bytes;
}

class SnapshotActionTest : public ::testing::Test
{
protected:
    SnapshotActionTest()
    {
        // Kit snapshots now go through the fake's byte blocks instead of the rig's own programs.
        // Tests that want the real programs set this source back to null.
        rig.events->SetKitSnapshotSource (&kit);
        rig.current.SetCurrentPreset (&project);
    }
    // The project is declared after the rig and so is destroyed before it; the pointer has to be
    // cleared while both still exist.
    ~SnapshotActionTest() override { rig.current.SetCurrentPreset (nullptr); }

    /** The whole state a kit load changes. */
    struct State
    {
        Bytes parameters;
        FakeKitData kit;
        std::array<NorvellPreset::AttributeTable, 16> attributes;
        bool operator== (const State& other) const
        {
            return parameters == other.parameters && kit == other.kit && attributes == other.attributes;
        }
    };
    // Takes deep copies of the parameter image, the kit bytes and the attributes of all 16 tracks,
    // so a captured state stays fixed while the fixture's own data goes on changing.
    State Capture()
    {
        State state;
        state.parameters.resize (VXDParameterStore::imageSize);
        rig.handler.GetStore().CopyImageTo (state.parameters.data(), state.parameters.size());
        state.kit.globals = kit.globals;
        state.kit.programs = kit.programs;
        state.kit.samplePaths = kit.samplePaths;
        for (int t = 0; t < 16; ++t)
            state.attributes[(size_t) t] = project.GetTrackAttributes (t);
        return state;
    }

    /** Every piece of the kit changed, as a load changes it. */
    void LoadAKit (uint8_t seed)
    {
        kit.globals = Filled (300, seed);
        for (int t = 0; t < 16; ++t)
        {
            // Each track gets its own length (1000 for track 0, 1015 for track 15) and its own
            // seed, so programs swapped between tracks or cut short show up in the comparison.
            kit.programs[(size_t) t] = Filled (1000 + (size_t) t, (uint8_t) (seed + t));
            kit.samplePaths[(size_t) t] = Filled (40, (uint8_t) (seed * 3 + t));
            // Removed before it is set again, so the attribute is made anew and not just
            // overwritten. An odd seed gives "Analog" and an even one "Sample", so loads 1 and 2
            // differ here too.
            project.RemoveTrackAttribute (t, "Generator", {}, false);
            project.SetTrackAttribute (t, "Generator", seed % 2 == 0 ? "Sample" : "Analog", false);
            project.SetTrackAttribute (t, "Name", "Drum " + juce::String (seed) + "/" + juce::String (t), false);
        }
        // Touches each 17th parameter with a value from 0.00 to 0.99 that depends on the seed: id
        // 17 becomes 0.18 for seed 1 and 0.19 for seed 2.
        for (int id = 0; id < 2983; id += 17)
            rig.handler.SetValue (id, (float) ((id + seed) % 100) / 100.0f);
    }

    /** The kernel takes what was sent and says so. */
    void KernelTakesTheReload()
    {
        // Drops what is already queued, reports all 16 tracks as ready (one bit per track), drops
        // the data sent in reply, and then waits until no send is pending. Without this a
        // following kit undo would be refused. The assertion ends only this helper, so the calling
        // test carries on after a failure here.
        rig.Drain();
        rig.events->OnTracksReady (0xffff);
        rig.Drain();
        rig.KernelSettles();
        ASSERT_TRUE (PumpUntil ([&] { return ! rig.events->IsSendPending(); }));
    }

    // Must stay the first member: history below binds to the undo manager inside it.
    UIEventManagerRig rig;
    FakeKitData kit;
    VXDPreset project { nullptr, juce::File (TestFolder().string()) };
    juce::UndoManager& history = rig.host.undoManager;
};
} // namespace

TEST_F (SnapshotActionTest, LoadKitUndoThenRedoGivesBackTheLoadedStateByteForByte)
{
    LoadAKit (1);
    const State before = Capture();
    // The constructor takes the "before" image, so it has to run between the two loads. Built
    // after the second load, it would hold the loaded state and the undo would change nothing.
    auto action = std::make_unique<VXDLoadKitAction> (*rig.events); // taken before the kit is read
    LoadAKit (2);
    const State loaded = Capture();
    // Guards the test itself: if both loads gave the same state, the later comparisons would prove
    // nothing.
    ASSERT_FALSE (loaded == before);
    ASSERT_TRUE (rig.events->PerformUndoableAction (std::move (action)));
    EXPECT_TRUE (Capture() == loaded) << "the first perform changes nothing";
    EXPECT_EQ (history.getUndoDescription(), "Load Kit");

    // Clears the messages of the perform, so the status text and the hold checked below can only
    // come from the undo.
    rig.Drain();
    ASSERT_TRUE (history.undo());
    EXPECT_TRUE (Capture() == before) << "the data, the attributes and the sample paths of before";
    EXPECT_TRUE (Capture().kit.samplePaths == before.kit.samplePaths);
    EXPECT_EQ (project.GetTrackAttribute (5, "Name"), "Drum 1/5");
    const auto undone = rig.Drain();
    EXPECT_EQ (UIEventManagerRig::StatusTexts (undone), (Lines { "*Undo Load Kit" }));
    EXPECT_TRUE (std::any_of (undone.begin(), undone.end(), [] (const Sent& s) { return s.IsHold (0); }))
        << "the kernel is asked for every track";
    // The undo has started a send of its own; it must be over before the redo runs.
    KernelTakesTheReload();

    ASSERT_TRUE (history.redo());
    EXPECT_TRUE (Capture() == loaded) << "exactly the state after the load";
    EXPECT_EQ (UIEventManagerRig::StatusTexts (rig.Drain()), (Lines { "*Redo Load Kit" }));
    KernelTakesTheReload();

    // Changed after the redo: the next undo keeps this state for its redo.
    project.SetTrackAttribute (3, "Name", "Renamed", false);
    // Together with the renamed track this makes the state differ from the one the redo restored.
    // If the action kept its first "after" image, the last redo would bring back the loaded state
    // and not this one.
    kit.samplePaths[3] = Filled (12, 99);
    const State changed = Capture();
    ASSERT_TRUE (history.undo());
    EXPECT_TRUE (Capture() == before);
    KernelTakesTheReload();
    ASSERT_TRUE (history.redo());
    EXPECT_TRUE (Capture() == changed);
}

TEST_F (SnapshotActionTest, AKitUndoWhileALoadRunsIsRefusedAndSaidSoWithNothingWrittenBack)
{
    LoadAKit (1);
    // Used directly, not through the history, so the return value of undo can be checked.
    VXDLoadKitAction action (*rig.events);
    LoadAKit (2);
    ASSERT_TRUE (action.perform());
    const State loaded = Capture();
    ASSERT_TRUE (rig.events->ReloadProject()); // a load is being sent
    rig.Drain();
    // A refusal must leave the action usable: the same object is undone successfully below, once
    // the kernel has settled.
    EXPECT_FALSE (action.undo()) << "not reported as done";
    EXPECT_TRUE (Capture() == loaded);
    EXPECT_EQ (UIEventManagerRig::StatusTexts (rig.Drain()), (Lines { VXDUndoHistory::undoRefusedText }));
    KernelTakesTheReload();
    EXPECT_TRUE (action.undo()) << "once the load is over";
}

TEST_F (SnapshotActionTest, AnInstrumentUndoReloadsOnlyItsTracksAtOnce)
{
    LoadAKit (1);
    const State before = Capture();
    // Built for two tracks, 2 and 9, counted from zero. As with the kit action, their old programs
    // and attributes are taken here, before the swap.
    VXDLoadInstrumentAction<1> swap (*rig.events, 2, 9);
    std::swap (kit.programs[2], kit.programs[9]);
    project.SetTrackAttribute (2, "Name", "Swapped", false);
    // Changed after the action was built, so a snapshot wider than the two tracks would put the
    // old program back and fail the check below.
    kit.programs[4] = Filled (5, 5); // another track: not the action's
    ASSERT_TRUE (swap.perform());
    rig.Drain();

    ASSERT_TRUE (swap.undo());
    EXPECT_EQ (kit.programs[2], before.kit.programs[2]);
    EXPECT_EQ (kit.programs[9], before.kit.programs[9]);
    EXPECT_EQ (project.GetTrackAttribute (2, "Name"), "Drum 1/2");
    EXPECT_EQ (kit.programs[4], Filled (5, 5)) << "only the action's tracks go back";
    std::vector<int> held;
    // The low seven bits of the byte carry the track number counted from one, so tracks 2 and 9
    // appear as 3 and 10. Collecting the holds in order also shows a repeated or extra request.
    for (const Sent& s : rig.Drain())
        if (s.Opcode() == KernelOpcode::trackHold)
            held.push_back (s.B1() & 0x7f);
    EXPECT_EQ (held, (std::vector<int> { 3, 10 })) << "both tracks in one request, no retries";
    EXPECT_EQ (rig.events->GetSendState(), VXDUIEventManager::sendingTrackPair);

    // The form for a single track. Its track 6 is not in the pair, yet its undo is refused: what
    // counts is that a send is running, not which tracks it covers.
    VXDLoadInstrumentAction<0> one (*rig.events, 6);
    EXPECT_EQ (one.GetName(), "Load Instrument");
    ASSERT_TRUE (one.perform());
    EXPECT_FALSE (one.undo()) << "the pair is still being sent";
}

TEST_F (SnapshotActionTest, TheProjectProgramsComeBackWholeFromAKitSnapshot)
{
    // The snapshots take the programs the project stores, the ones edited and played.
    VXDPresetChunkManager& programs = rig.chunks;
    // With both pointers null the manager falls back to the rig's own programs, as the two checks
    // below confirm. The snapshot then goes through real program data instead of the fixture's
    // byte blocks.
    rig.events->SetProgramAccess (nullptr);
    rig.events->SetKitSnapshotSource (nullptr);
    ASSERT_EQ (rig.events->GetProgramAccess(), &programs);
    ASSERT_EQ (rig.events->GetKitSnapshotSource(), &programs);
    // Serializes one track program, counted from zero, and the global records as separate blocks,
    // so one comparison covers both.
    auto bytesOf = [&] (int track) {
        juce::MemoryOutputStream out;
        programs.WriteTrackProgram (track, out);
        juce::MemoryOutputStream globals;
        programs.WriteGlobalRecords (globals);
        return std::make_pair (Bytes ((const uint8_t*) out.getData(), (const uint8_t*) out.getData() + out.getDataSize()),
                               Bytes ((const uint8_t*) globals.getData(), (const uint8_t*) globals.getData() + globals.getDataSize()));
    };
    const auto before = bytesOf (4);
    VXDLoadKitAction action (*rig.events);
    // These calls count tracks from one, so 5 is the track that bytesOf (4) reads.
    ASSERT_GE (programs.AddConnection (5, 1, 0, 10, 0, 9000), 0);
    ASSERT_EQ (programs.AddModule (5, 16), 0);
    int length = 0;
    // Track 0 stands for the global records. Writing through the returned pointer changes the
    // stored record itself, so the global half of the snapshot has something to restore.
    programs.GetRecord (0, 1161, length)[8] = 1234;
    const auto loaded = bytesOf (4);
    ASSERT_NE (loaded, before);
    ASSERT_TRUE (action.perform());
    ASSERT_TRUE (action.undo());
    EXPECT_EQ (bytesOf (4), before);
    KernelTakesTheReload();
    // The second perform of the same action is the redo: it writes back the state that the undo
    // found.
    ASSERT_TRUE (action.perform());
    EXPECT_EQ (bytesOf (4), loaded);
    rig.events->SetProgramAccess (nullptr);
    rig.events->SetKitSnapshotSource (nullptr);
}

TEST_F (SnapshotActionTest, AMemoryBlockActionTakesAFreshAfterImageAtEveryUndo)
{
    Bytes block = Filled (5000, 1);
    const Bytes before = block;
    // Given the old bytes and a pointer to the live block. Undo and redo write through that
    // pointer, so the block must not be resized or moved while the action can still run.
    auto action = std::make_unique<VXDMemoryBlockAction> (*rig.events, before.data(), before.size(), block.data(), block.size(),
                                                         "Erase Pattern", true);
    // The history takes ownership below; this plain pointer stays valid only while the history
    // keeps the action.
    auto* erase = action.get();
    std::fill (block.begin() + 100, block.begin() + 900, 0); // the erase
    const Bytes erased = block;
    ASSERT_TRUE (rig.events->PerformUndoableAction (std::move (action)));
    EXPECT_EQ (block, erased);
    rig.Drain();

    ASSERT_TRUE (history.undo());
    EXPECT_EQ (block, before);
    auto sent = rig.Drain();
    // Comes from the last constructor argument being true. The "Copy" action below passes false,
    // and its undo sends no lane command.
    EXPECT_EQ (UIEventManagerRig::LaneCommands (sent), (std::vector<std::pair<int, int>> { { 16, 39 } }));
    EXPECT_EQ (UIEventManagerRig::StatusTexts (sent), (Lines { "*Undo\nErase Pattern" }));
    ASSERT_TRUE (history.redo());
    EXPECT_EQ (block, erased);
    EXPECT_EQ (UIEventManagerRig::StatusTexts (rig.Drain()), (Lines { "*Redo\nErase Pattern" }));

    // Lies outside the erased range of 100 to 899 and held 9 before (1 + 3000 * 7, wrapped at
    // 256). The undo must therefore restore the whole block, and the redo must bring back 42.
    block[3000] = 42; // changed after the redo
    const Bytes changed = block;
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (block, before);
    ASSERT_TRUE (history.redo());
    EXPECT_EQ (block, changed) << "the second undo kept the state it found";

    erase->SetName ("Erase Bank");
    EXPECT_EQ (erase->GetName(), "Erase Bank");
    VXDMemoryBlockAction quiet (*rig.events, before.data(), before.size(), block.data(), block.size(), "Copy", false);
    rig.Drain();
    ASSERT_TRUE (quiet.undo());
    EXPECT_TRUE (UIEventManagerRig::LaneCommands (rig.Drain()).empty());
}

TEST_F (SnapshotActionTest, ARecordingPassUndoesToTheKernelsSnapshotAndOpensItsOwnTransaction)
{
    VXDPatternRecallInfoReader& store = rig.chunks.GetPatternReader();
    // A copy taken before the steps are written. The store is the live data, so a pointer into it
    // would show the recorded notes as well.
    std::vector<uint8_t> snapshot (store.GetData(), store.GetData() + PatternStore::byteCount);
    store.SetStepVelocity (0, 0, 4, 2, 110); // recorded
    store.SetStepVelocity (3, 15, 63, 15, 90);
    // Set only around the perform, so that the host looks as it does during a recording; undo and
    // redo run with the pass over.
    rig.host.recordingPass = true;
    ASSERT_TRUE (rig.events->PerformUndoableAction (std::make_unique<VXDRecordAction> (*rig.events, snapshot.data(), store)));
    rig.host.recordingPass = false;
    EXPECT_EQ (history.getUndoDescription(), "Record Session");
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (store.GetStepVelocity (0, 0, 4, 2), 0);
    EXPECT_EQ (store.GetStepVelocity (3, 15, 63, 15), 0);
    // Compares the whole store, which also catches a change outside the two steps read above.
    EXPECT_EQ (std::memcmp (store.GetData(), snapshot.data(), PatternStore::byteCount), 0);
    ASSERT_TRUE (history.redo());
    EXPECT_EQ (store.GetStepVelocity (0, 0, 4, 2), 110);
}

TEST_F (SnapshotActionTest, AParameterChangeIsUndoneAndRedoneOnlyAfterItHappened)
{
    // The value is set before the action exists, as when a control has already been moved. The
    // action gets the parameter id, the new value and the old one, and its first perform sends
    // nothing.
    rig.handler.SetValue (3, 0.8f);
    auto action = std::make_unique<VXDSimpleAction> (3, 0.8f, 0.2f, *rig.events);
    EXPECT_FALSE (action->IsStepEdit());
    rig.Drain();
    ASSERT_TRUE (rig.events->PerformUndoableAction (std::move (action)));
    EXPECT_TRUE (rig.Drain().empty()) << "the move has happened: nothing sent again";
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (rig.handler.GetValue (3), 0.2f);
    auto sent = rig.Drain();
    ASSERT_FALSE (sent.empty());
    EXPECT_EQ (sent[0].Opcode(), KernelOpcode::Long (KernelOpcode::setParameter));
    EXPECT_EQ (sent[0].Header() >> 24, 4u) << "of the kernel flags only f2";
    const auto texts = UIEventManagerRig::StatusTexts (sent);
    ASSERT_EQ (texts.size(), 1u);
    // Tests only how the text begins; what follows the line break is left open.
    EXPECT_EQ (texts[0].rfind ("Undo Change\n", 0), 0u);
    ASSERT_TRUE (history.redo());
    EXPECT_EQ (rig.handler.GetValue (3), 0.8f);
}

namespace
{
/** Sample editing as the sample load's undo sees it. */
struct FakeLayers : VXDSampleLayerEditor
{
    // Keyed by track and layer. A missing key means an empty layer, which GetLayerSampleFile
    // reports as an empty file.
    std::map<std::pair<int, int>, juce::File> files;
    Lines log;
    // Accepts any file without opening it, so the tests can use text files named as samples. The
    // log keeps the order of calls, which the first load checks: the sample first, then the
    // envelope fit.
    bool SetLayerSample (int track, int layer, int type, const juce::File& file, bool, bool) override
    {
        files[{ track, layer }] = file;
        log.push_back ("load " + std::to_string (track) + "/" + std::to_string (layer) + " type " + std::to_string (type) + " "
                       + file.getFileName().toStdString());
        return true;
    }
    bool UnloadSample (int track, int layer) override
    {
        files.erase ({ track, layer });
        log.push_back ("unload " + std::to_string (track) + "/" + std::to_string (layer));
        return true;
    }
    void FitEnvelopesToSampleLength (int track) override { log.push_back ("fit " + std::to_string (track)); }
    juce::File GetLayerSampleFile (int track, int layer) override
    {
        const auto found = files.find ({ track, layer });
        return found != files.end() ? found->second : juce::File();
    }
};
} // namespace

TEST_F (SnapshotActionTest, ASampleLoadIsItsOwnFirstPerformAndItsUndoPutsBackWhatTheLayerHeld)
{
    FakeLayers layers;
    rig.events->SetSampleLayerEditor (&layers);
    const juce::File folder (TestFolder().string());
    const juce::File kick = folder.getChildFile ("kick.wav"), snare = folder.getChildFile ("snare.wav");
    // The files have to exist on disk, because the undo looks for the old file before it loads it
    // back.
    ASSERT_TRUE (kick.replaceWithText ("x"));
    ASSERT_TRUE (snare.replaceWithText ("x"));
    FakeEditor editor;
    rig.events->SetEditor (&editor);

    // Into a layer that held nothing (while a recording runs: it is loaded all the same);
    // its undo empties the layer again.
    rig.host.recordingPass = true;
    // Unlike the other actions, this one does the work in its first perform: the log is empty
    // before this call and holds the load and the fit after it.
    ASSERT_TRUE (rig.events->PerformUndoableAction (std::make_unique<VXDSampleLoadAction> (
        *rig.events, VXDSampleLoadAction::Request { 4, 1, false, true, kick })));
    rig.host.recordingPass = false;
    EXPECT_EQ (layers.log, (Lines { "load 4/1 type 3 kick.wav", "fit 4" }));
    EXPECT_TRUE (history.canUndo()) << "in the pass's transaction";
    rig.Drain();
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (layers.GetLayerSampleFile (4, 1), juce::File());
    EXPECT_EQ (UIEventManagerRig::StatusTexts (rig.Drain()), (Lines { "*Undo Load sample" }));
    // The editor was set before the load, so the list covers the perform and the undo together:
    // track 4 twice.
    EXPECT_EQ (editor.refreshed, (std::vector<int> { 4, 4 })) << "the editor shows the track again, no refresh message";
    ASSERT_TRUE (history.redo());
    EXPECT_EQ (layers.GetLayerSampleFile (4, 1), kick);
    EXPECT_EQ (UIEventManagerRig::StatusTexts (rig.Drain()), (Lines { "*Redo Load sample" }));

    // Over a sample whose file has gone since: said in a box, the current sample stays.
    ScriptedDialogService dialogs;
    // Takes the place of the dialog service until the end of the test, so the error box is
    // recorded and not shown.
    platform::ScopedDialogService scoped (dialogs);
    ASSERT_TRUE (rig.events->PerformUndoableAction (std::make_unique<VXDSampleLoadAction> (
        *rig.events, VXDSampleLoadAction::Request { 4, 1, false, true, snare })));
    // The layer now holds the snare and the action remembers the kick as the old file; deleting
    // the kick leaves the undo nothing to load.
    ASSERT_TRUE (kick.deleteFile());
    // Emptied so that an empty log after the undo proves that the layer was neither loaded nor
    // unloaded.
    layers.log.clear();
    ASSERT_TRUE (history.undo());
    EXPECT_TRUE (layers.log.empty());
    EXPECT_EQ (layers.GetLayerSampleFile (4, 1), snare);
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].title, "Error");
    EXPECT_EQ (dialogs.messageBoxes[0].message, "Can not find file");

    // An unload names itself so.
    VXDSampleLoadAction unload (*rig.events, VXDSampleLoadAction::Request { 4, 1, false, false, juce::File() });
    EXPECT_EQ (unload.GetName(), "Unload sample");
    // The old file is read from the layer when the action is built, so it is the snare that the
    // failed undo left in place.
    EXPECT_EQ (unload.GetOldFile(), snare);
    // The editor and the layers are locals of this test while the rig belongs to the fixture and
    // outlives them, so both pointers are cleared here.
    rig.events->SetEditor (nullptr);
    rig.events->SetSampleLayerEditor (nullptr);
}

TEST_F (SnapshotActionTest, AProgramEditIsUndoneAfterTheProjectWasSentAndTheUndoneProgramIsWhatPlays)
{
    // The project's own programs: the edit, the send, the snapshot and the undo all meet the one program.
    rig.events->SetProgramAccess (nullptr);
    rig.events->SetKitSnapshotSource (nullptr);
    // Track 3 counted from one. The same track is 2 in the action below and bit 2 in the ready
    // mask.
    VXDProgramPreset& program = *rig.chunks.GetTrackProgram (3);
    const std::vector<uint8_t> before = program.Serialize();
    int length = 0;
    // Points into the live program and is read again after the undo, so the check also depends on
    // the undo writing the record in place.
    const int16_t* insert = program.GetRecord (49, length);
    ASSERT_NE (insert, nullptr);
    const int kindBefore = ModuleRecordHeader::GetKind (insert + EffectSlotRecord::nestedFirstWord);
    ASSERT_NE (kindBefore, 23);

    // Built before the effect and the connection are changed, so its snapshot holds the unedited
    // program.
    VXDLoadInstrumentAction<0> action (*rig.events, 2);
    ASSERT_TRUE (rig.events->SetEffectType (3, 0, false, true, 23)) << "the bit crusher on track 3's first insert";
    ASSERT_GE (rig.events->AddConnection (3, 1, 0, 10, 0), 0);
    const std::vector<uint8_t> edited = program.Serialize();
    ASSERT_NE (edited, before);

    // A whole-project send plays the edited program and leaves it as it is.
    ASSERT_TRUE (rig.events->ReloadProject());
    KernelTakesTheReload();
    EXPECT_EQ (program.Serialize(), edited);

    ASSERT_TRUE (action.perform());
    ASSERT_TRUE (action.undo());
    EXPECT_EQ (program.Serialize(), before);
    EXPECT_EQ (ModuleRecordHeader::GetKind (insert + EffectSlotRecord::nestedFirstWord), kindBefore);
    // The track's reload sends the program as it was.
    rig.Drain();
    // Reports only this track as ready. The program data must follow in reply, marked with track
    // number 3.
    rig.events->OnTracksReady (1u << 2);
    bool trackSent = false;
    for (const Sent& s : rig.Drain())
        trackSent = trackSent || (s.IsRecordChunk() && s.B1() == 3);
    EXPECT_TRUE (trackSent);
    // The ready report has already been made above, so only the rest of the settling is left to do
    // before the redo.
    rig.KernelSettles();
    ASSERT_TRUE (PumpUntil ([&] { return ! rig.events->IsSendPending(); }));
    ASSERT_TRUE (action.perform());
    EXPECT_EQ (program.Serialize(), edited) << "the redo brings the edit back";
}

TEST_F (SnapshotActionTest, AGlobalEffectEditIsUndoneAfterTheProjectWasSentAndTheUndoneRecordsAreWhatPlays)
{
    // The project's own global records: the edit, the send, the snapshot and the undo all meet them.
    rig.events->SetProgramAccess (nullptr);
    rig.events->SetKitSnapshotSource (nullptr);
    // Hides the fixture's member of the same name: from here on, "project" means the rig's own
    // project preset.
    VXDProjectPreset& project = rig.chunks.GetProjectPreset();
    // Copies the words of both records into one vector, so the results stay comparable after the
    // records change.
    auto records = [&] {
        std::vector<int16_t> words;
        for (const int instance : { 1164, 1166 })
        {
            const auto record = project.GetStoredRecordWords (instance);
            words.insert (words.end(), record.begin(), record.end());
        }
        return words;
    };
    auto kindOf = [&] (int instance) {
        return ModuleRecordHeader::GetKind (project.GetStoredRecordWords (instance).data() + EffectSlotRecord::nestedFirstWord);
    };
    const std::vector<int16_t> before = records();
    ASSERT_EQ (kindOf (1164), ModuleKinds::bypass);
    ASSERT_EQ (kindOf (1166), ModuleKinds::bypass);

    VXDLoadKitAction action (*rig.events);
    // Track 0 addresses the project's global effects. Slot 0 is record 1164 and slot 2 is record
    // 1166, the two that records() reads.
    ASSERT_TRUE (rig.events->SetEffectType (0, 0, false, true, ModuleKinds::bitCrusher)) << "the first master effect";
    ASSERT_TRUE (rig.events->SetEffectType (0, 2, false, true, ModuleKinds::delay)) << "the first return";
    EXPECT_EQ (kindOf (1164), ModuleKinds::bitCrusher);
    EXPECT_EQ (kindOf (1166), ModuleKinds::delay);
    const std::vector<int16_t> edited = records();

    // A whole-project send plays the edited records and leaves them as they are.
    ASSERT_TRUE (rig.events->ReloadProject());
    KernelTakesTheReload();
    EXPECT_EQ (records(), edited);
    // The parameter holds the kind as a distance from bypass, so the 0.0 expected after the undo
    // means bypass.
    EXPECT_EQ (rig.handler.GetValue (P::masterEffect1Kind), (float) (ModuleKinds::bitCrusher - ModuleKinds::bypass));
    EXPECT_EQ (rig.handler.GetValue (P::returnEffect1Kind), (float) (ModuleKinds::delay - ModuleKinds::bypass));

    ASSERT_TRUE (action.perform());
    ASSERT_TRUE (action.undo());
    EXPECT_EQ (records(), before);
    // Lets the undo's send run to its end, since the checks below are about what that send leaves
    // in the records and the parameters.
    KernelTakesTheReload();
    EXPECT_EQ (records(), before) << "the send after the undo plays the records as they were";
    EXPECT_EQ (rig.handler.GetValue (P::masterEffect1Kind), 0.0f);
    EXPECT_EQ (rig.handler.GetValue (P::returnEffect1Kind), 0.0f);
    ASSERT_TRUE (action.perform());
    EXPECT_EQ (records(), edited) << "the redo brings the edit back";
}
