// The library screen as the editor makes it: a private library of five
// user projects beside the factory ones, how the screen lists them, what a
// selection shows of a kit, the source switches, the status line, library
// selection messages, the layout's moving columns, deletion through its
// panel, and random input.

#include "tests/PlugInsVST/VXD/gui/shell/EditorTestSupport.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/TopPanelPages.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJGuiMessageWithMultipleString.h"
#include "VXD/gui/library/LibraryScreenLayout.h"
#include "VXD/gui/library/VXDDeletePanel.h"
#include "VXD/gui/library/VXDLibraryAllView.h"
#include "VXD/gui/shell/VXDContentComponent.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"

#include "platform/dialogs/DialogService.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
// The position in this list matters: SetUp derives author, generator and picture from it. Together
// with the factory names each first letter occurs once and none is Q, which the keyboard test
// relies on.
const juce::StringArray userNames { "Basement Tape", "Cold Metal", "Dust Loop", "Echo Room", "Zero Hour" };
// Must name the factory projects exactly, as the switch test compares the row count with the size
// of this list.
const juce::StringArray factoryNames { "Analog Heat", "Hand Drums", "Neon Circuit", "Tape Samples" };

// Opens a whole editor on a private data folder and drives the library screen through its
// accessors, its listener methods and posted clicks. The user projects are written before the
// processor opens, so they are on disk when the library is first listed.
class LibraryScreenTest : public EditorTest
{
protected:
    void SetUp() override
    {
        // Five user projects written by the storage layer's own writer,
        // two of them with an author picture.
        const juce::File user = DataFolder().getChildFile ("Norvell/Vexel/Vexel Library/User");
        for (int i = 0; i < userNames.size(); ++i)
        {
            const juce::String name = userNames[i];
            const juce::File folder = user.getChildFile (name);
            ASSERT_TRUE (folder.createDirectory());
            VXDPreset project (nullptr, DataFolder().getChildFile ("Norvell/Vexel/Vexel Library"));
            project.Rename (name);
            project.SetAttribute ("PresetAuthor", "Author " + juce::String (i), false);
            project.SetAttribute ("Kit", name + " Kit", false);
            // Track 0 is Analog for the even positions 0, 2 and 4 and Sample for 1 and 3, while
            // track 1 is Physical Model throughout. Echo Room at position 3 therefore has Sample
            // and Physical Model.
            project.SetTrackAttribute (0, "Generator", i % 2 == 0 ? "Analog" : "Sample", false);
            project.SetTrackAttribute (1, "Generator", "Physical Model", false);
            // Only track 0 gets a drum and a drum name, so track 1 shows what the screen does
            // without them.
            project.SetTrackAttribute (0, "Drum", "2", false);
            project.SetTrackAttribute (0, "Drum_name", "Deep Snare", false);
            if (i == 1 || i == 3)
            {
                juce::Image picture (juce::Image::RGB, 64, 64, true);
                // Green depends on the position, 40 for Cold Metal and 120 for Echo Room, so a
                // picture shown in the wrong row can be told by its colour.
                picture.clear (picture.getBounds(), juce::Colour (200, 40 * i, 40));
                juce::FileOutputStream out (folder.getChildFile (name + ".png"));
                juce::PNGImageFormat().writeImageToStream (picture, out);
            }
            // Saved without chunks, so these projects can be listed and selected but not loaded as
            // the current one.
            ASSERT_TRUE (project.SaveAs (nullptr, folder.getChildFile (name + ".dat")));
        }
        processor = OpenProcessor();
        ASSERT_NE (processor, nullptr);
        editor = OpenEditor (*processor);
        ASSERT_NE (editor, nullptr);
        // A cast to a reference throws on a wrong type, whereas the pointer cast below gives null
        // and is checked.
        auto& top = dynamic_cast<VXDTopPanel&> (editor->GetContent()->GetTopPanel());
        screen = dynamic_cast<VXDLibraryAllView*> (&top.GetLibrary());
        ASSERT_NE (screen, nullptr) << "the top panel's library page is the library screen";
        top.ShowLibrary();
        Pump (50);
    }
    void TearDown() override
    {
        // The screen belongs to the editor, so the borrowed pointer is dropped before the editor
        // goes.
        screen = nullptr;
        editor.reset();
        processor.reset();
    }
    // Gives a row of the list, or -1 for a name not listed. A row is not a manager index;
    // ProjectOf and `indexes` translate between the two.
    int RowOf (const juce::String& name) const { return screen->GetProjectRows().names.indexOf (name); }
    void Status (const juce::String& text, float progress)
    {
        NJGuiMessageWithMultipleString message ({ text }, 1, 0);
        // The message has only integer slots here, so the float travels as its bit pattern: 0.5f
        // becomes 0x3F000000. A plain conversion to int would turn it into 0.
        message.SetInt (0, (int32_t) std::bit_cast<uint32_t> (progress));
        screen->guiMessageReceived (NJGuiMessageType::progress, &message);
    }

