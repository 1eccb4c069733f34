// The filter manager's list of library projects (criteria, sorting, the
// view that hides empty projects), its preview copy of the current project,
// and what it decides when the current project is saved.

#include "LibraryFilterManagerFixture.h"

#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/formats/PatternStore.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/VXDPresetManager.h"
#include "VXD/storage/VXDPresetSaveHost.h"

#include "platform/folders/RegistryKey.h"
#include "tests/support/ScriptedDialogService.h"
#include "VXD/storage/VXDProjectSamples.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
// One row of the table from which the fixture's constructor builds the library. The pointers refer
// to string literals, so nothing here is owned. The last letter of each id matters, because the
// instrument view test turns it back into a project number.
struct Project
{
    const char* id;
    const char* name;
    const char* style;
    const char* character;
    const char* bank;
};

/** Four projects with styles, characteristics and banks, in a library of the test's own. */
class VXDPresetFilterListTest : public LibraryFilterManagerFixture
{
protected:
    VXDPresetFilterListTest()
    {
        // The rows overlap on purpose: EDM and Home pick the same two projects, Dark picks three,
        // and Dubstep and House one each. The names mix upper and lower case so that a sort that
        // minds case would show: it would put "Gamma" before "beta".
        for (const Project& p : { Project { "U_a", "Alpha", "Dubstep", "Dark", "Club" }, Project { "U_b", "beta", "EDM", "Dark", "Home" },
                                  Project { "U_c", "Gamma", "EDM", "Bright", "Home" }, Project { "U_d", "delta", "House", "Dark", "Club" } })
        {
            VXDPreset project (nullptr, library);
            project.SetId (p.id);
            project.Rename (p.name);
            project.SetAttribute ("Style", p.style, false);
            project.SetAttribute ("Characteristics", p.character, false);
            project.SetAttribute ("Bank", p.bank, false);
            SaveUserProject (project, p.name);
        }
        // Comes last, after the four projects are saved, so that each test begins with them in the
        // library.
        StartManager();
    }

    // Returns the listed names in list order, as std::string so that they compare directly with
    // the expected lists. These are display names: a modified current project carries a star, and
    // an instrument may carry its project's name.
    std::vector<std::string> Names()
    {
        juce::StringArray names;
        manager->GetResultNames (names);
        std::vector<std::string> out;
        for (const auto& name : names)
            out.push_back (name.toStdString());
        return out;
    }
};

/** A save host that notes what it was asked and takes or refuses it. */
struct FakeSaveHost : VXDPresetSaveHost
{
    // Notes the call as text, the name followed by a word for each flag that is set: "Alpha" with
    // both flags gives "Alpha samples new". The note is made before the answer, so a refused save
    // is recorded too. The preset is dereferenced and must not be null.
    bool SavePreset (NorvellPreset* preset, bool copySamples, bool saveAsNew) override
    {
        saves.push_back (preset->GetName().toStdString() + (copySamples ? " samples" : "") + (saveAsNew ? " new" : ""));
        return accept;
    }
    // Reading an id that was not set inserts it with 0, which for the save-samples setting means
    // "never copy". A test that wants another behaviour has to store the setting first.
    float GetSetting (int id) override { return settings[id]; }
    void StoreSetting (int id, float value) override { settings[id] = value; }
    std::vector<std::string> saves;
    std::map<int, float> settings;
    bool accept = true;
};

/** Answers the save prompt and ticks its "don't ask" toggle as told. */
struct PromptAnswers : ScriptedDialogService
{
    // Sets the toggle before the base class records the box and returns the scripted answer, so
    // the caller finds the tick in place when the box returns. No notification is sent, so the
    // caller has to read the toggle's state itself. A null or different extra component fails the
    // cast and is left alone.
    int ShowMessageBox (const platform::MessageBoxRequest& request) override
    {
        if (auto* toggle = dynamic_cast<juce::ToggleButton*> (request.extraComponent))
            toggle->setToggleState (tick, juce::dontSendNotification);
        return ScriptedDialogService::ShowMessageBox (request);
    }
    bool tick = false;
};
} // namespace

