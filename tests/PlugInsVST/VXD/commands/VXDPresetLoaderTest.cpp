/*
 * Checks loads, saves and instrument moves from the event manager's request to the last progress
 * report, and the service that reads and writes the projects. A load runs on the loader's thread;
 * when it changes tracks, its event makes the manager hold them and wait for OnTracksReady(), and
 * the tests play the kernel's part by calling it. FakeLoads replaces the service in the
 * PresetLoaderTest and LibraryInstrumentLoadTest cases, while the FilterManagerLoadServiceTest
 * cases use the real one on files in a test folder. Loader and manager share a busy state that
 * refuses a second request until the first is done.
 */
#include "UIEventManagerRig.h"
#include "tests/PlugInsVST/VXD/storage/StorageTestFolder.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJGuiMessageWithMultipleString.h"
#include "VXD/commands/VXDFilterManagerLoadService.h"
#include "VXD/commands/VXDPresetLoadService.h"
#include "VXD/commands/VXDPresetLoader.h"
#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/formats/PatternStore.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/commands/VXDKernelEventDispatcher.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetManager.h"
#include "platform/folders/RegistryKey.h"
#include "VXD/storage/VXDProjectSamples.h"
#include "VXD/storage/NorvellPresetFilterManagerListener.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
/** Loads that succeed or fail as a test says, and report as the real ones do. */
struct FakeLoads : VXDPresetLoadService
{
    explicit FakeLoads (VXDPresetFilterManager& current) : currentProject (current) {}

    // Most tests here pass -1 for the current preset; with index 0 it gives the same object.
    // Another index, such as 7, finds nothing, which is how a test asks for a missing preset. The
    // preview copy comes from the source given, so a null source has none.
    NorvellPreset* FindPreset (VXDPresetFilterManager* source, int presetIndex) override
    {
        if (presetIndex == previewCopyIndex)
            return source != nullptr ? source->GetPreviewCopy() : nullptr;
        return presetIndex == currentPresetIndex || presetIndex == 0 ? &preset : nullptr;
    }
    bool MakeCurrentPreset (NorvellPreset&) override { return Report ("project"); }
    bool LoadKit (NorvellPreset&, bool clear) override { return Report (clear ? "kit cleared" : "kit"); }
    // Records the call and raises no event, unlike the kit and project loads: reading patterns
    // changes no track, so the manager has nothing to send and is free once the work ends.
    bool LoadPresetData (NorvellPreset&) override
    {
        calls.push_back ("patterns");
        return succeed;
    }
    bool LoadBankData (NorvellPreset&, int from, int to) override
    {
        calls.push_back ("bank " + std::to_string (from) + " " + std::to_string (to));
        return succeed;
    }
    // The banks come as a pair before the patterns: "pattern 0 2 4 5" copies bank 0, pattern 4 to
    // bank 2, pattern 5.
    bool LoadPatternData (NorvellPreset&, int fb, int tb, int fp, int tp) override
    {
        calls.push_back ("pattern " + std::to_string (fb) + " " + std::to_string (tb) + " " + std::to_string (fp) + " "
                         + std::to_string (tp));
        return succeed;
    }

    bool CopyInstrumentFromPreset (NorvellPreset&, int from, int to) override
    {
        calls.push_back ("instrument " + std::to_string (from) + " " + std::to_string (to));
        // The event names the destination only, with -1 for the second track, which leads the
        // manager to send a single track. A failed read raises no event, so nothing is sent.
        if (succeed)
            currentProject.HandlePresetManagerEvent (NorvellPresetFilterManagerListener::instrumentsChanged, to, -1, &preset);
        return succeed;
    }

    bool CopyInstrument (int a, int b) override
    {
        calls.push_back ("copy " + std::to_string (a) + " " + std::to_string (b));
        if (succeed)
            currentProject.HandlePresetManagerEvent (NorvellPresetFilterManagerListener::instrumentsChanged, b, -1, &preset);
        return succeed;
    }
    bool SwapInstruments (int a, int b) override
    {
        calls.push_back ("swap " + std::to_string (a) + " " + std::to_string (b));
        // Both tracks are named because both have changed; the manager then sends them as a pair.
        // A move does the same, since it empties its source.
        if (succeed)
            currentProject.HandlePresetManagerEvent (NorvellPresetFilterManagerListener::instrumentsChanged, a, b, &preset);
        return succeed;
    }

    bool MoveInstrument (int a, int b, int generator) override
    {
        calls.push_back ("move " + std::to_string (a) + " " + std::to_string (b) + " " + std::to_string (generator));
        if (succeed)
            currentProject.HandlePresetManagerEvent (NorvellPresetFilterManagerListener::instrumentsChanged, a, b, &preset);
        return succeed;
    }
    bool PrepareSave (NorvellPreset&, bool copySamples, bool tag) override
    {
        // Each flag adds its word to the record, so one string shows which options the manager
        // passed: "prepare samples tagged" has both, "prepare" neither.
        calls.push_back (std::string ("prepare") + (copySamples ? " samples" : "") + (tag ? " tagged" : ""));
        return succeed;
    }
    bool WriteProject (NorvellPreset&, bool notify) override
    {
        calls.push_back (notify ? "write notified" : "write");
        return succeed;
    }

    // Shared by the project and kit loads, which replace every track. The call is recorded before
    // success is looked at, so a failed load still shows in the list; only a successful one raises
    // the event that starts the send of the whole project.
    bool Report (const std::string& call)
    {
        calls.push_back (call);
        if (succeed)
            currentProject.HandlePresetManagerEvent (NorvellPresetFilterManagerListener::currentProjectReplaced, 0, 0, &preset);
        return succeed;
    }

    // The filter manager belongs to the rig, so the rig has to outlive this object.
    VXDPresetFilterManager& currentProject;
    NorvellPreset preset { nullptr, "Project", juce::File() };
    std::vector<std::string> calls;
    // One switch for all the calls: when it is false, the first step of a job already fails.
    bool succeed = true;
};

