#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vexel_test
{
/** Makes `folder` the process's temporary folder (TMPDIR, which the toolkit's
    temporary directory follows) while it lives, so that what a test checks
    of "the temporary folder" is a folder of its own; the old one comes back. */
class ScopedTemporaryFolder
{
public:
    explicit ScopedTemporaryFolder (const std::filesystem::path& folder)
    {
        if (const char* old = std::getenv ("TMPDIR"))
            saved = old;
        std::filesystem::create_directories (folder);
        setenv ("TMPDIR", folder.c_str(), 1);
    }
    ~ScopedTemporaryFolder()
    {
        if (saved.empty())
            unsetenv ("TMPDIR");
        else
            setenv ("TMPDIR", saved.c_str(), 1);
    }
    ScopedTemporaryFolder (const ScopedTemporaryFolder&) = delete;
    ScopedTemporaryFolder& operator= (const ScopedTemporaryFolder&) = delete;

private:
    std::string saved;
};
} // namespace vexel_test