TEST_F (VXDPresetFilterListTest, CriteriaSelectAndSortTheProjectsOfTheLibrary)
{
    using List = std::vector<std::string>;
    // The order ignores case, and the default project is left out, so four names are listed and
    // not five.
    EXPECT_EQ (Names(), (List { "Alpha", "beta", "delta", "Gamma" })) << "no criteria: the library without the default project";

    struct Case
    {
        const char* what;
        // A list of pairs and not a map, since a key may occur several times, even with another
        // key in between.
        std::vector<std::pair<const char*, const char*>> criteria;
        List expected;
    };
    // In the first case Dubstep or EDM gives Alpha, beta and Gamma, and Dark then drops Gamma. In
    // the second, EDM or House gives beta, Gamma and delta, and Home drops delta, whose bank is
    // Club. The last two cases differ in the key: an unmatched Bank is passed over, while an
    // unmatched Characteristics value leaves nothing.
    const Case cases[] = {
        { "values of a key are alternatives, keys must all hold", { { "Style", "Dubstep" }, { "Style", "EDM" }, { "Characteristics", "Dark" } },
          { "Alpha", "beta" } },
        { "a united key narrows to its alternatives", { { "Style", "EDM" }, { "Bank", "Home" }, { "Style", "House" } },
          { "beta", "Gamma" } },
        { "a united key that matches nothing is ignored", { { "Style", "EDM" }, { "Bank", "Nowhere" } }, { "beta", "Gamma" } },
        { "a value nobody has empties the list", { { "Characteristics", "Wet" } }, {} },
    };
    for (const Case& c : cases)
    {
        // Criteria add up from call to call, so each case has to start from none.
        manager->ClearCriteria (false);
        for (const auto& [key, value] : c.criteria)
            manager->SetCriterion (key, value, true);
        EXPECT_EQ (Names(), c.expected) << c.what;
    }
    manager->ClearCriteria (false);
    manager->SetCriterion ("Characteristics", "Bright", true);
    // The question is asked of the filtered list: Bright leaves Gamma, whose style is EDM. House
    // exists in the library, but on delta, which is Dark.
    EXPECT_TRUE (manager->HasResultsWithValue ("Style", "EDM"));
    EXPECT_FALSE (manager->HasResultsWithValue ("Style", "House"));

    // Removing every value of a key keeps a criterion without values: the whole library, the default included.
    manager->ClearCriteria (false);
    manager->SetCriterion ("Style", "", false);
    // The four projects plus the default one. Clearing the criteria altogether gives four, so a
    // criterion without values is not the same as no criterion.
    EXPECT_EQ (manager->GetResultCount(), 5);
    EXPECT_GE (manager->IndexOfPreset (manager->GetCurrentPreset()), 0) << "the default project is listed";

    manager->ClearCriteria (false);
    // Order 0 is descending: House, EDM, Dubstep. The name order within a style stays ascending,
    // so beta still precedes Gamma.
    manager->SetSortKey ("Style", 0);
    EXPECT_EQ (Names(), (List { "delta", "beta", "Gamma", "Alpha" })) << "by style, descending; equal styles by name";
    manager->SetSortKey ("", 0);
    EXPECT_EQ (Names(), (List { "Alpha", "beta", "delta", "Gamma" })) << "no key: by name, whatever the order";

    // The columns' settings make the criteria.
    manager->SetFilterKey (1, "Characteristics");
    manager->SetFilterValues (1, { "Bright" });
    EXPECT_EQ (Names(), (List { "Gamma" }));
    manager->SetFilterValues (1, {});
    EXPECT_EQ (manager->GetResultCount(), 5);
}

TEST_F (VXDPresetFilterListTest, TheListFindsByIdOrNameMarksTheModifiedCurrentOneAndHidesEmptyProjectsInItsView)
{
    // The name is matched without regard to case. An unknown or empty text gives null and no
    // fallback project.
    NorvellPreset* gamma = manager->FindPresetByIdOrName ("GAMMA");
    ASSERT_NE (gamma, nullptr);
    EXPECT_EQ (gamma->GetId(), "U_c");
    EXPECT_EQ (manager->FindPresetByIdOrName ("U_b")->GetName(), "beta");
    EXPECT_EQ (manager->FindPresetByIdOrName ("Omega"), nullptr);
    EXPECT_EQ (manager->FindPresetByIdOrName (""), nullptr);

    const int index = manager->IndexOfPreset (gamma);
    ASSERT_EQ (index, 3);
    EXPECT_EQ (manager->GetResult (index), gamma);
    // Four results occupy 0 to 3, so 4 is the first index past the end. The low side is tried with
    // -2 because -1 is the place of the preview copy.
    EXPECT_EQ (manager->GetResult (4), nullptr);
    EXPECT_EQ (manager->GetResult (-2), nullptr);

    manager->MakeCurrentPreset (gamma);
    // The flag is set on the current preset, yet the star appears at Gamma's place in the list,
    // index 3.
    manager->GetCurrentPreset()->SetModified (true);
    juce::StringArray names;
    manager->GetResultNames (names);
    EXPECT_EQ (names[3], "Gamma*");

    gamma->SetAttribute ("SEQ_EMPTY", "1", false);
    // In this view mode a project whose SEQ_EMPTY is "1" drops out, so the count goes from four to
    // three and its index becomes -1. The attribute alone decides here; no pattern is touched.
    manager->SetViewMode (4);
    EXPECT_EQ (manager->GetResultCount(), 3) << "a project without steps is hidden";
    EXPECT_EQ (manager->IndexOfPreset (gamma), -1);
}

