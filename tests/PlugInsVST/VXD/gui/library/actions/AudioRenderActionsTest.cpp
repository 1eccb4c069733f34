// Renders and drags out of the library screen: file names made from project
// names stay in the export folder and never overwrite a file, a rendered
// pattern is reused until it changes, a finished render records its file, a
// stopped one clears its markers, and the drag mode picks MIDI or audio.

#include "VXD/commands/NJGuiMessageWithMultipleFilename.h"
#include "VXD/commands/NJProgressMessage.h"
#include "VXD/gui/library/actions/AudioRenderTracker.h"
#include "VXD/gui/library/actions/DragOutPlanner.h"
#include "VXD/gui/library/actions/RenderFileNames.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <random>

using namespace NORVELL_VEXEL;

namespace
{
// Each caller works in a folder asked for fresh, so the unsuffixed names expected below are free
// when the test starts.
juce::File ExportFolder()
{
    const juce::File folder (vexel_test::FreshTestFolder ("export").string());
    folder.createDirectory();
    return folder;
}

std::vector<int> Ints (const LibraryRequest& request)
{
    std::vector<int> ints;
    // The null check sits in the loop condition, so a request without a message gives an empty
    // list. An integer that can't be read becomes -99, which matches no expected payload.
    for (uint32_t i = 0; request.message != nullptr && i < request.message->GetNumInts(); ++i)
        ints.push_back (request.message->GetIntOr (i, -99));
    return ints;
}

juce::StringArray Files (const LibraryRequest& request)
{
    // A dynamic_cast of a null pointer is null, so a request without a message and a message of
    // another type both give an empty array.
    const auto* files = dynamic_cast<const NJGuiMessageWithMultipleFilename*> (request.message.get());
    return files != nullptr ? files->GetFileNames() : juce::StringArray();
}
} // namespace

TEST (RenderFileNamesTest, NamesAreTheProjectsBankLetterAndPatternNumberInTheExportFolder)
{
    const juce::File folder = ExportFolder();
    // Bank and pattern come in counted from 0, while the name uses a letter and a number from 1:
    // bank 0, pattern 0 is A1, and bank 3, pattern 15 is D16.
    EXPECT_EQ (RenderFileNames::ForPattern (folder, "Analog Heat", 0, 0), folder.getChildFile ("Analog Heat_A1.wav"));
    EXPECT_EQ (RenderFileNames::ForPattern (folder, "Analog Heat", 3, 15), folder.getChildFile ("Analog Heat_D16.wav"));
    EXPECT_EQ (RenderFileNames::ForBank (folder, "Analog Heat", 2), folder.getChildFile ("Analog Heat_C_1to16.wav"));
    EXPECT_EQ (RenderFileNames::DefaultPatternExport (folder, "Kit", 1, 4), folder.getChildFile ("Kit_B5.wav"));
    // Banks run from 0 to 3 and patterns from 0 to 15. One step outside either range gives an
    // empty juce::File instead of a name.
    EXPECT_EQ (RenderFileNames::ForPattern (folder, "Kit", 4, 0), juce::File());
    EXPECT_EQ (RenderFileNames::ForPattern (folder, "Kit", 0, 16), juce::File());
    EXPECT_EQ (RenderFileNames::ForBank (folder, "Kit", -1), juce::File());
}

TEST (RenderFileNamesTest, ANameFromAProjectFileNeverLeavesTheExportFolder)
{
    const juce::File folder = ExportFolder();
    // The names cover parent steps, an absolute path, bare dots, backslashes, an empty name and
    // plain white space. All three name makers must cope with them, since each builds its file
    // from the project name.
    for (const char* hostile : { "../../etc/passwd", "/absolute/x", "..", ".", "a/../../b", "..\\..\\win", "", "\t" })
    {
        for (const juce::File& file : { RenderFileNames::ForPattern (folder, hostile, 0, 0), RenderFileNames::ForBank (folder, hostile, 0),
                                        RenderFileNames::DefaultPatternExport (folder, hostile, 0, 0) })
        {
            // The direct parent is compared, not just a path prefix, so a separator that survived
            // and led into a subfolder would fail too.
            EXPECT_EQ (file.getParentDirectory(), folder) << hostile << " -> " << file.getFullPathName();
            // A name such as ".." with "_A1.wav" added would stay in the folder yet begin with a
            // dot, which hides the file on Unix-like systems. The parent check alone would not
            // notice.
            EXPECT_FALSE (file.getFileName().startsWithChar ('.')) << hostile;
        }
    }
}

