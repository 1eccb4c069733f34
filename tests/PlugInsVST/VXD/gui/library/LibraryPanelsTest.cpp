// The library's panels: project names cleaned before they are looked up,
// the delete panel and what a deletion may remove (never more than one
// project folder inside the library's User folder), and save-as of a name
// with characters a file name cannot hold.

#include "tests/PlugInsVST/VXD/gui/shell/EditorTestSupport.h"
#include "tests/PlugInsVST/VXD/storage/LibraryFilterManagerFixture.h"
#include "tests/support/ScriptedDialogService.h"

#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/gui/library/ProjectDeletion.h"
#include "VXD/gui/library/ProjectNameRules.h"
#include "VXD/gui/library/VXDComboButton.h"
#include "VXD/gui/library/VXDDeletePanel.h"
#include "VXD/gui/library/VXDSaveAsPresetPanel.h"
#include "VXD/gui/toolbar/VXDSaveAsPanel.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/VXDPresetManager.h"

#include "platform/dialogs/DialogService.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

// Each row pairs a typed name with what remains of it. Characters a file name cannot hold are
// dropped rather than replaced, and outer blanks go too, so "x: " loses both its colon and its
// blank. A rest made only of dots becomes empty, while "../User" merely loses its slash: "..User"
// is one plain folder name and leads nowhere.
TEST (ProjectNameRulesTest, NamesAreTrimmedCleanedAndDotsAreNoNames)
{
    struct Case
    {
        const char* typed;
        const char* cleaned;
    };
    for (const Case& c : { Case { "A:B?", "AB" }, Case { "  My Beat  ", "My Beat" }, Case { "a/b\\c", "abc" },
                           Case { "\"#@,;<>*^|", "" }, Case { ".", "" }, Case { "..", "" }, Case { " ... ", "" },
                           Case { "../User", "..User" }, Case { "", "" }, Case { "x: ", "x" } })
        EXPECT_EQ (ProjectNameRules::Clean (c.typed), juce::String (c.cleaned)) << c.typed;
}

namespace
{
// Works on a library on disk and a manager from the base fixture. The tests write the projects
// they want listed before StartManager and look them up with Find afterwards.
class ProjectDeletionTest : public LibraryFilterManagerFixture
{
protected:
    /** Delivers the clicks and events posted so far. */
    static void Deliver() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

    /** A user project in User/`name`/ with an Audio folder holding one sample. */
    void SaveWithSamples (const juce::String& name)
    {
        VXDPreset project (nullptr, library);
        project.Rename (name);
        SaveUserProject (project, name);
        // Repeats the layout of a saved project, so "One" gets User/One/Audio/kick.wav beside its
        // own file.
        const juce::File audio = library.getChildFile ("User").getChildFile (name).getChildFile ("Audio");
        // A failed ASSERT in this helper returns from the helper only; the calling test is marked
        // as failed but runs on.
        ASSERT_TRUE (audio.createDirectory());
        ASSERT_TRUE (audio.getChildFile ("kick.wav").replaceWithText ("sample"));
    }

    // Searches the manager's present results, so a deleted project is no longer found. The first
    // record of that name wins, empty entries are skipped, and nullptr means the name is not
    // listed.
    NorvellPreset* Find (const juce::String& name)
    {
        for (int i = 0; i < manager->GetResultCount(); ++i)
            if (manager->GetResult (i) != nullptr && manager->GetResult (i)->GetName() == name)
                return manager->GetResult (i);
        return nullptr;
    }
};
} // namespace

