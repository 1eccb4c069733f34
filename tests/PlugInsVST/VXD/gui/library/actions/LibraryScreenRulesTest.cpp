// The library screen's decisions apart from its components: the blinking of
// drop targets, the IMPORT, EXPORT and render menus, which project actions
// are offered, the in-place attribute edits, unique project names and the
// author picture copied into the project.

#include "VXD/gui/library/actions/AuthorImageChange.h"
#include "VXD/gui/library/actions/DropFeedback.h"
#include "VXD/gui/library/actions/LibraryDragStart.h"
#include "VXD/gui/library/actions/LibraryMenus.h"
#include "VXD/gui/library/actions/ProjectActionRules.h"
#include "VXD/gui/library/actions/ProjectAttributeEdits.h"
#include "VXD/gui/library/actions/UniquePresetName.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace NORVELL_VEXEL;

namespace
{
// Each call is stored as one line of text in the order it came, so a test can compare both the
// arguments and the sequence. Flags print as 1 or 0, and the numbers follow the parameter order of
// the call.
struct RecordingTarget : public DropFeedbackTarget
{
    void SetPatternEditRowDimmed (bool dimmed, int row) override { calls.push_back ("pattern " + std::to_string (dimmed) + " " + std::to_string (row)); }
    void SetBankEditRowDimmed (bool dimmed, int row) override { calls.push_back ("bank " + std::to_string (dimmed) + " " + std::to_string (row)); }
    void SetDrumIconOn (int drum, bool on) override { calls.push_back ("drum " + std::to_string (drum) + " " + std::to_string (on)); }
    void SetAuthorDimmed (bool dimmed) override { calls.push_back ("author " + std::to_string (dimmed)); }
    void SetKitIconOn (bool on) override { calls.push_back ("kit " + std::to_string (on)); }
    std::vector<std::string> calls;
};

struct FakeProject : public ProjectAttributeSink
{
    juce::String GetAttribute (const juce::String& key) const override
    {
        // The lookup uses find, so reading a missing key gives an empty string and adds no entry
        // to the map.
        const auto found = attributes.find (key);
        return found != attributes.end() ? found->second : juce::String();
    }
    void SetAttributeNotifying (const juce::String& key, const juce::String& value) override
    {
        attributes[key] = value;
        // The keys are kept in writing order, repeats included, so a test can prove that nothing
        // else was written, which the map alone can't show.
        written.push_back (key);
    }
    void AddAllowedAttributeValue (const juce::String& key, const juce::String& value) override { allowed[key].insert (value); }

    std::map<juce::String, juce::String> attributes;
    std::vector<juce::String> written;
    std::map<juce::String, std::set<juce::String>> allowed;
};
} // namespace

TEST (DropFeedbackTest, ABlinkTogglesItsTargetEveryTickAndEndsAfterThreeSeconds)
{
    RecordingTarget target;
    DropFeedback feedback (target);
    // The drum number is set separately from the mode, and each tick reads it to know which icon
    // to switch.
    feedback.feedbackDrum = 4;
    feedback.Start (DropFeedback::drumIcons);
    EXPECT_TRUE (feedback.IsRunning());
    EXPECT_TRUE (target.calls.empty()) << "starting stops nothing that was not running";
    int ticks = 0;
    // Tick returns false on the call that ends the blink, so that call is not counted: 3000 / 200
    // = 15 ticks return true.
    while (feedback.Tick())
        ++ticks;
    EXPECT_EQ (ticks, 15) << "200 ms ticks up to 3000 ms";
    // This also guarantees enough entries for the last five to be cut out below.
    ASSERT_GE (target.calls.size(), 15u);
    EXPECT_EQ (target.calls[0], "drum 4 1");
    EXPECT_EQ (target.calls[1], "drum 4 0");
    // The end undims and switches everything off.
    const std::vector<std::string> end (target.calls.end() - 5, target.calls.end());
    // The blink was on a drum icon, yet the end resets all five kinds of target. Nothing stays
    // dimmed or lit, even if the target changed while the blink was running.
    EXPECT_EQ (end, (std::vector<std::string> { "pattern 0 -1", "bank 0 -1", "author 0", "drum -1 0", "kit 0" }));
    EXPECT_FALSE (feedback.IsRunning());
    target.calls.clear();
    feedback.Stop();
    EXPECT_TRUE (target.calls.empty()) << "stopping twice does nothing";
}

