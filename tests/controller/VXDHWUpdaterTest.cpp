/*
 * Runs firmware updates from the manager over a loopback MIDI bus into a simulated controller,
 * then checks the frames that arrived, the firmware the loader put together and the dialog titles.
 * A typical test connects, writes an update file and starts the transfer on a second thread, while
 * the test thread moves the manual link timers on. Scripted loader statuses and held replies, set
 * before the transfer starts, steer it into resends, refusals and waits.
 */
#include "controller/VXDHWManager.h"
#include "controller/VXDHWUpdater.h"
#include "controller/VXDMidiInputs.h"
#include "controller/VexelFrame.h"
#include "platform/dialogs/DialogService.h"
#include "platform/midi/LoopbackMidiBus.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestFolder.h"
#include "tests/support/controllers/ManualHWLinkTimers.h"
#include "tests/support/controllers/SimulatedVexelController.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
/** Answers the update's boxes: OK to the question, and notes every title. */
class AnsweringDialogs : public platform::DialogService
{
public:
    // Called from whichever thread runs the update, hence the lock. The title is noted before the
    // answer is given, so a question answered with no is listed as well.
    int ShowMessageBox (const platform::MessageBoxRequest& request) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        titles.add (request.title);
        return confirm ? 1 : 0;
    }
    // Behaves like a user who cancels the file chooser. The title joins the same list as the
    // message boxes, so one list shows the order of everything that was asked.
    std::optional<juce::File> ChooseFile (const platform::FileChooserRequest& request) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        titles.add (request.title);
        return std::nullopt;
    }
    int ShowPopupMenu (juce::PopupMenu&, const juce::PopupMenu::Options&) override { return 0; }

    // Hands out a copy made under the lock, so a test can look through it while the update thread
    // is still adding titles.
    juce::StringArray Titles()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return titles;
    }

    std::atomic<bool> confirm { true };

private:
    std::mutex lock;
    juce::StringArray titles;
};

// The declaration order matters: the hub is built on the bus and the dialog scope on the dialogs,
// so each must come after what it refers to.
struct UpdateFixture : ::testing::Test
{
    LoopbackMidiBus bus;
    VXDMidiInputs hub { bus };
    ManualHWLinkTimers timers;
    AnsweringDialogs dialogs;
    platform::ScopedDialogService dialogScope { dialogs };
    std::unique_ptr<SimulatedVexelController> controller = std::make_unique<SimulatedVexelController> (bus, "Vexel");
    std::unique_ptr<VXDHWManager> manager;

    UpdateFixture()
    {
        // Lets the timers wait until the bus has delivered its messages, so that simulated time
        // does not run ahead of the replies.
        timers.SetSettle ([this] { bus.WaitUntilIdle(); });
        manager = std::make_unique<VXDHWManager> (hub, VXDHWLinkProfile::PlugIn(), &timers);
    }
    // The manager goes first, while the hub and the timers it was given still exist.
    ~UpdateFixture() override { manager.reset(); }

    void Connect()
    {
        manager->StartSearch (true);
        bus.WaitUntilIdle();
        // Simulated time moves by one search tick per step, and the limit of 100 steps turns a
        // search that finds nothing into a failed assertion instead of an endless loop.
        for (int step = 0; step < 100 && manager->IsSearching(); ++step)
            timers.Advance (VXDHWManager::searchTickMs);
        ASSERT_TRUE (manager->IsConnected());
    }

    juce::File WriteUpdate (const juce::String& name, const juce::MemoryBlock& content)
    {
        const juce::File file = juce::File (TestFolder().string()).getChildFile (name);
        file.replaceWithData (content.getData(), content.getSize());
        return file;
    }
    // Builds a header followed by the given number of payload bytes: 200, 237, then 274 cut to 18,
    // and so on. Since 37 is odd, no value repeats within 256 bytes, so swapped or shifted packets
    // show up in a comparison.
    static juce::MemoryBlock Firmware (int bytes, const char* header = "V.E.X.E.L. 1.1.2.12\n")
    {
        juce::MemoryBlock block (header, strlen (header));
        for (int i = 0; i < bytes; ++i)
        {
            const auto byte = (uint8_t) (i * 37 + 200); // high bits set too: the frames must pack them
            block.append (&byte, 1);
        }
        return block;
    }

    /** Runs the confirmed update on a thread of its own while the link's time moves on. */
    bool Update (const juce::File& file)
    {
        // The result is a plain bool because it is written before the flag is stored and read
        // after the join.
        std::atomic<bool> done { false };
        bool result = false;
        std::thread runner ([&] {
            result = manager->ConfirmUpdate (file, false);
            done.store (true);
        });
        // The transfer waits on its replies in real time: a loaded machine may
        // keep its thread from running for a while, so the patience is real
        // time too, not a number of steps.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (60);
        while (! done.load() && std::chrono::steady_clock::now() < deadline)
        {
            timers.Advance (50);
            bus.WaitUntilIdle();
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        // On a timeout the running updater is cancelled so that its thread can return; joining
        // without this could wait forever.
        if (! done.load())
            if (auto running = manager->GetRunningUpdater())
                running->Cancel();
        runner.join();
        return result;
    }

    // Picks the frames of one command and keeps their order of arrival, which the sequence checks
    // depend on.
    std::vector<SimulatedVexelController::Frame> FramesOf (int command) const
    {
        std::vector<SimulatedVexelController::Frame> found;
        for (const auto& frame : controller->GetFrames())
            if (frame.command == command)
                found.push_back (frame);
        return found;
    }
};
} // namespace

