/*
 * Runs the main settings view on an in-memory MIDI bus, with a simulated controller or with none.
 * Nothing moves by itself here: RunSearch advances the clock until the search ends, and Settle
 * carries answers from the bus through the link into the view and runs the work that follows. What
 * went out is read from the controller's log with SentSince, while file and message dialogs are
 * answered by a scripted service. A test that checks traffic calls SentSince once beforehand,
 * because the reads made at start-up would otherwise count as its own.
 */
#include "MiniTestSupport.h"

#include "vexelmini-studio/VexelMiniSettingComponent.h"
#include "vexelmini-studio/VexelMiniSettingsFile.h"

#include "tests/support/MouseEvents.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

using namespace NORVELL_MINI;
using namespace mini_test;

namespace
{
juce::File FileIn (const std::string& name)
{
    return juce::File (juce::String (vexel_test::TestFolder().string())).getChildFile (name);
}

/** The main view on a bus with the simulated controller (or without it), its search run to its end. */
class MainViewTest : public ::testing::Test
{
protected:
    explicit MainViewTest (bool plugged = true)
    {
        // The controller has to be on the bus before the view searches for it. In the unplugged
        // fixture the pointer stays null, so tests there must not call SentSince, which
        // dereferences it.
        if (plugged)
            controller = std::make_unique<vexel_test::SimulatedVexelMiniController> (bus, "VexelMini",
                                                                                       vexel_test::SimulatedController::Member::smallMidiMode);
        // The view asks this lambda for the time, and the lambda refers to the fixture's own
        // `now`, so a test moves time by adding to that field.
        view = std::make_unique<VexelMiniSettingComponent> (bus, [this] { return now; });
        RunSearch();
    }
    ~MainViewTest() override { view.reset(); }

    void RunSearch()
    {
        bus.WaitUntilIdle();
        // Each step moves the clock by one tick period before it ticks, then lets the replies
        // arrive. The bound of 400 steps ends the loop even if a search never finishes.
        for (int step = 0; step < 400 && view->GetLink().IsSearching(); ++step)
        {
            now += VexelMiniLnkManager::tickPeriodMs;
            view->GetLink().TickSearch();
            bus.WaitUntilIdle();
        }
        Settle();
    }

    /** Lets every answer arrive, hands the events over and runs what they set off. */
    void Settle()
    {
        // One pass is not enough, since a pending action may send requests whose answers bring new
        // events. After a file is loaded, the first round runs the transfer and the next one hands
        // over its replies. The wait after the loop lets through what the third round sent.
        for (int round = 0; round < 3; ++round)
        {
            bus.WaitUntilIdle();
            view->GetLink().DeliverEvents();
            view->RunPendingActions();
        }
        bus.WaitUntilIdle();
    }

    // `seen` is a position in the controller's whole log and moves to its end on each call, so a
    // call whose result is dropped marks a starting point. Messages for which Decode gives a
    // negative first number are left out of the result but are still passed over in `seen`. The
    // four numbers are operation, parameter, item and value; operation 1 requests and 2 sets.
    std::vector<std::array<int, 4>> SentSince (size_t& seen)
    {
        std::vector<std::array<int, 4>> sent;
        const auto all = controller->GetReceived();
        for (size_t i = seen; i < all.size(); ++i)
            if (Decode (all[i])[0] >= 0)
                sent.push_back (Decode (all[i]));
        seen = all.size();
        return sent;
    }

    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::ScriptedDialogService dialogs;
    platform::ScopedDialogService useDialogs { dialogs };
    juce::uint32 now = 5000;
    // Declared before the controller and the view, which are both built on it, so that it is
    // destroyed after them.
    NORVELL_VEXEL::LoopbackMidiBus bus;
    std::unique_ptr<vexel_test::SimulatedVexelMiniController> controller;
    std::unique_ptr<VexelMiniSettingComponent> view;
};

class UnpluggedMainViewTest : public MainViewTest
{
protected:
    UnpluggedMainViewTest() : MainViewTest (false) {}
};

size_t CountOf (const std::vector<std::array<int, 4>>& sent, int operation)
{
    return (size_t) std::count_if (sent.begin(), sent.end(), [operation] (const auto& m) { return m[0] == operation; });
}
} // namespace