TEST (DropFeedbackTest, PatternRowsBlinkWithTheirBankRowOnlyForOneRow)
{
    RecordingTarget target;
    DropFeedback feedback (target);
    // With -1 no single row is meant, so only the pattern list is dimmed and the bank list is left
    // alone.
    feedback.feedbackPatternRow = -1;
    feedback.Start (DropFeedback::patternRows);
    feedback.Tick();
    EXPECT_EQ (target.calls, (std::vector<std::string> { "pattern 1 -1" }));
    target.calls.clear();
    feedback.feedbackPatternRow = 6;
    feedback.feedbackBankRow = 2;
    // This is the second tick of the same blink, so the phase has moved from 1 to 0. The new rows
    // are read at the tick, without another Start.
    feedback.Tick();
    EXPECT_EQ (target.calls, (std::vector<std::string> { "pattern 0 6", "bank 0 2" }));
    target.calls.clear();
    feedback.Start (DropFeedback::kitIcon);
    // The five calls are the full reset of the running blink. The new one touches its own target
    // only at its first tick.
    EXPECT_EQ (target.calls.size(), 5u) << "a new blink stops the old one first";
    feedback.Tick();
    // Every Start begins the phase anew, so the first tick switches on, whatever phase the last
    // blink had reached.
    EXPECT_EQ (target.calls.back(), "kit 1");
    feedback.Start (DropFeedback::authorPicture);
    feedback.Tick();
    EXPECT_EQ (target.calls.back(), "author 1");
    feedback.feedbackBankRow = 3;
    feedback.Start (DropFeedback::bankRows);
    feedback.Tick();
    EXPECT_EQ (target.calls.back(), "bank 1 3");
}

TEST (LibraryMenusTest, ExportOffersTheProjectOnlyForAUserPresetAndTicksTheDragMode)
{
    // The arguments are whether the project is a user preset, whether a pattern can be exported,
    // and the drag mode as a float.
    auto items = LibraryMenus::Export (false, true, 1.0f);
    ASSERT_EQ (items.size(), 5u);
    EXPECT_EQ (items[0].text, "Project (Factory project cannot be exported)");
    EXPECT_FALSE (items[0].enabled);
    EXPECT_TRUE (items[1].enabled);
    EXPECT_EQ (items[2].text, "Selected Pattern as Audio File");
    EXPECT_TRUE (items[3].separatorBefore);
    // Exactly one of the last two items is ticked: 1.0 ticks the first of them and 0.0 the second,
    // the same values that choose MIDI or audio for a drag.
    EXPECT_TRUE (items[3].ticked);
    EXPECT_FALSE (items[4].ticked);

    items = LibraryMenus::Export (true, false, 0.0f);
    EXPECT_EQ (items[0].text, "Project");
    EXPECT_TRUE (items[0].enabled);
    EXPECT_FALSE (items[1].enabled);
    // Without a pattern, both pattern items are greyed but stay in the menu, so the positions of
    // the items don't shift.
    EXPECT_FALSE (items[2].enabled);
    EXPECT_FALSE (items[3].ticked);
    EXPECT_TRUE (items[4].ticked);
    EXPECT_EQ (items[4].id, LibraryMenus::dragModeAudio);

    const auto import = LibraryMenus::Import();
    ASSERT_EQ (import.size(), 2u);
    EXPECT_EQ (import[0].text, "Midi File");
    EXPECT_EQ (import[1].text, "Rex File");
}

TEST (LibraryMenusTest, TheRenderMenuNeedsAudioModeNoPatternRenderASelectionAndAProject)
{
    // This call meets all the conditions. Each of the empty menus below changes just one argument,
    // so every condition is shown to block the menu by itself.
    EXPECT_EQ (LibraryMenus::Render (true, false, 0, 3, true).size(), 1u);
    EXPECT_EQ (LibraryMenus::Render (true, false, 0, 3, true)[0].text, "Render Audio");
    EXPECT_TRUE (LibraryMenus::Render (false, false, 0, 3, true).empty());
    EXPECT_TRUE (LibraryMenus::Render (true, true, 0, 3, true).empty());
    EXPECT_TRUE (LibraryMenus::Render (true, false, -1, 3, true).empty());
    EXPECT_TRUE (LibraryMenus::Render (true, false, 0, -1, true).empty());
    EXPECT_TRUE (LibraryMenus::Render (true, false, 0, 3, false).empty());
}

TEST (LibraryMenusTest, AnImportedFileIsReadByItsExtensionIgnoringCase)
{
    using K = LibraryMenus::ImportKind;
    // Only the path is looked at. None of these files exists.
    EXPECT_EQ (LibraryMenus::KindOf (juce::File ("/a/groove.mid")), K::midi);
    EXPECT_EQ (LibraryMenus::KindOf (juce::File ("/a/GROOVE.MID")), K::midi);
    EXPECT_EQ (LibraryMenus::KindOf (juce::File ("/a/loop.rx2")), K::rex);
    EXPECT_EQ (LibraryMenus::KindOf (juce::File ("/a/loop.REX")), K::rex);
    EXPECT_EQ (LibraryMenus::KindOf (juce::File ("/a/loop.rcy")), K::rex);
    EXPECT_EQ (LibraryMenus::KindOf (juce::File ("/a/loop.wav")), K::none);
    // The name is "midi" but it has no extension, so it is not taken for a MIDI file.
    EXPECT_EQ (LibraryMenus::KindOf (juce::File ("/a/midi")), K::none);
}

