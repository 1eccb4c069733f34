// vexel-studio run as a program on an X server of the test's own (no other
// test's windows or hands meet it there), driven through the server by its
// own UI script, against the simulated full-size controller on the loopback
// bus (the test launcher).

#include "tests/support/ScriptedProgramTest.h"

namespace
{
// The window's coordinates: the menu bar is 24 pixels high.
constexpr int viewTop = 24;

using vexel_test::ProgramRun;

class StudioEndToEndTest : public vexel_test::ScriptedProgramTest
{
protected:
    ProgramRun RunScript (const juce::StringArray& lines) { return ScriptedProgramTest::RunScript (VEXEL_STUDIO_LAUNCHER_PATH, lines); }

    juce::Image Shot (const juce::String& name) { return juce::ImageFileFormat::loadFrom (folder.getChildFile (name)); }

    /** Red pixels along the "Not Connected" line (window coordinates). */
    static int RedAcrossTheVeil (const juce::Image& shot)
    {
        int red = 0;
        for (int x = 150; x < 670; x += 2)
        {
            const juce::Colour c = shot.getPixelAt (x, viewTop + 585);
            red += (c.getRed() > 200 && c.getGreen() < 80 && c.getBlue() < 80) ? 1 : 0;
        }
        return red;
    }
};
} // namespace

TEST_F (StudioEndToEndTest, ItShowsNotConnectedUntilTheControllerConnectsAndSendsWhatWasEditedOnThePicture)
{
    const ProgramRun run = RunScript ({
        "500 screenshot @not-connected.png",
        "700 plug",
        "900 click 85 14",    // Action
        "1000 wait-modal",
        "1400 click 176 40",  // Connect to Vexel Controller
        "1500 wait-idle",
        "1600 wait-connected",
        "1800 screenshot @connected.png",
        "2000 click 648 121", // the master volume knob on the picture
        "2500 click 255 613", // its message type: the list opens
        "2600 wait-modal",
        "3000 click 285 665", // "Control Change", under "Off"
        "3300 wait-idle",
        "3600 drag 616 620 616 560", // the range's minimum knob, turned up
        "4200 screenshot @edited.png",
        "4400 click 85 14",
        "4500 wait-modal",
        "4900 click 176 72",  // Send to Vexel Controller
        "5000 wait-template",
        "5100 wait-idle",
        "5300 write-received @received.vmc",
        "5400 write-frames @frames.txt",
        "5600 quit",
    });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const juce::Image notConnected = Shot ("not-connected.png");
    const juce::Image connected = Shot ("connected.png");
    ASSERT_TRUE (notConnected.isValid() && connected.isValid()) << run.output;
    EXPECT_EQ (notConnected.getWidth(), 819);
    EXPECT_GT (RedAcrossTheVeil (notConnected), 10) << "the \"Not Connected\" veil";
    EXPECT_EQ (RedAcrossTheVeil (connected), 0) << "gone once the controller answered";

    // The transfer: the start, 187 data frames, the end, each numbered from 0.
    const juce::StringArray frames = juce::StringArray::fromLines (folder.getChildFile ("frames.txt").loadFileAsString().trim());
    std::vector<int> commands;
    for (const auto& line : frames)
        if (const auto fields = juce::StringArray::fromTokens (line, " ", ""); fields.size() == 3)
            if (const int command = fields[1].getIntValue(); command >= 7 && command <= 9)
                commands.push_back (command);
    ASSERT_EQ (commands.size(), 189u) << run.output;
    EXPECT_EQ (commands.front(), 7);
    EXPECT_EQ (std::count (commands.begin(), commands.end(), 8), 187);
    EXPECT_EQ (commands.back(), 9);

    // What arrived is the template with the knob's edit: knob 31 sends controllers from a raised minimum.
    juce::MemoryBlock received;
    ASSERT_TRUE (folder.getChildFile ("received.vmc").loadFileAsData (received));
    ASSERT_EQ (received.getSize(), 2992u);
    const auto* bytes = static_cast<const uint8_t*> (received.getData());
    const size_t knob31 = 28 + 49 * 10 + 24 * 10 + 6 * 66 + 10; // header, switches, knobs 0-23, track knobs, knob 30
    EXPECT_EQ (bytes[knob31], 31);
    EXPECT_EQ (bytes[knob31 + 1], 0x11);
    EXPECT_EQ (bytes[knob31 + 3] >> 4, 2) << "Control Change";
    const uint32_t value = (uint32_t) bytes[knob31 + 6] | (uint32_t) bytes[knob31 + 7] << 8 | (uint32_t) bytes[knob31 + 8] << 16
                           | (uint32_t) bytes[knob31 + 9] << 24;
    EXPECT_GT ((value >> 7) & 0x7f, 0u) << "the minimum, turned up on the picture";
    EXPECT_EQ ((value >> 14) & 0x7f, 127u);
    EXPECT_TRUE (run.output.contains ("ui: 5600 quit"));
    EXPECT_FALSE (run.output.contains ("in vain")) << run.output;
}

TEST_F (StudioEndToEndTest, ASecondStartEndsAtOnce)
{
    // The first instance holds the user's lock while a second one starts and leaves.
    juce::ChildProcess first;
    const juce::File up = folder.getChildFile ("up.png");
    const juce::File script = folder.getChildFile ("first.txt");
    script.replaceWithText ("200 screenshot " + up.getFullPathName() + "\n6000 quit\n");
    ASSERT_TRUE (first.start (juce::StringArray { VEXEL_STUDIO_LAUNCHER_PATH, "--script", script.getFullPathName() }));
    // Its first screenshot says it is up, its lock taken.
    for (int i = 0; i < 1000 && ! up.existsAsFile(); ++i)
        juce::Thread::sleep (20);
    ASSERT_TRUE (up.existsAsFile());
    juce::ChildProcess second;
    ASSERT_TRUE (second.start (juce::StringArray { VEXEL_STUDIO_LAUNCHER_PATH, "--at", "5000 quit" }));
    const juce::String said = second.readAllProcessOutput();
    EXPECT_TRUE (second.waitForProcessToFinish (20000));
    EXPECT_TRUE (said.contains ("already running")) << said;
    EXPECT_TRUE (first.waitForProcessToFinish (20000));
    EXPECT_EQ (first.getExitCode(), 0u);
}

TEST_F (StudioEndToEndTest, ABadScriptLineEndsTheProgramWithAReason)
{
    const ProgramRun run = RunScript ({ "100 click here" });
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_TRUE (run.output.contains ("click takes X Y")) << run.output;
}