    ScriptedDialogService dialogs;
    platform::ScopedDialogService dialogScope { dialogs };
    std::unique_ptr<VXDAudioProcessor> processor;
    std::unique_ptr<VXDEditorComponent> editor;
    VXDLibraryAllView* screen = nullptr;
};
} // namespace

TEST_F (LibraryScreenTest, ThePrivateLibraryListsItsProjectsBesideTheFactoryOnesWithTheirOwnPictures)
{
    ASSERT_TRUE (screen->isVisible());
    // Names, pictures and indexes run in parallel, one entry for each row.
    const LibraryProjectRows& rows = screen->GetProjectRows();
    for (const juce::String& name : userNames)
        EXPECT_GE (rows.names.indexOf (name), 0) << name;
    for (const juce::String& name : factoryNames)
        EXPECT_GE (rows.names.indexOf (name), 0) << name;
    NorvellPreset* defaultProject = processor->GetFilterManager (0)->GetDefaultPreset();
    ASSERT_NE (defaultProject, nullptr);
    for (int row = 0; row < rows.names.size(); ++row)
        EXPECT_NE (rows.ProjectOf (*processor->GetFilterManager (0), row), defaultProject) << "the default project is never listed";
    EXPECT_EQ (screen->GetProjectList().getNumRows(), rows.names.size());
    ASSERT_EQ (rows.pictures.size(), (size_t) rows.names.size());
    EXPECT_TRUE (rows.pictures[(size_t) RowOf ("Cold Metal")].isValid());
    EXPECT_TRUE (rows.pictures[(size_t) RowOf ("Echo Room")].isValid());
    // Dust Loop has an invalid image in its place instead of no entry; without that placeholder
    // the pictures of later rows would move up to the wrong projects.
    EXPECT_FALSE (rows.pictures[(size_t) RowOf ("Dust Loop")].isValid()) << "a project without a picture keeps its own row";
    // The colour SetUp painted for position 3: 200, 40 * 3 = 120, 40.
    EXPECT_EQ (rows.pictures[(size_t) RowOf ("Echo Room")].getPixelAt (5, 5), juce::Colour (200, 120, 40));

    // The current project is the factory's first, marked as current and shown in the upper half.
    ASSERT_NE (screen->GetCurrentProject(), nullptr);
    EXPECT_EQ (screen->GetCurrentProject()->GetName(), "Analog Heat");
    EXPECT_EQ (screen->GetProjectList().GetCurrentRow(), RowOf ("Analog Heat"));
    EXPECT_EQ (screen->GetProjectNameLabel().getText(), "Analog Heat");
    EXPECT_EQ (screen->GetCurrentKitLine().GetTexts()[1], "Kit | ");
}