TEST (ProjectActionRulesTest, AFactoryProjectLocksSaveAuthorCombosAndKitNameOutsideSoundDesignerMode)
{
    auto a = ProjectActionRules::Decide (false, "Factory", false, false);
    // This flag tells the caller whether to apply the decisions at all. When it is false, save,
    // author and combos are to be left as they are, which is why the last case doesn't check them.
    EXPECT_TRUE (a.touchUserControls);
    EXPECT_FALSE (a.save);
    EXPECT_FALSE (a.authorAndCombos);
    EXPECT_FALSE (a.kitName);
    EXPECT_FALSE (a.deleteProject);
    EXPECT_FALSE (a.marks);

    a = ProjectActionRules::Decide (true, "User", true, false);
    EXPECT_TRUE (a.save);
    EXPECT_TRUE (a.authorAndCombos);
    EXPECT_TRUE (a.kitName);
    EXPECT_TRUE (a.deleteProject);

    a = ProjectActionRules::Decide (false, "Factory", false, true);
    EXPECT_FALSE (a.touchUserControls) << "sound-designer mode leaves them as built";
    // The kit name and the marks open up for a factory project in sound-designer mode, but
    // deleting it stays locked.
    EXPECT_TRUE (a.kitName);
    EXPECT_TRUE (a.marks);
    EXPECT_FALSE (a.deleteProject);
}

TEST (ProjectAttributeEditsTest, AKnownStyleSetsStyleAndBackgroundATypedOneOnlyStyleAndJoinsTheKnownStyles)
{
    FakeProject project;
    using F = ProjectAttributeEdits::Field;
    // The numbers are the chosen index and the count of entries. Index 1 of 4 is an ordinary
    // entry, so its text is written and the result is false.
    EXPECT_FALSE (ProjectAttributeEdits::ComboChanged (&project, F::style, 1, 4, "Techno"));
    EXPECT_EQ (project.attributes["Style"], "Techno");
    EXPECT_EQ (project.attributes["Background"], "Techno");
    // Index 3 of 4 is the last entry, which stands for typing a new style. It writes nothing and
    // returns true to have the text editor shown.
    EXPECT_TRUE (ProjectAttributeEdits::ComboChanged (&project, F::style, 3, 4, "New Style")) << "the editor is shown instead";
    EXPECT_EQ (project.attributes["Style"], "Techno");

    // The list is cleared so that it holds only what the typed style writes.
    project.written.clear();
    ProjectAttributeEdits::EditorReturn (&project, F::style, "Dub");
    EXPECT_EQ (project.written, (std::vector<juce::String> { "Style" }));
    // A typed style leaves the background at the last known style, so the two attributes may
    // differ from here on.
    EXPECT_EQ (project.attributes["Background"], "Techno");
    EXPECT_EQ (project.allowed["Style"].count ("Dub"), 1u);

    EXPECT_FALSE (ProjectAttributeEdits::ComboChanged (&project, F::bank, 0, 3, "Drums"));
    EXPECT_EQ (project.attributes["Bank"], "Drums");
    // The attribute is changed directly, so it differs from the name chosen last and shows which
    // of the two a cancel brings back.
    project.attributes["Bank"] = "KTL";
    EXPECT_EQ (ProjectAttributeEdits::EditorCancelled (&project, F::bank), "KTL") << "the stored attribute, not the shown name";

    ProjectAttributeEdits::KitNameEdited (&project, "Heavy");
    ProjectAttributeEdits::AuthorEdited (&project, "Me");
    EXPECT_EQ (project.attributes["Kit"], "Heavy");
    EXPECT_EQ (project.attributes["PresetAuthor"], "Me");

    // Without a current project nothing is written.
    EXPECT_FALSE (ProjectAttributeEdits::ComboChanged (nullptr, F::style, 3, 4, "x"));
    // A null project must be accepted by each of these calls, because the controls can be used
    // when no project is current.
    ProjectAttributeEdits::EditorReturn (nullptr, F::bank, "x");
    EXPECT_EQ (ProjectAttributeEdits::EditorCancelled (nullptr, F::bank), "");
}

