/*
 * Runs the program at VEXEL_ART_PATH as a child process and judges it by its exit code, its output
 * and the files it writes under the folder named by VEXEL_TEST_ROOT. One test compares a fresh run
 * with the build's own files; the other expects a failure for a missing font folder and for a
 * missing output option.
 */
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
juce::File TestRoot() { return juce::File (juce::String::fromUTF8 (std::getenv ("VEXEL_TEST_ROOT"))); }

struct ArtRun
{
    // Stays -1 if the process cannot be started, which matches none of the expected codes 0, 1 and
    // 2.
    int exitCode = -1;
    juce::String output;
};

ArtRun RunArt (const juce::StringArray& arguments)
{
    juce::StringArray command { VEXEL_ART_PATH };
    command.addArray (arguments);
    juce::ChildProcess process;
    ArtRun run;
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return run;
    // Output is read to its end before waiting, since a child that fills the pipe would block and
    // not finish. The 120 second limit applies only to the wait after that.
    run.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (120000);
    run.exitCode = (int) process.getExitCode();
    return run;
}
} // namespace

TEST (VexelArt, AFreshRunWritesTheSameBytesAsTheBuildDid)
{
    const juce::File out = TestRoot().getChildFile ("art");
    const ArtRun run = RunArt ({ "--output", out.getFullPathName(), "--fonts", VEXEL_DEJAVU_FOLDER, "--verify" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    // The count is fixed here, so adding or removing a registry key means changing this text too.
    EXPECT_TRUE (run.output.contains ("1093 registry keys")) << run.output;

    const juce::File built (VEXEL_BUILT_RESOURCE_FOLDER);
    for (const char* name : { "EmbeddedResources.bin", "EmbeddedResourceIndex.cpp" })
    {
        juce::MemoryBlock fresh, original;
        ASSERT_TRUE (out.getChildFile (name).loadFileAsData (fresh)) << name;
        ASSERT_TRUE (built.getChildFile (name).loadFileAsData (original)) << name;
        // Two empty files would compare as equal, so the size is checked as well.
        EXPECT_GT (fresh.getSize(), 0u);
        EXPECT_TRUE (fresh == original) << name << " differs from the build's";
    }
}

TEST (VexelArt, MissingFontsOrArgumentsFailWithoutWritingAnything)
{
    const juce::File out = TestRoot().getChildFile ("no-fonts");
    const ArtRun noFonts = RunArt ({ "--output", out.getFullPathName(), "--fonts", TestRoot().getChildFile ("nowhere").getFullPathName() });
    EXPECT_EQ (noFonts.exitCode, 1);
    EXPECT_TRUE (noFonts.output.contains ("cannot read the font")) << noFonts.output;
    EXPECT_FALSE (out.getChildFile ("EmbeddedResources.bin").exists());

    const ArtRun noOutput = RunArt ({ "--fonts", VEXEL_DEJAVU_FOLDER });
    EXPECT_EQ (noOutput.exitCode, 2);
    EXPECT_TRUE (noOutput.output.contains ("usage")) << noOutput.output;
}
