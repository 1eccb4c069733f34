// The browser's project page: the jog wheel over its list and over its
// filters with the controller screen's lines, "(all)" and "Clear (all)",
// its saved state and its restore, and the project information it shows.

#include "FakeBrowserHosts.h"
#include "FakeFilterSource.h"

#include "VXD/gui/browser/BrowserParameterIds.h"
#include "VXD/gui/browser/BrowserSettingsFile.h"
#include "VXD/gui/browser/VXDBrowserButton.h"
#include "VXD/gui/browser/VXDFilterBrowserList.h"
#include "VXD/gui/browser/VXDNonRoundedBrowserToggleButton.h"
#include "VXD/gui/browser/VXDProjectBrowserComponent.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <random>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = BrowserParameterIds;

namespace
{
// Click handlers run later from the message queue, because triggerClick only posts a message. Each
// round posts a marker behind whatever is already queued and pumps the queue until the marker has
// run. The two further rounds cover messages that handlers post in turn while the first round is
// being delivered.
void DeliverClicks()
{
    for (int round = 0; round < 3; ++round)
    {
        // The lambda refers to this local, which stays valid because the loop below does not leave
        // the round before the lambda has run.
        bool reached = false;
        juce::MessageManager::callAsync ([&reached] { reached = true; });
        while (! reached)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
}

// Builds the page over fakes that stand in for the filter manager, the host and the listener.
// Member order matters: the page holds on to the fakes and is declared last, so it is destroyed
// first, while the JUCE initialiser comes first and outlives every component.
class ProjectPageTest : public ::testing::Test
{
protected:
    ProjectPageTest()
    {
        // The offered tags and names must be in place before the page is built, because nothing
        // here calls Notify to announce them afterwards.
        source.offered["VexelByGenreVersion"] = { "Classic", "Modern" };
        source.offered["Bank"] = { "Mine" };
        source.offered["Style"] = { "Dub", "Electro", "House" };
        source.names = { "Analog Heat", "Hand Drums", "Neon Circuit", "Tape Samples" };
        page = std::make_unique<VXDProjectBrowserComponent> (source, host, listener);
        page->setSize (900, 640);
        page->setVisible (true);
    }

    // The key is the page's entry key, not the criteria index: the styles are entry 6 but arrive
    // in source.criteria[2]. Pass only the key of a column (0, 1 or 6), since the cast gives null
    // for another kind of entry and the result is dereferenced unchecked.
    VXDFilterBrowserList& Column (int key) { return *dynamic_cast<VXDFilterBrowserList*> (page->GetEntry (key)); }

    juce::ScopedJuceInitialiser_GUI toolkit;
    FakeFilterSource source;
    RecordingPageHost host;
    RecordingBrowserListener listener;
    std::unique_ptr<VXDProjectBrowserComponent> page;
};
} // namespace

TEST_F (ProjectPageTest, TheColumnsAreTheCriteriaOfTheProjectsFilterManager)
{
    EXPECT_EQ (source.attributes, (std::map<int, juce::String> { { 0, "VexelByGenreVersion" }, { 1, "Bank" }, { 2, "Style" } }));
    EXPECT_EQ (page->GetList().getNumRows(), 4);
    // The cursor rests on Factory (all) from the start, which is why the first step forward in
    // filter mode lands on "Classic".
    EXPECT_EQ (page->GetJogCursor(), &page->GetFactoryAll());
}

TEST_F (ProjectPageTest, InListModeTheJogScrollsTheRowsAndThePushConfirms)
{
    // JUCE reports "nothing selected" as row -1, so one step back makes -2, which wraps over four
    // rows to row 2. One step forward from the same state makes 0.
    page->HandleControllerParameter (P::jogWheel, -1.0f);
    EXPECT_EQ (page->GetList().GetListBox().getSelectedRow (0), 2) << "back from no selection: the second-to-last row";
    // Without this the next turn would start from row 2 and reach row 3, and the case of a forward
    // turn with no selection would go untested.
    page->GetList().GetListBox().deselectAllRows();
    page->HandleControllerParameter (P::jogWheel, 1.0f);
    EXPECT_EQ (page->GetList().GetListBox().getSelectedRow (0), 0) << "forward from none: row 0";
    // Index 1 is the second turn's message. Each screen line is 16 characters: a cursor mark, then
    // the name padded to 15. After a forward turn the selected row stands on the first line with
    // its successor below.
    EXPECT_EQ (host.statuses[1], ">Analog Heat    \n Hand Drums     ");
    EXPECT_EQ (host.flags[1], std::make_tuple (true, false, 1, 1));
    EXPECT_EQ (page->GetList().GetRememberedName(), "Analog Heat") << "row 0 is remembered like any other";
    // One step back from row 0 wraps to row 3. After a backward turn the selected row stands on
    // the second line, with its predecessor above.
    page->HandleControllerParameter (P::jogWheel, -1.0f);
    EXPECT_EQ (host.statuses[2], " Neon Circuit   \n>Tape Samples   ");
    EXPECT_EQ (std::get<1> (listener.rows.back()), "Tape Samples");

    // In list mode a project is chosen by a press followed by a release. The lone 0 must leave the
    // listener untouched, and the full pair below reports row 3 exactly once.
    page->HandleControllerParameter (P::jogWheelPush, 0.0f);
    EXPECT_TRUE (listener.chosen.empty()) << "a release without its press";
    page->HandleControllerParameter (P::jogWheelPush, 1.0f);
    page->HandleControllerParameter (P::jogWheelPush, 0.0f);
    EXPECT_EQ (listener.chosen, std::vector<int> { 3 });
}

TEST_F (ProjectPageTest, InFilterModeTheJogWalksEveryTagAndButtonAndThePushToggles)
{
    // The value 1 puts the page in filter mode, so the same jog messages now move the cursor over
    // buttons instead of scrolling the list.
    host.values[P::padMode] = 1.0f;
    // Order: Factory (all), 2 library tags, User (all), 1 bank, 3 styles, Clear (all): 9 positions.
    std::vector<juce::String> visited;
    // Ten steps over nine positions: the ninth returns to Factory (all), where the cursor began,
    // and the tenth shows that the walk goes round again.
    for (int step = 0; step < 10; ++step)
    {
        page->HandleControllerParameter (P::jogWheel, 1.0f);
        visited.push_back (page->GetJogCursor() != nullptr ? page->GetJogCursor()->GetButton().getButtonText() : "-");
    }
    EXPECT_EQ (visited, (std::vector<juce::String> { "Classic", "Modern", "User (all)", "Mine", "Dub", "Electro", "House",
                                                     "Clear (all)", "Factory (all)", "Classic" }));
    // In filter mode the second character of a line is kept for the toggle state: blank here, a
    // star once the tag is on. The last two flags are 2, where list mode sends 1.
    EXPECT_EQ (host.statuses[0], "> Classic       \n  Modern        ");
    EXPECT_EQ (host.flags[0], std::make_tuple (true, false, 2, 2));
    // The value is a number of steps, not just a direction. Counting Factory (all) as 0, "Classic"
    // is 1, and 1 - 3 = -2 wraps over nine positions to 7, "House".
    page->HandleControllerParameter (P::jogWheel, -3.0f);
    EXPECT_EQ (page->GetJogCursor()->GetButton().getButtonText(), "House") << "back past the first continues with the last";

    // Toggle "Electro" with the push: the column reports it at once.
    page->HandleControllerParameter (P::jogWheel, -1.0f);
    ASSERT_EQ (page->GetJogCursor()->GetButton().getButtonText(), "Electro");
    // Unlike in list mode, the 0 alone acts here, with no press before it. The criteria are read
    // straight afterwards without DeliverClicks, so the toggle has to take effect inside this
    // call.
    page->HandleControllerParameter (P::jogWheelPush, 0.0f);
    EXPECT_EQ (source.criteria[2], juce::StringArray { "Electro" });
    EXPECT_EQ (host.statuses.strings.getLast(), "  Dub           \n>*Electro       ") << "the last turn went back";
    EXPECT_TRUE (page->GetJogCursor()->IsSelected());
    // Only the message carries the 0; the test leaves host.values at 1. The mark therefore has to
    // follow the parameter the page is sent.
    page->HandleControllerParameter (P::padMode, 0.0f);
    EXPECT_FALSE (page->GetJogCursor()->IsSelected()) << "the mark hides out of filter mode";
}

TEST_F (ProjectPageTest, AllButtonsSwitchTheirColumnAndClearAllEmptiesEverything)
{
    // The click is only queued, so the criteria may be read after DeliverClicks and not before.
    page->GetFactoryAll().triggerClick();
    DeliverClicks();
    EXPECT_EQ (source.criteria[0], (juce::StringArray { "Classic", "Modern" }));
    Column (6).GetRowButton (2)->triggerClick();
    page->GetUserAll().triggerClick();
    DeliverClicks();
    EXPECT_EQ (source.criteria[1], juce::StringArray { "Mine" });

    // Saved: the counter runs over the whole element.
    const auto state = page->BuildPageState (VXDProjectBrowserComponent::stateTag);
    // The outer tags are entry keys: 0, 1 and 6 are columns, 2 and 3 the two "(all)" buttons. The
    // inner tags count from 0 to 5 without restarting in each entry. The preset name is empty
    // because no row was selected in this test.
    EXPECT_EQ (state->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<project_properties><active_buttons><0><0 name=\"Classic\"/><1 name=\"Modern\"/></0><1><2 name=\"Mine\"/></1>"
               "<2><3 name=\"Factory (all)\"/></2><3><4 name=\"User (all)\"/></3><6><5 name=\"House\"/></6></active_buttons>"
               "<last_selected_preset name=\"\"/></project_properties>");

    // A second click switches the button off again, which also has to release the tags it had
    // switched on.
    page->GetFactoryAll().triggerClick();
    DeliverClicks();
    EXPECT_TRUE (source.criteria[0].isEmpty()) << "Factory (all) off empties column 0";
    EXPECT_FALSE (Column (0).GetRowButton (0)->getToggleState());
    page->GetClearAll().triggerClick();
    DeliverClicks();
    for (int key : { 0, 1, 2 })
        EXPECT_TRUE (source.criteria[key].isEmpty()) << key;
    // Clear (all) must reset the buttons as well as the criteria, or the page would show tags as
    // active that no longer filter.
    EXPECT_FALSE (page->GetUserAll().getToggleState());
    EXPECT_FALSE (Column (6).GetRowButton (2)->getToggleState());
}

TEST_F (ProjectPageTest, ASavedStateIsClickedBackAndTheRememberedProjectSelectedByTheRefresh)
{
    const juce::File folder (FreshTestFolder().string());
    BrowserSettingsFile settings (folder.getChildFile (BrowserSettingsFile::fileName));
    Column (6).GetRowButton (0)->triggerClick();
    page->GetUserAll().triggerClick();
    DeliverClicks();
    // Row 2 is "Neon Circuit". The restore finds it again by name, so its row number may change in
    // between.
    page->GetList().GetListBox().selectRow (2);
    juce::XmlElement all (BrowserSettingsFile::allPropertiesTag);
    // addChildElement takes ownership of the element, hence the release.
    all.addChildElement (page->BuildPageState (VXDProjectBrowserComponent::stateTag).release());
    settings.SetXmlValue (BrowserSettingsFile::browserPropertiesKey, all);
    ASSERT_TRUE (settings.Save());

    // The second page gets its own source and listener, so what they record can come only from the
    // restore and not from the clicks above.
    FakeFilterSource fresh;
    fresh.offered = source.offered;
    fresh.names = source.names;
    RecordingBrowserListener freshListener;
    VXDProjectBrowserComponent reopened (fresh, host, freshListener);
    reopened.setSize (900, 640);
    // The settings object is a temporary that is gone when this statement ends, so the clicks
    // delivered later cannot depend on it.
    reopened.RestorePageState (BrowserSettingsFile (settings.GetFile()), VXDProjectBrowserComponent::stateTag);
    EXPECT_TRUE (fresh.criteria[2].isEmpty()) << "the clicks arrive after the restore";
    DeliverClicks();
    EXPECT_EQ (fresh.criteria[2], juce::StringArray { "Dub" });
    // The saved state names both "Mine" and User (all). Replaying both must leave the tag on
    // rather than toggle it twice.
    EXPECT_EQ (fresh.criteria[1], juce::StringArray { "Mine" }) << "User (all) applied";
    // The selection is checked only once the page has been made visible, after the restored clicks
    // have gone through.
    reopened.setVisible (true);
    EXPECT_EQ (reopened.GetList().GetListBox().getSelectedRow (0), 2);
    ASSERT_FALSE (freshListener.rows.empty());
    EXPECT_EQ (freshListener.rows.back(), std::make_tuple (2, juce::String ("Neon Circuit"), false)) << "not by the user";

    // A refilter keeps the remembered project when it is still listed (page parameter 1: the kit page shares the list).
    host.values[P::jogWheelMode] = 1.0f;
    // "Neon Circuit" moves from row 2 to row 0, so the selection has to follow the name and not
    // the old index.
    fresh.names = { "Neon Circuit", "Tape Samples" };
    fresh.Notify();
    EXPECT_EQ (reopened.GetList().GetListBox().getSelectedRow (0), 0);
    host.values[P::jogWheelMode] = 2.0f;
    // With page parameter 2 the notification must be ignored: the list keeps its two rows although
    // the source now offers one name.
    fresh.names = { "Other" };
    fresh.Notify();
    EXPECT_EQ (reopened.GetList().getNumRows(), 2) << "another page's refilter";
}

TEST (ProjectInfoTextTest, AuthorGenreBankAndTempoFromAProjectsAttributes)
{
    // Builds the information from a map through a lookup that answers an empty string for an
    // absent key, as the code under test sees it. The second argument is the author to fall back
    // on.
    const auto info = [] (std::map<juce::String, juce::String> attributes) {
        return ProjectInfoText::Of ([attributes] (const juce::String& key) {
            const auto found = attributes.find (key);
            return found != attributes.end() ? found->second : juce::String();
        }, "musician");
    };
    // Both bank attributes are present here and in the user project below, so Fact_User alone
    // decides which one is shown.
    const auto factory = info ({ { "PresetAuthor", "Norvell" }, { "Style", "Techno" }, { "ProjectBPM", "96" },
                                 { "Fact_User", "Factory" }, { "VexelByGenreVersion", "Classic" }, { "Bank", "Own" } });
    EXPECT_EQ (factory.author, "Norvell");
    EXPECT_EQ (factory.genre, "Techno");
    EXPECT_EQ (factory.bpm, "96.0");
    EXPECT_TRUE (factory.hasBpm);
    EXPECT_EQ (factory.bank, "Classic") << "a factory project shows its library tag";
    const auto user = info ({ { "Fact_User", "User" }, { "VexelByGenreVersion", "Classic" }, { "Bank", "Own" }, { "ProjectBPM", "0" } });
    EXPECT_EQ (user.author, "musician") << "no author: the home folder's name";
    EXPECT_EQ (user.bank, "Own");
    EXPECT_EQ (user.bpm, "0") << "stored text, unformatted";
    EXPECT_FALSE (info ({}).hasBpm);
}

TEST_F (ProjectPageTest, ShownInformationHidesAMissingTempoAndSurvivesRandomInput)
{
    ProjectInfoText info;
    info.author = "Norvell";
    info.bank = "Classic";
    page->ShowPresetInfo (info, juce::Image (juce::Image::ARGB, 300, 200, true));
    EXPECT_EQ (page->GetValueLabel (0).getText(), "Norvell");
    EXPECT_EQ (page->GetValueLabel (3).getWidth(), 0) << "no tempo: no tempo row";
    info.hasBpm = true;
    info.bpm = "120.0";
    page->ShowPresetInfo (info, {});
    EXPECT_GT (page->GetValueLabel (3).getWidth(), 0);

    // A fixed seed makes mt19937 produce the same sequence on each run, so a failure can be
    // repeated.
    std::mt19937 random (42);
    const int ids[] = { P::jogWheel, P::jogWheelPush, P::padMode };
    for (int step = 0; step < 3000; ++step)
    {
        const int id = ids[random() % 3];
        // Jog values run from -4 to 4, zero included, and the others are 0 or 1. The cast to int
        // comes before the subtraction because the generator's result is unsigned and would wrap
        // instead of going negative.
        const float value = id == P::jogWheel ? (float) ((int) (random() % 9) - 4) : (float) (random() % 2);
        // The host's mode changes here without a message to the page, so the mode it last heard of
        // and the one it can look up may disagree.
        if (random() % 5 == 0)
            host.values[P::padMode] = (float) (random() % 2);
        page->HandleControllerParameter (id, value);
        if (random() % 50 == 0)
        {
            source.names.clear();
            // The bound is drawn anew at each check, so the list gets zero to five names and short
            // lists are more frequent. The empty list matters most, as the jog then has no row to
            // go to.
            for (int n = 0; n < (int) (random() % 6); ++n)
                source.names.add ("Project " + juce::String (n));
            source.Notify();
        }
        // Clicks are left to pile up and are delivered only now and then, so they arrive after the
        // list or the mode has already changed.
        if (random() % 200 == 0)
            DeliverClicks();
    }
    DeliverClicks();
    // Whatever the state, a message to the two-line screen must keep its line break.
    for (const auto& text : host.statuses)
        ASSERT_TRUE (text.contains ("\n")) << text;
}