TEST (RenderFileNamesTest, AnExistingRenderIsNeverOverwritten)
{
    const juce::File folder = ExportFolder();
    const juce::File first = RenderFileNames::ForPattern (folder, "Kit", 0, 0);
    // The file must really be on disk here. Otherwise the second call could return the same name
    // and the checks below would say nothing about overwriting.
    ASSERT_TRUE (first.replaceWithText ("earlier render"));
    const juce::File second = RenderFileNames::ForPattern (folder, "Kit", 0, 0);
    EXPECT_NE (second, first);
    EXPECT_EQ (second.getParentDirectory(), folder);
    // The exact suffix is left open. The name has to keep its readable start and its extension,
    // and must differ from the first.
    EXPECT_TRUE (second.getFileName().startsWith ("Kit_A1"));
    EXPECT_TRUE (second.hasFileExtension (".wav"));
    // Asking for a name only picks a free one and creates nothing, so two calls without a write in
    // between are not kept apart by this rule.
    EXPECT_FALSE (second.exists());
    EXPECT_EQ (first.loadFileAsString(), "earlier render");

    EXPECT_EQ (RenderFileNames::WithWavExtension (juce::File ("/x/take")), juce::File ("/x/take.wav"));
    EXPECT_EQ (RenderFileNames::WithWavExtension (juce::File ("/x/take.wav")), juce::File ("/x/take.wav"));
    // Only lower-case ".wav" counts as present, so "take.WAV" gets a second extension.
    EXPECT_EQ (RenderFileNames::WithWavExtension (juce::File ("/x/take.WAV")), juce::File ("/x/take.WAV.wav")) << "compared exactly";
}

TEST (AudioRenderTrackerTest, AFinishedPatternRenderIsRecordedAndReusedUntilThePatternChanges)
{
    AudioRenderTracker renders;
    const int key = AudioRenderTracker::Key (1, 4);
    // The key packs both numbers into one integer, bank * 16 + pattern, here 1 * 16 + 4 = 20. Real
    // keys run from 0 to 63, which leaves -1 free to mean no pattern.
    EXPECT_EQ (key, 20);
    // The second argument says whether the pattern has changed. Nothing is recorded yet, so even
    // an unchanged pattern needs a render.
    EXPECT_TRUE (renders.NeedsPatternRender (key, false));
    // The last argument is false for a render from the menu and true for one begun by a drag.
    const LibraryRequest start = renders.StartPatternRender (1, 4, juce::File ("/export/Kit_B5.wav"), false);
    EXPECT_EQ (start.type, 41);
    EXPECT_EQ (Ints (start), (std::vector<int> { 1, 4, 0 }));
    EXPECT_EQ (Files (start), juce::StringArray ("/export/Kit_B5.wav"));
    // From the start request until the render finishes or stops, its pattern marker holds back
    // another menu render.
    EXPECT_FALSE (renders.CanStartMenuRender());

    // A value between 0 and 1 leaves the render running: the result carries a status message but
    // no finished key.
    auto halfway = renders.OnProgress (0.5f);
    EXPECT_EQ (halfway.finishedPatternKey, -1);
    juce::String status;
    float fraction = 0.0f;
    // The text and the fraction are filled in by Read, so they are worth comparing only after it
    // succeeds.
    ASSERT_TRUE (NJProgressMessage::Read (halfway.status.get(), status, fraction));
    EXPECT_EQ (status, "Exporting Audio ...");
    EXPECT_FLOAT_EQ (fraction, 0.5f);

    auto done = renders.OnProgress (1.0f);
    // The marker is cleared within the same call that reports the end, so the caller must take the
    // key and path from this result and not ask the tracker for them afterwards.
    EXPECT_EQ (done.finishedPatternKey, key);
    EXPECT_EQ (done.path, "/export/Kit_B5.wav");
    EXPECT_TRUE (done.rebuildNames);
    EXPECT_TRUE (renders.CanStartMenuRender());
    EXPECT_TRUE (renders.GetRenderList().isEmpty());
    // Reuse needs both a recorded file and an unchanged pattern. Either one missing asks for a
    // render.
    EXPECT_FALSE (renders.NeedsPatternRender (key, false));
    EXPECT_TRUE (renders.NeedsPatternRender (key, true)) << "an edit of the pattern renders again";

    // After the render, progress reports nothing.
    EXPECT_EQ (renders.OnProgress (1.0f).finishedPatternKey, -1);
    // Forgetting drops the recorded file, so the pattern needs a render again although it never
    // changed.
    renders.ForgetRenderedFiles();
    EXPECT_TRUE (renders.NeedsPatternRender (key, false));
}

