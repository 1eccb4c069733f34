// vexel-host's script commands that fail on the plug-in: each says why,
// naming its script line and slot, the other commands of its block still
// run, no later block is rendered, and the run ends with exit status 3. An
// event past the run's last block is refused before the run.

#include "RtasHostFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using vexel_test::HostRun;

struct FailureCase
{
    const char* name;
    std::string command; // at block 2, script line 1
    const char* reason;  // on the error stream
};

std::ostream& operator<< (std::ostream& out, const FailureCase& c)
{
    return out << c.name;
}

const FailureCase failureCases[] = {
    { "LoadProjectOfANameTheLibraryLacks", "load-project Nowhere", "the library holds no project 'Nowhere'" },
    { "ExportAudioIntoAFile", "export-audio A 1 blocker/take.wav", "the audio export to " },
    { "ExportSongIntoAFile", "export-song blocker/song.wav", "the audio export to " },
    { "ExportProjectIntoAFile", "export-project blocker/project.vxk", "the project export to " },
    { "ImportProjectOfAFileThatIsNone", "import-project blocker", "the project import of " },
    { "ParameterIdPastTheLast", "parameter 4483 0.5", "parameter 4483: the plug-in has no parameter of that id" },
    { "ParameterValueAboveItsRange", "parameter 0 1.5", "parameter 0 (\"Main Volume\"): 1.5 is outside its range 0 to 1" },
    { "ParameterValueBelowItsRange", "parameter 3144 -1", "parameter 3144 (\"Song Mode\"): -1 is outside its range 0 to 1" },
    { "ParameterNameNoneHas", "parameter Flux Capacitor 0.5", "no parameter is named \"Flux Capacitor\"" },
    { "ParameterNameSeveralHave", "parameter BPM Speed 0.5", "\"BPM Speed\" names 2 parameters (ids 3114 3827)" },
    { "ControlIndexOnTheRenderThread", "control 900 0.5", "control 900: the plug-in refused it (code -2); its controls are 1 to 770" },
    { "ControlIndexOnTheMainThread", "control 900 0.5 main", "control 900: the plug-in refused it (code -2); its controls are 1 to 770" },
    { "EffectNameTheSlotLacks", "effect return 1 Spring", "effect \"Spring\": the slot offers none of that name" },
};

class VexelHostFailureTest : public vexel_test::RtasHostFixture, public ::testing::WithParamInterface<FailureCase>
{
};
} // namespace

TEST_P (VexelHostFailureTest, AFailedCommandSaysWhyAndEndsTheRun)
{
    const FailureCase& c = GetParam();
    // A regular file where a command wants a folder, or an exported project.
    Write ("blocker", "not a folder");
    const auto run = Host ({ "--blocks", "6", "--quiet-controls", "--at", "2 " + c.command, "--at", "2 status", "--at", "3 status" });
    EXPECT_EQ (run.exitCode, 3) << run.err;
    EXPECT_NE (run.err.find ("vexel-host: error: script line 1, slot 1: "), std::string::npos) << run.err;
    EXPECT_NE (run.err.find (c.reason), std::string::npos) << run.err;
    // The block's other command ran; block 2 and later were not rendered.
    EXPECT_EQ (run.Lines ("status slot=1").size(), 1u) << run.out;
    EXPECT_EQ (vexel_test::Field (run.Line ("summary slot=1"), "renders"), vexel_test::Field (run.Line ("status slot=1"), "renders"));
    EXPECT_FALSE (run.Line ("lifecycle library-closed").empty()) << run.out;
    EXPECT_EQ (Read ("blocker"), "not a folder");
}

INSTANTIATE_TEST_SUITE_P (Commands, VexelHostFailureTest, ::testing::ValuesIn (failureCases),
                          [] (const ::testing::TestParamInfo<FailureCase>& info) { return std::string (info.param.name); });

TEST_F (VexelHostFailureTest, AnEventPastTheLastBlockIsRefusedBeforeTheRun)
{
    for (const std::vector<std::string>& args : { std::vector<std::string> { "--blocks", "6", "--at", "6 play" },
                                                  std::vector<std::string> { "--seconds", "0.05", "--at", "5 parameter 3144 1" } })
    {
        const auto run = Host (args);
        EXPECT_EQ (run.exitCode, 2) << args.back() << ": " << run.err;
        EXPECT_NE (run.err.find ("script line 1: block "), std::string::npos) << run.err;
        EXPECT_NE (run.err.find ("is past the run's last block"), std::string::npos) << run.err;
        EXPECT_TRUE (run.Line ("lifecycle library-open").empty()) << "refused before the library is opened";
    }
    // The last block itself is in the run.
    const auto last = Host ({ "--blocks", "6", "--at", "5 status" });
    EXPECT_EQ (last.exitCode, 0) << last.err;
    EXPECT_FALSE (last.Line ("status slot=1").empty());
}
