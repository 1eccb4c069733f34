#pragma once

// vexel-host run on the plug-in itself (vexel-rtas) from a test, with a
// private data and configuration folder per test.

#include "HostRunFixture.h"

namespace vexel_test
{
class RtasHostFixture : public HostRunFixture
{
protected:
    void SetUp() override
    {
        MakeFolder();
        fs::create_directories (folder / "data");
        fs::create_directories (folder / "config");
    }

    /** The library folder of the plug-in whose data folder is root/data. */
    static fs::path LibraryOf (const fs::path& root) { return root / "data" / "Norvell" / "Vexel" / "Vexel Library"; }

    /** An empty list of preferred projects in the library of the data folder
        root/data (which the plug-in keeps): a fresh instance starts with the
        default project, not the factory's start project. */
    static void StartWithTheDefaultProject (const fs::path& root)
    {
        fs::create_directories (LibraryOf (root));
        std::ofstream (LibraryOf (root) / "prefered_preset_0.prefs", std::ios::binary | std::ios::trunc);
    }

    /** vexel-host on the plug-in (vexel-rtas unless a fixture names another) with the folders of this test. */
    HostRun Host (const std::vector<std::string>& args, const std::string& program = VEXEL_HOST_PATH, const std::string& environment = {})
    {
        std::string command = "env VEXEL_DATA_DIR=" + Quote ((folder / "data").string())
                            + " VEXEL_CONFIG_DIR=" + Quote ((folder / "config").string()) + " " + environment + " " + Quote (program);
        for (const auto& arg : args)
            command += " " + Quote (arg);
        return RunInFolder (command + " " + Quote (plugIn));
    }

    std::string plugIn = VEXEL_RTAS_PATH;
};

/** vexel-host on the plug-in playing the tests' own kit and groove: the
    library names no preferred project, so the instance starts with the
    default project and TestGrooveProcessor puts the kit and the groove into
    it; the sound and timing tests hear the same whatever the factory library
    holds. */
class GrooveHostFixture : public RtasHostFixture
{
protected:
    void SetUp() override
    {
        RtasHostFixture::SetUp();
        plugIn = VEXEL_GROOVE_PLUGIN_PATH;
        StartWithTheDefaultProject (folder);
    }
};

} // namespace vexel_test