TEST_F (MainViewTest, AFoundControllerIsReadWholeAndEachChildLiesInItsPlace)
{
    ASSERT_TRUE (view->IsConnected());
    // One full read takes 374 requests, the same count that a loaded file later sends and reads
    // back.
    EXPECT_EQ (controller->GetRequestCount(), 374);
    EXPECT_TRUE (dialogs.messageBoxes.empty());
    EXPECT_EQ (view->getWidth(), 1063);
    EXPECT_EQ (view->getHeight(), 617 + 200);
    view->resized();
    // The picture starts at 160 and is 617 high, so it ends at 777 and leaves 40 of the window's
    // 817 below it.
    EXPECT_EQ (view->GetPicture().getBounds(), juce::Rectangle<int> (21, 160, 1020, 617));
    EXPECT_EQ (view->GetItemTabs().getBounds(), juce::Rectangle<int> (439, 10, 591, 150));
    EXPECT_EQ (view->GetGlobalTabs().getBounds(), juce::Rectangle<int> (30, 10, 375, 150));
}

TEST_F (MainViewTest, AClickedItemIsRequestedAndShownAtOnce)
{
    size_t seen = 0;
    SentSince (seen);
    auto* button = view->GetPicture().FindButton (17);
    juce::Component& target = *button;
    vexel_test::MouseEvents mouse (target);
    target.mouseDown (mouse.Press (5, 5));
    target.mouseUp (mouse.Release (5, 5));
    // The click reaches the view through the message queue, so the queue runs first. The checks
    // that follow come without Settle, as the view must switch at the click and not wait for the
    // six replies.
    PumpMessages();
    EXPECT_EQ (view->GetCurrentItem(), 17);
    EXPECT_EQ (view->GetItemEditor (0).GetNameBox().getText(), "Pattern");
    bus.WaitUntilIdle();
    const auto sent = SentSince (seen);
    ASSERT_EQ (sent.size(), 6u);
    // These are parameter numbers in the order they are asked for: the number (3), the channel (2)
    // and the mode (1), then the other three. A request carries no value, which shows as -1.
    const int order[] = { 3, 2, 1, 4, 5, 6 };
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ (sent[i], (std::array<int, 4> { 1, order[i], 17, -1 }));
}

TEST_F (MainViewTest, ReportedValuesShowTheirItemAndCombinedControlsGetTabs)
{
    // Parameter 1 is the mode, so this reports mode 9 for item 30 and makes that item current
    // without a click. List ids lie one above the value, as id 0 means "nothing selected" in a
    // JUCE combo box: mode 9 is id 10, and pad curve 2 further down is id 3.
    controller->ReportSetting (1, 30, 9);
    Settle();
    EXPECT_EQ (view->GetCurrentItem(), 30);
    EXPECT_EQ (view->GetItemEditor (0).GetNameBox().getText(), "Global Filter");
    EXPECT_EQ (view->GetItemEditor (0).GetModeList().getSelectedId(), 10);

    // `shown` lists the item behind each tab's editor, in tab order. The right edge stays at 1030
    // in both layouts (410 + 620 and 439 + 591), and the width less the tab depth is 590 in both.
    // Item 17 comes last, so the view also has to go back from several tabs to one.
    const struct
    {
        int item;
        juce::StringArray tabs;
        std::vector<int> shown;
        juce::Rectangle<int> bounds;
        int depth;
    } cases[] = {
        { 53, { "Knob", "Button" }, { 53, 55 }, { 410, 10, 620, 150 }, 30 },
        { 54, { "Knob", "Button" }, { 54, 56 }, { 410, 10, 620, 150 }, 30 },
        { 59, { "x-axis", "y-axis", "touch" }, { 59, 58, 57 }, { 410, 10, 620, 150 }, 30 },
        { 17, { "default_item" }, { 17 }, { 439, 10, 591, 150 }, 1 },
    };
    for (const auto& c : cases)
    {
        // The message carries the item id plus one, so "54" picks item 53.
        view->actionListenerCallback (juce::String (c.item + 1));
        EXPECT_EQ (view->GetItemTabs().getTabNames(), c.tabs) << c.item;
        for (size_t i = 0; i < c.shown.size(); ++i)
            EXPECT_EQ (view->GetItemEditor ((int) i).GetItem(), c.shown[i]) << c.item;
        EXPECT_EQ (view->GetItemTabs().getBounds(), c.bounds) << c.item;
        EXPECT_EQ (view->GetItemTabs().getTabBarDepth(), c.depth) << c.item;
    }
    // A global's reply refreshes the global editor (once the clicks' replies have been handed over).
    Settle();
    // Parameter 65 addresses the global settings, and 3 is the pad velocity curve among them.
    controller->ReportSetting (65, 3, 2);
    Settle();
    EXPECT_EQ (view->GetGlobalEditor().GetPadCurveList().getSelectedId(), 3);
}