TEST_F (VXDPresetFilterListTest, ThePreviewCopyHoldsTheInstanceAsItIsAndGoesWithItsFile)
{
    EXPECT_EQ (manager->GetResult (-1), nullptr) << "none yet";
    manager->MakeCurrentPreset (manager->FindPresetByIdOrName ("Alpha"));
    // Changed after Alpha became current and not saved to it, so the copy can hold this value only
    // if it is taken from the running instance and not from Alpha's file.
    handler.SetValue (P::channelVolume + 3, 0.42f);
    ASSERT_TRUE (manager->CreatePreviewCopy());
    NorvellPreset* copy = manager->GetResult (-1);
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (copy->GetName(), "Alpha_preview");
    EXPECT_TRUE (copy->GetFile().isAChildOf (NorvellFindFolder::GetInstance()->GetTempFolder()));
    EXPECT_EQ (VXDPresetManager::GetInstance()->FindInLibrary (copy->GetId()), nullptr) << "not a library project";
    EXPECT_TRUE (manager->CreatePreviewCopy());
    EXPECT_EQ (manager->GetResult (-1), copy) << "made once";

    // Overwrites the value first; otherwise the check after reading would pass even if the file
    // restored nothing.
    handler.SetValue (P::channelVolume + 3, 0.0f);
    ASSERT_TRUE (copy->ReadFile (&chunks));
    EXPECT_EQ (handler.GetValue (P::channelVolume + 3), 0.42f) << "the copy holds what the instance held";

    // The path is fetched before the deletion, since the copy's pointer is not to be used
    // afterwards. The folder around the file has to go as well.
    const juce::File file = copy->GetFile();
    manager->DeletePreviewCopy();
    EXPECT_EQ (manager->GetResult (-1), nullptr);
    EXPECT_FALSE (file.exists());
    EXPECT_FALSE (file.getParentDirectory().exists());
}

TEST_F (VXDPresetFilterListTest, SavesKeepUserProjectsInPlaceAndCopyFactoryOnesAndARefusedSaveLeavesNoCopy)
{
    FakeSaveHost host;
    NorvellPreset* alpha = manager->FindPresetByIdOrName ("Alpha");
    manager->MakeCurrentPreset (alpha);
    NorvellPreset* current = manager->GetCurrentPreset();
    // The current project is a user project and is saved in place, without the "new" flag. Saving
    // the library's own entry for the same project, as the next line does, passes that flag.
    ASSERT_TRUE (manager->SaveProjectAsUser (current, &host));
    ASSERT_TRUE (manager->SaveProjectAsUser (alpha, &host));

    // The default project is factory content: a user copy of it is saved as a new project.
    manager->MakeCurrentPreset (VXDPresetManager::GetInstance()->GetDefaultPreset (&chunks));
    // Counted after the default project has become current, so the difference of one is the user
    // copy alone.
    const int before = VXDPresetManager::GetInstance()->GetPresetCount();
    ASSERT_TRUE (manager->SaveProjectAsUser (manager->GetCurrentPreset(), &host));
    EXPECT_EQ (VXDPresetManager::GetInstance()->GetPresetCount(), before + 1);
    EXPECT_EQ (host.saves, (std::vector<std::string> { "Alpha samples", "Alpha samples new", "New Project samples new" }));
    // A user project lies in a folder of its own name, and its file repeats that name.
    const juce::File copied = library.getChildFile ("User").getChildFile ("New Project").getChildFile ("New Project.dat");
    EXPECT_TRUE (copied.existsAsFile());

    // The copy is made before the host is asked, so a refusal has to undo it both in the library's
    // count and on disk. The count stays at one above the start because of the earlier, accepted
    // copy.
    host.accept = false;
    EXPECT_FALSE (manager->SaveProjectAs (manager->GetCurrentPreset(), "Refused", &host));
    EXPECT_EQ (VXDPresetManager::GetInstance()->GetPresetCount(), before + 1) << "the copy made for it went again";
    EXPECT_FALSE (library.getChildFile ("User").getChildFile ("Refused").exists());
    EXPECT_FALSE (manager->SaveProjectAsUser (nullptr, &host));
    EXPECT_FALSE (manager->SaveProjectAsUser (alpha, nullptr));
}