/** The progress reports (type 40) the editor heard: text and fraction. */
struct ProgressListener : NJGuiMessageListener
{
    void guiMessageReceived (int, NJGuiMessage* message) override
    {
        const auto* withText = dynamic_cast<NJGuiMessageWithMultipleString*> (message);
        if (withText == nullptr)
            return;
        // The fraction travels as the bits of a float inside an integer argument. Copying the
        // bytes gets it back unchanged, where a plain conversion would turn the bits of 1.0 into a
        // number above a billion.
        const auto bits = (uint32_t) withText->GetIntOr (0, 0);
        float fraction = 0.0f;
        std::memcpy (&fraction, &bits, sizeof (fraction));
        reports.emplace_back (withText->GetStrings()[0].toStdString(), fraction);
    }
    // Looks for the whole text at any place in the reports, since other reports come before and
    // after it.
    bool Heard (const std::string& text) const
    {
        for (const auto& r : reports)
            if (r.first == text)
                return true;
        return false;
    }
    std::vector<std::pair<std::string, float>> reports;
};

class PresetLoaderTest : public ::testing::Test
{
protected:
    PresetLoaderTest()
    {
        rig.events->SetLoadService (&loads);
        editor.messenger.AddGuiMessageListener (NJGuiMessageType::progress, &progress);
        rig.events->SetEditor (&editor);
    }
    ~PresetLoaderTest() override
    {
        // The loader's thread goes first, because it may still be using the fake loads and
        // reporting to the editor. After that the editor and its listener can be detached; both
        // are destroyed before the rig.
        rig.events->StopRunningLoader();
        rig.events->SetEditor (nullptr);
        editor.messenger.RemoveGuiMessageListener (NJGuiMessageType::progress, &progress);
    }

    /** The kernel holds every track and takes the send that follows. */
    void KernelTakesTheSend()
    {
        // OnTracksReady() answers a hold, so the send must have begun before it is called. A
        // failed ASSERT leaves this helper only, and the calling test goes on.
        ASSERT_TRUE (PumpUntil ([&] { return rig.events->GetSendState() == VXDUIEventManager::sendingProject; }));
        rig.Drain();
        // One bit for each of the 16 tracks, as a project or a kit replaces them all.
        rig.events->OnTracksReady (0xffff);
        rig.Drain();
        rig.KernelSettles();
    }

    /** The loader's thread has ended and its last report (-1) has reached the editor. */
    bool LoaderEnds()
    {
        // The end of the thread is not enough: its last report still has to come through the
        // message loop, so both are waited for. A test that runs a second load must clear the
        // reports first, or the -1 left by the earlier load would count as the new one's end.
        return PumpUntil (
            [&] {
                return rig.events->GetLoaderThread() != nullptr && ! rig.events->GetLoaderThread()->isThreadRunning()
                    && ! progress.reports.empty() && progress.reports.back().second == -1.0f;
            },
            5000);
    }

    // The rig stands first because the fake loads refer to its filter manager; members are
    // destroyed in the reverse order.
    UIEventManagerRig rig;
    FakeLoads loads { rig.current };
    FakeEditor editor;
    ProgressListener progress;
};
} // namespace

TEST_F (PresetLoaderTest, AKitLoadSaysWhatItLoadsSendsTheTracksAndLeavesOneUndoableLoad)
{
    ASSERT_TRUE (rig.events->LoadPreset (VXDPresetLoader::kitKind, -1, nullptr, false));
    // While its tracks are on their way nothing else may load.
    EXPECT_FALSE (rig.events->LoadPreset (VXDPresetLoader::projectKind, -1, nullptr, false));
    EXPECT_FALSE (rig.events->LoadPreset (VXDPresetLoader::kitKind, 0, nullptr, false));

    KernelTakesTheSend();
    ASSERT_TRUE (LoaderEnds());
    // The undoable action is made on the message loop, and may come after the loader has ended, so
    // it gets a wait of its own.
    ASSERT_TRUE (PumpUntil ([&] { return ! rig.host.performedNames.empty(); }));
    PumpMessages();

    EXPECT_EQ (loads.calls, (std::vector<std::string> { "kit" }));
    EXPECT_EQ (rig.host.performedNames, (std::vector<std::string> { "Load Kit" }));
    // The preset has not been renamed, and the text calls it "New Project". The next test gives it
    // a name and sees that name in the text.
    EXPECT_TRUE (progress.Heard ("Loading Kit from New Project"));
    EXPECT_EQ (progress.reports.front(), (std::pair<std::string, float> { "Loading...", 0.0f }));
    EXPECT_TRUE (rig.events->GetLoaderThread()->WorkSucceeded());
    EXPECT_EQ (rig.events->GetLoadBusy(), 0);
}

TEST_F (PresetLoaderTest, LoadKindsNameThePresetAndTakeTheirOwnRead)
{
    // The kind selects both the read and the wording, and the clear flag reaches the kit load
    // only. Each round empties the calls and the reports, so that it is judged by its own.
    loads.preset.Rename ("Deep House");
    struct Case
    {
        int kind;
        bool clear;
        const char* call;
        const char* text;
    };
    for (const Case& c : { Case { VXDPresetLoader::projectKind, false, "project", "Loading Preset Deep House" },
                           Case { VXDPresetLoader::kitKind, true, "kit cleared", "Loading Kit from Deep House" } })
    {
        SCOPED_TRACE (c.text);
        loads.calls.clear();
        progress.reports.clear();
        ASSERT_TRUE (rig.events->LoadPreset (c.kind, -1, nullptr, c.clear));
        KernelTakesTheSend();
        ASSERT_TRUE (LoaderEnds());
        PumpMessages();
        EXPECT_EQ (loads.calls, (std::vector<std::string> { c.call }));
        EXPECT_TRUE (progress.Heard (c.text));
        EXPECT_EQ (rig.events->GetLoadBusy(), 0);
    }
}

TEST_F (PresetLoaderTest, APatternLoadFreesTheManagerWhenItsWorkEndsSoTheNextLoadIsTaken)
{
    ASSERT_TRUE (rig.events->LoadPreset (VXDPresetLoader::patternsKind, -1, nullptr, false));
    // No KernelTakesTheSend() before this: a pattern read sends no tracks, and waiting for a send
    // would run into the time limit.
    ASSERT_TRUE (LoaderEnds());
    ASSERT_TRUE (PumpUntil ([&] { return rig.events->GetLoadBusy() == 0; }));
    EXPECT_TRUE (progress.Heard ("Loading Patterns from New Project"));
    EXPECT_TRUE (rig.host.performedNames.empty()); // no undo snapshot of a pattern read

    // The next load is not refused.
    progress.reports.clear();
    ASSERT_TRUE (rig.events->LoadPreset (VXDPresetLoader::projectKind, -1, nullptr, false));
    KernelTakesTheSend();
    ASSERT_TRUE (LoaderEnds());
    EXPECT_EQ (loads.calls, (std::vector<std::string> { "patterns", "project" }));
}