TEST (AudioRenderTrackerTest, AStoppedRenderClearsItsMarkersSoTheMenusRenderAgain)
{
    AudioRenderTracker renders;
    renders.StartPatternRender (0, 2, juce::File ("/export/Kit_A3.wav"), false);
    // A negative progress value means the render was stopped. It ends the render like 1.0 does,
    // but reports no key and no path.
    auto stopped = renders.OnProgress (-1.0f);
    EXPECT_EQ (stopped.finishedPatternKey, -1);
    EXPECT_TRUE (stopped.path.isEmpty());
    EXPECT_EQ (renders.GetRenderingPatternKey(), -1);
    EXPECT_TRUE (renders.CanStartMenuRender());
    EXPECT_TRUE (renders.GetRenderList().isEmpty());
    // Recording the path of a stopped render would let a later drag hand out an incomplete file,
    // so the key stays without one.
    EXPECT_TRUE (renders.NeedsPatternRender (AudioRenderTracker::Key (0, 2), false)) << "no file was recorded";

    renders.StartBankRender (3, 2, juce::File ("/export/Kit_D_1to16.wav"));
    // A bank render has its own marker, and the same negative value must clear that one as well.
    renders.OnProgress (-1.0f);
    EXPECT_EQ (renders.GetRenderingBank(), -1);
    EXPECT_FALSE (renders.IsRendering());
}

TEST (AudioRenderTrackerTest, ABankRenderPlaysTheSixteenPatternsIntoOneFileAndMarksItsRow)
{
    AudioRenderTracker renders;
    const LibraryRequest start = renders.StartBankRender (2, 2, juce::File ("/export/Kit_C_1to16.wav"));
    // The bank keeps its place in the payload, and -1 in the pattern's place asks for the whole
    // bank.
    EXPECT_EQ (Ints (start), (std::vector<int> { 2, -1, 0 }));
    EXPECT_TRUE (renders.CanStartMenuRender()) << "only a pattern render holds the menus";
    auto done = renders.OnProgress (1.0f);
    EXPECT_EQ (done.finishedBank, 2);
    // Finished bank files are looked up by bank number, apart from the pattern files and their
    // keys.
    EXPECT_EQ (renders.GetRenderedBank (2), "/export/Kit_C_1to16.wav");
}

