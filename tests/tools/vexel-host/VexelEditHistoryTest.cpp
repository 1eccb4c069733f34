// The undo history through vexel-host --gui: opening the editor is no edit,
// and the first edit after it is the one the first undo takes back.

#include "EditorWindowFixture.h"
#include "UndoLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using vexel_test::HostRun;

/** The toolbar's TOP key shows the sequencer page; step 1 of its fifth track. */
constexpr int topKeyX = 390, topKeyY = 15;
constexpr int stepX = 104, stepY = 320;

class VexelEditHistoryTest : public vexel_test::EditorWindowFixture
{
};
} // namespace

TEST_F (VexelEditHistoryTest, OpeningTheEditorRecordsNothingAndTheFirstEditIsTheFirstUndo)
{
    // The editor's pages settle their parameters within a second of opening:
    // by 2.5 s any step they made would be in the history.
    const std::vector<std::string> script = {
        "2.5s undo-depth",
        "3s click " + std::to_string (topKeyX) + " " + std::to_string (topKeyY),
        "4.5s undo-depth",
        "5s click " + std::to_string (stepX) + " " + std::to_string (stepY),
        "6s undo-depth",
        "6.5s undo",
        "7.5s undo-depth",
    };
    const HostRun run = GuiRun ({ "--seconds", "8" }, script);
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto lines = run.Lines ("undo slot=1 ");
    ASSERT_EQ (lines.size(), 5u) << run.out;
    EXPECT_EQ (vexel_test::UndoField (lines[0], "undoable"), 0) << "opened: " << lines[0];
    EXPECT_EQ (vexel_test::UndoField (lines[1], "undoable"), 0) << "a page shown: " << lines[1];
    EXPECT_EQ (vexel_test::UndoField (lines[2], "undoable"), 1) << "one step clicked: " << lines[2];
    EXPECT_EQ (vexel_test::UndoText (lines[2], "next"), "Pattern Edit") << lines[2];
    EXPECT_EQ (vexel_test::UndoField (lines[3], "undoable"), 0) << "the first undo took the click back: " << lines[3];
    EXPECT_EQ (vexel_test::UndoField (lines[3], "redoable"), 1) << lines[3];
    EXPECT_EQ (lines[4], lines[3]) << "nothing came in after the undo";
}
