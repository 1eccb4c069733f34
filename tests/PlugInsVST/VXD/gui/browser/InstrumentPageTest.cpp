// The browser's instrument page: its columns and layout, the preview panel's
// knob, switch and slot box, auditions going into the slot chosen, the slot's
// own instrument given back, the drum column following the slot, the
// information rows and the page's saved state.

#include "FakeBrowserHosts.h"
#include "FakeFilterSource.h"

#include "VXD/gui/browser/AudioPreviewComponent.h"
#include "VXD/gui/browser/AudioSamplePreviewComponent.h"
#include "VXD/gui/browser/BrowserParameterIds.h"
#include "VXD/gui/browser/BrowserSettingsFile.h"
#include "VXD/gui/browser/VXDBrowserButton.h"
#include "VXD/gui/browser/InstrumentInfoText.h"
#include "VXD/gui/browser/SamplePreviewHost.h"
#include "VXD/gui/browser/VXDBrowserContentComponent.h"
#include "VXD/gui/browser/VXDBrowserToggleButton.h"
#include "VXD/gui/browser/VXDFilterBrowserList.h"
#include "VXD/gui/browser/VXDInstrumentBrowserComponent.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <random>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = BrowserParameterIds;

namespace
{
using Log = std::vector<std::string>;

// A handled click may post further messages, which land behind the marker of the current round.
// Running three rounds lets such follow-ups arrive as well, where a single round would deliver
// only what was queued at the start.
void Deliver()
{
    for (int round = 0; round < 3; ++round)
    {
        bool reached = false;
        juce::MessageManager::callAsync ([&reached] { reached = true; });
        while (! reached)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
}

// Maps slots 0 to 15 onto the parameter range 0 to 1, so slot 5 is 5/15. Tests compare the floats
// exactly, which holds because both sides use this same division.
float SlotValue (int slot) { return (float) slot / 15.0f; }

class InstrumentPageTest : public ::testing::Test
{
protected:
    InstrumentPageTest()
    {
        source.offered["VexelByGenreVersion"] = { "Classic", "Modern" };
        source.offered["Bank"] = { "Mine" };
        source.offered["Generator"] = { "Analog", "Sample" };
        source.offered["Drum"] = { "Hat", "Kick", "Snare" };
        source.names = { "Kick (Analog Heat)", "Open Hat (Analog Heat)", "Snare (Hand Drums)" };
        // Set before the page is built, because the page starts on the slot the host reports: slot
        // 2 appears as "Instrument 3" without anything being chosen.
        host.values[P::selectedDrum] = SlotValue (2);
        host.drums = { { 2, "Kick" }, { 5, "Snare" }, { 9, "Hat" } };
        page = std::make_unique<VXDInstrumentBrowserComponent> (source, host, listener, auditions);
        page->setSize (900, 640);
        page->setVisible (true);
    }

    // Takes the page's entry index, not the filter key of the criterion. The entry has to be a
    // filter column, since the cast's result is dereferenced unchecked.
    VXDFilterBrowserList& Column (int key) { return *dynamic_cast<VXDFilterBrowserList*> (page->GetEntry (key)); }
    AudioPreviewComponent& Panel() { return page->GetPreviewPanel(); }
    // Item ids in a JUCE combo box start at 1, as 0 means nothing selected, so slot 5 has id 6.
    // The synchronous notification makes the page react before this returns.
    void ChooseSlot (int slot) { Panel().GetSlotBox().setSelectedId (slot + 1, juce::sendNotificationSync); }

    // Order matters here: members are destroyed in reverse, so the page goes first, while the
    // source, host, listener and auditions it refers to still exist, and the JUCE toolkit goes
    // last.
    juce::ScopedJuceInitialiser_GUI toolkit;
    FakeFilterSource source;
    RecordingPageHost host;
    RecordingBrowserListener listener;
    RecordingInstrumentPreview auditions;
    std::unique_ptr<VXDInstrumentBrowserComponent> page;
};
} // namespace

TEST_F (InstrumentPageTest, FourColumnsOnTheirCriteriaBesideTheListAndThePanel)
{
    // The keys are those of the filter manager, which differ from the entry numbers: entry 0 shows
    // the genre versions under key 3 and entry 1 the banks under key 4.
    EXPECT_EQ (source.attributes,
               (std::map<int, juce::String> { { 3, "VexelByGenreVersion" }, { 4, "Bank" }, { 1, "Generator" }, { 2, "Drum" } }));
    // W = 860, g = 215; the generators at the top, then the drums, the two "(all)" buttons and their columns.
    const struct
    {
        juce::Component* component;
        juce::Rectangle<int> bounds;
    } places[] = {
        { page->GetEntry (VXDInstrumentBrowserComponent::generatorKey)->GetComponent(), { 10, 0, 215, 44 } },
        { page->GetEntry (VXDInstrumentBrowserComponent::drumKey)->GetComponent(), { 10, 49, 215, 66 } },
        { &page->GetFactoryAll(), { 10, 120, 215, 22 } },
        { page->GetEntry (0)->GetComponent(), { 10, 142, 215, 44 } },
        { &page->GetUserAll(), { 10, 191, 215, 22 } },
        { page->GetEntry (1)->GetComponent(), { 10, 213, 215, 22 } },
        { &page->GetList(), { 235, 0, 430, 585 } },
        { &Panel(), { 685, 0, 215, 586 } },
    };
    for (const auto& p : places)
        EXPECT_EQ (p.component->getBounds(), p.bounds) << p.component->getName();
    // Directly below the last column, 213 + 22 = 235.
    EXPECT_EQ (page->GetClearAll().getPosition(), juce::Point<int> (10, 235));
    EXPECT_EQ (Panel().GetSlotBox().getBounds(), juce::Rectangle<int> (0, 566, 180, 20));
    EXPECT_EQ (Panel().GetSlotBox().getText(), "Instrument 3");
    EXPECT_EQ (Panel().GetSlotBox().getNumItems(), 16);
    EXPECT_EQ (Panel().GetValueLabel (AudioPreviewComponent::engineRow).getY(), 80 + 125);
}

// The knob runs from 0 to 2 and the velocity setting is half of it. As a note velocity this is
// cut, not rounded: knob 1 gives 0.5, then 63.5 and so 63.
TEST_F (InstrumentPageTest, TheVolumeKnobSetsTheNoteVelocityAndAutoPreviewItsSwitch)
{
    EXPECT_FLOAT_EQ (auditions.settings.at (P::previewVelocity), 0.5f) << "the knob's 1 at construction";
    const struct
    {
        double knob;
        int velocity;
    } cases[] = { { 2.0, 127 }, { 1.0, 63 }, { 0.0, 0 } };
    for (const auto& c : cases)
    {
        // A JUCE slider sends nothing when its value does not change. Moving it to another value
        // first makes sure that the second call is a real change.
        Panel().GetVolumeKnob().setValue (c.knob == 1.0 ? 1.5 : 1.0, juce::sendNotificationSync);
        Panel().GetVolumeKnob().setValue (c.knob, juce::sendNotificationSync);
        EXPECT_EQ ((int) (auditions.settings.at (P::previewVelocity) * 127.0f), c.velocity) << c.knob;
    }
    Panel().GetAutoPreview().triggerClick();
    Deliver();
    EXPECT_EQ (auditions.settings.at (P::instrumentAutoPreview), 1.0f);
    Panel().GetAutoPreview().triggerClick();
    Deliver();
    EXPECT_EQ (auditions.settings.at (P::instrumentAutoPreview), 0.0f);
    Panel().GetPlayButton().triggerClick();
    Deliver();
    // The play button asks for a note only; it loads no instrument into a slot.
    EXPECT_EQ (auditions.log, Log { "note" });
}

TEST_F (InstrumentPageTest, AnAuditionGoesIntoTheSlotChosenThoughTheInstanceStillHoldsTheOldOne)
{
    // Showing an instrument remembers it without auditioning it. The log stays empty until a slot
    // is chosen.
    page->ShowInstrument (1, "Open Hat (Analog Heat)");
    // The slot box sends the slot to the engine; its report has not come back yet.
    host.values[P::selectedDrum] = SlotValue (2);
    ChooseSlot (5);
    // The choice is sent to the engine as well, while the audition takes its slot from the box and
    // does not wait for the engine's answer.
    EXPECT_EQ (host.sent.back(), std::make_pair ((int) P::selectedDrum, SlotValue (5)));
    EXPECT_EQ (auditions.log, Log { "audition 1 in 5" });
    // The engine's report of the new slot keeps the audition where it is.
    page->HandleControllerParameter (P::selectedDrum, SlotValue (5));
    Deliver();
    EXPECT_EQ (auditions.log, Log { "audition 1 in 5" });
    EXPECT_EQ (Column (VXDInstrumentBrowserComponent::drumKey).GetSelectedValues(), juce::StringArray { "Snare" });
    // Another slot in the box: the old slot gets its own instrument back first.
    ChooseSlot (9);
    // The restore has to come before the new audition, or slot 5 would keep the auditioned
    // instrument.
    EXPECT_EQ (auditions.log, (Log { "audition 1 in 5", "restore", "audition 1 in 9" }));
}

// Drives the whole content component, because the delay between choosing a row and loading it
// belongs to that component and not to the page. The timer is fired by hand, so the test waits for
// nothing.
TEST_F (InstrumentPageTest, ASlotChangedBetweenTheChoiceAndTheDelayedLoadTakesTheLoad)
{
    QuietSampleHost sampleHost;
    AudioSamplePreviewComponent samplePreview (sampleHost, 0);
    VXDBrowserContentComponent::Services services;
    services.projects = &source;
    services.instruments = &source;
    services.host = &host;
    services.preview = &samplePreview;
    services.instrumentPreview = &auditions;
    // The settings live in the test's own folder, so state saved elsewhere does not influence the
    // page.
    services.settingsFile = juce::File (FreshTestFolder().string()).getChildFile ("sample_browser.prefs");
    struct Ignore : juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override {}
    } ignore;
    VXDBrowserContentComponent content ("Please Select A File", services, ignore, 2);
    content.setSize (800, 720);
    // Selecting a row only schedules the load. Nothing is logged until the timer fires.
    content.RowSelected (1, "Open Hat (Analog Heat)", true);
    // The pad of slot 7 is struck before the half second is up.
    content.HandleControllerParameter (P::selectedDrum, SlotValue (7));
    content.OnTimer (VXDBrowserContentComponent::instrumentPreviewTimer);
    // The slot is read when the load happens: slot 7 from the message, not slot 2, which was
    // current when the row was selected.
    EXPECT_EQ (auditions.log, Log { "audition 1 in 7" });
    // Then slot 9 from the controller: slot 7 is given back, the box and the drum column follow.
    content.HandleControllerParameter (P::selectedDrum, SlotValue (9));
    Deliver();
    EXPECT_EQ (auditions.log, (Log { "audition 1 in 7", "restore" }));
    EXPECT_EQ (content.GetInstrumentPage().GetPreviewPanel().GetSlot(), 9);
    EXPECT_EQ (dynamic_cast<VXDFilterBrowserList*> (content.GetInstrumentPage().GetEntry (VXDInstrumentBrowserComponent::drumKey))
                   ->GetSelectedValues(),
               juce::StringArray { "Hat" });
    // An audition, then the page left: the slot comes back, and a pending load never lands.
    content.OnTimer (VXDBrowserContentComponent::instrumentPreviewTimer);
    content.RowSelected (2, "Snare (Hand Drums)", true);
    content.SelectPage (3);
    EXPECT_EQ (auditions.log, (Log { "audition 1 in 7", "restore", "audition 1 in 9", "restore" }));
    content.SelectPage (0);
    // The restore on leaving has already cleared the audition, so changing pages once more adds no
    // fifth entry.
    EXPECT_EQ (auditions.log.size(), 4u) << "nothing auditioned, nothing to give back";
}