TEST_F (LibraryScreenTest, SelectingAProjectShowsItsKitAndItsInstrumentAndTheSwitchesFilterTheList)
{
    // selectRow informs the list's model at once, so the checks can follow directly; the button
    // clicks further down need a Pump.
    screen->GetProjectList().selectRow (RowOf ("Echo Room"));
    ASSERT_NE (screen->GetLibraryProject(), nullptr);
    EXPECT_EQ (screen->GetLibraryProject()->GetName(), "Echo Room");
    // The attribute is already "Echo Room Kit" and the line adds its own "Kit | ", hence the
    // doubled word.
    EXPECT_EQ (screen->GetLibraryKitLine().GetTexts()[0], "Echo Room Kit Kit | ");
    EXPECT_EQ (screen->GetLibraryKitLine().GetTexts()[1], "Physical / Sample");
    // Track 0 is shown as 1, its generator in capitals, drum "2" as SD, and then the drum name.
    EXPECT_EQ (screen->GetLibraryInstrumentLine().GetJoinedText(), "1  | SAMPLE | SD | Deep Snare");
    EXPECT_TRUE (screen->GetActionButton ((int) vexel_resources::LibraryButton::deleteProject).isEnabled());
    screen->GetLibraryDrumButton (1).triggerClick();
    Pump (20);
    EXPECT_EQ (screen->GetLibraryDrum(), 1);
    // Track 1 has neither drum nor drum name, so the drum column stays empty and the project's
    // name stands in for the missing one.
    EXPECT_EQ (screen->GetLibraryInstrumentLine().GetJoinedText(), "2  | PHYSICAL MODEL |  | Echo Room");
    EXPECT_EQ (screen->GetLibraryDrumIcon (5).GetIconIndex(), 6) << "an unmarked track shows icon track + 1";

    screen->GetProjectList().selectRow (RowOf ("Neon Circuit"));
    EXPECT_FALSE (screen->GetActionButton ((int) vexel_resources::LibraryButton::deleteProject).isEnabled());

    // Both switches start on. Turning the user one off leaves exactly the factory rows.
    screen->GetUserToggle().triggerClick();
    Pump (20);
    for (const juce::String& name : userNames)
        EXPECT_LT (RowOf (name), 0) << name;
    EXPECT_EQ (screen->GetProjectList().getNumRows(), factoryNames.size());
    screen->GetFactoryToggle().triggerClick();
    Pump (20);
    EXPECT_EQ (screen->GetProjectList().getNumRows(), 0) << "both switches off: nothing listed";
    // User on and factory off, the one combination not yet seen.
    screen->GetUserToggle().triggerClick();
    Pump (20);
    EXPECT_EQ (screen->GetProjectList().getNumRows(), userNames.size());
}

TEST_F (LibraryScreenTest, ABankSelectionRenamesThePatternsAndAPatternFirstSelectsBankA)
{
    // Both bank lists are emptied first, so the bank chosen below can only come from the pattern
    // selection.
    screen->GetBankList().deselectAllRows();
    screen->GetBankEditList().deselectAllRows();
    screen->GetPatternList().selectRow (3);
    EXPECT_EQ (screen->GetBankList().getSelectedRow (0), 0);
    EXPECT_EQ (screen->GetBankEditList().getSelectedRow (0), 0);
    screen->GetBankList().selectRow (2);
    // Row 0 of bank 2 is "C 1": the letter comes from the bank, and the number is the row plus
    // one, up to 16.
    EXPECT_EQ (screen->GetPatternList().GetRows()[0], "C 1");
    EXPECT_EQ (screen->GetPatternList().GetRows()[15], "C 16");
    EXPECT_EQ (screen->GetPatternEditList().GetRows()[0], "A 1") << "the edit list keeps its own bank";
    // Renders are keyed by bank * 16 + pattern, so 3 * 16 + 4 = 52 is "D 5". The entry is made
    // before bank 3 is selected, because that selection fills the marks.
    screen->GetRenderedPatterns()[3 * 16 + 4] = Folder().getChildFile ("x.wav").getFullPathName();
    screen->GetBankEditList().selectRow (3);
    EXPECT_EQ (screen->GetEditBank(), 3);
    EXPECT_EQ (screen->GetPatternEditList().GetRows()[4], "D 5");
    EXPECT_TRUE (screen->GetPatternEditList().GetPatternMark (4)) << "a rendered pattern keeps its mark";
    // The neighbouring row has no render and so must stay unmarked.
    EXPECT_FALSE (screen->GetPatternEditList().GetPatternMark (3));

    // Parameter values count from 0, so 7 selects row 7, the eighth pattern.
    screen->parameterChanged (ParameterIds::currentPattern, 7.0f);
    EXPECT_EQ (screen->GetPatternEditList().getSelectedRow (0), 7);
    screen->parameterChanged (ParameterIds::currentBank, 1.0f);
    EXPECT_EQ (screen->GetBankEditList().getSelectedRow (0), 1);
}

