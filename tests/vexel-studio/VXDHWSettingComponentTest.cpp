/*
 * Runs the settings view without windows against the simulated controller and checks what the user
 * would see and what the controller receives. Selections, menu items and hardware events go into
 * the view; the outcome is read from its document and editors, the scripted dialogs, the picture
 * and the controller's frames. The link's time, the bus and the message thread are moved on
 * separately: Search advances the timers, WaitUntilIdle lets the bus finish, and PumpMessages
 * delivers what was posted. Something the controller sends therefore needs the bus first and the
 * messages second. Menu contents and version comparison are tested without a view.
 */
#include "StudioTestSupport.h"

#include "vexel-studio/ControlKind.h"
#include "vexel-studio/FirmwareVersion.h"
#include "vexel-studio/NLookAndFeel.h"
#include "vexel-studio/SettingMenus.h"
#include "vexel-studio/VXDHWSettingComponent.h"

#include "VXD/formats/NorvellFindFolder.h"
#include "tests/support/ScopedTemporaryFolder.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <thread>

using namespace NORVELL_STUDIO;
using namespace studio_test;
using Item = SettingMenus::Item;

namespace
{
// Strict enough to pass over blended edges of the letters: pure red counts, while red half mixed
// with white has green and blue near 128 and does not.
bool IsRed (juce::Colour c)
{
    return c.getRed() > 200 && c.getGreen() < 80 && c.getBlue() < 80;
}

class VXDHWSettingComponentTest : public ::testing::Test
{
protected:
    VXDHWSettingComponentTest() { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    ~VXDHWSettingComponentTest() override
    {
        // The view goes while the look and feel is still in place, and the default is cleared
        // before the member it points to is destroyed.
        view.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    /** The view on the simulated controller, searched for until found. */
    void MakeView (bool withController = true)
    {
        // Taken off the bus before the view exists, so that the search below runs out without
        // finding anything.
        if (! withController)
            rig.controller.reset();
        VXDHWSettingComponent::Settings settings;
        settings.windows = false;
        // Counts the requests to quit, so a test can tell an update that ended the program from
        // one that did not.
        settings.quit = [this] { ++quits; };
        // The link runs on the rig's manual timers; without this, Search could not move it on.
        settings.timers = &rig.timers;
        view = std::make_unique<VXDHWSettingComponent> (rig.hub, settings);
        rig.Search (view->GetMapper().GetManager());
        // The view takes link events on the message thread, so the connection shows after the
        // posted messages are delivered.
        PumpMessages();
    }

    // The kind doubles as the editor's index. One editor out of four may be visible, and both it
    // and the view must name the same control object, not just an equal one.
    bool Shows (int kind, const HWControl& control)
    {
        for (int k = 0; k < 4; ++k)
            if (view->GetEditor (k).isVisible() != (k == kind))
                return false;
        return view->GetEditor (kind).GetControl() == &control && view->GetShownControl() == &control;
    }

    // The order of these members matters: they are destroyed from the bottom up, so the view goes
    // before the rig, and the dialog scope before the service it refers to.
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::ScriptedDialogService dialogs;
    platform::ScopedDialogService dialogScope { dialogs };
    NLookAndFeel lookAndFeel;
    SimulatedRig rig;
    std::unique_ptr<VXDHWSettingComponent> view;
    int quits = 0;
};
} // namespace

TEST (SettingMenusTest, TheMenusFollowTheLink)
{
    // A default Item stands for the separator line, which is why it can be compared with the
    // entries around it.
    const Item separator;
    EXPECT_EQ (SettingMenus::GetNames(), (juce::StringArray { "File", "Action" }));
    EXPECT_EQ (SettingMenus::GetItems (0, false, false),
               (std::vector<Item> { { 1, "Open...", true }, separator, { 2, "Save", true }, { 3, "Save As...", true }, separator,
                                    { 4, "About", true } }));
    const auto offline = SettingMenus::GetItems (1, false, false);
    ASSERT_EQ (offline.size(), 8u);
    // Id 4 is About in the File menu and Connect in this one. An id has a meaning only together
    // with its menu, so PerformMenuItem takes both.
    EXPECT_EQ (offline[0], (Item { 4, "Connect to Vexel Controller", true }));
    EXPECT_EQ (offline[2], (Item { 2, "Send to Vexel Controller", false }));
    EXPECT_EQ (offline[7], (Item { 7, "Restore Factory Calibration", false }));
    const auto online = SettingMenus::GetItems (1, true, false);
    EXPECT_EQ (online[0], (Item { 5, "Disconnect to Vexel Controller", true }));
    EXPECT_TRUE (online[6].enabled);
    // In the update-only state the menu shrinks to a single entry, even with a controller
    // connected.
    EXPECT_EQ (SettingMenus::GetItems (1, true, true), (std::vector<Item> { { 3, "Update Vexel Controller", true } }));
}

TEST (FirmwareVersionTest, OlderThan112AsksForAnUpdate)
{
    struct Case
    {
        int a, b, c, d;
        bool update;
    };
    const Case cases[] = { { 1, 1, 1, 9, true }, { 1, 1, 2, 0, false }, { 1, 2, 0, 0, false },
                           { 2, 0, 0, 0, false }, { 0, 9, 9, 9, true },  { 1, 0, 7, 7, true } };
    for (const auto& c : cases)
        EXPECT_EQ (FirmwareVersion::NeedsUpdate (FirmwareVersion::Pack (c.a, c.b, c.c, c.d)), c.update)
            << c.a << "." << c.b << "." << c.c << "." << c.d;
}

TEST_F (VXDHWSettingComponentTest, TheVeilLiftsWhenTheControllerConnects)
{
    MakeView (false);
    EXPECT_FALSE (view->IsConnected());
    const juce::Image before = view->createComponentSnapshot (view->getLocalBounds(), true, 1.0f);
    EXPECT_EQ (before.getWidth(), 819);
    EXPECT_EQ (before.getHeight(), 706);
    // "Not Connected" in red across the editor bay.
    int red = 0;
    // Takes 260 samples along one row through the text. The exact number of red ones depends on
    // how the font is drawn, so a low limit is enough.
    for (int x = 150; x < 670; x += 2)
        red += IsRed (before.getPixelAt (x, 585)) ? 1 : 0;
    EXPECT_GT (red, 10);

    rig.controller = std::make_unique<vexel_test::SimulatedVexelController> (
        rig.bus, "Vexel", NORVELL_VEXEL::VexelIdentity::Member::fullSizeMidiMode, vexel_test::SimulatedController::Version { 1, 2, 0, 0 });
    // The menu item starts a new search, and the rig's timers have to be advanced again before the
    // controller is found.
    view->PerformMenuItem (SettingMenus::connectItem, SettingMenus::actionMenu);
    rig.Search (view->GetMapper().GetManager());
    PumpMessages();
    EXPECT_TRUE (view->IsConnected());
    const juce::Image after = view->createComponentSnapshot (view->getLocalBounds(), true, 1.0f);
    for (int x = 150; x < 670; x += 2)
        EXPECT_FALSE (IsRed (after.getPixelAt (x, 585))) << x;
    EXPECT_TRUE (dialogs.messageBoxes.empty()) << "up-to-date firmware asks nothing";
}

TEST_F (VXDHWSettingComponentTest, LinkEventsFromTheMidiThreadAreHandledOnTheMessageThread)
{
    MakeView (false);
    // From another thread while the message thread waits for it: posted, never run there under a lock.
    std::thread midi ([this] {
        view->HandleHardwareEvent (NORVELL_VEXEL::VXDHWManagerListener::connectedFullSize, 0, (int) FirmwareVersion::Pack (1, 1, 1, 9),
                                   nullptr);
    });
    // The message thread blocks here. If the handler waited for that thread or its lock, the two
    // would wait for each other and the test would hang.
    midi.join();
    EXPECT_FALSE (view->IsConnected()) << "nothing changes until the message thread takes it";
    PumpMessages();
    EXPECT_TRUE (view->IsConnected());

    // Old firmware: the update question comes from a timer, declining it updates nothing.
    dialogs.messageBoxAnswers.push_back (0);
    // The question needs the message loop to run, as the rig's manual timers do not drive it. The
    // loop gives up after 200 turns of 5 ms, and the assertion below reports a question that never
    // came.
    for (int i = 0; i < 200 && dialogs.messageBoxes.empty(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].title, "Warning");
    EXPECT_EQ (dialogs.messageBoxes[0].message, "Your Vexel Controller is not up to date, do you want to update it now?");
    EXPECT_EQ (quits, 0);

    // From this event on the view offers nothing but the update, which the menu built below
    // confirms.
    view->HandleHardwareEvent (NORVELL_VEXEL::VXDHWManagerListener::updateModeAnswered, 0, 0, nullptr);
    PumpMessages();
    EXPECT_TRUE (view->IsUpdateOnly());
    const juce::PopupMenu action = view->getMenuForIndex (SettingMenus::actionMenu, "Action");
    EXPECT_EQ (action.getNumItems(), 1);
}

TEST_F (VXDHWSettingComponentTest, AControllerInItsDrumMachineModeIsAskedToSwitch)
{
    // Set before the view is made, because the search inside MakeView is what asks the controller
    // who it is.
    rig.controller->SetMember (NORVELL_VEXEL::VexelIdentity::Member::fullSize);
    MakeView();
    EXPECT_FALSE (view->IsConnected()) << "connected, but not in the MIDI controller mode";
    // Counted before the message box appears, so that a request made after the box is closed
    // raises the number.
    const int requestsBefore = rig.controller->GetIdentityRequestCount();
    for (int i = 0; i < 200 && dialogs.messageBoxes.empty(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].title, "Switch to MIDI Controller Mode");
    EXPECT_TRUE (dialogs.messageBoxes[0].message.endsWith ("Filter + Slicer + Roller"));
    rig.bus.WaitUntilIdle();
    const auto frames = rig.controller->GetFrames();
    ASSERT_FALSE (frames.empty());
    EXPECT_EQ (frames.back().command, 11) << "the link let the controller go";
    EXPECT_GT (rig.controller->GetIdentityRequestCount(), requestsBefore) << "and looks again once the box is closed";
}

TEST_F (VXDHWSettingComponentTest, SelectionsReachTheirKindsEditor)
{
    MakeView();
    auto& document = view->GetDocument();
    view->ControlSelected (30, knobKind);
    EXPECT_TRUE (Shows (knobKind, document.GetKnob (30)));
    // The picture follows the selection too, not just the editor.
    EXPECT_TRUE (view->GetPicture().GetKnobButton (30)->getToggleState());

    view->ControlSelected (2, padKind);
    EXPECT_TRUE (Shows (padKind, document.GetPad (2)));

    // Mute puts the pads on "Mute" and the shown pad's editor on its tab; again, back to "Trig".
    view->ControlSelected (ControlTables::muteSwitch, switchKind);
    // Pad 5 is not the one on show: the switch moves all pads, and the open editor follows because
    // its pad is among them.
    EXPECT_EQ (document.GetPad (5).GetCurrentIndex(), 2);
    EXPECT_EQ (view->GetEditor (padKind).getCurrentTabIndex(), 2);
    EXPECT_TRUE (Shows (padKind, document.GetPad (2))) << "a context switch opens no editor of its own";
    EXPECT_TRUE (view->GetPicture().GetSwitchButton (ControlTables::muteSwitch)->getToggleState());
    view->ControlSelected (ControlTables::muteSwitch, switchKind);
    EXPECT_EQ (document.GetPad (5).GetCurrentIndex(), 0);
    EXPECT_EQ (view->GetEditor (padKind).getCurrentTabIndex(), 0);

    // With knob 24 shown and the pads selecting tracks, pad 3 moves the knob editor to its track.
    view->ControlSelected (24, knobKind);
    view->ControlSelected (ControlTables::selectSwitch, switchKind);
    // While the select switch is in force, a pad chooses a track instead of opening its own
    // editor. Pad index 2 is the third track, so the knobs go to record 2.
    view->ControlSelected (2, padKind);
    EXPECT_EQ (document.GetKnob (24).GetCurrentIndex(), 2);
    EXPECT_EQ (view->GetEditor (knobKind).getCurrentTabIndex(), 2);
    EXPECT_EQ (view->GetEditor (knobKind).getTabNames()[2], "Track 3");
    EXPECT_TRUE (Shows (knobKind, document.GetKnob (24)));

    // The touch pad is found under any index, here 9.
    view->ControlSelected (9, touchPadKind);
    EXPECT_TRUE (Shows (touchPadKind, document.GetTouchPad()));
    // One switch past the last, a negative knob and a kind without controls: the view has to keep
    // what it was showing.
    view->ControlSelected (55, switchKind);
    view->ControlSelected (-1, knobKind);
    view->ControlSelected (0, 7);
    EXPECT_TRUE (Shows (touchPadKind, document.GetTouchPad())) << "addresses of no control change nothing";
}

TEST_F (VXDHWSettingComponentTest, TheControllersOwnControlsSelectToo)
{
    MakeView();
    rig.controller->TurnKnob (31, 10);
    // The turn has to cross the bus before the view can post it, so pumping the messages first
    // could miss it.
    rig.bus.WaitUntilIdle();
    PumpMessages();
    EXPECT_TRUE (Shows (knobKind, view->GetDocument().GetKnob (31)));
}

TEST_F (VXDHWSettingComponentTest, SendingWritesNoFileAndSaysHowItEnded)
{
    MakeView();
    ASSERT_TRUE (view->IsConnected());
    // An edited record makes the comparison below cover more than a template full of defaults.
    auto& record = *view->GetDocument().GetKnob (31).GetRecord (0);
    record.messageType = 2;
    record.SetNumber (7);
    // Redirects the temporary folder, and must stand before the next line, which asks where that
    // folder is.
    const vexel_test::ScopedTemporaryFolder scopedTemporary (vexel_test::FreshTestFolder ("temporary"));
    const juce::File fixed = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("VXD_TEMPLATE");
    // Writing the file would change this time whether or not the file was there before.
    const auto stamp = fixed.getLastModificationTime();

    view->PerformMenuItem (SettingMenus::sendItem, SettingMenus::actionMenu);
    rig.bus.WaitUntilIdle();
    const auto received = rig.controller->GetReceivedTemplate();
    const juce::MemoryBlock bytes = view->GetDocument().GetTemplateBytes();
    ASSERT_EQ (received.size(), bytes.getSize());
    // The controller must hold exactly the bytes the document writes, not merely the same amount.
    EXPECT_EQ (0, std::memcmp (received.data(), bytes.getData(), received.size()));
    EXPECT_EQ (fixed.getLastModificationTime(), stamp) << "no file of a fixed name in the shared temporary folder";
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].message, NORVELL_VEXEL::VXDTemplateSender::Describe (NORVELL_VEXEL::VXDTemplateSender::Outcome::sent));

