// Test main shared by every suite. Before any test runs it points every folder
// the system writes to (data, configuration, home, temporary files) at a
// private folder of this process, so no test touches the real home folder or
// shares a path with another test process; the folder is removed at exit, and
// the ones that killed test processes left behind go when the next one starts.
// Dialogs that no test answers are dismissed at once (in the programs the tests
// start too), so no run waits for a click.

#include "platform/temp/OwnedTemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace
{
class PrivateFolderEnvironment : public ::testing::Environment
{
public:
    static constexpr const char* prefix = "vexel-test";

    void SetUp() override
    {
        root = std::make_unique<platform::OwnedTemporaryFolder> (prefix);
        if (! root->IsValid())
        {
            std::perror ("mkdtemp");
            std::exit (2);
        }

        const auto& folder = root->GetPath();
        const auto data = folder / "data";
        const auto config = folder / "config";
        const auto home = folder / "home";
        const auto temporary = folder / "tmp";
        for (const auto& child : { data, config, home, temporary })
            std::filesystem::create_directories (child);

        setenv ("VEXEL_DATA_DIR", data.c_str(), 1);
        setenv ("VEXEL_CONFIG_DIR", config.c_str(), 1);
        setenv ("XDG_DATA_HOME", data.c_str(), 1);
        setenv ("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv ("HOME", home.c_str(), 1);
        // Temporary files of this process and of the programs it runs.
        setenv ("TMPDIR", temporary.c_str(), 1);
        setenv ("VEXEL_TEST_ROOT", folder.c_str(), 1);
        setenv ("VEXEL_DIALOGS", "dismiss", 1);
    }

    void TearDown() override { root.reset(); }

private:
    std::unique_ptr<platform::OwnedTemporaryFolder> root;
};
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new PrivateFolderEnvironment());
    return RUN_ALL_TESTS();
}