TEST_F (LibraryScreenTest, ANewCurrentProjectIsTakenOverAndForgetsTheRenders)
{
    VXDPresetFilterManager& manager = *processor->GetFilterManager (0);
    screen->GetRenderedPatterns()[2] = Folder().getChildFile ("render.wav").getFullPathName();
    screen->GetBankEditList().selectRow (0);
    // The list's mark is set as well as the map entry, so the test can see both being cleared by
    // the change of project.
    screen->GetPatternEditList().SetPatternMark (2, true);
    // A factory project: the private ones were written without an instance's data part, so they do not load.
    NorvellPreset* neon = screen->GetProjectRows().ProjectOf (manager, RowOf ("Neon Circuit"));
    ASSERT_NE (neon, nullptr);
    ASSERT_TRUE (manager.MakeCurrentPreset (neon));
    // The screen takes the new project over only once messages have run, so the test waits for its
    // name to appear before checking the rest.
    ASSERT_TRUE (PumpUntil ([&] { return screen->GetProjectNameLabel().getText() == "Neon Circuit"; }));
    EXPECT_EQ (screen->GetCurrentProject(), manager.GetCurrentPreset());
    EXPECT_TRUE (screen->GetRenderedPatterns().empty());
    EXPECT_FALSE (screen->GetPatternEditList().GetPatternMark (2));
    EXPECT_EQ (screen->GetProjectList().GetCurrentRow(), RowOf ("Neon Circuit"));
    EXPECT_EQ (screen->GetProjectList().getSelectedRow (0), RowOf ("Neon Circuit"));
    EXPECT_EQ (screen->GetAuthorLabel().getText(), neon->GetAttribute ("PresetAuthor"));
    EXPECT_FALSE (screen->GetActionButton ((int) vexel_resources::LibraryButton::save).isEnabled()) << "a factory project is not saved over";
    EXPECT_FALSE (screen->GetStyleCombo().isEnabled());
    EXPECT_GT (screen->GetStyleCombo().getNumItems(), 1) << "the styles and New Style";
}

TEST_F (LibraryScreenTest, TheStatusLineShowsARunningProgressOnly)
{
    Status ("Exporting project... and then some more", 0.5f);
    // Only the text up to the dots is shown.
    EXPECT_EQ (screen->GetStatusLabel().getText(), "Exporting project...");
    EXPECT_FLOAT_EQ (screen->GetStatusProgress(), 0.5f);
    const juce::Rectangle<int> label = screen->GetStatusLabel().getBounds();
    const juce::Image shot = screen->createComponentSnapshot (screen->getLocalBounds());
    // Runs at once and changes the screen's state, so it must come after `shot`: the first image
    // has the bar at one half, this one has none.
    const juce::Image cleared = [&] {
        Status ("Done", 1.0f);
        return screen->createComponentSnapshot (screen->getLocalBounds());
    }();
    // The two images are compared at the same points. At x + 10 the half-filled bar makes a
    // difference, at x + 70 it has not arrived, so both images agree there.
    EXPECT_NE (shot.getPixelAt (label.getX() + 10, label.getY() + 15), cleared.getPixelAt (label.getX() + 10, label.getY() + 15))
        << "a half-width bar under the label";
    EXPECT_EQ (shot.getPixelAt (label.getX() + 70, label.getY() + 15), cleared.getPixelAt (label.getX() + 70, label.getY() + 15))
        << "only half of it";
    EXPECT_EQ (screen->GetStatusLabel().getText(), "");
    // A negative progress ends the display just as the full 1.0 does.
    Status ("Stopped", -1.0f);
    EXPECT_EQ (screen->GetStatusLabel().getText(), "");
}

