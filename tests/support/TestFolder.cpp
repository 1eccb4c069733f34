#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace vexel_test
{
namespace
{
/** A name of a parameterised test ("Suite/Name.Test/0") as one path component. */
std::string Component (std::string text)
{
    for (auto& c : text)
        if (c == '/')
            c = '_';
    return text;
}

std::filesystem::path FolderOf (const std::string& name)
{
    const char* root = std::getenv ("VEXEL_TEST_ROOT");
    if (root == nullptr || *root != '/')
    {
        // Never fall back to a shared folder: another process could be using it.
        std::fprintf (stderr, "VEXEL_TEST_ROOT is not set; tests run through the shared test main\n");
        std::abort();
    }

    std::filesystem::path folder (root);
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        folder = folder / Component (info->test_suite_name()) / Component (info->name());
    else
        folder /= "outside-tests";
    return name.empty() ? folder : folder / name;
}
} // namespace

std::filesystem::path TestFolder (const std::string& name)
{
    const auto folder = FolderOf (name);
    std::filesystem::create_directories (folder);
    return folder;
}

std::filesystem::path FreshTestFolder (const std::string& name)
{
    const auto folder = FolderOf (name);
    std::error_code ignored;
    std::filesystem::remove_all (folder, ignored);
    std::filesystem::create_directories (folder);
    return folder;
}

} // namespace vexel_test
