/*
 * Exercises the content component that holds the controller panel between a lower and an upper
 * sliding screen. Most tests build it on a recording interface: parameter values go in through a
 * map, and writes and messages come out in lists. A slide has two stages, the animation and then a
 * close timer that hides the screen, so the tests finish the animation themselves and call the
 * timer by hand instead of waiting. The drag test at the end needs a real processor and editor,
 * because the exported file takes its name from the current preset and bank.
 */
#include "EditorTestSupport.h"

#include "tests/support/RecordingGuiInterface.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/gui/shell/ContentLayout.h"
#include "VXD/gui/views/lower/VXDSeqPanel.h"
#include "tests/support/TopPanelPages.h"
#include "VXD/gui/shell/PatternFileHelper.h"
#include "VXD/gui/shell/VXDContentComponent.h"
#include "VXD/gui/widgets/DragKinds.h"
#include "VXD/gui/widgets/VXDDraggableImageButton.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/NorvellPreset.h"

#include <algorithm>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
namespace P = ParameterIds;

// Builds the content without an editor. Each test sets the parameter values first and then calls
// Make, since the panel is laid out for the model found at that moment.
class ContentTest : public ::testing::Test
{
protected:
    // Model 0, the full-size controller, is the default; a test for the small one overwrites the
    // value.
    ContentTest()
    {
        services.gui = &gui;
        gui.values[P::controllerModel] = 0.0f;
    }

    std::unique_ptr<VXDContentComponent> Make()
    {
        // The callback counts the requests to update the editor's size limits. It captures the
        // fixture, so the content must not outlive the test.
        auto made = std::make_unique<VXDContentComponent> (services, nullptr, [this] { ++limitUpdates; });
        return made;
    }