TEST_F (VXDPresetFilterListTest, ASavedHeaderSaysWhetherThePatternsHoldStepsAndSamplesAreCopiedIntoTheProject)
{
    manager->MakeCurrentPreset (manager->FindPresetByIdOrName ("delta"));
    NorvellPreset* current = manager->GetCurrentPreset();
    ASSERT_TRUE (manager->SavePreset (current, false));
    ASSERT_TRUE (manager->RewriteHeader (current));
    EXPECT_EQ (current->GetAttribute ("SEQ_EMPTY"), "1");
    // The step is changed in the live pattern store and not through the preset. One step with a
    // velocity is enough to turn the flag from "1" to "0" at the next header rewrite.
    chunks.GetPatternReader().GetPatternStore().GetStep (1, 2, 3, 4).velocity = 90;
    ASSERT_TRUE (manager->RewriteHeader (current));
    EXPECT_EQ (current->GetAttribute ("SEQ_EMPTY"), "0");
    // Reads the header back from the file, so the second check does not merely repeat the value
    // held in memory.
    ASSERT_TRUE (current->ReadHeader());
    EXPECT_EQ (current->GetAttribute ("SEQ_EMPTY"), "0") << "written into the file";

    const juce::File sample = folders.Get ("elsewhere").getChildFile ("kick.wav");
    ASSERT_TRUE (sample.getParentDirectory().createDirectory());
    ASSERT_TRUE (sample.replaceWithText ("RIFF sample bytes"));
    // Track and layer count from 0, while the folder names count from 1: track 2 and layer 1 give
    // Drum3/Layer2. The file keeps its own name.
    const juce::File copy = manager->CopySampleToPresetFolder (*current, sample, 2, 1);
    EXPECT_EQ (copy, current->GetFolder().getChildFile ("Audio/Drum3/Layer2/kick.wav"));
    EXPECT_EQ (copy.loadFileAsString(), "RIFF sample bytes");
    ASSERT_TRUE (sample.replaceWithText ("newer bytes"));
    EXPECT_EQ (manager->CopySampleToPresetFolder (*current, sample, 2, 1), copy) << "an older copy is replaced";
    EXPECT_EQ (copy.loadFileAsString(), "newer bytes");
    // A source that does not exist gives an empty File, which callers can tell from a real path.
    EXPECT_EQ (manager->CopySampleToPresetFolder (*current, folders.Get ("missing.wav"), 2, 1), juce::File());
}

TEST_F (VXDPresetFilterListTest, TheSaveSamplesSettingDecidesWhetherSamplesAreCopiedAndAnAnswerCanBeKept)
{
    manager->MakeCurrentPreset (manager->FindPresetByIdOrName ("Alpha"));
    // Declared before the scope that installs it, so it is destroyed after the scope has ended.
    PromptAnswers dialogs;
    platform::ScopedDialogService scope (dialogs);
    FakeSaveHost host;
    struct Case
    {
        const char* what;
        bool samples;
        // The setting is 0 for never, 1 for always and 2 for ask; the answer is 1 for yes and 0
        // for no.
        int setting, answer;
        bool tick;
        const char* saved;
        int asked;
        float storedAfter;
    };
    // The "never" and "always" rows script the opposite answer, so a prompt that was wrongly used
    // would change the result. In the fifth row, setting 2 with answer 0 and a tick saves "Alpha"
    // without samples and stores 0, so the next save would not ask.
    const Case cases[] = {
        { "no samples: never copied, never asked", false, 2, 1, false, "Alpha", 0, 2.0f },
        { "never", true, 0, 1, false, "Alpha", 0, 0.0f },
        { "always", true, 1, 0, false, "Alpha samples", 0, 1.0f },
        { "asked: yes", true, 2, 1, false, "Alpha samples", 1, 2.0f },
        { "asked: no, and kept", true, 2, 0, true, "Alpha", 1, 0.0f },
        { "asked: yes, and kept", true, 2, 1, true, "Alpha samples", 1, 1.0f },
    };
    for (const Case& c : cases)
    {
        // The same instance serves all cases, so the sample of the case before has to go first.
        // The setting, the recorded boxes and the answers are reset below for the same reason, as
        // a kept answer overwrites the setting.
        chunks.GetSamples().GetTrackSampleMap (4).clear();
        if (c.samples)
            chunks.GetSamples().GetTrackSampleMap (4)[60].path = "/somewhere/snare.wav";
        host.saves.clear();
        host.settings[P::saveSamplesSetting] = (float) c.setting;
        dialogs.messageBoxes.clear();
        dialogs.messageBoxAnswers = { c.answer };
        dialogs.tick = c.tick;
        ASSERT_TRUE (manager->SaveCurrentProject (&host)) << c.what;
        EXPECT_EQ (host.saves, (std::vector<std::string> { c.saved })) << c.what;
        EXPECT_EQ ((int) dialogs.messageBoxes.size(), c.asked) << c.what;
        EXPECT_EQ (host.settings[P::saveSamplesSetting], c.storedAfter) << c.what;
    }
    // The boxes are cleared at the start of each pass, so this one belongs to the last case. That
    // case therefore has to be one that asks.
    ASSERT_FALSE (dialogs.messageBoxes.empty());
    EXPECT_EQ (dialogs.messageBoxes[0].title, "Save a copy?");
    EXPECT_EQ (dialogs.messageBoxes[0].buttons.size(), 2u);
    EXPECT_FALSE (manager->SaveCurrentProject (nullptr));
}