TEST (UniquePresetNameTest, ANewProjectIsNewProject1AndTakenNamesCountUp)
{
    std::set<juce::String> library { "Analog Heat", "Kit", "Kit_1", "New Project_1" };
    // Make learns about taken names only through this callback, so the test can stand in for the
    // library with a plain set.
    const auto taken = [&] (const juce::String& name) { return library.count (name) > 0; };
    // An empty name becomes "New Project" and gets its number at once, even when nothing is taken.
    // Other names get a number only when they clash.
    EXPECT_EQ (UniquePresetName::Make ("", [] (const juce::String&) { return false; }), "New Project_1");
    EXPECT_EQ (UniquePresetName::Make ("", taken), "New Project_2");
    EXPECT_EQ (UniquePresetName::Make ("Neon", taken), "Neon");
    EXPECT_EQ (UniquePresetName::Make ("Analog Heat", taken), "Analog Heat_1");
    // "Kit" and "Kit_1" are both in the set, so the count goes on to the first free number, 2.
    EXPECT_EQ (UniquePresetName::Make ("Kit", taken), "Kit_2");
}

TEST (AuthorImageChangeTest, ThePictureIsCopiedIntoTheProjectFolderUnderItsOwnName)
{
    const juce::File root (vexel_test::FreshTestFolder().string());
    // The folder lies two levels below the root. JUCE's createDirectory also makes the missing
    // "User" folder above it.
    const juce::File project = root.getChildFile ("User/Kit");
    ASSERT_TRUE (project.createDirectory());
    const juce::File picture = root.getChildFile ("Pictures/me.png");
    ASSERT_TRUE (picture.create());
    ASSERT_TRUE (picture.replaceWithText ("png bytes"));

    // The result is the bare file name, not a path, and an empty string means that nothing was
    // copied.
    EXPECT_EQ (AuthorImageChange::CopyIntoProject (picture, project), "me.png");
    EXPECT_EQ (project.getChildFile ("me.png").loadFileAsString(), "png bytes");
    EXPECT_TRUE (picture.existsAsFile()) << "copied, not moved";
    // No half-written file under the ".partial" name may be left in the project after a successful
    // copy.
    EXPECT_FALSE (project.getChildFile ("me.png.partial").exists());
    // Source and target are the same file here. It counts as success and returns the name as
    // before.
    EXPECT_EQ (AuthorImageChange::CopyIntoProject (project.getChildFile ("me.png"), project), "me.png") << "already there";

    // Four failures give the same empty result: a missing picture, a folder in place of a file, a
    // project folder that doesn't exist, and an empty path.
    EXPECT_EQ (AuthorImageChange::CopyIntoProject (root.getChildFile ("missing.png"), project), "");
    EXPECT_EQ (AuthorImageChange::CopyIntoProject (root.getChildFile ("Pictures"), project), "") << "a folder";
    EXPECT_EQ (AuthorImageChange::CopyIntoProject (picture, root.getChildFile ("nowhere")), "");
    EXPECT_EQ (AuthorImageChange::CopyIntoProject (juce::File(), project), "");
}

TEST (LibraryDragStartTest, ADragBlinksWhereItCanDropOrDragsAnEditRowOut)
{
    using A = LibraryDragStart::Action;
    // One row of the table gives a list kind and the plan expected for it. The mode has a meaning
    // only for blinking, so the drag-out rows carry a 0 that is not compared.
    struct Case
    {
        int kind;
        A action;
        int mode, row;
    };
    for (const Case c : { Case { 0, A::blink, DropFeedback::authorPicture, -1 }, Case { 1, A::blink, DropFeedback::bankRows, -1 },
                          Case { 2, A::blink, DropFeedback::patternRows, -1 }, Case { 3, A::dragBankOut, 0, 2 },
                          Case { 4, A::dragPatternOut, 0, 9 } })
    {
        // The bank row is always 2 and the pattern row 9, so the result shows which one was taken:
        // kind 3 drags bank row 2, kind 4 drags pattern row 9, and the blinking kinds give -1.
        const auto plan = LibraryDragStart::FromList (c.kind, 2, 9);
        EXPECT_EQ (plan.action, c.action) << c.kind;
        if (c.action == A::blink)
            EXPECT_EQ (plan.mode, c.mode) << c.kind;
        EXPECT_EQ (plan.row, c.row) << c.kind;
        EXPECT_TRUE (plan.hideCoverFlow) << c.kind;
    }
    // A kind outside 0 to 4 starts neither a blink nor a drag.
    EXPECT_EQ (LibraryDragStart::FromList (7, 2, 9).action, A::nothing);
    // The flag separates the two icon sources: true blinks the drum icons, false the kit icon.
    EXPECT_EQ (LibraryDragStart::FromIcon (true).mode, DropFeedback::drumIcons);
    EXPECT_EQ (LibraryDragStart::FromIcon (false).mode, DropFeedback::kitIcon);
}