TEST_F (LibraryScreenTest, ALibrarySelectionMessageSelectsTheProjectAndItsDrum)
{
    VXDPresetFilterManager& manager = *processor->GetFilterManager (0);
    const int row = RowOf ("Dust Loop");
    NorvellPreset* project = screen->GetProjectRows().ProjectOf (manager, row);
    ASSERT_NE (project, nullptr);
    // The message names the project by its id, not by its row, and carries the drum number in
    // integer slot 0.
    NJGuiMessageWithMultipleString message ({ project->GetId() }, 1, 0);
    message.SetInt (0, 3);
    screen->guiMessageReceived (NJGuiMessageType::librarySelection, &message);
    EXPECT_EQ (screen->GetProjectList().getSelectedRow (0), row);
    EXPECT_EQ (screen->GetLibraryDrum(), 3);
    EXPECT_TRUE (screen->GetLibraryDrumButton (3).getToggleState());
    // The selected index refers to the manager's results; `indexes` gives the one that belongs to
    // the row.
    EXPECT_EQ (screen->GetSelectedProjectIndex(), screen->GetProjectRows().indexes[(size_t) row]);
}

TEST_F (LibraryScreenTest, AKeyInTheProjectListSelectsTheFirstProjectOfThatLetter)
{
    // The handler is called directly with the list as the source of the key. True means the key
    // was used; false leaves it to others.
    EXPECT_TRUE (screen->keyPressed (juce::KeyPress ('e', 0, 'e'), &screen->GetProjectList()));
    EXPECT_EQ (screen->GetProjectList().getSelectedRow (0), RowOf ("Echo Room"));
    EXPECT_TRUE (screen->keyPressed (juce::KeyPress ('N', juce::ModifierKeys::shiftModifier, 'N'), &screen->GetProjectList()));
    EXPECT_EQ (screen->GetProjectList().getSelectedRow (0), RowOf ("Neon Circuit")) << "ignoring case";
    EXPECT_FALSE (screen->keyPressed (juce::KeyPress ('q', 0, 'q'), &screen->GetProjectList())) << "no project starts with q";
    EXPECT_FALSE (screen->keyPressed (juce::KeyPress ('e', 0, 'e'), &screen->GetBankList())) << "only the project list's keys";
}

TEST_F (LibraryScreenTest, InSoundDesignerModeTheMarksShowAndFactoryProjectsStayEditable)
{
    processor->GetUIEventManager()->SetParameter (ParameterIds::soundDesignerMode, 1.0f, false, true, false, false, false, true, true);
    // The mode has to be in force before the second view is built, as a view fixes the visibility
    // of its marks when it is made.
    ASSERT_NE (editor->GetParameter (ParameterIds::soundDesignerMode), 0.0f);
    // The second view shares the running editor's project manager and event manager, so both views
    // look at the same current project and differ only in the mode they were made in.
    ContentServices services;
    services.gui = editor.get();
    services.currentProject = processor->GetFilterManager (0);
    services.presetManager = VXDPresetManager::GetInstance();
    services.eventManager = processor->GetUIEventManager();
    VXDLibraryAllView designer (services);
    designer.setSize (740, 380);
    designer.ShowCoverFlow (false);
    designer.SetKitPreset (nullptr);
    ASSERT_EQ (designer.GetCurrentProject()->GetName(), "Analog Heat");
    EXPECT_TRUE (designer.GetFactoryMarkToggle().isVisible());
    EXPECT_TRUE (designer.GetFactoryMarkToggle().getToggleState()) << "a factory project";
    EXPECT_TRUE (designer.GetActionButton ((int) vexel_resources::LibraryButton::save).isEnabled()) << "a designer saves any project";
    EXPECT_TRUE (designer.GetStyleCombo().isEnabled());
    EXPECT_TRUE (designer.GetKitNameLabel().isEnabled());
    EXPECT_FALSE (screen->GetFactoryMarkToggle().isVisible()) << "the screen made before the mode keeps them hidden";
}