TEST_F (UpdateFixture, TheFirmwareGoesOverInAcknowledgedPacketsAndAResentOneKeepsItsNumber)
{
    Connect();
    // Each data frame takes one status: packet 1 is accepted, packet 2 gets -1 and is sent again,
    // then the repeat and packet 3 are accepted.
    controller->ScriptLoaderStatuses ({ 0, -1, 0, 0 });
    const juce::MemoryBlock content = Firmware (57);
    ASSERT_TRUE (Update (WriteUpdate ("Vexel_V1.1.2.12.vxu", content)));

    EXPECT_EQ (FramesOf (VXDHWUpdater::updateStartCommand).size(), 1u);
    ASSERT_EQ (FramesOf (VXDHWUpdater::transferStartCommand).size(), 1u);
    EXPECT_EQ (FramesOf (VXDHWUpdater::transferStartCommand)[0].sequence, 0);
    const auto data = FramesOf (VXDHWUpdater::dataCommand);
    ASSERT_EQ (data.size(), 4u) << "3 packets, the second sent twice";
    // The transfer start has number 0, so data begins at 1. The 57 bytes split into 28, 28 and 1,
    // and the end command takes the next number, 4.
    const int sequences[] = { 1, 2, 2, 3 };
    const size_t sizes[] = { 28, 28, 28, 1 };
    for (size_t i = 0; i < data.size(); ++i)
    {
        EXPECT_EQ (data[i].sequence, sequences[i]) << i;
        EXPECT_EQ (data[i].payload.size(), sizes[i]) << i;
        EXPECT_EQ (data[i].unpackResult, 0) << i;
    }
    EXPECT_EQ (data[1].payload, data[2].payload);
    ASSERT_EQ (FramesOf (VXDHWUpdater::endCommand).size(), 1u);
    EXPECT_EQ (FramesOf (VXDHWUpdater::endCommand)[0].sequence, 4);
    EXPECT_EQ (controller->GetFrames().back().command, VXDHWUpdater::endCommand);

    // The header line stays behind: the loader must hold just the 57 bytes that follow it.
    const auto* bytes = static_cast<const uint8_t*> (content.getData()) + strlen ("V.E.X.E.L. 1.1.2.12\n");
    EXPECT_EQ (controller->GetLoadedFirmware(), std::vector<uint8_t> (bytes, bytes + 57));
    EXPECT_TRUE (controller->HasLoaderFinished());
    EXPECT_TRUE (dialogs.Titles().contains ("Update Vexel Controller"));
    EXPECT_TRUE (dialogs.Titles().contains ("Update success!!"));
    EXPECT_FALSE (manager->IsUpdateRunning());
}

// 56 is exactly twice 28, the boundary where an empty third packet could slip in.
TEST_F (UpdateFixture, FiftySixBytesAreTwoPackets)
{
    Connect();
    ASSERT_TRUE (Update (WriteUpdate ("Vexel_V1.1.2.3.vxu", Firmware (56))));
    const auto data = FramesOf (VXDHWUpdater::dataCommand);
    ASSERT_EQ (data.size(), 2u);
    EXPECT_EQ (data[1].payload.size(), 28u);
}

TEST_F (UpdateFixture, ABadFileIsRefusedBeforeAnythingIsSent)
{
    Connect();
    struct Case
    {
        const char* what;
        juce::MemoryBlock content;
    };
    const Case cases[] = {
        { "no header line", Firmware (57, "firmware\n") },
        { "cut inside its header", juce::MemoryBlock ("V.E.X.E.L. 1.1", 14) },
        { "a header and nothing after it", Firmware (0) },
        { "empty", juce::MemoryBlock() },
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE (Update (WriteUpdate ("Vexel_V1.1.2.5.vxu", c.content))) << c.what;
        // Titles pile up over the cases, so the last one is checked; a search of the whole list
        // would be satisfied by an earlier case.
        EXPECT_EQ (dialogs.Titles()[dialogs.Titles().size() - 1], "Error") << c.what;
    }
    EXPECT_TRUE (FramesOf (VXDHWUpdater::updateStartCommand).empty());
    EXPECT_FALSE (Update (juce::File (TestFolder().string()).getChildFile ("missing.vxu")));
}

