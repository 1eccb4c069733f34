#include "tests/PlugInsVST/VXD/gui/shell/EditorTestSupport.h"
#include "tests/support/RecordingGuiInterface.h"
#include "tests/support/ScriptedDialogService.h"

#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/gui/preferences/PreferenceRows.h"
#include "VXD/gui/preferences/PreferenceRules.h"
#include "VXD/gui/preferences/VXDBooleanPropertyComponent.h"
#include "VXD/gui/preferences/VXDChoicePropertyComponent.h"
#include "VXD/gui/preferences/VXDLibraryPathPropertyComponent.h"
#include "VXD/gui/preferences/VXDPreferencesComp.h"
#include "VXD/gui/preferences/VXDSliderPropertyComponent.h"
#include "VXD/gui/views/lower/VXDSeqPanel.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPresetManager.h"
#include "VXD/storage/VXDSettingsFile.h"

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
namespace P = ParameterIds;

// The page keeps a pointer to gui and a callback that captures the fixture, so it must not outlive
// either. The tests hold it in a local for that reason.
class PreferencesTest : public ::testing::Test
{
protected:
    std::unique_ptr<VXDPreferencesComp> Make()
    {
        // The callback stands in for the check whether a MIDI port exists. It reads existingPort
        // whenever it is called, so a test has to set the name before it builds the page.
        return std::make_unique<VXDPreferencesComp> (&gui, nullptr, [this] (const juce::String& name) { return name == existingPort; });
    }

    // Searches from the end, so the newest write to the parameter wins. The pointer leads into
    // gui.writes and is not to be kept across another write or a clear; nullptr means no write
    // since the last clear.
    const RecordingGuiInterface::Write* LastWrite (int id) const
    {
        for (auto it = gui.writes.rbegin(); it != gui.writes.rend(); ++it)
            if (it->id == id)
                return &*it;
        return nullptr;
    }

    juce::ScopedJuceInitialiser_GUI toolkit;
    RecordingGuiInterface gui;
    juce::String existingPort;
};
} // namespace

// Order and row counts are both fixed here, so a row added to or moved between sections needs its
// count changed as well.
TEST (PreferenceRowsTest, TheSixSectionsHoldTheirRowsInOrder)
{
    const auto& sections = PreferenceRows::Sections();
    ASSERT_EQ (sections.size(), 6u);
    const char* names[] = { "SEQUENCER", "INTERFACE", "FILE", "JOG DIAL", "MIDI IMPORT/EXPORT", "CONTROLLER" };
    const size_t counts[] = { 11, 2, 2, 1, 8, 2 };
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ (sections[i].name, names[i]);
        EXPECT_EQ (sections[i].rows.size(), counts[i]) << names[i];
    }
    const PreferenceRows::Row* click = PreferenceRows::Find ("Click Output");
    ASSERT_NE (click, nullptr);
    // Seventeen texts have the indices 0 to 16, and the last one, index 16, is "Out 16".
    EXPECT_EQ (click->texts.size(), 17);
    EXPECT_EQ (click->texts[16], "Out 16");
    EXPECT_NE (PreferenceRows::Find ("Choose Midi Drum map model for Pads "), nullptr) << "the label ends with a blank";
    EXPECT_EQ (PreferenceRows::Find ("Automation loop free")->height, 30);
    EXPECT_EQ (PreferenceRows::Find ("Controller Detection")->texts, (juce::StringArray { "Auto", "Manual" }));
    EXPECT_EQ (PreferenceRows::Find ("Choose your skin")->texts, (juce::StringArray { "Default", "Vintage", "Dubstep", "EDM" }));
    // The number is written out and not taken from ParameterIds, so renumbering the parameter
    // would show up here.
    EXPECT_EQ (PreferenceRows::Find ("Knobs speed")->parameter, 3806);
}