TEST_F (InstrumentPageTest, TheDrumColumnFollowsTheSlotAndIsNeverSaved)
{
    page->SelectDrumOfSlot (2);
    Deliver();
    EXPECT_EQ (Column (VXDInstrumentBrowserComponent::drumKey).GetSelectedValues(), juce::StringArray { "Kick" });
    // The column offers "Kick", not "kick". No tag matches, and the tag of the earlier slot is
    // switched off all the same, leaving the selection empty.
    host.drums[4] = "kick";
    page->SelectDrumOfSlot (4);
    Deliver();
    EXPECT_TRUE (Column (VXDInstrumentBrowserComponent::drumKey).GetSelectedValues().isEmpty()) << "tags are matched by case";
    // With both spellings offered, the slot's own is the one clicked.
    source.offered["Drum"] = { "kick", "Kick" };
    // The column keeps the values it has read, so it needs a reload to show the two spellings.
    Column (VXDInstrumentBrowserComponent::drumKey).Reset (true);
    page->SelectDrumOfSlot (2);
    Deliver();
    EXPECT_EQ (Column (VXDInstrumentBrowserComponent::drumKey).GetSelectedValues(), juce::StringArray { "Kick" });
    page->SelectDrumOfSlot (2);
    // "Kick" is selected in the column at this moment, so its absence from the text shows that the
    // drum selection is left out. It depends on the current slot, and a saved one would compete
    // with it on reopening.
    const auto state = page->BuildPageState (VXDInstrumentBrowserComponent::stateTag);
    ASSERT_NE (state->getChildByName (AudioPreviewComponent::stateTag), nullptr);
    EXPECT_EQ (state->toString().indexOf ("Kick"), -1) << state->toString();
}