TEST_F (ProjectDeletionTest, OnlyAProjectFolderInsideTheUserFolderIsDeletedWhole)
{
    SaveWithSamples ("One");
    SaveWithSamples ("Two");
    // Saved straight into User without a folder of its own, so the folder that holds its file is
    // the one all user projects share.
    VXDPreset loose (nullptr, library);
    loose.Rename ("Loose");
    ASSERT_TRUE (loose.SaveAs (&chunks, library.getChildFile ("User").getChildFile ("Loose.dat")));
    StartManager();
    NorvellPreset* one = Find ("One");
    NorvellPreset* looseRecord = Find ("Loose");
    ASSERT_NE (one, nullptr);
    ASSERT_NE (looseRecord, nullptr);
    EXPECT_EQ (ProjectDeletion::DeletableFolder (*one, library), library.getChildFile ("User").getChildFile ("One"));
    EXPECT_EQ (ProjectDeletion::DeletableFolder (*looseRecord, library), juce::File()) << "its folder is the User folder itself";
    // Without a library folder there is no User folder to compare with, so the answer is the empty
    // file, meaning that no folder may go.
    EXPECT_EQ (ProjectDeletion::DeletableFolder (*one, juce::File()), juce::File());

    // With true the whole project folder goes, Audio and sample included.
    ProjectDeletion::Delete (*manager, one, true);
    EXPECT_FALSE (library.getChildFile ("User/One").exists());
    EXPECT_TRUE (library.getChildFile ("User/Two/Audio/kick.wav").existsAsFile());
    // The same true is passed, but this record has no deletable folder, so only Loose.dat is
    // removed and Two keeps its files.
    ProjectDeletion::Delete (*manager, Find ("Loose"), true);
    EXPECT_FALSE (library.getChildFile ("User/Loose.dat").exists());
    EXPECT_TRUE (library.getChildFile ("User").isDirectory()) << "the User folder stays";
    EXPECT_TRUE (library.getChildFile ("User/Two/Two.dat").existsAsFile());
    EXPECT_EQ (Find ("One"), nullptr);
}

TEST_F (ProjectDeletionTest, AProjectWhoseFileLiesOutsideTheUserFolderLosesOnlyItsFile)
{
    ASSERT_TRUE (library.getChildFile ("User").createDirectory());
    StartManager();
    const juce::File elsewhere = folders.Get ("elsewhere");
    VXDPreset stray (nullptr, library);
    stray.Rename ("Stray");
    ASSERT_TRUE (stray.SaveAs (&chunks, elsewhere.getChildFile ("Stray").getChildFile ("Stray.dat")));
    ASSERT_TRUE (elsewhere.getChildFile ("Stray/Audio").createDirectory());
    // Points the record at the file just written, two levels below a folder that has nothing to do
    // with the library.
    stray.SetFile (elsewhere.getChildFile ("Stray/Stray.dat"));
    // The record still counts as a user project, so IsUser alone cannot decide what may be
    // deleted; the place of its file has to be compared as well.
    ASSERT_TRUE (stray.IsUser());
    EXPECT_EQ (ProjectDeletion::DeletableFolder (stray, library), juce::File());

    // A name that climbs out of the User folder does not take the delete with it.
    VXDPreset climber (nullptr, library);
    // JUCE resolves ".." while it builds the path, so this becomes Factory/x.dat in the library,
    // whose folder is not inside User. The file need not exist, as only the path is judged.
    climber.SetFile (library.getChildFile ("User").getChildFile ("..").getChildFile ("Factory").getChildFile ("x.dat"));
    EXPECT_EQ (ProjectDeletion::DeletableFolder (climber, library), juce::File());
}

TEST_F (ProjectDeletionTest, TheDeletePanelOffersTheSamplesOnlyWhenThereAreAnyAndDeletesOnOk)
{
    SaveWithSamples ("One");
    VXDPreset plain (nullptr, library);
    plain.Rename ("Plain");
    SaveUserProject (plain, "Plain");
    StartManager();
    // Counts the panel's callback, which must run after a deletion but not after Cancel or an OK
    // without a project.
    int deleted = 0;
    VXDDeletePanel panel (manager.get(), [&deleted] { ++deleted; });
    panel.setSize (180, 120);

    // Plain was saved without an Audio folder, so there are no samples to offer.
    panel.Prepare (Find ("Plain"), "Plain");
    EXPECT_EQ (panel.GetQuestion().getText(), "Delete\n \"Plain\" project?");
    EXPECT_FALSE (panel.GetSamplesToggle().isVisible());
    panel.setVisible (true);
    // triggerClick only posts a message. Nothing has happened until Deliver runs the message loop,
    // so every check on a click comes after it.
    panel.GetCancelButton().triggerClick();
    Deliver();
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (deleted, 0);
    EXPECT_TRUE (library.getChildFile ("User/Plain/Plain.dat").existsAsFile());

    // The same panel is prepared again for another project, which must bring the toggle back and
    // leave the warning hidden until the toggle is on.
    panel.Prepare (Find ("One"), "One");
    EXPECT_TRUE (panel.GetSamplesToggle().isVisible());
    EXPECT_FALSE (panel.GetWarning().isVisible());
    panel.GetSamplesToggle().triggerClick();
    Deliver();
    EXPECT_TRUE (panel.GetWarning().isVisible()) << "the warning shows while the toggle is on";
    panel.setVisible (true);
    panel.GetOkButton().triggerClick();
    Deliver();
    EXPECT_EQ (deleted, 1);
    EXPECT_FALSE (panel.isVisible());
    // The panel lets go of the record once it is deleted; a kept pointer would make the next OK
    // act on a project that is gone.
    EXPECT_EQ (panel.GetProject(), nullptr);
    EXPECT_FALSE (library.getChildFile ("User/One").exists()) << "the samples went with it";
    EXPECT_TRUE (library.getChildFile ("User/Plain/Plain.dat").existsAsFile());

    panel.setVisible (true);
    panel.GetOkButton().triggerClick();
    Deliver();
    EXPECT_EQ (deleted, 1) << "with no project remembered OK only hides";
    EXPECT_FALSE (panel.isVisible());
}