TEST (PreferenceRulesTest, TheRowsThatDependOnTheControllerAndOnEachOther)
{
    struct Case
    {
        float model, state;
        bool skin, jog;
    };
    // The skin depends on the model alone. The jog dial is enabled for model 0 in any state tried,
    // but for model 1 only in state 1: model 1 with state 3 gives false for both.
    const Case cases[] = { { 0, 0, true, true }, { 1, 0, false, false }, { 1, 1, false, true }, { 1, 3, false, false }, { 0, 3, true, true } };
    for (const Case& c : cases)
    {
        EXPECT_EQ (PreferenceRules::IsSkinEnabled (c.model), c.skin) << c.model << " " << c.state;
        EXPECT_EQ (PreferenceRules::IsJogDialEnabled (c.model, c.state), c.jog) << c.model << " " << c.state;
    }
    EXPECT_EQ (PreferenceRules::ModelForChoice (0.0f), 0);
    EXPECT_EQ (PreferenceRules::ModelForChoice (1.0f), 1);
    // -1 means that this choice fixes no model, so the caller has nothing to write.
    EXPECT_EQ (PreferenceRules::ModelForChoice (2.0f), -1);
    // The arguments are the sync mode, the instance number and whether the port exists. In sync
    // mode 0 the port is not mentioned, while mode 2 names it.
    EXPECT_EQ (PreferenceRules::SendMidiTexts (0.0f, 1.0f, true), (juce::StringArray { "Yes", "No" }));
    // The instance number arrives as a float and is cut, not rounded: 3.9 names port 3.
    EXPECT_EQ (PreferenceRules::SendMidiTexts (2.0f, 3.9f, true),
               (juce::StringArray { "Yes: Uses \"IAC Driver Vexel3 Midi OUT\" to record the Midi", "No: Uses \"IAC Driver Vexel3 Midi OUT\" to record the Midi" }));
    // A missing port does not hide the choice; the text names the port that would be used and says
    // that it does not exist.
    EXPECT_EQ (PreferenceRules::SendMidiTexts (2.0f, 1.0f, false)[0],
               "Yes: #### WOULD USE \"IAC Driver Vexel1 Midi OUT\" BUT THE PORT DOESN'T EXIST ####");
    EXPECT_EQ (PreferenceRules::LibraryPathText ("Disk", "/music/lib"), "Disk:/music/lib");
    EXPECT_EQ (PreferenceRules::LibraryPathText ({}, "/music/lib"), "/music/lib");
}

TEST_F (PreferencesTest, BooleanRowsWriteTheirStateBackWhenBuilt)
{
    // Neither value is a clean 0 or 1. The row takes 0.5 as on and -1 as off and writes the
    // cleaned value back, which the next test shows it does not do for values that are already
    // exact.
    gui.values[P::switchPatternInstantly] = 0.5f;
    gui.values[P::followMode] = -1.0f;
    auto page = Make();
    ASSERT_NE (LastWrite (P::switchPatternInstantly), nullptr);
    EXPECT_FLOAT_EQ (LastWrite (P::switchPatternInstantly)->value, 1.0f);
    EXPECT_TRUE (LastWrite (P::switchPatternInstantly)->notify);
    EXPECT_FLOAT_EQ (LastWrite (P::followMode)->value, 0.0f);
    auto* row = dynamic_cast<VXDBooleanPropertyComponent*> (page->FindRow ("Follow current step"));
    ASSERT_NE (row, nullptr);
    row->setState (true);
    EXPECT_FLOAT_EQ (LastWrite (P::followMode)->value, 1.0f);
    // The echo arrives as if another part of the program had changed the parameter, and the row
    // has to follow it without a user's click.
    gui.Echo (P::followMode, 0.0f);
    EXPECT_FALSE (row->getState()) << "echoes from elsewhere show";
}

TEST_F (PreferencesTest, OpeningThePageOnStoredSettingsWritesNothing)
{
    // Every write of a setting is an edit the undo history takes: a page that
    // only shows what is stored must not make one.
    gui.values[P::followMode] = 1.0f;
    gui.values[P::switchPatternInstantly] = 0.0f;
    // Velocity is stored as a fraction of 127 but shown as 0 to 127. The way through a float is
    // not exact, hence the tolerance below.
    gui.values[P::customVelocity] = 100.0f / 127.0f;
    gui.values[P::clickOutput] = 3.0f;
    auto page = Make();
    // Reports each unwanted write with its id and value, which tells more than a failed check on
    // the count.
    for (const auto& write : gui.writes)
        ADD_FAILURE() << "parameter " << write.id << " written with " << write.value;
    auto* velocity = dynamic_cast<VXDSliderPropertyComponent*> (page->FindRow ("Default Pad Velocity"));
    ASSERT_NE (velocity, nullptr);
    EXPECT_NEAR (velocity->getValue(), 100.0, 1e-4) << "the stored value shows all the same";

    // 64 on the slider is stored as 64/127, about 0.504.
    velocity->setValue (64.0);
    ASSERT_NE (LastWrite (P::customVelocity), nullptr) << "a user's move still writes";
    EXPECT_FLOAT_EQ (LastWrite (P::customVelocity)->value, 64.0f / 127.0f);
}