TEST_F (LibraryScreenTest, ResizingMovesOnlyTheBankAndPatternColumns)
{
    // Starts from a known size, so the shift below is measured from a width of 740.
    screen->setSize (740, 380);
    const auto before = std::make_tuple (screen->GetProjectList().getBounds(), screen->GetBankList().getBounds(),
                                         screen->GetPatternEditList().getBounds(), screen->GetLibraryDrumIcon (9).getBounds());
    screen->setSize (860, 380);
    EXPECT_EQ (screen->GetProjectList().getBounds(), std::get<0> (before));
    // The width grows by 120 and the column moves by 40, a third of that, without changing its
    // size.
    EXPECT_EQ (screen->GetBankList().getBounds(), std::get<1> (before).translated (40, 0));
    EXPECT_EQ (screen->GetPatternEditList().getBounds(), std::get<2> (before).translated (40, 0));
    EXPECT_EQ (screen->GetLibraryDrumIcon (9).getBounds(), std::get<3> (before));
    EXPECT_EQ (screen->GetLibraryDrumIcon (9).getBounds(), juce::Rectangle<int> (487, 307, 32, 32));
    EXPECT_EQ (screen->GetCurrentDrumButton (0).getBounds(), juce::Rectangle<int> (450, 67, 34, 14));
    // The upper panel follows the full width and keeps half of the height of 380.
    EXPECT_EQ (screen->GetCurrentProjectPanel().getBounds(), juce::Rectangle<int> (0, 0, 860, 190));
    EXPECT_FALSE (screen->GetFactoryMarkToggle().isVisible()) << "outside sound-designer mode";
}

TEST_F (LibraryScreenTest, DeleteRemovesTheSelectedUserProjectAndNeverTheUserFolder)
{
    const juce::File user = DataFolder().getChildFile ("Norvell/Vexel/Vexel Library/User");
    // The folder is made after the library was listed and holds no file, yet it is enough for the
    // panel to offer the samples.
    ASSERT_TRUE (user.getChildFile ("Cold Metal/Audio").createDirectory());
    screen->GetProjectList().selectRow (RowOf ("Cold Metal"));
    screen->GetActionButton ((int) vexel_resources::LibraryButton::deleteProject).triggerClick();
    Pump (20);
    VXDDeletePanel& panel = screen->GetDeletePanel();
    ASSERT_TRUE (panel.isVisible());
    EXPECT_TRUE (panel.GetSamplesToggle().isVisible());
    // Both clicks are only posted here and arrive in this order, so the toggle is on when OK is
    // handled.
    panel.GetSamplesToggle().triggerClick();
    panel.GetOkButton().triggerClick();
    // Waits for the row to vanish, which shows that the screen has listed the library anew and not
    // just that the files are gone.
    ASSERT_TRUE (PumpUntil ([&] { return RowOf ("Cold Metal") < 0; }));
    EXPECT_FALSE (user.getChildFile ("Cold Metal").exists());
    EXPECT_TRUE (user.isDirectory());
    for (const juce::String& name : { "Basement Tape", "Dust Loop", "Echo Room", "Zero Hour" })
        EXPECT_TRUE (user.getChildFile (name).getChildFile (name + ".dat").existsAsFile()) << name;
    EXPECT_EQ (screen->GetProjectList().getSelectedRow (0), 0) << "the first project is selected after a deletion";

    screen->GetProjectList().selectRow (RowOf ("Analog Heat"));
    // The button is disabled for a factory project, and JUCE ignores a posted click on a disabled
    // button, so the panel stays hidden.
    screen->GetActionButton ((int) vexel_resources::LibraryButton::deleteProject).triggerClick();
    Pump (20);
    EXPECT_FALSE (panel.isVisible()) << "a factory project is not offered for deletion";
}