TEST_F (MainViewTest, LoadingAFileWhileConnectedSendsItThenReadsItBack)
{
    VexelMiniSettings fileSettings;
    fileSettings.SetItemValue (VexelMiniSettings::mode, 60, 9);
    fileSettings.SetGlobal (VexelMiniSettings::padVelocityCurve, 2);
    const juce::File file = FileIn ("loaded.vxmini");
    ASSERT_TRUE (VexelMiniSettingsFile::Write (fileSettings.GetContents(), file).wasOk());
    dialogs.fileAnswers.push_back (file);
    size_t seen = 0;
    SentSince (seen);
    view->LoadSettings();
    ASSERT_EQ (dialogs.fileChoosers.size(), 1u);
    EXPECT_EQ (dialogs.fileChoosers[0].title, VexelMiniSettingComponent::loadTitle);
    EXPECT_EQ (dialogs.fileChoosers[0].patterns, "*.vxmini");
    EXPECT_TRUE (SentSince (seen).empty()) << "the transfer waits for the asynchronous update";
    Settle();
    const auto sent = SentSince (seen);
    // 748 is twice 374: the whole model is set first and the whole controller is read afterwards.
    // In the other order the replies would bring back the values from before the load.
    ASSERT_EQ (sent.size(), 748u);
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ (sent[i][0], i < 374 ? 2 : 1) << i;
    EXPECT_EQ (controller->GetSetting (1, 60), 9);
    EXPECT_EQ (controller->GetSetting (65, 3), 2);
}

// A new connection normally sets off a full read, and its answers could replace the loaded values
// with the controller's old ones. Here the identity reply arrives while the transfer is still
// pending, and the two must merge into one: 374 sets and 374 requests, not 748 requests.
TEST_F (MainViewTest, AConnectionBeforeTheTransferRanKeepsTheLoadedFilesSend)
{
    VexelMiniSettings fileSettings;
    fileSettings.SetItemValue (VexelMiniSettings::chan, 5, 7);
    const juce::File file = FileIn ("early.vxmini");
    ASSERT_TRUE (VexelMiniSettingsFile::Write (fileSettings.GetContents(), file).wasOk());
    size_t seen = 0;
    SentSince (seen);
    ASSERT_TRUE (view->LoadSettingsFrom (file).wasOk());
    controller->SendIdentityReply(); // the controller announces itself before the update ran
    bus.WaitUntilIdle();
    // Events are delivered without running the pending actions, so the connection is handled while
    // the transfer still waits.
    view->GetLink().DeliverEvents();
    Settle();
    const auto sent = SentSince (seen);
    EXPECT_EQ (CountOf (sent, 2), 374u) << "the loaded file still goes to the controller";
    EXPECT_EQ (CountOf (sent, 1), 374u) << "and is read back once";
    EXPECT_EQ (controller->GetSetting (2, 5), 7);
}

TEST_F (MainViewTest, ADamagedFileIsRefusedWithItsReasonAndNothingSent)
{
    // Item 3 holds channel 4, and the file gives it 9 in a valid row ahead of the bad one. Keeping
    // the 4 shows that the whole file is checked before the model is touched.
    view->GetLink().GetSettings().SetItemValue (VexelMiniSettings::chan, 3, 4);
    const auto before = view->GetLink().GetSettings().GetContents();
    const juce::File file = FileIn ("damaged.vxmini");
    ASSERT_TRUE (file.replaceWithText ("<Settings><Items><Item ID=\"3\" Chan=\"9\"/><Item ID=\"4\" Chan=\"many\"/></Items></Settings>"));
    size_t seen = 0;
    SentSince (seen);
    EXPECT_TRUE (view->LoadSettingsFrom (file).failed());
    Settle();
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_TRUE (dialogs.messageBoxes[0].message.contains ("damaged")) << dialogs.messageBoxes[0].message;
    EXPECT_TRUE (SentSince (seen).empty());
    EXPECT_EQ (view->GetLink().GetSettings().GetContents().items, before.items);
}

TEST_F (MainViewTest, SavingGivesTheFileTheSettingsExtension)
{
    // A different extension is replaced, a missing one is added and the right one is not doubled.
    const std::pair<const char*, const char*> names[] = { { "mine.txt", "mine.vxmini" }, { "plain", "plain.vxmini" },
                                                          { "kept.vxmini", "kept.vxmini" } };
    for (const auto& [typed, written] : names)
    {
        // Each save uses up one scripted answer, so the fourth call below finds none left.
        dialogs.fileAnswers.push_back (FileIn (typed));
        view->SaveSettings();
        EXPECT_TRUE (FileIn (written).existsAsFile()) << typed;
    }
    EXPECT_FALSE (FileIn ("mine.txt").exists());
    EXPECT_EQ (dialogs.fileChoosers.back().kind, platform::FileChooserRequest::Kind::saveFile);
    view->SaveSettings(); // cancelled: nothing happens
    EXPECT_TRUE (dialogs.messageBoxes.empty());
}