TEST_F (PreferencesTest, ChoiceRowsWriteTheirIndexAndAPictureChoiceSetsTheModel)
{
    // The list ends at index 16, so 40 matches no entry.
    gui.values[P::clickOutput] = 40.0f;
    auto page = Make();
    auto* click = dynamic_cast<VXDChoicePropertyComponent*> (page->FindRow ("Click Output"));
    ASSERT_NE (click, nullptr);
    ASSERT_NE (click->GetComboBox(), nullptr);
    // A JUCE combo box numbers its entries from 1 and uses 0 for no selection.
    EXPECT_EQ (click->GetComboBox()->getSelectedId(), 0) << "a value outside the list shows no entry";
    click->setIndex (3);
    EXPECT_FLOAT_EQ (LastWrite (P::clickOutput)->value, 3.0f);

    auto* picture = dynamic_cast<VXDChoicePropertyComponent*> (page->FindRow ("Choose your Controller GUI"));
    ASSERT_NE (picture, nullptr);
    // Emptied so that the check for a missing controllerModel write covers only the picture choice
    // that follows.
    gui.writes.clear();
    picture->setIndex (2);
    // The choice is echoed by hand, as the engine would do, before the model is checked. Choice 2
    // gives no model and so no write, while choice 1 further down writes model 1.
    gui.Echo (P::controllerGuiChoice, 2.0f);
    EXPECT_FLOAT_EQ (LastWrite (P::controllerGuiChoice)->value, 2.0f);
    EXPECT_EQ (LastWrite (P::controllerModel), nullptr) << "the controller's identity decides the model";
    picture->setIndex (1);
    gui.Echo (P::controllerGuiChoice, 1.0f);
    ASSERT_NE (LastWrite (P::controllerModel), nullptr);
    EXPECT_FLOAT_EQ (LastWrite (P::controllerModel)->value, 1.0f);
}

TEST_F (PreferencesTest, TheSkinJogAndVelocityRowsAreEnabledByTheirRules)
{
    // Set before the page is built, so the first check covers the enabling done at construction;
    // the echoes after it cover the updates.
    gui.values[P::controllerModel] = 1.0f;
    gui.values[P::customVelocityOn] = 1.0f;
    gui.values[P::customVelocity] = 1.0f;
    auto page = Make();
    EXPECT_FALSE (page->FindRow (PreferenceRows::skinRow)->isEnabled());
    gui.Echo (P::controllerModel, 0.0f);
    EXPECT_TRUE (page->FindRow (PreferenceRows::skinRow)->isEnabled()) << "at once";
    gui.Echo (P::controllerModel, 1.0f);
    // With model 1 the jog dial depends on the state: state 1 enables it and state 3 disables it
    // again.
    gui.Echo (P::controllerState, 1.0f);
    EXPECT_TRUE (page->FindRow (PreferenceRows::jogDialRow)->isEnabled());
    gui.Echo (P::controllerState, 3.0f);
    EXPECT_FALSE (page->FindRow (PreferenceRows::jogDialRow)->isEnabled());

    auto* velocity = dynamic_cast<VXDSliderPropertyComponent*> (page->FindRow (PreferenceRows::defaultVelocityRow));
    ASSERT_NE (velocity, nullptr);
    EXPECT_TRUE (velocity->isEnabled());
    // A stored 1.0 is shown as 1.0 * 127 = 127.
    EXPECT_DOUBLE_EQ (velocity->GetSlider().getValue(), 127.0);
    gui.writes.clear();
    // Switching custom velocity off only greys the slider. Writing a value here would lose the one
    // the user had set.
    gui.Echo (P::customVelocityOn, 0.0f);
    EXPECT_FALSE (velocity->isEnabled());
    EXPECT_EQ (LastWrite (P::customVelocity), nullptr) << "its value stays";
    velocity->setValue (0.0);
    ASSERT_NE (LastWrite (P::customVelocity), nullptr);
    EXPECT_FLOAT_EQ (LastWrite (P::customVelocity)->value, 0.0f);
    // The slider writes with notify off, unlike the boolean rows, whose writes carry it switched
    // on.
    EXPECT_FALSE (LastWrite (P::customVelocity)->notify);
}