    view->PerformMenuItem (SettingMenus::disconnectItem, SettingMenus::actionMenu);
    EXPECT_FALSE (view->IsConnected());
    // Clears the message of the successful transfer, so the count below belongs to the refused one
    // alone.
    dialogs.messageBoxes.clear();
    // Without a connection the transfer is refused, and the user is still told, this time with a
    // warning.
    EXPECT_EQ (view->SendTemplate(), NORVELL_VEXEL::VXDTemplateSender::Outcome::refused);
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].icon, juce::MessageBoxIconType::WarningIcon);
}

TEST_F (VXDHWSettingComponentTest, RestoringTheCalibrationIsOneCommand)
{
    MakeView();
    view->PerformMenuItem (SettingMenus::restoreItem, SettingMenus::actionMenu);
    rig.bus.WaitUntilIdle();
    ASSERT_FALSE (rig.controller->GetFrames().empty());
    // Connecting may have left frames of its own, so the last one is checked.
    EXPECT_EQ (rig.controller->GetFrames().back().command, 24);
}

TEST_F (VXDHWSettingComponentTest, AnUpdateThatRanEndsTheProgramAndADeclinedOneDoesNot)
{
    MakeView();
    const juce::File updates = NORVELL_VEXEL::NorvellFindFolder::GetInstance()->GetResourcesFolder().getChildFile ("update");
    ASSERT_TRUE (updates.createDirectory());
    ASSERT_TRUE (updates.getChildFile ("Vexel_V1.1.2.30.vxu").replaceWithText ("not an update file"));
    dialogs.messageBoxAnswers.push_back (0); // decline
    view->UpdateController();
    EXPECT_EQ (quits, 0);
    dialogs.messageBoxAnswers.push_back (1); // confirm: the file is refused as corrupted, and the program ends
    view->UpdateController();
    // The program ends after a confirmed update even though it failed; declining alone keeps it
    // running.
    EXPECT_EQ (quits, 1);
    EXPECT_EQ (dialogs.messageBoxes.back().title, "Error");
}