TEST_F (VXDPresetFilterListTest, ADrumColumnListsSingleInstrumentsByTheirNames)
{
    auto* presets = VXDPresetManager::GetInstance();
    // The assertion leaves only this lambda and not the test. The lambda must return nothing,
    // because a fatal assertion cannot be used in a function with a return value.
    auto track = [&] (const char* id, int t, const char* drum, const char* name) {
        auto* project = dynamic_cast<VXDPreset*> (presets->FindInLibrary (id));
        ASSERT_NE (project, nullptr);
        project->SetTrackAttribute (t, "Drum", drum, true);
        project->SetTrackAttribute (t, "Drum_name", name, true);
    };
    track ("U_a", 3, "Clap", "Zap Clap");
    track ("U_c", 5, "Clap", "Gamma Clap");
    track ("U_d", 0, "Bass Drum", "Boom");

    EXPECT_FALSE (manager->IsInstrumentMode());
    manager->SetFilterKey (0, "Drum");
    EXPECT_TRUE (manager->IsInstrumentMode());
    // Each of the four projects contributes 16 tracks. The default project adds none, although it
    // counts in the project list when a criterion has no values.
    EXPECT_EQ (manager->GetResultCount(), 4 * 16) << "no values: every instrument of the library";

    manager->SetFilterValues (0, { "Clap" });
    juce::StringArray names;
    manager->GetResultNames (names);
    // "Gamma Clap" already contains its project's name, Gamma; "Zap Clap" does not contain Alpha,
    // so that is added in brackets.
    EXPECT_EQ (names, juce::StringArray ({ "Gamma Clap", "Zap Clap (Alpha)" })) << "by instrument name; the project named when the name lacks it";
    // In this mode a result is a project and a track together: GetResult gives the project and
    // GetResultTrack the track. A track index of -1 means there is no such result.
    EXPECT_EQ (manager->GetResult (0), presets->FindInLibrary ("U_c"));
    EXPECT_EQ (manager->GetResultTrack (1), 3);
    EXPECT_EQ (manager->GetResultTrack (2), -1);
    EXPECT_EQ (manager->IndexOfInstrument (presets->FindInLibrary ("U_a"), 3), 1);
    EXPECT_EQ (manager->IndexOfInstrument (presets->FindInLibrary ("U_a"), 4), -1);
    EXPECT_EQ (manager->IndexOfInstrument (nullptr, 3), -1);

    manager->SetFilterValues (0, { "Clap", "Bass Drum" });
    // With an empty key the order does count for instruments, unlike in the project list, where
    // names stay ascending.
    manager->SetSortKey ("", 0);
    EXPECT_EQ (manager->GetResultCount(), 3);
    EXPECT_EQ (manager->GetResultTrack (0), 3) << "descending: Zap, Gamma, Boom";
    EXPECT_EQ (manager->GetResultTrack (2), 0);
    EXPECT_EQ (manager->GetResult (0), presets->FindInLibrary ("U_a"));

    // Back to projects once no column filters by drum.
    manager->SetFilterKey (0, "Style");
    // The drum values have to be emptied as well, since they would otherwise be looked for among
    // the styles.
    manager->SetFilterValues (0, {});
    EXPECT_FALSE (manager->IsInstrumentMode());
    EXPECT_EQ (manager->GetResultTrack (0), -1);
    EXPECT_EQ (manager->GetResultCount(), 5);
}