TEST_F (PreferencesTest, TheSendMidiRowsNameThePortInTheirSyncMode)
{
    gui.values[P::syncMode] = 2.0f;
    gui.values[P::instanceNumber] = 2.0f;
    // The name must match what the page makes of the instance number, here 2. Otherwise the row
    // shows the text for a missing port and the search below fails.
    existingPort = "IAC Driver Vexel2 Midi OUT";
    auto page = Make();
    auto* row = dynamic_cast<juce::BooleanPropertyComponent*> (page->FindRow (PreferenceRows::sendFromPadsRow));
    ASSERT_NE (row, nullptr);
    // Both the "Yes" and the "No" text contain this fragment, so the result does not depend on
    // whether the row is switched on.
    bool found = false;
    for (juce::Component* child : row->getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            found = button->getButtonText().contains ("Uses \"IAC Driver Vexel2 Midi OUT\"");
    EXPECT_TRUE (found);
}

TEST_F (PreferencesTest, RandomEditsAndEchoesLeaveThePageWhole)
{
    auto page = Make();
    // A component without a size has nothing to paint, so the snapshots below need these bounds.
    page->setBounds (0, 0, 735, 400);
    // The seed is fixed, so a failing run can be repeated step by step.
    juce::Random random (77);
    // The library path row is left out, since it works through dialogs and has no plain value to
    // set.
    std::vector<juce::PropertyComponent*> rows;
    for (const auto& section : PreferenceRows::Sections())
        for (const auto& r : section.rows)
            if (juce::PropertyComponent* row = page->FindRow (r.label); row != nullptr && r.kind != PreferenceRows::Kind::libraryPath)
                rows.push_back (row);
    for (int step = 0; step < 3000; ++step)
    {
        // Each step either edits the row or echoes a value to it, and the ranges go past the valid
        // ones on purpose: choice indices from -5 to 24, slider values from -50 up to 150. There
        // are no expectations in the loop; the test fails by crashing or asserting.
        juce::PropertyComponent* row = rows[(size_t) random.nextInt ((int) rows.size())];
        if (auto* b = dynamic_cast<VXDBooleanPropertyComponent*> (row))
            random.nextBool() ? b->setState (random.nextBool()) : gui.Echo (b->GetParameterId(), random.nextFloat() * 4.0f - 2.0f);
        else if (auto* c = dynamic_cast<VXDChoicePropertyComponent*> (row))
            random.nextBool() ? c->setIndex (random.nextInt (30) - 5) : gui.Echo (c->GetParameterId(), random.nextFloat() * 40.0f - 5.0f);
        else if (auto* s = dynamic_cast<VXDSliderPropertyComponent*> (row))
            random.nextBool() ? s->setValue (random.nextDouble() * 200.0 - 50.0) : gui.Echo (s->GetParameterId(), random.nextFloat() * 3.0f - 1.0f);
        // Painting into an image runs the drawing code on whatever state the random steps have
        // produced. It happens six times, at steps 0 to 2500.
        if (step % 500 == 0)
            juce::ignoreUnused (page->createComponentSnapshot (page->getLocalBounds()));
    }
}

//==============================================================================
namespace
{
// Runs the page inside a real processor and editor. pages points to a component owned by the
// editor, so neither it nor Page() may be used once the editor has been reset.
class PreferencesOnAnInstanceTest : public EditorTest
{
protected:
    void SetUp() override
    {
        processor = OpenProcessor();
        ASSERT_NE (processor, nullptr);
        // Index 0 is "Auto" in the Controller Detection row. It is set before the editor opens, so
        // the page is built on it.
        processor->GetUIEventManager()->SetParameter (P::controllerDetection, 0.0f, false, true, false, false, false, true, true);
        editor = OpenEditor (*processor);
        ASSERT_NE (editor, nullptr);
        editor->ShowLowerScreen (true, LowerScreenView::preferences);
        pages = dynamic_cast<VXDSeqPanel*> (&editor->GetContent()->GetSeqPanel());
        ASSERT_NE (pages, nullptr);
    }
    void TearDown() override
    {
        // The editor was opened on the processor and has to go first. Tests that have already
        // reset either pointer are fine, since resetting an empty unique_ptr does nothing.
        editor.reset();
        processor.reset();
    }

    VXDPreferencesComp& Page() { return pages->GetPreferencesPanel().GetPreferences(); }

    // Declared before the scope that refers to it, and both before the processor and the editor,
    // so the scripted answers stay in place until those are gone.
    ScriptedDialogService dialogs;
    platform::ScopedDialogService dialogScope { dialogs };
    std::unique_ptr<VXDAudioProcessor> processor;
    std::unique_ptr<VXDEditorComponent> editor;
    VXDSeqPanel* pages = nullptr;
};
} // namespace

TEST_F (PreferencesOnAnInstanceTest, ASettingChangedOnThePageIsInTheSettingsFileAfterARestart)
{
    EXPECT_TRUE (pages->GetPreferencesPanel().isVisible());
    // The path is copied while the instance is running, because it is needed after the processor
    // has been destroyed.
    const juce::File settings = NorvellFindFolder::GetExistingInstance()->GetPluginPrefsFile();
    auto* instantly = dynamic_cast<VXDBooleanPropertyComponent*> (Page().FindRow ("Switch pattern instantaneously"));
    auto* output = dynamic_cast<VXDChoicePropertyComponent*> (Page().FindRow ("Click Output"));
    ASSERT_NE (instantly, nullptr);
    ASSERT_NE (output, nullptr);
    // The test flips whatever state it finds, so it does not depend on the default and is sure to
    // make a real change.
    const bool was = instantly->getState();
    instantly->setState (! was);
    output->setIndex (5);
    EXPECT_FLOAT_EQ (processor->GetParameter (P::switchPatternInstantly), was ? 0.0f : 1.0f);
    // Closing the editor and then the processor plays the end of the program; the file is examined
    // only after that.
    editor.reset();
    processor.reset();
    ASSERT_TRUE (settings.existsAsFile());
    VXDSettingsFile stored (settings);
    // The file's keys are offsets from firstGlobalSetting and not parameter ids, so moving that
    // base without moving the settings along would make stored files read wrongly.
    EXPECT_EQ (stored.GetValue (juce::String (P::switchPatternInstantly - P::firstGlobalSetting)).getFloatValue(), was ? 0.0f : 1.0f);
    EXPECT_EQ (stored.GetValue (juce::String (P::clickOutput - P::firstGlobalSetting)).getFloatValue(), 5.0f);

    // Only the processor is reopened, so from here on the value is read from it and not from the
    // page.
    processor = OpenProcessor();
    ASSERT_NE (processor, nullptr);
    EXPECT_FLOAT_EQ (processor->GetParameter (P::clickOutput), 5.0f) << "the next start reads it";
}

TEST_F (PreferencesOnAnInstanceTest, TheLibraryFolderChangesOnlyWhenChosenAndConfirmed)
{
    auto* row = dynamic_cast<VXDLibraryPathPropertyComponent*> (Page().FindRow ("Library Path"));
    ASSERT_NE (row, nullptr);
    NorvellFindFolder& finder = *NorvellFindFolder::GetExistingInstance();
    const juce::File before = finder.GetLibraryFolder();
    EXPECT_EQ (row->GetButton().getButtonText(), before.getFullPathName());

    const juce::File chosen = Folder().getChildFile ("elsewhere");
    chosen.createDirectory();
    // No answer has been scripted yet, so the chooser behaves as if the user had cancelled it.
    row->ChooseLibraryFolder();
    ASSERT_EQ (dialogs.fileChoosers.size(), 1u);
    EXPECT_EQ (dialogs.fileChoosers[0].title, "Please choose the new folder for library");
    EXPECT_EQ (finder.GetLibraryFolder(), before) << "a cancelled chooser changes nothing";
    EXPECT_TRUE (dialogs.messageBoxes.empty());

    dialogs.fileAnswers = { chosen };
    // The folder is chosen this time, but answer 0 declines the question that follows.
    dialogs.messageBoxAnswers = { 0 };
    row->ChooseLibraryFolder();
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].title, "Move Library?");
    EXPECT_EQ (finder.GetLibraryFolder(), before) << "a cancelled confirmation changes nothing";

    // Both answers are scripted anew for this run. Only a chosen folder together with answer 1
    // moves the library, and the button then shows the new path.
    dialogs.fileAnswers = { chosen };
    dialogs.messageBoxAnswers = { 1 };
    row->ChooseLibraryFolder();
    EXPECT_EQ (finder.GetLibraryFolder(), chosen);
    EXPECT_EQ (row->GetButton().getButtonText(), chosen.getFullPathName());
    EXPECT_TRUE (before.isDirectory()) << "the old library keeps its files";
}
