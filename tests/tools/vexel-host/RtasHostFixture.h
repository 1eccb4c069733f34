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

    /** vexel-host on vexel-rtas with the folders of this test. */
    HostRun Host (const std::vector<std::string>& args, const std::string& program = VEXEL_HOST_PATH, const std::string& environment = {})
    {
        std::string command = "env VEXEL_DATA_DIR=" + Quote ((folder / "data").string())
                            + " VEXEL_CONFIG_DIR=" + Quote ((folder / "config").string()) + " " + environment + " " + Quote (program);
        for (const auto& arg : args)
            command += " " + Quote (arg);
        return RunInFolder (command + " " + Quote (VEXEL_RTAS_PATH));
    }
};

} // namespace vexel_test
