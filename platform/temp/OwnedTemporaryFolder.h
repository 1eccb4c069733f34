#pragma once

#include <filesystem>
#include <string>

namespace platform
{
/** A folder of this process in the system's temporary folder: made with
    mkdtemp (mode 0700) as PREFIX-PID-XXXXXX and removed, with its contents,
    by its owner's destructor. A process killed before it can remove its
    folder leaves it behind, so making one first removes the folders of the
    same prefix whose process no longer runs. No toolkit: the test main of
    every suite uses it too. */
class OwnedTemporaryFolder
{
public:
    explicit OwnedTemporaryFolder (const std::string& prefix, const std::filesystem::path& base = SystemTemporaryRoot());
    ~OwnedTemporaryFolder();

    OwnedTemporaryFolder (const OwnedTemporaryFolder&) = delete;
    OwnedTemporaryFolder& operator= (const OwnedTemporaryFolder&) = delete;

    /** Empty when the folder could not be made. */
    const std::filesystem::path& GetPath() const noexcept { return path; }
    bool IsValid() const noexcept { return ! path.empty(); }

    /** $TMPDIR when it is an absolute path, else /tmp. */
    static std::filesystem::path SystemTemporaryRoot();

    /** Removes every folder PREFIX-PID-XXXXXX directly in `base` that this
        user owns and whose process PID no longer exists; returns how many
        went. Folders of live processes and of other users, links, files and
        other names are left alone. */
    static int RemoveAbandoned (const std::filesystem::path& base, const std::string& prefix);

    /** The process id a folder name PREFIX-PID-XXXXXX carries; 0 when the
        name is not of that form. */
    static long OwnerOfName (const std::string& name, const std::string& prefix) noexcept;

private:
    std::filesystem::path path;
};

} // namespace platform