TEST_F (PresetLoaderTest, AFailedReadEndsTheLoadWithNoActionAndTheManagerFree)
{
    loads.succeed = false;
    // Each round also proves the one before it, since a manager still busy would refuse the next
    // load. The send state stays idle because a failed read raises no event.
    for (const int kind : { (int) VXDPresetLoader::projectKind, (int) VXDPresetLoader::kitKind, (int) VXDPresetLoader::patternsKind })
    {
        SCOPED_TRACE (kind);
        progress.reports.clear();
        ASSERT_TRUE (rig.events->LoadPreset (kind, -1, nullptr, false));
        ASSERT_TRUE (LoaderEnds());
        ASSERT_TRUE (PumpUntil ([&] { return rig.events->GetLoadBusy() == 0; }));
        EXPECT_FALSE (rig.events->GetLoaderThread()->WorkSucceeded());
        EXPECT_EQ (rig.events->GetSendState(), VXDUIEventManager::sendIdle);
    }
    PumpMessages();
    EXPECT_TRUE (rig.host.performedNames.empty());
}

TEST_F (PresetLoaderTest, AnInstrumentLoadSendsItsTrackOnceReadAndLeavesOneUndoableLoad)
{
    // The kernel has to be settled before a single track is sent. The tests that load a whole
    // project or kit settle it within KernelTakesTheSend() instead.
    rig.KernelSettles();
    // The source track comes first: track 3 of the preset goes into track 5 of the project. The
    // next request differs only in its destination, and is refused because this one is under way.
    ASSERT_TRUE (rig.events->LoadInstrument (-1, 3, 5));
    EXPECT_FALSE (rig.events->LoadInstrument (-1, 3, 6));
    EXPECT_FALSE (rig.events->LoadPreset (VXDPresetLoader::kitKind, -1, nullptr, false));

    ASSERT_TRUE (PumpUntil ([&] { return rig.events->GetSendState() == VXDUIEventManager::sendingTrack; }));
    const auto held = rig.Drain();
    // Holds and releases count from 1 while the service and the ready mask count from 0: track 5
    // is held as 6, reported ready as bit 5, and released as 6.
    EXPECT_TRUE (std::any_of (held.begin(), held.end(), [] (const Sent& s) { return s.IsHold (6); }));
    rig.events->OnTracksReady (1u << 5);
    EXPECT_EQ (UIEventManagerRig::Releases (rig.Drain()), (std::vector<int> { 6 }));
    ASSERT_TRUE (LoaderEnds());
    ASSERT_TRUE (PumpUntil ([&] { return ! rig.host.performedNames.empty(); }));
    EXPECT_EQ (loads.calls, (std::vector<std::string> { "instrument 3 5" }));
    EXPECT_EQ (rig.host.performedNames, (std::vector<std::string> { "Load Instrument" }));
    EXPECT_TRUE (progress.Heard ("Loading Drum"));
    EXPECT_EQ (rig.events->GetLoadBusy(), 0);

    // A failed read sends nothing and frees the manager.
    loads.succeed = false;
    // The first load's closing -1 would otherwise end the wait below at once.
    progress.reports.clear();
    ASSERT_TRUE (rig.events->LoadInstrument (-1, 0, 1));
    ASSERT_TRUE (LoaderEnds());
    ASSERT_TRUE (PumpUntil ([&] { return rig.events->GetLoadBusy() == 0; }));
    EXPECT_EQ (rig.events->GetSendState(), VXDUIEventManager::sendIdle);
    // Tracks run from 0 to 15. The manager is free at this point, so it is the track number that
    // is refused.
    EXPECT_FALSE (rig.events->LoadInstrument (-1, 0, 16));
}

TEST_F (PresetLoaderTest, ASwapSendsBothTracksAndACopyItsDestinationEachUndoable)
{
    rig.KernelSettles();
    // A swap of a track with itself and a destination past track 15 are turned down before
    // anything starts, so the swap after them is still accepted.
    EXPECT_FALSE (rig.events->SwapInstruments (4, 4));
    EXPECT_FALSE (rig.events->CopyInstrument (4, 16));
    ASSERT_TRUE (rig.events->SwapInstruments (2, 9));
    EXPECT_FALSE (rig.events->CopyInstrument (0, 1));
    ASSERT_TRUE (PumpUntil ([&] { return rig.events->GetSendState() == VXDUIEventManager::sendingTrackPair; }));
    const auto held = rig.Drain();
    EXPECT_TRUE (std::any_of (held.begin(), held.end(), [] (const Sent& s) { return s.IsHold (3); }));
    EXPECT_TRUE (std::any_of (held.begin(), held.end(), [] (const Sent& s) { return s.IsHold (10); }));
    // Both tracks are reported ready in one mask, bits 2 and 9 (0x204), and are released as 3 and
    // 10.
    rig.events->OnTracksReady (1u << 2 | 1u << 9);
    EXPECT_EQ (UIEventManagerRig::Releases (rig.Drain()), (std::vector<int> { 3, 10 }));
    ASSERT_TRUE (LoaderEnds());
    ASSERT_TRUE (PumpUntil ([&] { return rig.host.performedNames.size() == 1; }));

    progress.reports.clear();
    ASSERT_TRUE (rig.events->CopyInstrument (0, 1));
    // A copy changes its destination only, so a single track is sent: track 1, released as 2. Its
    // source, track 0, is neither held nor sent.
    ASSERT_TRUE (PumpUntil ([&] { return rig.events->GetSendState() == VXDUIEventManager::sendingTrack; }));
    rig.Drain();
    rig.events->OnTracksReady (1u << 1);
    EXPECT_EQ (UIEventManagerRig::Releases (rig.Drain()), (std::vector<int> { 2 }));
    ASSERT_TRUE (LoaderEnds());
    ASSERT_TRUE (PumpUntil ([&] { return rig.host.performedNames.size() == 2; }));
    EXPECT_EQ (loads.calls, (std::vector<std::string> { "swap 2 9", "copy 0 1" }));
    EXPECT_EQ (rig.host.performedNames, (std::vector<std::string> { "Load Instrument", "Load Instrument" }));
    EXPECT_EQ (rig.events->GetLoadBusy(), 0);
}