TEST_F (VXDPresetFilterListTest, TheInstrumentViewsListByDrumKindPercAndFxTakingTheKindAfterThem)
{
    auto* presets = VXDPresetManager::GetInstance();
    auto* alpha = dynamic_cast<VXDPreset*> (presets->FindInLibrary ("U_a"));
    auto* beta = dynamic_cast<VXDPreset*> (presets->FindInLibrary ("U_b"));
    ASSERT_TRUE (alpha != nullptr && beta != nullptr);
    // Alpha's tracks hold drum kinds 1 to 16 by number, beta's first one 17, the others 18 ("Synth", or
    // no kind at all); alpha's are sample instruments but one.
    for (int t = 0; t < 16; ++t)
    {
        // Kinds are stored as text and count from 1, so track 0 holds "1" and track 15 holds "16".
        alpha->SetTrackAttribute (t, "Drum", juce::String (t + 1), true);
        alpha->SetTrackAttribute (t, "Drum_name", "A" + juce::String (t + 1).paddedLeft ('0', 2), true);
        // The one Analog track is 4, which holds kind 5. The filters further down single it out by
        // these two values.
        alpha->SetTrackAttribute (t, "Generator", t == 4 ? "Analog" : "Sample", true);
    }
    beta->SetTrackAttribute (0, "Drum", "17", true);
    beta->SetTrackAttribute (0, "Generator", "Sample", true);
    beta->SetTrackAttribute (1, "Drum", "Synth", true);
    beta->SetTrackAttribute (1, "Generator", "Sample", true);
    // Without this name the list would begin with track 12. Kinds 13 and 14 are sorted together,
    // and "A14" comes before "Z perc", so track 13 leads and the merging becomes visible.
    alpha->SetTrackAttribute (12, "Drum_name", "Z perc", true); // sorted within its kind by name

    // A manager of its own, over the same chunks and library, so its filters leave the fixture's
    // manager as it was.
    VXDPresetFilterManager view;
    view.Init (&chunks, presets, 3, alpha);
    view.SetFilterKey (0, "Drum");
    view.SetInstrumentTrack (12); // Perc
    // Each instrument as project (alpha 0, beta 100, gamma 200, delta 300) plus track.
    std::vector<int> tracks;
    // Beta's track 5 becomes 105, for example. Tracks stay below 16, so the numbers of two
    // projects cannot overlap.
    for (int i = 0; i < view.GetResultCount(); ++i)
        tracks.push_back ((int) juce::String ("abcd").indexOf (view.GetResult (i)->GetId().getLastCharacters (1)) * 100 + view.GetResultTrack (i));
    // Tracks 13 and 12 are the chosen pair of kinds, 0 to 11 are kinds 1 to 12, 14 and 15 are
    // kinds 15 and 16, and 100 is beta's track of kind 17.
    std::vector<int> expected { 13, 12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 100 };
    // Kind 18: beta's others, then the projects whose tracks name no kind, by project name (beta, delta, Gamma).
    for (int t = 1; t < 16; ++t)
        expected.push_back (100 + t);
    for (const int project : { 300, 200 })
        for (int t = 0; t < 16; ++t)
            expected.push_back (project + t);
    EXPECT_EQ (tracks, expected) << "Perc with the kind after it, then the others in kind order, Fx with its next";

    // A fixed drum kind and a generator list only those.
    view.SetDrumFilter (5);
    view.SetGeneratorFilter (1);
    EXPECT_EQ (view.GetResultCount(), 1);
    EXPECT_EQ (view.GetResultTrack (0), 4);
    view.SetGeneratorFilter (3);
    EXPECT_EQ (view.GetResultCount(), 0);

    // The track view's list: every instrument of a known kind and generator, in project and track order.
    VXDPresetFilterManager trackView;
    trackView.Init (&chunks, presets, 2, alpha);
    trackView.SetFilterKey (0, "Drum");
    // Alpha's 16 tracks and the two of beta that were given both a kind and a generator. The
    // remaining tracks have neither and are left out, so index 17 is beta's track 1.
    EXPECT_EQ (trackView.GetResultCount(), 18);
    EXPECT_EQ (trackView.GetResult (0), alpha);
    EXPECT_EQ (trackView.GetResultTrack (17), 1);
}