TEST_F (UpdateFixture, ARefusedPacketFailsTheUpdateAndItIsNotReportedDone)
{
    Connect();
    // Unlike the -1 that leads to a resend, -5 ends the transfer. The 100 bytes would need four
    // packets, but the second is the last one sent.
    controller->ScriptLoaderStatuses ({ 0, -5 });
    EXPECT_FALSE (Update (WriteUpdate ("Vexel_V1.1.2.12.vxu", Firmware (100))));
    EXPECT_EQ (FramesOf (VXDHWUpdater::dataCommand).size(), 2u) << "nothing more after the refusal";
    EXPECT_TRUE (FramesOf (VXDHWUpdater::endCommand).empty());
    EXPECT_FALSE (dialogs.Titles().contains ("Update success!!"));
    EXPECT_TRUE (dialogs.Titles().contains ("Error"));
}

TEST_F (UpdateFixture, NothingElseReachesTheControllerWhileAnUpdateRunsAndCancelEndsIt)
{
    Connect();
    controller->HoldReplies (true); // the update start is never acknowledged
    std::atomic<bool> done { false };
    // Starts as true so that the false expected below must come from the cancelled update.
    bool result = true;
    const juce::File file = WriteUpdate ("Vexel_V1.1.2.12.vxu", Firmware (57));
    std::thread runner ([&] {
        result = manager->ConfirmUpdate (file, false);
        done.store (true);
    });
    while (! manager->IsUpdateRunning())
        std::this_thread::yield();
    EXPECT_FALSE (manager->SetScreenLines ("Kit", "Loaded"));
    EXPECT_FALSE (manager->SetLed (61, true));
    manager->GetRunningUpdater()->Cancel();
    runner.join();
    EXPECT_FALSE (result);
    EXPECT_FALSE (dialogs.Titles().contains ("Update success!!"));
    // Lets late messages arrive first, so that a frame slipping out during the update would be
    // seen by the loop below.
    bus.WaitUntilIdle();
    for (const auto& frame : controller->GetFrames())
        EXPECT_EQ (frame.command, VXDHWUpdater::updateStartCommand);
    EXPECT_TRUE (controller->GetLightLog().empty());
}

TEST_F (UpdateFixture, TheNewestUpdateFileOfTheFolderIsChosen)
{
    const juce::File folder = juce::File (TestFolder().string()).getChildFile ("update");
    ASSERT_TRUE (folder.createDirectory());
    // Version 12 must beat 9, which a plain text comparison would get wrong. The other names each
    // break one condition: a last part that is no number, another prefix, 1.1.3 in place of 1.1.2,
    // and another extension.
    for (const char* name : { "Vexel_V1.1.2.9.vxu", "Vexel_V1.1.2.12.vxu", "Vexel_V1.1.2.x.vxu", "Other_V1.1.2.99.vxu",
                              "Vexel_V1.1.3.50.vxu", "Vexel_V1.1.2.40.txt" })
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("V.E.X.E.L.\n1"));
    EXPECT_EQ (VXDHWManager::FindUpdateFile (folder).getFileName(), "Vexel_V1.1.2.12.vxu");
    EXPECT_FALSE (VXDHWManager::FindUpdateFile (folder.getChildFile ("none")).existsAsFile());
}

TEST_F (UpdateFixture, AFolderWithoutAnUpdateAsksForAFileAndCancellingSendsNothing)
{
    Connect();
    const juce::File folder = juce::File (TestFolder().string()).getChildFile ("update");
    ASSERT_TRUE (folder.createDirectory());
    EXPECT_FALSE (manager->SendFirmwareUpdateFromFolder (folder, false));
    // Comparing the whole list also proves that the update question was not asked once the chooser
    // was cancelled.
    EXPECT_EQ (dialogs.Titles(), juce::StringArray ("Select a file"));
    EXPECT_TRUE (controller->GetFrames().empty());
}

TEST_F (UpdateFixture, AnUpdateWithoutAControllerIsRefused)
{
    // Without a call to Connect the manager has no controller, and RunUpdate refuses without
    // showing a box.
    juce::MemoryInputStream firmware ("abc", 3, false);
    EXPECT_FALSE (manager->RunUpdate (firmware, false));
    EXPECT_TRUE (dialogs.Titles().isEmpty());
}

TEST_F (UpdateFixture, TheProgressWindowRunsATransferToTheLoaderToItsEnd)
{
    if (! PrepareTestDisplay())
        GTEST_SKIP() << "the progress window needs a display";
    const juce::ScopedJuceInitialiser_GUI toolkit;
    // Must be set before connecting, so that the manager finds the controller in update mode and
    // leaves out the update start command.
    controller->SetMember (SimulatedController::Member::updateMode); // already in its loader: the transfer resumes at once
    Connect();
    ASSERT_TRUE (manager->IsUpdateMode());
    ASSERT_TRUE (manager->ConfirmUpdate (WriteUpdate ("Vexel_V1.1.2.12.vxu", Firmware (57)), true));
    EXPECT_EQ (controller->GetLoadedFirmware().size(), 57u);
    EXPECT_TRUE (FramesOf (VXDHWUpdater::updateStartCommand).empty());
    EXPECT_TRUE (dialogs.Titles().contains ("Update success!!"));
}