TEST_F (PresetLoaderTest, AnUnknownKindOrAMissingPresetIsRefusedAndStartsNothing)
{
    // The named kinds are project, kit and patterns, and 3 is none of them. Index 7 is one the
    // fake does not know. Neither request gets as far as making a loader, so the pointer is still
    // null.
    EXPECT_FALSE (rig.events->LoadPreset (3, -1, nullptr, false));
    EXPECT_FALSE (rig.events->LoadPreset (VXDPresetLoader::projectKind, 7, nullptr, false));
    EXPECT_EQ (rig.events->GetLoaderThread(), nullptr);
    EXPECT_EQ (rig.events->GetLoadBusy(), 0);
}

TEST_F (PresetLoaderTest, ABankOrPatternLoadIsAwaitedUndoableAndRefreshesTheLanesOnlyOfTheCurrentOne)
{
    // Bank 2 and pattern 5 become the current ones, so that two of the four cases land on what is
    // being shown and two beside it.
    rig.events->SetParameter (ParameterIds::currentBank, 2.0f, false, true, false, false, false, false, false);
    rig.events->SetParameter (ParameterIds::currentPattern, 5.0f, false, true, false, false, false, false, false);
    rig.Drain();
    struct Case
    {
        bool bank;
        int destinationBank, destinationPattern;
        const char* call;
        bool refreshes;
    };
    for (const Case& c : { Case { true, 2, 0, "bank 1 2", true }, Case { true, 3, 0, "bank 1 3", false },
                           Case { false, 2, 5, "pattern 0 2 4 5", true }, Case { false, 2, 6, "pattern 0 2 4 6", false } })
    {
        SCOPED_TRACE (c.call);
        loads.calls.clear();
        rig.host.performedNames.clear();
        // The bank load takes its source and destination, 1 and 2 in the first case. The pattern
        // load takes both banks and then both patterns: 0 to 2 and 4 to 5 in the third.
        const bool loaded = c.bank ? rig.events->LoadBank (-1, nullptr, 1, c.destinationBank)
                                   : rig.events->LoadPatterns (-1, nullptr, 0, c.destinationBank, 4, c.destinationPattern);
        ASSERT_TRUE (loaded);
        // Awaited: the loader has ended when the call returns.
        EXPECT_FALSE (rig.events->GetLoaderThread()->isThreadRunning());
        EXPECT_EQ (loads.calls, (std::vector<std::string> { c.call }));
        const auto lanes = UIEventManagerRig::LaneCommands (rig.Drain());
        using Lanes = std::vector<std::pair<int, int>>;
        // A single command, { 16, 39 }, asks for the lanes to be shown again. A load into another
        // bank or pattern sends none, since the lanes on show have not changed.
        const Lanes expected = c.refreshes ? Lanes { { 16, 39 } } : Lanes {};
        EXPECT_EQ (lanes, expected);
        // The load was awaited, but its undoable action still needs the message loop to run.
        ASSERT_TRUE (PumpUntil ([&] { return ! rig.host.performedNames.empty(); }));
        EXPECT_EQ (rig.host.performedNames, (std::vector<std::string> { c.bank ? "Load Bank" : "Load Pattern" }));
        EXPECT_EQ (rig.events->GetLoadBusy(), 0);
    }
    loads.succeed = false;
    // An awaited load can return its result, so a failed read makes the call itself false. Bank 2
    // is the current one, yet no lanes are refreshed, because nothing was read.
    EXPECT_FALSE (rig.events->LoadBank (-1, nullptr, 1, 2));
    EXPECT_TRUE (UIEventManagerRig::LaneCommands (rig.Drain()).empty());
}

TEST (FilterManagerLoadServiceTest, FindsTheCurrentPresetOnlyAndRefusesWhatItCannotReadWithoutTouchingTheProject)
{
    UIEventManagerRig rig;
    VXDFilterManagerLoadService service (rig.current, rig.chunks, &rig.chunks.GetPatternReader());
    // The preset names a file that does not exist, so it can be found as the current one but not
    // read.
    NorvellPreset missing (nullptr, "Project", juce::File (TestFolder().string()).getChildFile ("gone.vxp"));
    rig.library.SetCurrentPreset (&missing);

    EXPECT_EQ (service.FindPreset (&rig.library, VXDPresetLoadService::currentPresetIndex), &missing);
    // The library has no list here, so index 0 names no preset, and no preview copy has been made.
    EXPECT_EQ (service.FindPreset (&rig.library, 0), nullptr);
    EXPECT_EQ (service.FindPreset (&rig.library, VXDPresetLoadService::previewCopyIndex), nullptr);

    // The first 4096 bytes of the pattern data are copied before the failing loads. LoadKit() is
    // asked to clear as well, so clearing ahead of a successful read would show in the comparison
    // below.
    std::vector<uint8_t> before (rig.chunks.GetPatternReader().GetData(), rig.chunks.GetPatternReader().GetData() + 4096);
    EXPECT_FALSE (service.LoadKit (missing, true));
    EXPECT_FALSE (service.LoadPresetData (missing));
    EXPECT_FALSE (service.LoadBankData (missing, 0, 1));
    EXPECT_FALSE (service.LoadPatternData (missing, 0, 1, 2, 3));
    // Out of range before any file is opened.
    for (const auto& args : std::vector<std::array<int, 4>> { { -1, 0, 0, 0 }, { 0, 4, 0, 0 }, { 0, 0, 16, 0 }, { 0, 0, 0, -1 } })
        EXPECT_FALSE (service.LoadPatternData (missing, args[0], args[1], args[2], args[3]));
    EXPECT_FALSE (service.LoadBankData (missing, 4, 0));
    // The failed kit read cleared nothing (its patterns are cleared only with a read kit).
    EXPECT_TRUE (std::equal (before.begin(), before.end(), rig.chunks.GetPatternReader().GetData()));
    // The preset is declared after the rig and is destroyed first, so the filter manager must give
    // up its pointer before the test returns.
    rig.library.SetCurrentPreset (nullptr);
}

