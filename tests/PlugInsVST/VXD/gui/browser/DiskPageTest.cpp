// The browser's disk page: the folder tree with its favourites and disks, the
// file list with ".." above it, the jog wheel and keys over them, the preview
// shown for audio files whatever the case of their extension, the in-patch
// load, and what the page saves and restores.

#include "FakeBrowserHosts.h"

#include "VXD/gui/browser/AudioSamplePreviewComponent.h"
#include "VXD/gui/browser/BrowserJog.h"
#include "VXD/gui/browser/BrowserParameterIds.h"
#include "VXD/gui/browser/DisksTreeItem.h"
#include "VXD/gui/browser/FavoritesTreeItem.h"
#include "VXD/gui/browser/VXDDiskContentItem.h"
#include "VXD/gui/browser/VXDRootItem.h"
#include "VXD/gui/browser/VXDSampleBrowserComponent.h"

#include "platform/dialogs/DialogService.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <random>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = BrowserParameterIds;

namespace
{
// Notes the files the preview asks to load into the patch and leaves the other calls to the quiet
// base class.
struct RecordingSampleHost : QuietSampleHost
{
    void LoadPreviewedSample (const juce::File& file) override { inPatch.push_back (file); }
    std::vector<juce::File> inPatch;
};

// Confirming a file reaches the listener as a double click, also when it comes from the jog wheel,
// so that is the one callback recorded.
struct OpenLog : juce::FileBrowserListener
{
    void selectionChanged() override {}
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File& file) override { opened.push_back (file); }
    void browserRootChanged (const juce::File&) override {}
    std::vector<juce::File> opened;
};