TEST_F (LibraryScreenTest, RandomClicksSelectionsAndMessagesNeverBreakTheScreen)
{
    // A fixed seed makes the run repeatable, so a failure comes back at the same step.
    std::mt19937 random (4311);
    VXDPresetFilterManager& manager = *processor->GetFilterManager (0);
    std::vector<juce::Component*> targets;
    for (int b = 0; b < (int) vexel_resources::LibraryButton::count; ++b)
        if (b != (int) vexel_resources::LibraryButton::deleteProject)
            targets.push_back (&screen->GetActionButton (b));
    for (int n = 0; n < 16; ++n)
    {
        targets.push_back (&screen->GetLibraryDrumButton (n));
        targets.push_back (&screen->GetCurrentDrumButton (n));
    }
    targets.push_back (&screen->GetUserToggle());
    targets.push_back (&screen->GetFactoryToggle());
    for (int step = 0; step < 2000; ++step)
    {
        switch (random() % 8)
        {
            case 0:
                // The click is only posted, so clicks gather until the next Pump and then arrive
                // after selections made later.
                if (auto* button = dynamic_cast<juce::Button*> (targets[random() % targets.size()]))
                    button->triggerClick();
                break;
            // Gives -1 to 10, while at most nine projects are listed, so rows before the first and
            // past the last are tried too. The cast comes before the subtraction because an
            // unsigned 0 - 1 would wrap.
            case 1: screen->GetProjectList().selectRow ((int) (random() % 12) - 1); break;
            case 2: screen->GetBankList().selectRow ((int) (random() % 5) - 1); break;
            // Gives -1 to 16, one beyond each end of the 16 patterns.
            case 3: screen->GetPatternEditList().selectRow ((int) (random() % 18) - 1); break;
            // Gives -0.3, 0, 0.3, 0.6 or 0.9, so the line is both running and stopped but does not
            // reach 1.
            case 4: Status ("Rendering", (float) (random() % 5) * 0.3f - 0.3f); break;
            // Values run from -2 to 17, outside the range of banks and patterns at both ends.
            case 5: screen->parameterChanged (random() % 2 == 0 ? ParameterIds::currentBank : ParameterIds::currentPattern,
                                              (float) (random() % 20) - 2.0f);
                break;
            case 6: screen->SetKitPreset (manager.GetResult ((int) (random() % 10))); break;
            default:
            {
                // Half of the messages carry an id that belongs to no project, the others that of
                // the first result.
                NJGuiMessageWithMultipleString message ({ random() % 2 == 0 ? juce::String ("nope") : manager.GetResult (0)->GetId() }, 1, 0);
                // Drums run from -2 to 17, although only 0 to 15 have a button.
                message.SetInt (0, (int) (random() % 20) - 2);
                screen->guiMessageReceived (NJGuiMessageType::librarySelection, &message);
                break;
            }
        }
        // Delivers the gathered clicks in batches, 20 times over the run.
        if (step % 100 == 0)
            Pump (1);
        // Painting is tried five times, at steps 0 to 1600, in whatever state the screen has
        // reached.
        if (step % 400 == 0)
            screen->createComponentSnapshot (screen->getLocalBounds());
    }
    EXPECT_FALSE (screen->GetDeletePanel().isVisible());
}