TEST (FilterManagerLoadServiceTest, ABankAndAPatternOfASavedProjectComeIntoTheCurrentOne)
{
    UIEventManagerRig rig;
    VXDFilterManagerLoadService service (rig.current, rig.chunks, &rig.chunks.GetPatternReader());
    PatternStore& store = rig.chunks.GetPatternReader().GetPatternStore();
    // GetStep() takes bank, pattern, track, step. These two steps are the marks to follow: 99 in
    // bank 0, pattern 3 and 77 in bank 1, pattern 7.
    store.GetStep (0, 3, 2, 5).velocity = 99;
    store.GetStep (1, 7, 4, 9).velocity = 77;
    NorvellPreset saved (nullptr, "Project", juce::File (TestFolder().string()).getChildFile ("saved.vxp"));
    ASSERT_TRUE (saved.SaveAs (&rig.chunks, saved.GetFile()));

    // Both marks are cleared after the save, so from here on 99 and 77 can come only from the
    // file.
    store.GetStep (0, 3, 2, 5).velocity = 0;
    store.GetStep (1, 7, 4, 9).velocity = 0;
    // Bank 0 of the file goes to bank 2 and keeps its pattern numbers, so the 99 turns up in
    // pattern 3 there. Bank 0 of the open project stays cleared.
    ASSERT_TRUE (service.LoadBankData (saved, 0, 2));
    EXPECT_EQ (store.GetStep (2, 3, 2, 5).velocity, 99);
    EXPECT_EQ (store.GetStep (0, 3, 2, 5).velocity, 0);
    // From bank 1, pattern 7 to bank 3, pattern 0: the mark changes both numbers but keeps its
    // track 4 and step 9.
    ASSERT_TRUE (service.LoadPatternData (saved, 1, 3, 7, 0));
    EXPECT_EQ (store.GetStep (3, 0, 4, 9).velocity, 77);
    EXPECT_EQ (store.GetStep (1, 7, 4, 9).velocity, 0);
    // Loading all the patterns puts each one back in its own place, so the 77 returns to bank 1,
    // pattern 7.
    ASSERT_TRUE (service.LoadPresetData (saved));
    EXPECT_EQ (store.GetStep (1, 7, 4, 9).velocity, 77);
    EXPECT_TRUE (service.CopyInstrumentFromPreset (saved, 0, 3));
    EXPECT_FALSE (service.CopyInstrumentFromPreset (saved, 0, 16));
    EXPECT_FALSE (service.CopyInstrumentFromPreset (saved, -1, 3));
}

TEST (FilterManagerLoadServiceTest, ASwapExchangesTwoTracksAndACopyDuplicatesOneFromTheProjectAsItWas)
{
    UIEventManagerRig rig;
    VXDFilterManagerLoadService service (rig.current, rig.chunks, &rig.chunks.GetPatternReader());
    constexpr int envelope = 14, column = 8;
    // The records count from 1, so record 1 is track 0 and record 6 is track 5. One word in each
    // is enough to tell the two tracks apart.
    ASSERT_TRUE (rig.chunks.SetModuleParameter (1, envelope, column, 1234));
    ASSERT_TRUE (rig.chunks.SetModuleParameter (6, envelope, column, 4321));

    NorvellPreset project (nullptr, "Project", juce::File (TestFolder().string()).getChildFile ("current.vxp"));
    rig.current.SetCurrentPreset (&project);
    ASSERT_TRUE (service.SwapInstruments (0, 5));
    EXPECT_EQ (rig.chunks.GetRecordWord (1, envelope, column), 4321);
    EXPECT_EQ (rig.chunks.GetRecordWord (6, envelope, column), 1234);
    // The copy follows the swap, so track 0 holds 4321 by now; record 3 (track 2) gets that value
    // and not the 1234 it started with. The source keeps its own.
    ASSERT_TRUE (service.CopyInstrument (0, 2));
    EXPECT_EQ (rig.chunks.GetRecordWord (3, envelope, column), 4321);
    EXPECT_EQ (rig.chunks.GetRecordWord (1, envelope, column), 4321);
    EXPECT_FALSE (service.SwapInstruments (3, 3));
    EXPECT_FALSE (service.CopyInstrument (0, 16));
    // The project is destroyed before the rig, so the pointer to it is cleared first.
    rig.current.SetCurrentPreset (nullptr);
}

TEST_F (PresetLoaderTest, AMoveSendsBothTracksEmptiesTheSourceToItsGeneratorAndIsUndoable)
{
    rig.KernelSettles();
    // Gives the source track a generator code to recognise. The move has to pass it on, because
    // the emptied track is set up again for that generator; it is the 3 at the end of "move 2 5
    // 3".
    rig.events->SetParameter (ParameterIds::generatorCode + 2, 3.0f, false, true, false, false, false, false, false);
    EXPECT_FALSE (rig.events->MoveInstrument (2, 2));
    EXPECT_FALSE (rig.events->MoveInstrument (2, 16));
    ASSERT_TRUE (rig.events->MoveInstrument (2, 5));
    EXPECT_FALSE (rig.events->MoveInstrument (5, 2)) << "one at a time";
    ASSERT_TRUE (PumpUntil ([&] { return rig.events->GetSendState() == VXDUIEventManager::sendingTrackPair; }));
    rig.Drain();
    // The source changes too, as it is emptied, so tracks 2 and 5 must both be ready and are
    // released as 3 and 6.
    rig.events->OnTracksReady (1u << 2 | 1u << 5);
    EXPECT_EQ (UIEventManagerRig::Releases (rig.Drain()), (std::vector<int> { 3, 6 }));
    ASSERT_TRUE (LoaderEnds());
    ASSERT_TRUE (PumpUntil ([&] { return rig.host.performedNames.size() == 1; }));
    EXPECT_EQ (loads.calls, (std::vector<std::string> { "move 2 5 3" }));
    EXPECT_EQ (rig.host.performedNames, (std::vector<std::string> { "Load Instrument" })) << "both tracks come back with one undo";
    EXPECT_EQ (rig.events->GetLoadBusy(), 0);
}

