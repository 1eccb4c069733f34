#pragma once

// A configuration program run as a program on an X server of the test's own
// (no other test's windows or hands meet it there), driven through the
// server by its own UI script: its test launcher, against a simulated
// controller on the loopback bus.

#include "tests/support/PrivateXServer.h"
#include "tests/support/TestFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vexel_test
{
struct ProgramRun
{
    int exitCode = -1;
    juce::String output;
};

class ScriptedProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! server.IsRunning())
            GTEST_SKIP() << server.GetError();
        // The programs this test starts inherit it.
        setenv ("DISPLAY", server.GetName().c_str(), 1);
        folder = juce::File (FreshTestFolder().string());
    }

    /** Runs `launcher` on the script's lines, each "TIME COMMAND"; "@" is the test folder. */
    ProgramRun RunScript (const char* launcher, const juce::StringArray& lines)
    {
        const juce::File script = folder.getChildFile ("script.txt");
        juce::StringArray absolute;
        for (const auto& line : lines)
            absolute.add (line.replace ("@", folder.getFullPathName() + "/"));
        script.replaceWithText (absolute.joinIntoString ("\n"));
        juce::ChildProcess process;
        ProgramRun run;
        if (! process.start (juce::StringArray { launcher, "--script", script.getFullPathName() }))
            return run;
        run.output = process.readAllProcessOutput();
        process.waitForProcessToFinish (60000);
        run.exitCode = (int) process.getExitCode();
        return run;
    }

    PrivateXServer server;
    juce::File folder;
};
} // namespace vexel_test