TEST_F (InstrumentPageTest, ThePanelsStateComesBackAndTheDrumColumnShowsTheCurrentSlot)
{
    Panel().GetAutoPreview().setToggleState (true, juce::sendNotificationSync);
    Panel().GetVolumeKnob().setValue (1.6, juce::sendNotificationSync);
    BrowserSettingsFile settings (juce::File (FreshTestFolder().string()).getChildFile ("sample_browser.prefs"));
    juce::XmlElement all (BrowserSettingsFile::allPropertiesTag);
    // addChildElement takes ownership, hence the release. The pointer saved below points into this
    // tree and is valid as long as it lives.
    all.addChildElement (page->BuildPageState (VXDInstrumentBrowserComponent::stateTag).release());
    settings.SetXmlValue (BrowserSettingsFile::browserPropertiesKey, all);
    ASSERT_TRUE (settings.Save());
    const auto* saved = all.getChildByName (VXDInstrumentBrowserComponent::stateTag)->getChildByName (AudioPreviewComponent::stateTag);
    EXPECT_EQ (saved->getIntAttribute ("auto_play_state"), 1);
    EXPECT_DOUBLE_EQ (saved->getDoubleAttribute ("volume"), 1.6);

    // A recorder of its own, so the values checked below can only come from the reopened page.
    RecordingInstrumentPreview fresh;
    host.values[P::selectedDrum] = SlotValue (9);
    VXDInstrumentBrowserComponent reopened (source, host, listener, fresh);
    reopened.setSize (900, 640);
    // A new settings object on the same path reads back what Save wrote, so the state makes the
    // full way through the file.
    reopened.RestoreState (BrowserSettingsFile (settings.GetFile()));
    Deliver();
    EXPECT_TRUE (reopened.GetPreviewPanel().GetAutoPreview().getToggleState());
    EXPECT_EQ (fresh.settings.at (P::instrumentAutoPreview), 1.0f);
    // The restored knob position 1.6 is sent on as velocity 1.6 / 2 = 0.8, so restoring also
    // brings the instance up to date.
    EXPECT_FLOAT_EQ (fresh.settings.at (P::previewVelocity), 0.8f);
    auto* drums = dynamic_cast<VXDFilterBrowserList*> (reopened.GetEntry (VXDInstrumentBrowserComponent::drumKey));
    EXPECT_EQ (drums->GetSelectedValues(), juce::StringArray { "Hat" });

    // A damaged or foreign element changes nothing.
    for (const char* text : { "<preview_instrument_button_state/>", "<other auto_play_state=\"0\" volume=\"0\"/>",
                              "<preview_instrument_button_state auto_play_state=\"0\" volume=\"nan\"/>" })
    {
        const auto element = juce::parseXML (text);
        reopened.GetPreviewPanel().RestoreState (element.get());
    }
    // Comparisons with NaN are false, so these two checks would also fail if the "nan" volume had
    // reached the knob.
    EXPECT_LE (reopened.GetPreviewPanel().GetVolumeKnob().getValue(), 2.0);
    EXPECT_GE (reopened.GetPreviewPanel().GetVolumeKnob().getValue(), 0.0);
}