/** Runs the message loop until `done` or about two seconds have gone by. */
template <typename Done>
bool WaitFor (Done done)
{
    // 400 rounds of 5 ms make the two seconds. The condition is asked once more at the end, so a
    // success in the last round still counts.
    for (int i = 0; i < 400 && ! done(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return done();
}

// A function of its own because a fatal gtest assertion needs a void return, which a constructor
// does not offer. The content is plain text: these tests depend on the file names and not on sound
// data.
void WriteFile (const juce::File& file) { ASSERT_TRUE (file.replaceWithText ("not really sound")); }

class DiskPageTest : public ::testing::Test
{
protected:
    // Lays out two folders, two audio files and one text file, then shows the folder. Four rows
    // are expected because the text file is not listed.
    DiskPageTest()
    {
        folder.getChildFile ("Kits").createDirectory();
        folder.getChildFile ("Kits/Old").createDirectory();
        WriteFile (folder.getChildFile ("Kits/only-a-file.wav"));
        folder.getChildFile ("Loops").createDirectory();
        WriteFile (folder.getChildFile ("BIG.WAV"));
        WriteFile (folder.getChildFile ("notes.txt"));
        WriteFile (folder.getChildFile ("small.aif"));
        page = std::make_unique<VXDSampleBrowserComponent> (preview, opened, host);
        page->setSize (800, 640);
        page->SetDirectory (folder);
        // The folder is read in the background, so the tests may not touch rows until loading has
        // ended and the count is right.
        EXPECT_TRUE (WaitFor ([this] { return ! page->GetFileList().IsStillLoading() && page->GetFileList().GetNumRows() == 4; }));
        // Tells the list box about the new row count now, so rows can be selected without waiting
        // for its own update.
        page->GetFileList().GetList().updateContent();
    }

    // Looks rows up by name, so the tests do not depend on the sort order. -1 means the file is
    // not listed, and one test uses it to check exactly that.
    int RowOf (const juce::String& name)
    {
        for (int i = 0; i < page->GetFileList().GetNumRows(); ++i)
            if (page->GetFileList().GetFile (i).getFileName() == name)
                return i;
        return -1;
    }

    // Declared first so the toolkit outlives the components below.
    juce::ScopedJuceInitialiser_GUI toolkit;
    ScriptedDialogService dialogs;
    // Takes the scripted service by reference, so it must follow it. Menus and message boxes are
    // then answered and recorded by the script and do not wait for a user.
    platform::ScopedDialogService scope { dialogs };
    juce::File folder { FreshTestFolder().string() };
    RecordingPageHost host;
    RecordingSampleHost sampleHost;
    AudioSamplePreviewComponent preview { sampleHost, 0 };
    OpenLog opened;
    // Last, so the page goes before the preview, host and listener it was built with.
    std::unique_ptr<VXDSampleBrowserComponent> page;
};
} // namespace

TEST (DiskJogTest, TheListWrapsThroughItsParentEntry)
{
    // Positions count ".." as 0 and row r as r + 1, while targets are plain rows with -1 for "..".
    // Three rows therefore make four positions: from 2, five steps give 7, 7 mod 4 is 3, and that
    // is row 2.
    const struct
    {
        int position, steps, rows, target;
    } cases[] = {
        { 0, 1, 3, 0 },   // ".." to the first row
        { 0, -1, 3, 2 },  // ".." back to the last row
        { 3, 1, 3, -1 },  // the last row on to ".."
        { 1, -1, 3, -1 }, // the first row back to ".."
        { 2, 5, 3, 2 },   // wrapped
        { 0, 1, 0, -1 },  // an empty folder has ".." alone
        { 1, 0, 3, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (BrowserJog::DiskListTarget (c.position, c.steps, c.rows), c.target) << c.position << " " << c.steps;
}

TEST_F (DiskPageTest, TheTreeTheParentEntryTheListAndThePreviewSitSideBySide)
{
    // b = 190, c = 285.
    EXPECT_EQ (page->GetTree().getBounds(), juce::Rectangle<int> (10, 0, 285, 585));
    // The columns add up across the width of 800: the tree ends at 295, the list runs from 305 to
    // 590, and the preview from 610 to 800. The parent button's 22 and the list's 563 together
    // match the tree's height of 585.
    EXPECT_EQ (page->GetParentButton().getBounds(), juce::Rectangle<int> (305, 0, 285, 22));
    EXPECT_EQ (page->GetFileList().getBounds(), juce::Rectangle<int> (305, 22, 285, 563));
    EXPECT_EQ (preview.getBounds(), juce::Rectangle<int> (610, 0, 190, 584));
    auto& root = page->GetTree().GetView().GetRoot();
    ASSERT_EQ (root.getNumSubItems(), 2);
    EXPECT_EQ (root.getSubItem (0)->getUniqueName(), "favourites");
    EXPECT_EQ (root.getSubItem (1)->getUniqueName(), "disks");
    // No saved state at all leaves the favourites empty; a saved state with an empty favourites
    // element is a different case and brings in the defaults.
    EXPECT_TRUE (root.GetFavorites().GetFolders().GetFolders().isEmpty()) << "no saved state: no favourites";
    auto& disks = root.GetDisks();
    ASSERT_GT (disks.getNumSubItems(), 0);
    auto* slash = dynamic_cast<VXDDiskContentItem*> (disks.getSubItem (0));
    ASSERT_NE (slash, nullptr);
    EXPECT_FALSE (slash->IsScanned()) << "a disk is read only once opened";
    disks.setOpen (true);
    slash->setOpen (true);
    // Opening the item is what starts its scan, so showing the tree does not read a disk the user
    // has not asked for.
    EXPECT_TRUE (slash->IsScanned());
}

TEST_F (DiskPageTest, ARestoredFavouriteThatIsGoneIsReportedAndTheRestAreSavedFromZero)
{
    // "Gone" is only a path and is not created, while "Kits" was made by the fixture.
    const juce::File gone = folder.getChildFile ("Gone"), kits = folder.getChildFile ("Kits");
    juce::XmlElement state (VXDFileTreeComponent::stateTag);
    auto* saved = state.createNewChildElement (FavoriteFolders::tag);
    saved->setAttribute ("0", gone.getFullPathName());
    saved->setAttribute ("1", kits.getFullPathName());
    page->GetTree().RestoreState (&state);
    auto& favourites = page->GetTree().GetFavorites();
    // The missing folder is skipped without stopping the restore: one favourite is left, and one
    // message box names the other.
    ASSERT_EQ (favourites.getNumSubItems(), 1);
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].title, "Error");
    EXPECT_EQ (dialogs.messageBoxes[0].message, "Can not find file\n" + gone.getFullPathName());
    favourites.AddFavorite (kits);
    EXPECT_EQ (favourites.getNumSubItems(), 1) << "once each";
    const auto written = page->GetTree().SaveState();
    const auto* list = written->getChildByName (FavoriteFolders::tag);
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (list->getNumAttributes(), 1);
    // "Kits" was restored from "1" and is written as "0", so the numbers close up after a
    // favourite has dropped out.
    EXPECT_EQ (list->getStringAttribute ("0"), kits.getFullPathName());
    EXPECT_EQ (written->getNumChildElements(), 2) << "the favourites, then the tree's openness";

    // "Kits" holds a sub-folder: its button shows once its scan is done; "Old" holds nothing.
    auto* item = dynamic_cast<VXDFileListTreeItem*> (favourites.getSubItem (0));
    ASSERT_NE (item, nullptr);
    // Whether the folder holds sub-folders is known only after a background scan, so the answer is
    // waited for.
    ASSERT_TRUE (WaitFor ([item] { return item->mightContainSubItems(); }));
    favourites.setOpen (true);
    item->setOpen (true);
    // The child items appear as the scan results come in, not during the call that opens the item.
    ASSERT_TRUE (WaitFor ([item] { return item->getNumSubItems() == 1; }));
    auto* old = dynamic_cast<VXDFileListTreeItem*> (item->getSubItem (0));
    ASSERT_NE (old, nullptr);
    EXPECT_EQ (old->GetFolder(), kits.getChildFile ("Old")) << "folders only, no files";
    // An item whose scan is still running also reports no sub-items, so the check below means
    // something only once loading has ended.
    WaitFor ([old] { return old->GetSubList() != nullptr && ! old->GetSubList()->isStillLoading(); });
    EXPECT_FALSE (old->mightContainSubItems());

    // Its menu: "add to Favorites" for a folder below, "Remove From Favorites" for a favourite.
    dialogs.menuAnswers = { 1 };
    // The script's answer is set before the click, because the menu asks for it while the click is
    // handled. Here 1 picks the entry that adds the folder, and in the next menu the one that
    // removes it.
    MouseEvents mouse (page->GetTree().GetView());
    old->itemClicked (mouse.Press (5, 5, MouseEvents::right));
    EXPECT_EQ (favourites.getNumSubItems(), 2);
    dialogs.menuAnswers = { 1 };
    dynamic_cast<VXDFileListTreeItem*> (favourites.getSubItem (1))->itemClicked (mouse.Press (5, 5, MouseEvents::right));
    // The item being removed is the one that received the click, so the removal is waited for
    // instead of being read straight after the call.
    WaitFor ([&favourites] { return favourites.getNumSubItems() == 1; });
    EXPECT_EQ (favourites.getNumSubItems(), 1);

    // A saved state without favourites gives the three default folders.
    juce::XmlElement empty (VXDFileTreeComponent::stateTag);
    // The element is there but holds no attributes, and that is what selects the defaults.
    empty.createNewChildElement (FavoriteFolders::tag);
    page->GetTree().RestoreState (&empty);
    EXPECT_EQ (favourites.getNumSubItems(), 3);
}

TEST_F (DiskPageTest, AudioFilesPreviewWhateverTheirCaseAndOthersHideThePreview)
{
    auto& list = page->GetFileList();
    const struct
    {
        const char* name;
        bool shown;
    } cases[] = { { "BIG.WAV", true }, { "small.aif", true }, { "Kits", false }, { "Loops", false } };
    for (const auto& c : cases)
    {
        const int row = RowOf (c.name);
        ASSERT_GE (row, 0) << c.name;
        // Selecting a row is enough to show or hide the preview; no click or push is needed.
        list.SelectRow (row);
        EXPECT_EQ (preview.isVisible(), c.shown) << c.name;
        // The jog position counts ".." as 0, so it is one more than the row.
        EXPECT_EQ (page->GetJogPosition(), row + 1);
        if (c.shown)
        {
            EXPECT_EQ (preview.GetCurrentFile().getFileName(), c.name);
        }
    }
    EXPECT_EQ (RowOf ("notes.txt"), -1) << "only folders and audio files are listed";
    // Two audio files have been previewed by now, and neither went into the patch while the option
    // was off.
    EXPECT_TRUE (sampleHost.inPatch.empty());
    host.values[P::inPatchPreview] = 1.0f;
    // "Loops" was selected last, so this is a real change of row and triggers the preview again.
    list.SelectRow (RowOf ("BIG.WAV"));
    ASSERT_EQ (sampleHost.inPatch.size(), 1u) << "with In Patch preview on, the file goes into the layer at once";
    EXPECT_EQ (sampleHost.inPatch[0].getFileName(), "BIG.WAV");
}

TEST_F (DiskPageTest, TheJogWalksTheListThroughDotDotAndItsPushOpensOrConfirms)
{
    const int n = page->GetFileList().GetNumRows();
    // The page starts on "..", position 0. With four rows there are five positions, so one step
    // back gives 4.
    page->HandleControllerParameter (P::jogWheel, -1.0f);
    EXPECT_EQ (page->GetJogPosition(), n) << "back from \"..\" to the last row";
    page->HandleControllerParameter (P::jogWheel, 1.0f);
    // 4 + 1 wraps to 0. Position 0 is the highlighted button and not a row, which is why the
    // selected file is empty.
    EXPECT_EQ (page->GetJogPosition(), 0);
    EXPECT_TRUE (page->GetParentButton().highlighted);
    EXPECT_EQ (page->GetSelectedFile(), juce::File());

    // A push on an audio file confirms the window.
    page->GetFileList().SelectRow (RowOf ("small.aif"));
    page->HandleControllerParameter (P::jogWheelPush, 1.0f);
    page->HandleControllerParameter (P::jogWheelPush, 0.0f);
    // The press and the release together confirm once, not twice.
    ASSERT_EQ (opened.opened.size(), 1u);
    EXPECT_EQ (opened.opened[0].getFileName(), "small.aif");
    EXPECT_TRUE (page->GetParentButton().highlighted);
    // After the push the cursor is back on "..", so a test or caller that wants a row again must
    // select it.
    EXPECT_EQ (page->GetJogPosition(), 0);

    // On a folder it shows the folder; on ".." it goes up again.
    page->GetFileList().SelectRow (RowOf ("Kits"));
    page->HandleControllerParameter (P::jogWheelPush, 1.0f);
    page->HandleControllerParameter (P::jogWheelPush, 0.0f);
    EXPECT_EQ (page->GetDirectory(), folder.getChildFile ("Kits"));
    // Entering the folder left the cursor on "..", so the same push without a turn now leads up.
    page->HandleControllerParameter (P::jogWheelPush, 1.0f);
    page->HandleControllerParameter (P::jogWheelPush, 0.0f);
    EXPECT_EQ (page->GetDirectory(), folder);
    // Still the one file confirmed earlier: opening folders does not reach the window's listener.
    EXPECT_EQ (opened.opened.size(), 1u);

    // Keys do the same through the page.
    WaitFor ([this] { return ! page->GetFileList().IsStillLoading(); });
    // Going up started a new listing, so the key is sent once its rows are in. Down from ".." then
    // gives position 1, the first row.
    page->keyPressed (juce::KeyPress (juce::KeyPress::downKey), nullptr);
    EXPECT_EQ (page->GetJogPosition(), 1);
    EXPECT_FALSE (page->GetParentButton().highlighted);
}

TEST_F (DiskPageTest, TheSavedFileIsSelectedAgainWithoutPlayingAndARightClickMakesAFavourite)
{
    // Auto preview is switched on so that the check further down would notice a restored file
    // starting to play. No notification is sent for the change.
    preview.GetAutoPreview().setToggleState (true, juce::dontSendNotification);
    page->GetFileList().SelectRow (RowOf ("BIG.WAV"));
    const auto state = page->BuildPageState();
    ASSERT_EQ (state->getNumChildElements(), 3);
    EXPECT_EQ (state->getChildElement (0)->getTagName(), "Tree_properties");
    EXPECT_EQ (state->getChildElement (1)->getTagName(), "PreviewSampleButtonState");
    EXPECT_EQ (state->getChildElement (2)->getTagName(), "DerivedList");
    EXPECT_EQ (state->getChildElement (2)->getStringAttribute ("last_selected_preset"), folder.getChildFile ("BIG.WAV").getFullPathName());

    // A separate host and preview, so nothing the first page selected can pass for a restored
    // value.
    RecordingSampleHost otherHost;
    AudioSamplePreviewComponent otherPreview (otherHost, 0);
    VXDSampleBrowserComponent reopened (otherPreview, opened, host);
    reopened.setSize (800, 640);
    reopened.RestorePageState (state.get());
    // The file can be selected only after the restored folder has been listed in the background.
    ASSERT_TRUE (WaitFor ([&reopened] { return reopened.GetSelectedFile() != juce::File(); }));
    EXPECT_EQ (reopened.GetSelectedFile().getFileName(), "BIG.WAV");
    EXPECT_EQ (reopened.GetDirectory(), folder);
    // Fires the open timer by hand, so the button is not found off merely because the timer has
    // not run yet.
    otherPreview.OnTimer (AudioSamplePreviewComponent::openTimer);
    EXPECT_FALSE (otherPreview.GetPlayButton().getToggleState()) << "a reselected file does not start by itself";

    dialogs.menuAnswers = { 1 };
    MouseEvents mouse (reopened.GetFileList().GetList());
    // The clicked entry is a file, and the menu still adds it: favourites are not limited to
    // folders.
    reopened.GetFileList().fileClicked (folder.getChildFile ("small.aif"), mouse.Press (5, 5, MouseEvents::right));
    // A state saved without favourites came back as the three default folders; the file comes after them.
    ASSERT_EQ (reopened.GetTree().GetFavorites().getNumSubItems(), 4);
    EXPECT_EQ (reopened.GetTree().GetFavorites().GetFolders().GetFolders()[3], folder.getChildFile ("small.aif"));
}

TEST_F (DiskPageTest, RandomClicksJogsAndKeysBreakNothing)
{
    // A fixed seed, so a failing sequence can be run again.
    std::mt19937 random (5);
    const int ids[] = { P::jogWheel, P::jogWheelPush, P::selectedDrum };
    for (int step = 0; step < 2000; ++step)
    {
        // The default branch takes 4 and 5, so a third of the steps are controller parameters.
        switch (random() % 6)
        {
            case 0: page->GetParentButton().triggerClick(); break;
            case 1:
                page->keyPressed (juce::KeyPress ((int) (random() % 2 == 0 ? juce::KeyPress::upKey : juce::KeyPress::downKey)), nullptr);
                break;
            // Pad mode is changed on the host without telling the page, which moves the wheel
            // between the list and the tree in the middle of a sequence.
            case 2: host.values[P::padMode] = (float) (random() % 2); break;
            case 3:
                // An empty folder, or one still loading, may have no rows, and a remainder by zero
                // is undefined.
                if (const int rows = page->GetFileList().GetNumRows(); rows > 0)
                    page->GetFileList().SelectRow ((int) (random() % (unsigned) rows));
                break;
            default:
            {
                const int id = ids[random() % 3];
                // The cast to int comes before the subtraction, giving turns from -2 to 2 and not
                // a wrapped unsigned value.
                const float value = id == P::jogWheel ? (float) ((int) (random() % 5) - 2) : (float) (random() % 2);
                // The drum parameter is sent as a fraction, one of sixteen values from 0 to 1,
                // unlike the plain numbers of the other two.
                page->HandleControllerParameter (id, id == P::selectedDrum ? (float) (random() % 16) / 15.0f : value);
            }
        }
        // Never above the test's own folder.
        if (! page->GetDirectory().isAChildOf (folder.getParentDirectory()))
            page->SetDirectory (folder);
        // The message loop runs rarely, so many inputs arrive while folder scans and posted clicks
        // are still waiting.
        if (random() % 100 == 0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }
    EXPECT_GE (page->GetJogPosition(), 0);
}

TEST_F (DiskPageTest, InSelectModeTheJogWalksTheTreeAndItsPushOpensAFolderItemAndListsIt)
{
    auto& favourites = page->GetTree().GetFavorites();
    favourites.AddFavorite (folder.getChildFile ("Kits"));
    // The favourite gets a row of its own in the tree only while its parent is open, and the
    // single step below counts on that.
    favourites.setOpen (true);
    // The list starts in a different folder, so the later change to "Kits" can be seen.
    page->SetDirectory (folder.getChildFile ("Loops"));
    host.values[P::padMode] = 1.0f;
    auto& view = page->GetTree().GetView();
    // The second argument clears other selections, leaving this item as the one the wheel starts
    // from.
    view.getItemOnRow (0)->setSelected (true, true); // "Favorites"
    // Pad mode is 1 here, so the turn moves the tree's selection where it would otherwise move the
    // list's.
    page->HandleControllerParameter (P::jogWheel, 1.0f);
    auto* kits = dynamic_cast<VXDFileListTreeItem*> (view.getSelectedItem (0));
    ASSERT_NE (kits, nullptr) << "down one row: the favourite";
    EXPECT_EQ (kits->GetFolder(), folder.getChildFile ("Kits"));
    page->HandleControllerParameter (P::jogWheel, 3.0f);
    EXPECT_EQ (view.getSelectedItem (0), kits) << "only single steps move it";
    EXPECT_FALSE (kits->isOpen());
    // The press alone does the work in this mode; no release is sent.
    page->HandleControllerParameter (P::jogWheelPush, 1.0f);
    EXPECT_TRUE (kits->isOpen()) << "the push opens the folder item";
    EXPECT_EQ (page->GetDirectory(), folder.getChildFile ("Kits")) << "and the list shows it";
    page->HandleControllerParameter (P::jogWheel, -1.0f);
    // One step up from the favourite is "Favorites" again, the first visible row.
    EXPECT_EQ (view.getSelectedItem (0), view.getItemOnRow (0));
    EXPECT_TRUE (page->GetSelectedFile() == juce::File()) << "the list is left alone";
}