TEST_F (PresetLoaderTest, ASaveInPlaceEndsWithItsWriteAndASaveAsNewWithTheNewProjectsSend)
{
    rig.KernelSettles();
    // The maker's own mode keeps the library's tags; otherwise a save tags the project.
    for (const bool asNew : { false, true })
    {
        SCOPED_TRACE (asNew);
        loads.calls.clear();
        progress.reports.clear();
        // The two settings go together here: saving in place runs with the mode off and is tagged,
        // saving as new runs with it on and is not.
        rig.events->SetParameter (ParameterIds::soundDesignerMode, asNew ? 1.0f : 0.0f, false, true, false, false, false, false, false);
        ASSERT_TRUE (rig.events->SavePreset (&loads.preset, true, asNew));
        EXPECT_FALSE (rig.events->SavePreset (&loads.preset, true, asNew)) << "refused while one runs";
        EXPECT_FALSE (rig.events->LoadPreset (VXDPresetLoader::projectKind, -1, nullptr, false));
        // A new project becomes the current one after it is written, which sends all its tracks.
        // The loader waits for that send, so without this call LoaderEnds() would fail. A save in
        // place sends nothing.
        if (asNew)
            KernelTakesTheSend();
        ASSERT_TRUE (LoaderEnds());
        ASSERT_TRUE (PumpUntil ([&] { return rig.events->GetLoadBusy() == 0; }));
        // The order matters: samples are prepared before the file is written, and a new project is
        // made current only after its write. The in-place write notifies; the other leaves that to
        // the project load which follows it.
        const std::vector<std::string> expected = asNew ? std::vector<std::string> { "prepare samples", "write", "project" }
                                                        : std::vector<std::string> { "prepare samples tagged", "write notified" };
        EXPECT_EQ (loads.calls, expected);
        EXPECT_TRUE (progress.Heard ("Saving ..."));
        EXPECT_TRUE (rig.events->GetLoaderThread()->WorkSucceeded());
    }
    PumpMessages();
    EXPECT_TRUE (rig.host.performedNames.empty()) << "a save is not undoable";

    // A failed write is a failed save, and frees the manager.
    loads.succeed = false;
    loads.calls.clear();
    ASSERT_TRUE (rig.events->SavePreset (&loads.preset, false, false));
    ASSERT_TRUE (LoaderEnds());
    ASSERT_TRUE (PumpUntil ([&] { return rig.events->GetLoadBusy() == 0; }));
    EXPECT_FALSE (rig.events->GetLoaderThread()->WorkSucceeded());
    // The fake fails at the first step, so the write is not reached. No tag appears although this
    // saves in place, because the mode is still on from the last round.
    EXPECT_EQ (loads.calls, (std::vector<std::string> { "prepare" }));
    EXPECT_FALSE (rig.events->SavePreset (nullptr, false, false));
}

TEST_F (PresetLoaderTest, AnUndoReloadHoldsItsOwnLoaderUntilItsTrackIsSent)
{
    rig.KernelSettles();
    // The track's data is already in place after an undo, so the loader has only the send to wait
    // for. It still counts as a load, which is why the instrument load below is refused.
    ASSERT_TRUE (rig.events->RequestUndoRedoReload (4));
    ASSERT_NE (rig.events->GetLoaderThread(), nullptr);
    EXPECT_FALSE (rig.events->LoadInstrument (-1, 0, 1)) << "nothing loads meanwhile";
    ASSERT_TRUE (PumpUntil ([&] { return progress.Heard ("Undo..."); }));
    rig.Drain();
    rig.events->OnTracksReady (1u << 4);
    // Track 4 is reported ready as bit 4 and released as 5. Until that happens the loader keeps
    // running.
    EXPECT_EQ (UIEventManagerRig::Releases (rig.Drain()), (std::vector<int> { 5 }));
    ASSERT_TRUE (LoaderEnds());
    EXPECT_EQ (rig.events->GetLoadBusy(), 0);
    EXPECT_TRUE (loads.calls.empty()) << "no work of its own";
}

TEST_F (PresetLoaderTest, TheBrowsedOverTrackIsRestoredFromThePreviewCopyOnlyWhenThereIsOne)
{
    rig.KernelSettles();
    // Track 7 is the one a restore gives back, but without a preview copy there is nothing to read
    // it from.
    rig.events->SetBrowserInstrument (7);
    EXPECT_FALSE (rig.events->WaitAndRestoreInstrument()) << "no preview copy: nothing to restore";
    EXPECT_EQ (rig.events->GetLoaderThread(), nullptr);

    // The current project's preview copy, in the process's temporary folder.
    NorvellFindFolder::CreateInstance();
    NorvellPreset project (nullptr, "Project", juce::File (TestFolder().string()).getChildFile ("current.vxp"));
    ASSERT_TRUE (project.SaveAs (&rig.chunks, project.GetFile()));
    rig.current.SetCurrentPreset (&project);
    ASSERT_TRUE (rig.current.CreatePreviewCopy());
    // Taken now, because the copy object is gone after the restore and could not be asked for its
    // file.
    const juce::File copyFile = rig.current.GetPreviewCopy()->GetFile();

    // A load under way that never ends holds the restore only a bounded while.
    ASSERT_TRUE (rig.events->ResetTrackType (3, 1));
    // Two steps keep the wait short. The restore then gives up and returns false, but leaves the
    // preview copy in place, so it can be tried again further down.
    rig.events->SetRestoreWaitSteps (2);
    EXPECT_FALSE (rig.events->WaitAndRestoreInstrument());
    rig.Drain();
    // Lets the reset of track 3 finish, after which the manager is free and the same restore can
    // succeed.
    rig.events->OnTracksReady (1u << 3);
    rig.Drain();
    rig.KernelSettles();
    ASSERT_EQ (rig.events->GetLoadBusy(), 0);

    ASSERT_TRUE (rig.events->WaitAndRestoreInstrument());
    ASSERT_TRUE (PumpUntil ([&] { return rig.events->GetSendState() == VXDUIEventManager::sendingTrack; }));
    rig.Drain();
    rig.events->OnTracksReady (1u << 7);
    EXPECT_EQ (UIEventManagerRig::Releases (rig.Drain()), (std::vector<int> { 8 }));
    ASSERT_TRUE (LoaderEnds());
    // Source and destination are the same number: track 7 of the copy goes back into track 7 of
    // the project.
    EXPECT_EQ (loads.calls, (std::vector<std::string> { "instrument 7 7" }));
    EXPECT_EQ (rig.current.GetPreviewCopy(), nullptr) << "the copy goes once its track is read back";
    EXPECT_FALSE (copyFile.exists());
    rig.current.SetCurrentPreset (nullptr);
    NorvellFindFolder::DeleteInstance();
}

