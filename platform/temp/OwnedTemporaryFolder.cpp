/*
 * Makes a private folder whose name carries the process id, and deletes it when the object goes.
 * The constructor first clears leftovers through RemoveAbandoned, which reads the id back out of
 * each name with OwnerOfName and asks the system whether that process still runs. The name built
 * here and the form OwnerOfName accepts must therefore stay in step.
 */
#include "OwnedTemporaryFolder.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform
{
namespace
{
/** The length of mkdtemp's random part. */
constexpr size_t uniquePartLength = 6;

// Signal 0 delivers nothing and only tests whether the process can be found.
bool IsProcessAlive (long pid) noexcept
{
    // EPERM: the process exists but belongs to someone else.
    return ::kill ((pid_t) pid, 0) == 0 || errno != ESRCH;
}
} // namespace

OwnedTemporaryFolder::OwnedTemporaryFolder (const std::string& prefix, const std::filesystem::path& base)
{
    RemoveAbandoned (base, prefix);

    const auto pattern = (base / (prefix + "-" + std::to_string ((long) ::getpid()) + "-XXXXXX")).string();
    // mkdtemp writes the chosen characters over the X's in place, so it needs a writable,
    // terminated copy.
    std::vector<char> buffer (pattern.begin(), pattern.end());
    buffer.push_back (0);
    if (::mkdtemp (buffer.data()) != nullptr)
        path = buffer.data();
}

OwnedTemporaryFolder::~OwnedTemporaryFolder()
{
    if (! IsValid())
        return;
    std::error_code ignored;
    std::filesystem::remove_all (path, ignored);
}

std::filesystem::path OwnedTemporaryFolder::SystemTemporaryRoot()
{
    if (const char* value = std::getenv ("TMPDIR"); value != nullptr && *value == '/')
        return value;
    return "/tmp";
}

long OwnedTemporaryFolder::OwnerOfName (const std::string& name, const std::string& prefix) noexcept
{
    if (name.size() <= prefix.size() + 1 || name.compare (0, prefix.size(), prefix) != 0 || name[prefix.size()] != '-')
        return 0;

    size_t at = prefix.size() + 1;
    long pid = 0;
    const size_t digitsStart = at;
    // Stops after ten digits; an eleventh would then stand where the '-' must be, and the name is
    // refused. With prefix "demo", "demo-4711-aB3xYz" gives 4711.
    while (at < name.size() && name[at] >= '0' && name[at] <= '9' && at - digitsStart < 10)
        pid = pid * 10 + (name[at++] - '0');
    if (at == digitsStart || at >= name.size() || name[at] != '-' || pid <= 0)
        return 0;

    const auto unique = name.substr (at + 1);
    if (unique.size() != uniquePartLength)
        return 0;
    for (const char c : unique)
        if (! ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return 0;
    return pid;
}

int OwnedTemporaryFolder::RemoveAbandoned (const std::filesystem::path& base, const std::string& prefix)
{
    std::error_code error;
    std::filesystem::directory_iterator entries (base, error);
    if (error)
        return 0;

    // Gathered first: removing while iterating would disturb the iteration.
    std::vector<std::filesystem::path> abandoned;
    for (const auto& entry : entries)
    {
        const auto pid = OwnerOfName (entry.path().filename().string(), prefix);
        if (pid == 0 || pid == (long) ::getpid())
            continue;
        struct stat info {};
        // lstat does not follow links, so a link to a folder fails the S_ISDIR test and is passed
        // over.
        if (::lstat (entry.path().c_str(), &info) != 0 || ! S_ISDIR (info.st_mode) || info.st_uid != ::geteuid())
            continue;
        if (! IsProcessAlive (pid))
            abandoned.push_back (entry.path());
    }

    int removed = 0;
    for (const auto& folder : abandoned)
    {
        std::error_code ignored;
        if (std::filesystem::remove_all (folder, ignored) > 0)
            ++removed;
    }
    return removed;
}

} // namespace platform