TEST (AudioRenderTrackerTest, ADragsRenderPostsNoStatusAndIsStoppedWhenTheDropComesFirst)
{
    AudioRenderTracker renders;
    renders.StartPatternRender (0, 0, juce::File ("/export/Kit_A1.wav"), true);
    EXPECT_TRUE (renders.IsDragRender());
    // While a drag is under way the tracker still follows progress, but it hands back a null
    // status, so there is nothing to post.
    EXPECT_EQ (renders.OnProgress (0.3f).status, nullptr);
    // Ending the drag during the render clears the marker and returns the request that stops the
    // editor. The caller has to send it on.
    const LibraryRequest stop = renders.DragEnded();
    EXPECT_EQ (stop.type, 41);
    // A stop has the same type as a start, with -1 for both bank and pattern. A bank render has -1
    // only in the second place.
    EXPECT_EQ (Ints (stop), (std::vector<int> { -1, -1, 0 }));
    EXPECT_EQ (Files (stop), juce::StringArray ("/export/Kit_A1.wav")) << "the editor takes no request without a file";
    EXPECT_EQ (renders.GetRenderingPatternKey(), -1);
    EXPECT_EQ (renders.DragEnded().message, nullptr) << "nothing to stop";
}

TEST (DragOutPlannerTest, TheDragModeChoosesMidiFilesAnAudioFileOrNothing)
{
    EXPECT_EQ (DragOutPlanner::ModeOf (1.0f), DragOutPlanner::Mode::midiFiles);
    // The mode goes by the whole part of the float: 1.7 counts as 1 and 0.4 as 0, while 2.0
    // matches neither.
    EXPECT_EQ (DragOutPlanner::ModeOf (1.7f), DragOutPlanner::Mode::midiFiles);
    EXPECT_EQ (DragOutPlanner::ModeOf (0.0f), DragOutPlanner::Mode::audioFile);
    EXPECT_EQ (DragOutPlanner::ModeOf (0.4f), DragOutPlanner::Mode::audioFile);
    EXPECT_EQ (DragOutPlanner::ModeOf (2.0f), DragOutPlanner::Mode::none);
    // Converting a NaN to an integer is undefined in C++, so this value needs an answer of its
    // own.
    EXPECT_EQ (DragOutPlanner::ModeOf (std::nanf ("")), DragOutPlanner::Mode::none);

    AudioRenderTracker renders;
    const auto bankMidi = DragOutPlanner::Bank (DragOutPlanner::Mode::midiFiles, 1, renders);
    EXPECT_EQ (bankMidi.action, DragOutPlanner::Action::exportMidi);
    // The size is asserted because the next line reads element 15.
    ASSERT_EQ (bankMidi.midiPatterns.size(), 16u);
    // The pairs are bank first, then pattern, so the last of bank 1 is (1, 15).
    EXPECT_EQ (bankMidi.midiPatterns[15], std::make_pair (1, 15));
    // The tracker is still empty, so no file is recorded for bank 1. The planner doesn't start a
    // bank render by itself, unlike for a single pattern.
    EXPECT_EQ (DragOutPlanner::Bank (DragOutPlanner::Mode::audioFile, 1, renders).action, DragOutPlanner::Action::nothing)
        << "a bank must be rendered from its menu first";
    EXPECT_EQ (DragOutPlanner::Bank (DragOutPlanner::Mode::midiFiles, -1, renders).action, DragOutPlanner::Action::nothing);
}