// An item is matched to a track by its drum name, either with the project's name as a suffix in
// brackets or as the whole name. The "*" at the end of the project's name does not take part in
// the match, yet stays in the project row.
TEST (InstrumentInfoTextTest, TheRowsComeFromTheProjectAndTheTrackOfTheInstrument)
{
    std::map<juce::String, juce::String> attributes = { { "Style", "Electro" }, { "Fact_User", "Factory" },
                                                        { "VexelByGenreVersion", "Classic" }, { "Bank", "Mine" } };
    std::map<int, std::map<juce::String, juce::String>> tracks = {
        { 0, { { "Drum_name", "Kick" }, { "Drum", "Kick" }, { "Generator", "Analog" } } },
        { 3, { { "Drum_name", "Analog Hat" }, { "Drum", "Hat" }, { "Generator", "Analog" } } },
        { 7, { { "Drum_name", "Kick" }, { "Drum", "Kick" }, { "Generator", "Sample" } } },
    };
    const auto attribute = [&attributes] (const juce::String& key) { return attributes[key]; };
    // operator[] yields an empty string for a track or key not listed, so tracks without an
    // instrument can be asked for as well.
    const auto track = [&tracks] (int t, const juce::String& key) { return tracks[t][key]; };
    InstrumentInfoText before;
    before.type = "Tom";
    before.engine = "Physical";
    const struct
    {
        const char* item;
        const char* type;
        const char* engine;
    } cases[] = {
        { "Kick (Analog)", "Kick", "Sample" }, // the project's suffix; the later track wins
        { "Analog Hat", "Hat", "Analog" },     // the name begins with the project's
        { "Clap (Analog)", "Tom", "Physical" }, // no track: what was shown stays
    };
    for (const auto& c : cases)
    {
        const auto info = InstrumentInfoText::Of ("Analog*", attribute, track, c.item, before);
        EXPECT_EQ (info.type, c.type) << c.item;
        EXPECT_EQ (info.engine, c.engine) << c.item;
        EXPECT_EQ (info.project, "Analog*");
        EXPECT_EQ (info.genre, "Electro");
        EXPECT_EQ (info.bank, "Classic");
    }
    // "Fact_User" decides which attribute fills the bank row: "Factory" takes the genre version,
    // "User" takes "Bank". The lambda holds the map by reference, so the change is seen at once.
    attributes["Fact_User"] = "User";
    EXPECT_EQ (InstrumentInfoText::Of ("Analog", attribute, track, "Kick", before).bank, "Mine");
}