TEST_F (MainViewTest, StoreAndResetReachTheController)
{
    EXPECT_TRUE (view->Store());
    EXPECT_TRUE (view->Reset());
    bus.WaitUntilIdle();
    EXPECT_EQ (controller->GetStoreCount(), 1);
    EXPECT_EQ (controller->GetResetCount(), 1);
}

// This bus has no port at all, so the search run by the constructor ends without a controller and,
// unlike in the next test, without a box.
TEST_F (UnpluggedMainViewTest, WithoutAnyOutputNeitherAReadNorTheBoxFollows)
{
    EXPECT_FALSE (view->IsConnected());
    EXPECT_TRUE (dialogs.messageBoxes.empty());
}

TEST_F (UnpluggedMainViewTest, AMissingControllerIsReportedAndAFileStillLoadsIntoTheModel)
{
    // A port that is not the controller gives the search somewhere to ask, and only then is a
    // missing controller reported. The constructor's search is already over, so Connect has to
    // start a new one for RunSearch to finish.
    bus.AddLoopbackPort ("Synth");
    view->Connect();
    RunSearch();
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].title, VexelMiniSettingComponent::missingTitle);
    EXPECT_EQ (dialogs.messageBoxes[0].message, VexelMiniSettingComponent::missingText);
    EXPECT_EQ (dialogs.messageBoxes[0].icon, juce::MessageBoxIconType::InfoIcon);

    VexelMiniSettings fileSettings;
    fileSettings.SetItemValue (VexelMiniSettings::num, 9, 44);
    const juce::File file = FileIn ("offline.vxmini");
    ASSERT_TRUE (VexelMiniSettingsFile::Write (fileSettings.GetContents(), file).wasOk());
    EXPECT_TRUE (view->LoadSettingsFrom (file).wasOk());
    Settle();
    EXPECT_EQ (view->GetLink().GetItemValue (VexelMiniSettings::num, 9), 44);
    EXPECT_EQ (dialogs.messageBoxes.size(), 1u) << "no further box";
}

TEST_F (MainViewTest, PaintingFillsTheGradientBehindThePicture)
{
    const auto shot = view->createComponentSnapshot ({ 0, 0, 1063, 817 });
    // Both points lie at x 5, left of the picture that starts at 21, so they show the background.
    // 0xab is 171, and 171 of 255 is about 0.67, which fits the bound of 0.7.
    const juce::Colour top = shot.getPixelAt (5, 5), bottom = shot.getPixelAt (5, 810);
    EXPECT_GT (top.getBrightness(), 0.95f);
    EXPECT_LT (bottom.getBrightness(), 0.7f);
    EXPECT_NEAR (bottom.getRed(), 0xab, 2);
}

TEST_F (MainViewTest, RandomClicksRepliesAndFilesNeverBreakTheView)
{
    // The seed is fixed, so the same build repeats the same run.
    juce::Random random (817);
    const juce::File file = FileIn ("random.vxmini");
    ASSERT_TRUE (view->SaveSettingsTo (file).wasOk());
    for (int step = 0; step < 2000; ++step)
    {
        switch (random.nextInt (5))
        {
            // The numbers run from -5 to 84 and so go past both ends of the items; "0", for
            // example, means item -1.
            case 0: view->actionListenerCallback (juce::String (random.nextInt (90) - 5)); break;
            case 1: controller->ReportSetting (random.nextBool() ? 65 : 1 + random.nextInt (6), random.nextInt (80), random.nextInt (128)); break;
            case 2: view->OnLnkManagerEvent (random.nextInt (17), random.nextInt (80), random.nextInt (128), 0); break;
            case 3:
                // One in twenty of these draws loads the file, about 20 times in 2000 steps,
                // because a load can set off a transfer of 748 messages.
                if (random.nextInt (20) == 0)
                    view->LoadSettingsFrom (file);
                break;
            // Settling is itself a random step, so clicks, reports and loads pile up in changing
            // orders before they are handled.
            default: Settle(); break;
        }
    }
    Settle();
    view->createComponentSnapshot ({ 0, 0, 1063, 817 });
    SUCCEED();
}