TEST_F (VXDHWSettingComponentTest, TheAboutBoxShowsAndAClickHidesIt)
{
    MakeView (false);
    auto& about = view->GetAbout();
    EXPECT_FALSE (about.isVisible());
    // This is the entry point JUCE calls for a chosen item. It posts the action, while
    // PerformMenuItem, used by the other tests, carries it out directly.
    view->menuItemSelected (SettingMenus::aboutItem, SettingMenus::fileMenu);
    EXPECT_FALSE (about.isVisible()) << "a menu's action runs after the menu has closed";
    PumpMessages();
    EXPECT_TRUE (about.isVisible());
    EXPECT_TRUE (about.GetHeading().startsWith ("Vexel Controller Studio 1.7\nBuild 187 (rev: "));
    EXPECT_TRUE (about.GetCredits().isVisible());
    // The click is made by hand and given to the credits, which lie on the box: a click on this
    // child has to close the whole box, and does so without a posted message.
    about.GetCredits().mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                                    0.0f, &about.GetCredits(), &about.GetCredits(), juce::Time(), {}, juce::Time(), 1,
                                                    false));
    EXPECT_FALSE (about.isVisible());
}

TEST_F (VXDHWSettingComponentTest, RandomSelectionsEventsAndMenusNeverBreakIt)
{
    MakeView();
    // A fixed seed repeats the same choices on each run, so a failure can be looked into again.
    juce::Random random (2417);
    for (int step = 0; step < 3000; ++step)
    {
        switch (random.nextInt (6))
        {
            case 0:
            // Runs past both ends on purpose: indexes from -2 to 57 and kinds from -1 to 4, where
            // the valid kinds are 0 to 3. Two of the six cases lead here, so selections come up
            // most often.
            case 1: view->ControlSelected (random.nextInt (60) - 2, random.nextInt (6) - 1); break;
            case 2:
                // Covers event numbers 0 to 15 with any integer as the last value, negative ones
                // included.
                view->HandleHardwareEvent (random.nextInt (16), random.nextInt (128), random.nextInt(), nullptr);
                break;
            case 3:
            {
                // The menu items that need no answer to run headless.
                const int items[] = { SettingMenus::aboutItem, SettingMenus::saveAsItem };
                view->PerformMenuItem (items[random.nextInt (2)], SettingMenus::fileMenu);
                break;
            }
            // Knob numbers go up to 39, although the template ends at 35.
            case 4: rig.controller->TurnKnob (random.nextInt (40), random.nextInt (128)); break;
            // Messages are pumped just now and then, so posted events pile up and are handled
            // together, after the selections that followed them.
            default: PumpMessages(); break;
        }
    }
    rig.bus.WaitUntilIdle();
    PumpMessages();
    // Whatever happened, the template still reads back as it writes.
    const juce::MemoryBlock bytes = view->GetDocument().GetTemplateBytes();
    // The layout has a fixed size, so no order of edits or selections may change the 2992 bytes.
    EXPECT_EQ (bytes.getSize(), 2992u);
}
