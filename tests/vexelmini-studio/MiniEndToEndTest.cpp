// vexelmini-studio run as a program on an X server of the test's own, driven
// through the server by its own UI script, against the simulated small
// controller on the loopback bus (the test launcher).

#include "tests/support/ScriptedProgramTest.h"

namespace
{
using vexel_test::ProgramRun;

class MiniEndToEndTest : public vexel_test::ScriptedProgramTest
{
protected:
    void SetUp() override
    {
        ScriptedProgramTest::SetUp();
        setenv ("VEXEL_DIALOGS", "dismiss", 1);
    }

    ProgramRun RunScript (const juce::StringArray& lines) { return ScriptedProgramTest::RunScript (VEXEL_MINI_LAUNCHER_PATH, lines); }
};
} // namespace

TEST_F (MiniEndToEndTest, ItConnectsReadsTheControllerAndSendsAModeChosenForAnItemOfThePicture)
{
    // Window coordinates: the menu bar is 24 pixels high, the picture at (21, 184).
    const ProgramRun run = RunScript ({
        "300 wait-connected",
        "500 wait-idle",
        "700 screenshot @connected.png",
        "900 click 130 691",  // Pad1 on the picture
        "1300 click 831 78",  // its mode list opens
        "1400 wait-modal",
        "1800 click 832 216", // "MIDI Note"
        "2100 wait-idle",
        "2200 wait-setting 1 60 9",
        "2400 wait-idle",
        "2800 screenshot @note.png",
        "3000 write-received @received.txt",
        "3200 quit",
    });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_FALSE (run.output.contains ("in vain")) << run.output;
    EXPECT_TRUE (run.output.contains ("id:60")) << "the picture named the item it was clicked on";

    const juce::StringArray received = juce::StringArray::fromLines (folder.getChildFile ("received.txt").loadFileAsString().trim());
    const int requests = (int) std::count_if (received.begin(), received.end(), [] (const juce::String& l) { return l.startsWith ("1 "); });
    EXPECT_EQ (requests, 374 + 6) << "the whole read at the connection, then Pad1's six";
    EXPECT_EQ (received.indexOf ("2 1 60 9"), received.size() - 1) << "the mode chosen, sent once and last: its reply is not echoed back";

    const juce::Image connected = juce::ImageFileFormat::loadFrom (folder.getChildFile ("connected.png"));
    const juce::Image note = juce::ImageFileFormat::loadFrom (folder.getChildFile ("note.png"));
    ASSERT_TRUE (connected.isValid() && note.isValid()) << run.output;
    EXPECT_EQ (connected.getWidth(), 1063);
    // Pad1's button turns pink once chosen.
    const juce::Colour before = connected.getPixelAt (110, 670), after = note.getPixelAt (110, 670);
    EXPECT_GT ((int) after.getRed() - (int) after.getBlue(), (int) before.getRed() - (int) before.getBlue());
    // The item editor's name box is pink with "Pad1" in it, the switch options beside the mode.
    EXPECT_GT (note.getPixelAt (640, 80).getRed(), note.getPixelAt (640, 80).getBlue());
}

TEST_F (MiniEndToEndTest, TwoCopiesRunSideBySide)
{
    const juce::File script = folder.getChildFile ("both.txt");
    script.replaceWithText ("300 wait-connected\n800 quit\n");
    juce::ChildProcess first, second;
    ASSERT_TRUE (first.start (juce::StringArray { VEXEL_MINI_LAUNCHER_PATH, "--script", script.getFullPathName() }));
    ASSERT_TRUE (second.start (juce::StringArray { VEXEL_MINI_LAUNCHER_PATH, "--script", script.getFullPathName() }));
    const juce::String said = second.readAllProcessOutput();
    EXPECT_TRUE (first.waitForProcessToFinish (30000));
    EXPECT_TRUE (second.waitForProcessToFinish (30000));
    EXPECT_EQ (first.getExitCode(), 0u);
    EXPECT_EQ (second.getExitCode(), 0u) << said;
}

TEST_F (MiniEndToEndTest, ABadScriptLineEndsTheProgramWithAReason)
{
    const ProgramRun run = RunScript ({ "100 click here" });
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_TRUE (run.output.contains ("click takes X Y")) << run.output;
}