    // Brings the running slides to their end. Cancelling with true moves the components to their
    // final bounds, but the animator reports the change by an asynchronous message, so the message
    // loop has to run before the content can react to it.
    static void EndSlides (VXDContentComponent& content)
    {
        content.GetAnimator().cancelAllAnimations (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    // First member, so that JUCE is started before the recorder and the content exist and is shut
    // down after they are gone.
    juce::ScopedJuceInitialiser_GUI toolkit;
    RecordingGuiInterface gui;
    ContentServices services;
    int limitUpdates = 0;
};
} // namespace

TEST_F (ContentTest, ThePanelSitsBetweenTheScreensWithTheArrowsOnItsEdges)
{
    struct Case
    {
        int model;
        int leftX, rightX, lowerY, upperY, panelWidth, panelHeight;
    };
    // Row one is model 0 and row two model 1. The small panel is 665 - 559 = 106 pixels lower,
    // while its upper arrows move up by 615 - 512 = 103; the lower arrows keep y = 12 in both.
    const Case cases[] = { { 0, 20, 847, 12, 615, 890, 665 }, { 1, 7, 860, 12, 512, 888, 559 } };
    for (const Case& c : cases)
    {
        // Set before Make, because each pass checks a content freshly built for its model.
        gui.values[P::controllerModel] = (float) c.model;
        auto content = Make();
        content->setSize (content->getWidth(), content->getHeight());
        EXPECT_EQ (content->getWidth(), c.panelWidth);
        EXPECT_EQ (content->getHeight(), c.panelHeight);
        EXPECT_EQ (content->GetControllerPanel()->getPosition(), juce::Point<int> (0, 2));
        EXPECT_EQ (content->GetButton (false, false).getPosition(), juce::Point<int> (c.leftX, c.lowerY)) << c.model;
        EXPECT_EQ (content->GetButton (false, true).getPosition(), juce::Point<int> (c.rightX, c.lowerY)) << c.model;
        EXPECT_EQ (content->GetButton (true, false).getPosition(), juce::Point<int> (c.leftX, c.upperY)) << c.model;
        EXPECT_TRUE (content->GetButton (true, false).IsShownOn() == false) << "the upper pair shows closed";
        EXPECT_TRUE (content->GetButton (false, false).IsShownOn()) << "the lower pair is drawn the other way round";
        EXPECT_FALSE (content->GetLowerScreen().isVisible());
        EXPECT_FALSE (content->GetUpperScreen().isVisible());
    }
}

TEST_F (ContentTest, TheLowerScreenSlidesInAndStaysUntilItsSlideOutHasEnded)
{
    auto content = Make();
    const int panelHeight = content->getHeight();
    content->SlideLowerScreen (true, LowerScreenView::song);
    VXDScreenComponent& screen = content->GetLowerScreen();
    EXPECT_TRUE (screen.isVisible());
    // The height grows by the screen's 498 at once, while the slide is still running.
    EXPECT_EQ (content->getHeight(), panelHeight + 498);
    EXPECT_EQ (dynamic_cast<VXDSeqPanel&> (content->GetSeqPanel()).GetShownPage(), LowerScreenView::song);
    EXPECT_TRUE (content->GetAnimator().isAnimating (&screen));
    EndSlides (*content);
    EXPECT_EQ (screen.getPosition(), juce::Point<int> (0, 0));
    // The panel ends at y = 490, so the bottom 8 pixels of the 498 pixel screen overlap it.
    EXPECT_EQ (content->GetControllerPanel()->getY(), 498 - 8);
    EXPECT_TRUE (content->GetButton (false, true).getToggleState());

    content->SlideLowerScreen (false, 0);
    // Called by hand while the animation runs: the tick must see the moving screen and leave it
    // visible, or the slide-out would be cut short.
    content->TimerTick (VXDContentComponent::lowerCloseTimer);
    EXPECT_TRUE (screen.isVisible()) << "the slide is still running at the timer's first tick";
    EndSlides (*content);
    EXPECT_TRUE (screen.isVisible()) << "it goes at the next tick";
    // Now nothing is moving, so this tick hides the screen and gives back its height; the panel
    // returns to y = 2.
    content->TimerTick (VXDContentComponent::lowerCloseTimer);
    EXPECT_FALSE (screen.isVisible());
    EXPECT_EQ (content->getHeight(), panelHeight);
    EXPECT_EQ (content->GetControllerPanel()->getY(), 2);
    EXPECT_GE (limitUpdates, 2) << "every tick ends with the editor's size limits";
}

TEST_F (ContentTest, TheUpperScreenShowsItsPageWhenItsSlideEndsAndSwitchesAtOnceWhenOpen)
{
    auto content = Make();
    auto& pages = content->GetTopPanel();
    content->SlideUpperScreen (true, TopScreenView::mixer);
    EXPECT_EQ (vexel_test::ShownTopPage (pages), TopScreenView::studio) << "the page shown last, while it slides";
    // Long enough to deliver the change message the animator sends when it starts. If the content
    // took it for the end, the page would switch in the middle of the slide.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (vexel_test::ShownTopPage (pages), TopScreenView::studio) << "the animator's start is no end";
    EndSlides (*content);
    EXPECT_EQ (vexel_test::ShownTopPage (pages), TopScreenView::mixer);
    // The screen rests at y = 645, so its top 20 pixels overlap the 665 pixel panel.
    EXPECT_EQ (content->GetUpperScreen().getPosition(), juce::Point<int> (0, 665 - 20));

    // The screen is already open, so there is no slide to wait for and the page changes within the
    // call.
    content->SlideUpperScreen (true, TopScreenView::library);
    EXPECT_EQ (vexel_test::ShownTopPage (pages), TopScreenView::library);
    EXPECT_FALSE (content->GetAnimator().isAnimating (&content->GetUpperScreen()));

    // Closing puts the studio page back at once, before the slide-out ends, so that it is the page
    // shown during the next slide-in.
    content->SlideUpperScreen (false, 0);
    EXPECT_EQ (vexel_test::ShownTopPage (pages), TopScreenView::studio);
    EndSlides (*content);
    content->TimerTick (VXDContentComponent::upperCloseTimer);
    EXPECT_FALSE (content->GetUpperScreen().isVisible());
    EXPECT_EQ (content->getHeight(), 665);
}

TEST_F (ContentTest, AnArrowAsksTheEditorToSlideItsScreenAndMessage39ChoosesTheFrame)
{
    auto content = Make();
    // The top panel tells its first page while it is made, before the content
    // listens; the sequencer page refreshes its rows.
    const auto frameMessage = std::find_if (gui.messages.begin(), gui.messages.end(),
                                            [] (const auto& m) { return m.type == NJGuiMessageType::mainFrameImage; });
    EXPECT_NE (frameMessage, gui.messages.end());
    EXPECT_FALSE (content->GetUpperScreen().IsMainImageForced());
    // Drops what was recorded during construction, so that the size check below counts the click's
    // message alone.
    gui.messages.clear();
    // triggerClick posts the click as a message, so nothing happens until the loop runs.
    content->GetButton (false, true).triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ASSERT_EQ (gui.messages.size(), 1u);
    EXPECT_EQ (gui.messages[0].type, NJGuiMessageType::slideScreen);
    // The first number names the screen, 1 for the lower and 2 for the upper; the second is 1 in
    // both requests here, each made from a closed screen.
    EXPECT_EQ (gui.messages[0].ints, (std::vector<int> { 1, 1 }));
    EXPECT_TRUE (gui.messages[0].synchronous);
    EXPECT_EQ (content->GetButton (false, false).getToggleState(), content->GetButton (false, true).getToggleState())
        << "both arrows of a pair turn together";
    content->GetButton (true, false).triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (gui.messages.back().ints, (std::vector<int> { 2, 1 }));

    VXDScreenComponent& upper = content->GetUpperScreen();
    EXPECT_FALSE (upper.IsMainImageForced());
    auto frame = std::make_unique<NJGuiMessage> (1, 0);
    // 0 forces the main image and 1 releases it. The message goes through the messenger, so this
    // also shows that the content has registered itself as a listener.
    frame->SetInt (0, 0);
    gui.messenger.DispatchGuiMessage (NJGuiMessageType::mainFrameImage, std::move (frame));
    EXPECT_TRUE (upper.IsMainImageForced());
    auto alternate = std::make_unique<NJGuiMessage> (1, 0);
    alternate->SetInt (0, 1);
    gui.messenger.DispatchGuiMessage (NJGuiMessageType::mainFrameImage, std::move (alternate));
    EXPECT_FALSE (upper.IsMainImageForced());
}

TEST_F (ContentTest, TheSmallControllersPanelKeepsTheHelpOverlayAndForcesSkinZero)
{
    auto content = Make();
    // The lower screen is open during the rebuild, so the new height has to include it as well as
    // the smaller panel.
    content->SlideLowerScreen (true, 1);
    EndSlides (*content);
    gui.values[P::controllerModel] = 1.0f;
    gui.values[P::panelHelp] = 0.6f;
    gui.values[P::skin] = 3.0f;
    // Cleared last, so that the list holds only what the rebuild writes.
    gui.writes.clear();
    content->RebuildControllerPanel();
    EXPECT_EQ (content->GetControllerPanel()->getWidth(), 888);
    // 1047 in all: the small panel's 559 plus the screen's 498, less 10.
    EXPECT_EQ (content->getHeight(), 559 + 498 - 10);
    // The main section hands the engine the panel's tempo as it is built.
    std::erase_if (gui.writes, [] (const auto& w) { return w.id == P::tempo; });
    // The order is part of the check: the help overlay is written first, with 0.6 turned into 1,
    // and the skin goes from 3 to 0 after it.
    ASSERT_EQ (gui.writes.size(), 2u);
    EXPECT_EQ (gui.writes[0].id, P::panelHelp);
    EXPECT_FLOAT_EQ (gui.writes[0].value, 1.0f);
    EXPECT_EQ (gui.writes[1].id, P::skin);
    EXPECT_FLOAT_EQ (gui.writes[1].value, 0.0f);
    // The arrows move too: 860 is the small model's right-hand position, against 847 for the full
    // size.
    EXPECT_EQ (content->GetButton (false, true).getPosition().x, 860);
}

TEST_F (ContentTest, RandomClicksSlidesAndMessagesLeaveTheContentWhole)
{
    auto content = Make();
    // A fixed seed gives the same sequence on each run, so a failing step can be reproduced.
    juce::Random random (3407);
    for (int step = 0; step < 3000; ++step)
    {
        // Draws 0 to 6, and 6 falls to the default branch.
        switch (random.nextInt (7))
        {
            case 0: content->SlideLowerScreen (random.nextBool(), random.nextInt (5)); break;
            case 1: content->SlideUpperScreen (random.nextBool(), random.nextInt (5)); break;
            case 2: content->TimerTick (random.nextInt (2)); break;
            case 3:
                content->GetAnimator().cancelAllAnimations (true);
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
                break;
            case 4: content->GetButton (random.nextBool(), random.nextBool()).triggerClick(); break;
            case 5:
            {
                // Zero to two ints, so a frame message that carries no number at all must be
                // survived as well.
                auto message = std::make_unique<NJGuiMessage> ((uint32_t) random.nextInt (3), 0);
                gui.messenger.DispatchGuiMessage (NJGuiMessageType::mainFrameImage, std::move (message));
                break;
            }
            default:
                // One in fifty of the default draws, or about one step in 350, rebuilds the panel;
                // that makes eight or nine rebuilds in 3000 steps.
                if (random.nextInt (50) == 0)
                {
                    gui.values[P::controllerModel] = (float) random.nextInt (2);
                    content->RebuildControllerPanel();
                }
                break;
        }
        // 559 is the small panel's height with both screens closed, so no mix of slides and
        // rebuilds may shrink the content below it.
        ASSERT_GE (content->getHeight(), 559);
    }
    // Ends what is still moving, then gives each close timer one last tick with nothing running.
    EndSlides (*content);
    content->TimerTick (0);
    content->TimerTick (1);
}

//==============================================================================
namespace
{
class ContentDragTest : public EditorTest
{
};
} // namespace

TEST_F (ContentDragTest, APatternDraggedOutOfTheWindowBecomesAMidiFileOfTheCurrentBank)
{
    auto processor = OpenProcessor();
    ASSERT_NE (processor, nullptr);
    // Banks count from 0, so 3 is bank D; with the zero-based pattern 15 the file name ends in
    // _D16.
    processor->GetUIEventManager()->SetParameter (P::currentBank, 3.0f, false, true, false, false, false, true, true);
    auto editor = OpenEditor (*processor);
    ASSERT_NE (editor, nullptr);
    VXDContentComponent& content = *editor->GetContent();
    const juce::String name = editor->GetCurrentPreset()->GetName();

    VXDDraggableImageButton pattern (editor.get(), DragKinds::pattern, 15, "pattern", {});
    juce::StringArray files;
    bool canMove = false;
    juce::DragAndDropTarget::SourceDetails details (DragKinds::GetDescription (DragKinds::pattern), &pattern, {});
    ASSERT_TRUE (content.shouldDropFilesWhenDraggedExternally (details, files, canMove));
    ASSERT_EQ (files.size(), 1);
    EXPECT_EQ (juce::File (files[0]).getFileName(), name + "_D16.mid");
    EXPECT_TRUE (juce::File (files[0]).existsAsFile());
    // True tells JUCE that the target may move the file rather than copy it.
    EXPECT_TRUE (canMove);

    VXDDraggableImageButton bank (editor.get(), DragKinds::bank, 1, "bank", {});
    // Emptied once before both refusals, so the last check proves that neither of them added a
    // file.
    files.clear();
    EXPECT_FALSE (content.shouldDropFilesWhenDraggedExternally ({ DragKinds::GetDescription (DragKinds::bank), &bank, {} }, files, canMove));
    // Patterns run from 0 to 15 here, so 16 is the first index beyond the bank.
    VXDDraggableImageButton beyond (editor.get(), DragKinds::pattern, 16, "pattern", {});
    EXPECT_FALSE (content.shouldDropFilesWhenDraggedExternally ({ DragKinds::GetDescription (DragKinds::pattern), &beyond, {} }, files, canMove));
    EXPECT_TRUE (files.isEmpty());
}
