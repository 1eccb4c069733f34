// Test main shared by every suite. Before any test runs it points every folder
// the system writes to (data, configuration, home) at a private temporary
// folder, so no test touches the real home folder; the folder is removed at exit.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
class PrivateFolderEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vexel-test-XXXXXX").string();
        if (mkdtemp (pattern.data()) == nullptr)
        {
            std::perror ("mkdtemp");
            std::exit (2);
        }
        root = pattern;

        const auto data = root / "data";
        const auto config = root / "config";
        const auto home = root / "home";
        for (const auto& folder : { data, config, home })
            std::filesystem::create_directories (folder);

        setenv ("VEXEL_DATA_DIR", data.c_str(), 1);
        setenv ("VEXEL_CONFIG_DIR", config.c_str(), 1);
        setenv ("XDG_DATA_HOME", data.c_str(), 1);
        setenv ("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv ("HOME", home.c_str(), 1);
        setenv ("VEXEL_TEST_ROOT", root.c_str(), 1);
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all (root, ignored);
    }

private:
    std::filesystem::path root;
};
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new PrivateFolderEnvironment());
    return RUN_ALL_TESTS();
}