TEST_F (InstrumentPageTest, RandomClicksSlotsAndMessagesBreakNothing)
{
    // A fixed seed gives the same sequence on each run, so a failing step can be repeated.
    std::mt19937 random (11);
    const int ids[] = { P::jogWheel, P::jogWheelPush, P::padMode, P::selectedDrum };
    for (int step = 0; step < 3000; ++step)
    {
        switch (random() % 7)
        {
            case 0: ChooseSlot ((int) (random() % 16)); break;
            // Items run from -1 to 2, where -1 stands for no item. The cast comes before the
            // subtraction because the generator's unsigned result would wrap round below zero.
            case 1: page->ShowInstrument ((int) (random() % 4) - 1, source.names[(int) (random() % 3)]); break;
            case 2: page->AuditionSelected ((int) (random() % 4) - 1); break;
            case 3: page->LeavePage(); break;
            case 4: Panel().GetVolumeKnob().setValue ((double) (random() % 200) / 100.0, juce::sendNotificationSync); break;
            case 5: Panel().GetAutoPreview().setToggleState (random() % 2 == 0, juce::sendNotificationSync); break;
            default:
            {
                const int id = ids[random() % 4];
                const float value = id == P::selectedDrum ? SlotValue ((int) (random() % 16))
                                    : id == P::jogWheel   ? (float) ((int) (random() % 5) - 2)
                                                          : (float) (random() % 2);
                // Now and then the pad mode changes in the host without a message, so the page
                // also meets a value it was not told about.
                if (random() % 5 == 0)
                    host.values[P::padMode] = (float) (random() % 2);
                page->HandleControllerParameter (id, value);
            }
        }
        // Delivering only about once in 200 steps lets posted clicks pile up, so they arrive after
        // slots and selections have moved on.
        if (random() % 200 == 0)
            Deliver();
    }
    Deliver();
    // Whatever order the steps came in, the panel must end on one of the 16 slots, 0 to 15.
    EXPECT_GE (Panel().GetSlot(), 0);
    EXPECT_LT (Panel().GetSlot(), 16);
}