namespace
{
class SaveAsNameTest : public EditorTest
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown, which
    // copes with null pointers.
    void SetUp() override
    {
        processor = OpenProcessor();
        ASSERT_NE (processor, nullptr);
        editor = OpenEditor (*processor);
        ASSERT_NE (editor, nullptr);
        // No host is present, so the test prepares the processor itself. The block size of 256
        // must match the buffer used in RenderUntil.
        processor->prepareToPlay (44100.0, 256);
    }
    void TearDown() override
    {
        // The editor was opened on the processor and has to go before it.
        editor.reset();
        processor.reset();
    }
    juce::File UserProject (const juce::String& name) const
    {
        return DataFolder().getChildFile ("Norvell/Vexel/Vexel Library/User").getChildFile (name).getChildFile (name + ".dat");
    }
    /** Renders blocks, as the host's audio thread would, until `done` or a few seconds have passed. */
    template <typename Done>
    bool RenderUntil (Done&& done)
    {
        juce::AudioBuffer<float> buffer (34, 256);
        juce::MidiBuffer midi;
        // Every poll renders one block and then asks `done`, so audio processing and the message
        // loop advance in turn on this thread. The result is false when time runs out, which is
        // why callers wrap it in ASSERT_TRUE.
        return PumpUntil ([&] {
            processor->processBlock (buffer, midi);
            return done();
        }, 10000);
    }
    std::unique_ptr<VXDSaveAsPanel> Panel()
    {
        return std::make_unique<VXDSaveAsPanel> (editor.get(), processor->GetFilterManager (0), VXDPresetManager::GetInstance(),
                                                 processor->GetUIEventManager());
    }

    // Must stay above dialogScope: members are built in this order and destroyed in reverse, so
    // the service outlives the scope that refers to it.
    ScriptedDialogService dialogs;
    platform::ScopedDialogService dialogScope { dialogs };
    std::unique_ptr<VXDAudioProcessor> processor;
    std::unique_ptr<VXDEditorComponent> editor;
};
} // namespace

TEST_F (SaveAsNameTest, ANameIsSavedCleanedAndNeverOverAnExistingProjectOfTheCleanedName)
{
    auto panel = Panel();
    panel->Prepare ("A:B?", true, false);
    // The project loaded at start has to be finished before the save is asked for.
    ASSERT_TRUE (RenderUntil ([&] { return ! processor->GetUIEventManager()->IsLoadBusy(); })) << "the first project's load";
    ASSERT_TRUE (panel->Confirm());
    // Confirm returns before the file is there; the save completes while blocks are rendered. The
    // test waits for the file and for the end of the busy state.
    ASSERT_TRUE (RenderUntil ([&] { return UserProject ("AB").existsAsFile() && ! processor->GetUIEventManager()->IsLoadBusy(); }));
    EXPECT_TRUE (dialogs.messageBoxes.empty());
    // Size and time serve as the baseline that shows the refused second save left the file alone.
    const juce::int64 size = UserProject ("AB").getSize();
    const juce::Time written = UserProject ("AB").getLastModificationTime();
    Pump (50);

    auto second = Panel();
    second->Prepare ("A:B?", true, false);
    EXPECT_FALSE (second->Confirm()) << "the cleaned name exists already";
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].title, VXDSaveAsPanel::existsTitle);
    // Leaves time for a save that was started in spite of the refusal to show up on disk.
    Pump (200);
    EXPECT_EQ (UserProject ("AB").getSize(), size);
    EXPECT_EQ (UserProject ("AB").getLastModificationTime(), written);
    EXPECT_FALSE (UserProject ("AB_1").exists()) << "and no second copy either";

    // All three clean to nothing; " ? " loses its question mark and then its blanks. An empty name
    // is refused and not replaced by a default one.
    for (const char* dots : { ".", "..", " ? " })
    {
        second->Prepare (dots, true, false);
        EXPECT_FALSE (second->Confirm()) << dots;
    }
    EXPECT_EQ (dialogs.messageBoxes.back().title, VXDSaveAsPanel::invalidTitle);
    EXPECT_FALSE (DataFolder().getChildFile ("Norvell/Vexel/Vexel Library/User/Untitled").exists());
}

