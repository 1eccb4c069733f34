// The browser window's content and its launcher's decisions: what is loaded
// once it closes, the page selector under the jog wheel, the controller's
// parameters routed to the page or the selector, and random input.

#include "FakeBrowserHosts.h"
#include "FakeFilterSource.h"

#include "VXD/gui/browser/AudioSamplePreviewComponent.h"
#include "VXD/gui/browser/BrowserLaunchPlan.h"
#include "VXD/gui/browser/BrowserParameterIds.h"
#include "VXD/gui/browser/SamplePreviewHost.h"
#include "VXD/gui/browser/VXDBrowserButton.h"
#include "VXD/gui/browser/VXDBrowserContentComponent.h"
#include "VXD/gui/browser/VXDProjectBrowserComponent.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <random>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = BrowserParameterIds;
using Action = BrowserLaunchPlan::Action;

namespace
{
// Runs the message loop until a callback posted here has come back, by which time the callbacks
// queued before it have run. Three rounds cover a callback that posts another one, which itself
// posts a third.
void Deliver()
{
    for (int round = 0; round < 3; ++round)
    {
        // The callback writes to this local by reference, so the round may not end before it has
        // run.
        bool reached = false;
        juce::MessageManager::callAsync ([&reached] { reached = true; });
        while (! reached)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
}

// Lets the preview component exist without an engine: it reports a 44100 sample rate, zero for
// other parameters, and drops what it is sent.
struct QuietPreviewHost : SamplePreviewHost
{
    float GetParameter (int id) override { return id == P::sampleRate ? 44100.0f : 0.0f; }
    void SetParameter (int, float) override {}
    void SendPreviewObject (uint32_t) override {}
    void PreviewInstrumentNote() override {}
    void LoadPreviewedSample (const juce::File&) override {}
    void ReloadPendingSamples() override {}
    juce::String GetLayerSamplePath (int, int) override { return {}; }
};

// Keeps the button texts in click order, which is how the tests tell a confirmed window ("Open")
// from a cancelled one ("Cancel").
struct ClickLog : juce::Button::Listener
{
    void buttonClicked (juce::Button* button) override { clicked.add (button->getButtonText()); }
    juce::StringArray clicked;
};

class BrowserWindowTest : public ::testing::Test
{
protected:
    // The services are filled in before the content is built from them. The tests then drive the
    // content by direct calls, and the fakes record what it asks for.
    BrowserWindowTest()
    {
        projects.names = { "Analog Heat", "Hand Drums", "Neon Circuit" };
        projects.offered["Style"] = { "Dub" };
        instruments.names = { "Kick (Analog Heat)", "Snare (Hand Drums)" };
        services.projects = &projects;
        services.instruments = &instruments;
        services.host = &host;
        services.preview = &preview;
        services.instrumentPreview = &auditions;
        // A new folder for each test keeps saved pages and window positions from reaching the next
        // one.
        services.settingsFile = juce::File (FreshTestFolder().string()).getChildFile ("sample_browser.prefs");
        content = std::make_unique<VXDBrowserContentComponent> ("Please Select A File", services, clicks, 0);
        content->setSize (800, 720);
    }

    // Declared first, so the toolkit is up before the components below are built and goes down
    // after them.
    juce::ScopedJuceInitialiser_GUI toolkit;
    FakeFilterSource projects, instruments;
    RecordingPageHost host;
    QuietPreviewHost previewHost;
    AudioSamplePreviewComponent preview { previewHost, 0 };
    VXDBrowserContentComponent::Services services;
    ClickLog clicks;
    RecordingInstrumentPreview auditions;
    // Declared last and so destroyed first, while the sources, hosts and listener it was given
    // still exist.
    std::unique_ptr<VXDBrowserContentComponent> content;
};
} // namespace

TEST (BrowserLaunchPlanTest, WhatTheLauncherLoadsOnceTheWindowHasClosed)
{
    // previewIndex is the instrument already auditioned, or -1 for none, and matters on page 2.
    // There a cancel, or a confirm with no row, puts the old instrument back, and confirming the
    // auditioned row itself needs no load. hasFile decides page 3 alone, and a page number outside
    // 0 to 3 loads nothing.
    const struct
    {
        int page;
        bool confirmed;
        int index, previewIndex;
        bool hasFile;
        Action expected;
    } cases[] = {
        { 0, true, 2, -1, false, Action::loadProject },
        { 0, false, 2, -1, false, Action::none },
        { 0, true, -1, -1, false, Action::none }, // a jog push with no row: not the preview copy
        { 1, true, 0, -1, false, Action::loadKit },
        { 1, true, -1, -1, false, Action::none },
        { 2, true, 3, -1, false, Action::loadInstrument },
        { 2, true, 3, 3, false, Action::none }, // the auditioned instrument is there already
        { 2, false, 3, 3, false, Action::restoreInstrument },
        { 2, true, -1, 3, false, Action::restoreInstrument },
        { 3, true, -1, -1, true, Action::loadSample },
        { 3, true, -1, -1, false, Action::none },
        { 3, false, -1, -1, true, Action::none },
        { 7, true, 1, -1, true, Action::none },
    };
    for (const auto& c : cases)
        EXPECT_EQ (BrowserLaunchPlan::After (c.page, c.confirmed, c.index, c.previewIndex, c.hasFile), c.expected)
            << "page " << c.page << " confirmed " << c.confirmed << " index " << c.index;
}

TEST_F (BrowserWindowTest, PagesFollowThePageParameterAndItsOwnNumberAgainCancels)
{
    EXPECT_EQ (content->GetCurrentPage(), 0);
    EXPECT_TRUE (content->GetProjectPage().isVisible());
    // The parameter's float value is the page number itself.
    content->HandleControllerParameter (P::jogWheelMode, 3.0f);
    EXPECT_EQ (content->GetCurrentPage(), 3);
    EXPECT_FALSE (content->GetProjectPage().isVisible());
    EXPECT_TRUE (content->GetSelector().GetButton (3).getToggleState());
    // Pages 0 and 1 share one component, so its visibility alone does not tell which of the two is
    // current.
    content->HandleControllerParameter (P::jogWheelMode, 1.0f);
    EXPECT_TRUE (content->GetProjectPage().isVisible()) << "the kit page shows the project page";
    content->HandleControllerParameter (P::jogWheelMode, 1.0f);
    // The Cancel click reaches the listener through the message loop, so it has to be run before
    // the log is read.
    Deliver();
    EXPECT_EQ (clicks.clicked, juce::StringArray { "Cancel" });

    // A selector click asks the engine for the page; the echo changes it.
    content->GetSelector().GetButton (2).triggerClick();
    Deliver();
    // The fake host records the request and sends nothing back, so the page has to stay at 1.
    // Switching at once would let the window and the engine disagree.
    EXPECT_EQ (host.sent.back(), std::make_pair ((int) P::jogWheelMode, 2.0f));
    EXPECT_EQ (content->GetCurrentPage(), 1) << "not before the echo";
}

TEST_F (BrowserWindowTest, AJogPushHeldASecondMovesTheSelectorOrInSelectModeCancels)
{
    // Push held, then turned: the turn moves the page cursor, and the release is dropped.
    host.values[P::jogWheelPush] = 1.0f;
    content->HandleControllerParameter (P::jogWheelPush, 1.0f);
    // The timer callback is called by hand, which spares the test a real second. The host's value
    // and the parameter call both say the wheel is down by then.
    content->OnTimer (VXDBrowserContentComponent::longPressTimer);
    content->HandleControllerParameter (P::jogWheel, -1.0f);
    EXPECT_EQ (content->GetSelector().GetJogCursor(), 0) << "a single step stops at the first button";
    content->HandleControllerParameter (P::jogWheel, 1.0f);
    content->HandleControllerParameter (P::jogWheel, 1.0f);
    EXPECT_EQ (content->GetSelector().GetJogCursor(), 2);
    EXPECT_TRUE (content->GetSelector().GetButton (2).IsSelected());
    // From 2 a turn of 2 gives 4, exactly one past the last index, and is held at 3.
    content->HandleControllerParameter (P::jogWheel, 2.0f);
    EXPECT_EQ (content->GetSelector().GetJogCursor(), 3) << "one past the last stops there";
    // From 3 a turn of 2 gives 5, two past the last index, and wraps to 5 - 4 = 1.
    content->HandleControllerParameter (P::jogWheel, 2.0f);
    EXPECT_EQ (content->GetSelector().GetJogCursor(), 1) << "further, it wraps";
    host.values[P::jogWheelPush] = 0.0f;
    // Without the dropped release, letting go of the wheel after choosing a page would also count
    // as a push on the list and close the window.
    content->HandleControllerParameter (P::jogWheelPush, 0.0f);
    Deliver();
    EXPECT_TRUE (clicks.clicked.isEmpty());

    // In select mode a long press cancels.
    host.values[P::padMode] = 1.0f;
    // The host's pad mode is set before the push, and a different timer from the one above stands
    // for the long press.
    content->HandleControllerParameter (P::jogWheelPush, 1.0f);
    content->OnTimer (VXDBrowserContentComponent::selectLongPressTimer);
    Deliver();
    EXPECT_EQ (clicks.clicked, juce::StringArray { "Cancel" });
}

TEST_F (BrowserWindowTest, ARowChosenOnAListPageIsTheSelectedItemAndOpens)
{
    content->GetProjectPage().setVisible (true);
    // No row is selected yet, so one step forward lands on row 0. The push and release that follow
    // have no timer call between them, which makes them a short push.
    content->HandleControllerParameter (P::jogWheel, 1.0f);
    content->HandleControllerParameter (P::jogWheelPush, 1.0f);
    content->HandleControllerParameter (P::jogWheelPush, 0.0f);
    Deliver();
    EXPECT_EQ (content->GetSelectedItemIndex(), 0);
    EXPECT_EQ (clicks.clicked, juce::StringArray { "Open" });

    // On the instrument page a row the user picks is auditioned half a second later.
    content->SelectPage (2);
    // The last argument marks the row as picked by the user, and the timer called next stands for
    // the half second.
    content->RowSelected (1, "Snare (Hand Drums)", true);
    content->OnTimer (VXDBrowserContentComponent::instrumentPreviewTimer);
    EXPECT_EQ (auditions.log, std::vector<std::string> { "audition 1 in 0" });
}

TEST_F (BrowserWindowTest, APageNeverShownKeepsItsSavedStateAndRandomInputBreaksNothing)
{
    juce::XmlElement saved (BrowserSettingsFile::allPropertiesTag);
    // The saved state belongs to a page this test does not open. Writing the properties has to
    // carry that element over as it was; otherwise closing the window would erase the state of
    // pages the user did not visit.
    saved.createNewChildElement ("instrument_properties")->createNewChildElement ("last_selected_preset")->setAttribute ("name", "Kick");
    content->GetSettings().SetXmlValue (BrowserSettingsFile::browserPropertiesKey, saved);
    // The second window reads the same settings path, so the state must be on disk before it is
    // built.
    ASSERT_TRUE (content->GetSettings().Save());
    VXDBrowserContentComponent reopened ("Please Select A File", services, clicks, 0);
    const auto all = reopened.BuildBrowserProperties();
    ASSERT_NE (all->getChildByName ("instrument_properties"), nullptr);
    EXPECT_TRUE (all->getChildByName ("instrument_properties")->isEquivalentTo (saved.getChildByName ("instrument_properties"), false));
    EXPECT_NE (all->getChildByName ("Sample_properties"), nullptr);

    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 random (7);
    const int ids[] = { P::jogWheel, P::jogWheelPush, P::jogWheelMode, P::padMode, P::selectedDrum };
    for (int step = 0; step < 3000; ++step)
    {
        const int id = ids[random() % 5];
        float value = (float) (random() % 2);
        // The remainder is cast to int before 3 is taken off, giving -3 to 3; in unsigned
        // arithmetic a negative result would wrap to a huge number.
        if (id == P::jogWheel)
            value = (float) ((int) (random() % 7) - 3);
        else if (id == P::jogWheelMode)
            value = (float) (random() % 4);
        // The host's stored value changes here without a matching parameter call, so the window
        // also meets pushes and modes that disagree with what it was last told.
        if (random() % 4 == 0)
            host.values[(int) (random() % 2 == 0 ? P::padMode : P::jogWheelPush)] = (float) (random() % 2);
        content->HandleControllerParameter (id, value);
        // Timers 0 to 2 are fired whether or not anything started them.
        if (random() % 40 == 0)
            content->OnTimer ((int) (random() % 3));
        // The queue is emptied only now and then, so posted callbacks pile up and arrive after
        // later input.
        if (random() % 300 == 0)
            Deliver();
    }
    Deliver();
    // Whatever the order of input, the current page has to stay one of the four.
    EXPECT_GE (content->GetCurrentPage(), 0);
    EXPECT_LE (content->GetCurrentPage(), 3);
}