TEST (DragOutPlannerTest, APatternDraggedOutTwiceInAudioModeRendersOnceUntilItChanges)
{
    const juce::File folder = ExportFolder();
    AudioRenderTracker renders;
    // The two flags say whether there is a current project and whether the pattern has changed.
    // The name with a parent step shows that the planner's file also stays in the export folder.
    auto plan = DragOutPlanner::Pattern (DragOutPlanner::Mode::audioFile, 0, 3, true, false, renders, folder, "../Kit");
    ASSERT_EQ (plan.action, DragOutPlanner::Action::renderAndDrag);
    EXPECT_EQ (plan.renderFile.getParentDirectory(), folder);
    // The planner only decides. The test starts and finishes the render itself, as the caller
    // would, so that the tracker has a file to offer for the second drag.
    renders.StartPatternRender (0, 3, plan.renderFile, true);
    renders.OnProgress (1.0f);

    plan = DragOutPlanner::Pattern (DragOutPlanner::Mode::audioFile, 0, 3, true, false, renders, folder, "../Kit");
    EXPECT_EQ (plan.action, DragOutPlanner::Action::dragCached);
    EXPECT_EQ (plan.cachedFile, renders.GetRenderedPattern (AudioRenderTracker::Key (0, 3)));
    // The changed flag outweighs the recorded file, which is still there from the first render.
    plan = DragOutPlanner::Pattern (DragOutPlanner::Mode::audioFile, 0, 3, true, true, renders, folder, "../Kit");
    EXPECT_EQ (plan.action, DragOutPlanner::Action::renderAndDrag);

    EXPECT_EQ (DragOutPlanner::Pattern (DragOutPlanner::Mode::audioFile, 0, 3, false, false, renders, folder, "Kit").action,
               DragOutPlanner::Action::nothing)
        << "no current project";
    EXPECT_EQ (DragOutPlanner::Pattern (DragOutPlanner::Mode::midiFiles, -1, 3, true, false, renders, folder, "Kit").action,
               DragOutPlanner::Action::nothing);
    const auto midi = DragOutPlanner::Pattern (DragOutPlanner::Mode::midiFiles, 2, 9, true, false, renders, folder, "Kit");
    EXPECT_EQ (midi.action, DragOutPlanner::Action::exportMidi);
    EXPECT_EQ (midi.midiPatterns, (std::vector<std::pair<int, int>> { { 2, 9 } }));
}

TEST (AudioRenderTrackerTest, RandomRendersProgressAndDropsKeepTheMarkersAndTheListInStep)
{
    // The seed is fixed, so a failing step comes back on the next run of the same build.
    std::mt19937 random (112);
    auto pick = [&] (int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); };
    AudioRenderTracker renders;
    for (int step = 0; step < 5000; ++step)
    {
        switch (pick (0, 5))
        {
            case 0:
                // The guard follows the rule of the menus: a pattern render starts only when no
                // other one runs. The bank renders below start without it, so they can meet a
                // render already in progress.
                if (renders.CanStartMenuRender())
                    renders.StartPatternRender (pick (0, 3), pick (0, 15), juce::File ("/export/p" + juce::String (step) + ".wav"), pick (0, 1) == 1);
                break;
            case 1: renders.StartBankRender (pick (0, 3), pick (0, 3), juce::File ("/export/b" + juce::String (step) + ".wav")); break;
            case 2:
            {
                // Two values keep a render running, 1.0 finishes it and -1.0 stops it.
                const float values[] = { 0.0f, 0.4f, 1.0f, -1.0f };
                const bool wasRendering = renders.IsRendering();
                // The first path is read before the call, because finishing a render takes its
                // file off the list. On an empty list juce::StringArray gives an empty string for
                // index 0.
                const juce::String first = renders.GetRenderList()[0];
                const auto progress = renders.OnProgress (values[pick (0, 3)]);
                if (progress.finishedPatternKey != -1 || progress.finishedBank != -1)
                {
                    ASSERT_TRUE (wasRendering);
                    ASSERT_EQ (progress.path, first) << "the first file of the list is the render's";
                }
                break;
            }
            case 3: renders.DragEnded(); break;
            case 4:
                // Forgetting happens on about one step in 186, some 27 times in the run, so
                // recorded files can build up in between.
                if (pick (0, 30) == 0)
                    renders.ForgetRenderedFiles();
                break;
            default: break;
        }
        // After every step, whatever it did, a render is in progress exactly when the list holds a
        // file. A path left behind or a marker cleared too early breaks this at once.
        ASSERT_EQ (renders.IsRendering(), ! renders.GetRenderList().isEmpty()) << step;
        ASSERT_EQ (renders.CanStartMenuRender(), renders.GetRenderingPatternKey() == -1);
        if (renders.GetRenderingPatternKey() != -1)
        {
            ASSERT_GE (renders.GetRenderingPatternKey(), 0);
            // Four banks of 16 patterns give 64 keys, so 63 is the highest.
            ASSERT_LT (renders.GetRenderingPatternKey(), 64);
        }
    }
}