namespace
{
// Its answer decides whether the panel closes: false keeps it open. Only OK with an empty name is
// refused, and every call is recorded, refused ones too.
struct PresetNameJudge : VXDSaveAsPresetPanelListener
{
    bool SaveAsPresetPanelButton (bool ok) override
    {
        answers.push_back (ok);
        if (ok && panel != nullptr && panel->GetPresetName().isEmpty())
        {
            panel->SetMessage ("Please give a name");
            return false;
        }
        return true;
    }
    VXDSaveAsPresetPanel* panel = nullptr;
    std::vector<bool> answers;
};
} // namespace

TEST (SaveAsPresetPanelTest, ItsListenerDecidesWhetherItClosesAndItsButtonsWorkOnlyWhileShown)
{
    // Has to come first, as components and the message loop need JUCE initialised, and it must be
    // destroyed after them.
    juce::ScopedJuceInitialiser_GUI toolkit;
    PresetNameJudge judge;
    VXDSaveAsPresetPanel panel (&judge);
    // Panel and listener refer to each other, so the listener gets its pointer once the panel
    // exists.
    judge.panel = &panel;
    panel.setSize (140, 65);
    EXPECT_FALSE (panel.GetOkButton().isEnabled()) << "hidden: disabled";
    panel.setVisible (true);
    EXPECT_TRUE (panel.GetOkButton().isEnabled());
    EXPECT_EQ (panel.GetMessage(), "Name :");
    panel.GetOkButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (panel.isVisible()) << "the listener answered false";
    EXPECT_EQ (panel.GetMessage(), "Please give a name");
    panel.GetNameEditor().setText ("Wide Room");
    panel.GetOkButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FALSE (panel.GetOkButton().isEnabled());
    // Both presses of OK reached the listener, the refused one included.
    EXPECT_EQ (judge.answers, (std::vector<bool> { true, true }));
    EXPECT_EQ (panel.GetPresetName(), "Wide Room");

    VXDSaveAsPresetPanel alone (nullptr);
    alone.setVisible (true);
    alone.GetCancelButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_FALSE (alone.isVisible()) << "without a listener a button only hides it";
}

TEST (ComboButtonTest, ItIsAPaleFieldWithItsTriangleInTheHighlight)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    // For a field of 80 by 15 the triangle spans x 70 to 78, which leaves 2 pixels at the right
    // edge, and y 4 to 10.
    EXPECT_EQ (VXDComboButton::Triangle (80, 15).getBounds(), juce::Rectangle<float> (70.0f, 4.0f, 8.0f, 6.0f));
    VXDComboButton combo ("Style");
    combo.setButtonText ("House");
    combo.setSize (80, 15);
    const juce::Image shot = combo.createComponentSnapshot (combo.getLocalBounds());
    // x 74 is the middle of the triangle and y 5 lies just below its top edge.
    const juce::Colour triangle = shot.getPixelAt (74, 5);
    EXPECT_GT (triangle.getBlue(), triangle.getRed() + 50) << "the highlight colour";
    // A pixel at the left, away from the triangle. The snapshot keeps transparency, so its alpha
    // shows that the field is painted three quarters opaque.
    EXPECT_EQ (shot.getPixelAt (3, 7).getAlpha(), juce::Colours::white.withAlpha (0.75f).getAlpha());
}