TEST (FilterManagerLoadServiceTest, AMoveTakesTheSourceOverTheTargetAndEmptiesTheSource)
{
    UIEventManagerRig rig;
    VXDFilterManagerLoadService service (rig.current, rig.chunks, &rig.chunks.GetPatternReader());
    constexpr int envelope = 14, column = 8;
    ASSERT_TRUE (rig.chunks.SetModuleParameter (3, envelope, column, 1234));
    ASSERT_TRUE (rig.chunks.SetModuleParameter (5, envelope, column, 4321));
    // Track 8 has not been touched, so its word shows what a fresh track holds. If that were 1234,
    // the check that the source was emptied could not tell a moved track from one left as it was.
    const int16_t fresh = rig.chunks.GetRecordWord (9, envelope, column);
    ASSERT_NE (fresh, 1234);

    NorvellPreset project (nullptr, "Project", juce::File (TestFolder().string()).getChildFile ("current.vxp"));
    rig.current.SetCurrentPreset (&project);
    // Tracks 2 and 4 are records 3 and 5. The last argument is the generator the emptied source is
    // set up with.
    ASSERT_TRUE (service.MoveInstrument (2, 4, 1));
    EXPECT_EQ (rig.chunks.GetRecordWord (5, envelope, column), 1234) << "the target took the source's instrument";
    EXPECT_NE (rig.chunks.GetRecordWord (3, envelope, column), 1234) << "the source was emptied";
    EXPECT_FALSE (service.MoveInstrument (2, 2, 1));
    EXPECT_FALSE (service.MoveInstrument (-1, 2, 1));
    rig.current.SetCurrentPreset (nullptr);
}

TEST (FilterManagerLoadServiceTest, ASaveCopiesOutsideSamplesIntoTheProjectAndTheControllersSaveWritesTheFile)
{
    UIEventManagerRig rig;
    const juce::File root = juce::File (TestFolder().string()).getChildFile ("Library");
    VXDPreset project (nullptr, root);
    project.Rename ("Mine");
    // The attribute is set on track 2, counted from 0. The sample map below is asked for as 3 and
    // the folder is called Drum3, both counted from 1.
    project.SetTrackAttribute (2, "Generator", "Sample", false);
    const juce::File file = VXDPreset::ProjectFile (root, "User", "Mine");
    ASSERT_TRUE (project.SaveAs (&rig.chunks, file));
    rig.current.Init (&rig.chunks, nullptr, 0, nullptr);
    rig.current.SetCurrentPreset (&project);

    const juce::File outside = juce::File (TestFolder().string()).getChildFile ("samples").getChildFile ("kick.wav");
    ASSERT_TRUE (outside.getParentDirectory().createDirectory());
    ASSERT_TRUE (outside.replaceWithText ("RIFF kick"));
    // A reference into the rig's samples, so the paths PrepareSave() rewrites can be read through
    // it afterwards. One entry names a file that exists, the other a file that does not.
    SamplePathMap& map = rig.chunks.GetSamples().GetTrackSampleMap (3);
    map[56].path = outside.getFullPathName();
    map[57].path = outside.getParentDirectory().getChildFile ("gone.wav").getFullPathName();

    VXDFilterManagerLoadService service (rig.current, rig.chunks, &rig.chunks.GetPatternReader(), &rig.chunks.GetSamples(),
                                         &rig.handler.GetStore());
    // Samples are to be copied, and no tags set. The path stays a full one and now leads into the
    // project's folder; the relative flag records that the sample belongs to the project.
    ASSERT_TRUE (service.PrepareSave (project, true, false));
    const juce::File copied = file.getParentDirectory().getChildFile ("Audio/Drum3/Layer1/kick.wav");
    EXPECT_EQ (map[56].path, copied.getFullPathName());
    EXPECT_TRUE (map[56].relative);
    EXPECT_EQ (copied.loadFileAsString(), "RIFF kick");
    EXPECT_FALSE (map[57].relative) << "a missing file stays where it was said to be";
    EXPECT_TRUE (outside.existsAsFile()) << "the user's own file is left alone";
    // Saved again: what lies in the project's folder is not copied a second time.
    const juce::Time copiedAt = copied.getLastModificationTime();
    // The outside file gets new contents, so a second copy would be noticed: it would bring "RIFF
    // newer" into the project in place of "RIFF kick".
    ASSERT_TRUE (outside.replaceWithText ("RIFF newer"));
    ASSERT_TRUE (service.PrepareSave (project, true, false));
    EXPECT_EQ (map[56].path, copied.getFullPathName());
    EXPECT_EQ (copied.loadFileAsString(), "RIFF kick");
    EXPECT_EQ (copied.getLastModificationTime(), copiedAt);

    // The controller asks for a save (sub-kind 43): the saver writes the project where it is.
    rig.KernelSettles();
    // With the file removed, finding it again at the end proves that the dispatched save wrote it.
    ASSERT_TRUE (file.deleteFile());
    VXDKernelEventDispatcher dispatcher (rig.proxy, rig.sender, *rig.events, rig.host);
    // The opcode is in the low byte and the sub-kind in the next one: 83 + 43 * 256 = 11091, or
    // 0x2B53.
    const std::vector<uint32_t> save { 83u | 43u << 8 };
    dispatcher.Dispatch (save.data(), (int) save.size());
    ASSERT_NE (rig.events->GetLoaderThread(), nullptr);
    ASSERT_TRUE (PumpUntil ([&] { return ! rig.events->GetLoaderThread()->isThreadRunning(); }, 5000));
    EXPECT_TRUE (rig.events->GetLoaderThread()->WorkSucceeded());
    EXPECT_TRUE (file.existsAsFile());
    // Reads the header back from the new file, so the attribute checked next has been through the
    // disk.
    ASSERT_TRUE (project.ReadHeader());
    EXPECT_EQ (project.GetAttribute ("SEQ_EMPTY"), "1");
    // The loader must have stopped before the project and the service it may be using are
    // destroyed.
    rig.events->StopRunningLoader();
    rig.current.SetCurrentPreset (nullptr);
}

namespace
{
/** A library of one user kit whose seventh drum is a clap, the preset manager
    over it, and an instance whose library list shows the claps (one item):
    what the library's instrument loads start from. */
class LibraryInstrumentLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const juce::File library = folders.Get ("Library");
        // The library path and the kit are put in place before the folder finder and the preset
        // manager are created, and the rig comes after both, as its library list is filled from
        // the manager.
        platform::RegistryKey (NorvellFindFolder::registryKeyPath).SetStringValue ("LIB_PATH", library.getFullPathName());
        VXDPreset kit (nullptr, library);
        kit.SetId ("U_kit");
        kit.Rename ("Kit");
        kit.SetTrackAttribute (6, "Drum", "Clap", false);
        ASSERT_TRUE (kit.SaveAs (nullptr, library.getChildFile ("User").getChildFile ("Kit").getChildFile ("Kit.dat")));
        NorvellFindFolder::CreateInstance();
        VXDPresetManager::CreateInstance();
        rig = std::make_unique<UIEventManagerRig>();
        loads = std::make_unique<FakeLoads> (rig->current);
        rig->events->SetLoadService (loads.get());
        rig->library.Init (&rig->chunks, VXDPresetManager::GetInstance(), 1, nullptr);
        rig->library.SetFilterKey (0, "Drum");
        // Only instruments whose Drum attribute is Clap are listed. The kit has one such track,
        // number 6 counted from 0, so it is item 0 and the only one.
        rig->library.SetFilterValues (0, { "Clap" });
        project = std::make_unique<NorvellPreset> (nullptr, "Project", folders.Get ("current.vxp"));
        ASSERT_TRUE (project->SaveAs (&rig->chunks, project->GetFile()));
        rig->current.SetCurrentPreset (project.get());
        rig->KernelSettles();
    }
    void TearDown() override
    {
        // A failed ASSERT in SetUp() skips the test but still runs this, and the kit's save comes
        // before the rig is made, so the rig can be null here.
        if (rig != nullptr)
        {
            rig->events->StopRunningLoader();
            rig->current.DeletePreviewCopy();
            rig->current.SetCurrentPreset (nullptr);
            rig->library.SetCurrentPreset (nullptr);
        }
        // The loader has stopped and the presets are detached, so the project can go. The fake
        // loads refer to the rig's filter manager and go before the rig; the two singletons follow
        // in the reverse order of their creation.
        project.reset();
        loads.reset();
        rig.reset();
        VXDPresetManager::DeleteInstance();
        NorvellFindFolder::DeleteInstance();
    }

    ScopedTestFolders folders;
    std::unique_ptr<UIEventManagerRig> rig;
    std::unique_ptr<FakeLoads> loads;
    std::unique_ptr<NorvellPreset> project;
};
} // namespace

TEST_F (LibraryInstrumentLoadTest, AListedInstrumentLoadsIntoTheSelectedTrackAfterThePreviewCopyAndPlaysWhenAskedTo)
{
    EXPECT_FALSE (rig->events->LoadInstrumentFromLibrary (1, 2, nullptr, false)) << "no such item in the list";
    auto set = [&] (int id, float value) { rig->events->SetParameter (id, value, false, true, false, false, false, false, false); };
    // The parameter takes a fraction of the highest track number, so 2 / 15 selects track 2.
    set (ParameterIds::selectedDrum, 2.0f / 15.0f);
    set (ParameterIds::instrumentAutoPreview, 1.0f);
    set (ParameterIds::previewVelocity, 0.5f);
    ASSERT_TRUE (rig->events->LoadInstrumentIntoCurrentSlot (0));
    EXPECT_NE (rig->current.GetPreviewCopy(), nullptr) << "made before the track is replaced";
    EXPECT_EQ (rig->events->GetBrowserInstrument(), 2);

    ASSERT_TRUE (PumpUntil ([&] { return rig->events->GetSendState() == VXDUIEventManager::sendingTrack; }));
    rig->Drain();
    rig->events->OnTracksReady (1u << 2);
    EXPECT_EQ (UIEventManagerRig::Releases (rig->Drain()), (std::vector<int> { 3 }));
    // Takes everything sent since the last call and keeps only the notes of the pads. The rest is
    // dropped, so commands of other kinds have to be checked before this is called.
    auto padNotes = [&] {
        std::vector<std::string> notes;
        for (const Sent& s : rig->Drain())
            if (s.Opcode() == 83 && (s.B1() == DrumMachineCommand::padNoteOn || s.B1() == DrumMachineCommand::padNoteOff))
                notes.push_back ((s.B1() == DrumMachineCommand::padNoteOn ? "on " : "off ") + std::to_string (s.B2()) + " "
                                 + std::to_string (s.B3()));
        return notes;
    };
    std::vector<std::string> heard;
    // Each try empties the sent commands, so what it finds is added to the notes already heard;
    // otherwise a note found in one try would be lost to the check below.
    ASSERT_TRUE (PumpUntil ([&] {
        const auto more = padNotes();
        heard.insert (heard.end(), more.begin(), more.end());
        return ! heard.empty();
    }));
    EXPECT_EQ (loads->calls, (std::vector<std::string> { "instrument 6 2" })) << "the listed track of its project";
    // The last number is the velocity, 64 for a preview velocity of 0.5. The note comes only after
    // the track is released, so that the new instrument is the one heard.
    EXPECT_EQ (heard, (std::vector<std::string> { "on 62 64" }));
    // The timer is fired by hand, so the end of the note does not depend on real time.
    rig->events->OnTimer (VXDUIEventManager::previewNoteTimer);
    EXPECT_EQ (padNotes(), (std::vector<std::string> { "off 62 0" }));
}

TEST_F (LibraryInstrumentLoadTest, AnAuditionGoesIntoTheSlotTheBrowserChoseWhateverTheSelectedTrackStillHolds)
{
    // The engine has not reported the slot chosen yet: the instance still holds slot 2.
    rig->events->SetParameter (ParameterIds::selectedDrum, 2.0f / 15.0f, false, true, false, false, false, false, false);
    EXPECT_FALSE (rig->events->LoadInstrumentIntoSlot (0, 16)) << "no such slot";
    // The slot is given outright, so the selected track, still 2, plays no part: the list's item 0
    // is track 6 of the kit and goes into slot 9.
    ASSERT_TRUE (rig->events->LoadInstrumentIntoSlot (0, 9));
    EXPECT_NE (rig->current.GetPreviewCopy(), nullptr);
    EXPECT_EQ (rig->events->GetBrowserInstrument(), 9) << "the slot a restore gives back";
    // Only the read is waited for. No ready mask is sent, so the load is still open at the end and
    // TearDown() stops its thread.
    ASSERT_TRUE (PumpUntil ([&] { return ! loads->calls.empty(); }));
    EXPECT_EQ (loads->calls, (std::vector<std::string> { "instrument 6 9" }));
}
