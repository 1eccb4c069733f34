/*
 * Opens and reads files only after making sure they are regular ones. Open is the core: it looks
 * at the path, opens it without blocking, compares the opened file with the one it looked at, and
 * then restores blocking reads. OpenStdio and ReadAll build on its descriptor, so the same checks
 * hold for them. Failures come back as short phrases that callers put into their own messages.
 */
#include "RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
std::string KindOf (mode_t mode)
{
    if (S_ISDIR (mode))
        return "it is a folder";
    if (S_ISFIFO (mode))
        return "it is a named pipe";
    if (S_ISCHR (mode) || S_ISBLK (mode))
        return "it is a device";
    if (S_ISSOCK (mode))
        return "it is a socket";
    return "it is not a regular file";
}

std::string SystemError (int number)
{
    if (number == ENOENT)
        return "it does not exist";
    if (number == EACCES || number == EPERM)
        return "it may not be read";
    return std::strerror (number);
}
} // namespace

std::string RegularFile::DescribeUnreadable (const std::string& path)
{
    struct stat st {};
    if (path.empty())
        return "no file is named";
    // stat follows links, so a link to nothing is described as not existing.
    if (::stat (path.c_str(), &st) != 0)
        return SystemError (errno);
    return S_ISREG (st.st_mode) ? std::string() : KindOf (st.st_mode);
}

bool RegularFile::IsRegular (const std::string& path) noexcept
{
    struct stat st {};
    return ! path.empty() && ::stat (path.c_str(), &st) == 0 && S_ISREG (st.st_mode);
}

int RegularFile::Open (const std::string& path, std::string& error)
{
    // Looked at first, so a device is never even opened.
    struct stat before {};
    if (path.empty() || ::stat (path.c_str(), &before) != 0 || ! S_ISREG (before.st_mode))
    {
        error = DescribeUnreadable (path);
        // The description looks at the path anew. If a regular file has appeared there since the
        // first look, it comes back empty and this text fills the gap.
        if (error.empty())
            error = "it changed while it was opened";
        return -1;
    }

    // Opened without waiting: a pipe put in its place meanwhile would
    // otherwise hold the open until someone writes to it.
    int descriptor = -1;
    do
        descriptor = ::open (path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
    {
        error = SystemError (errno);
        return -1;
    }

    struct stat after {};
    // Device and inode together identify a file, so another regular file renamed over the path
    // between look and open is refused as well.
    if (::fstat (descriptor, &after) != 0 || ! S_ISREG (after.st_mode) || after.st_dev != before.st_dev
        || after.st_ino != before.st_ino)
    {
        error = ::fstat (descriptor, &after) == 0 && ! S_ISREG (after.st_mode) ? KindOf (after.st_mode)
                                                                               : "it changed while it was opened";
        ::close (descriptor);
        return -1;
    }

    // The flag was needed only for the open; the other status flags are kept as they are.
    const int flags = ::fcntl (descriptor, F_GETFL);
    if (flags < 0 || ::fcntl (descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
    {
        error = SystemError (errno);
        ::close (descriptor);
        return -1;
    }
    return descriptor;
}

std::FILE* RegularFile::OpenStdio (const std::string& path, std::string& error)
{
    const int descriptor = Open (path, error);
    if (descriptor < 0)
        return nullptr;
    // On success the stream owns the descriptor, and fclose closes both. On failure it still
    // belongs to this method, which closes it.
    std::FILE* file = ::fdopen (descriptor, "rb");
    if (file == nullptr)
    {
        error = SystemError (errno);
        ::close (descriptor);
    }
    return file;
}

bool RegularFile::ReadAll (const std::string& path, size_t maxBytes, std::string& bytes, std::string& error)
{
    bytes.clear();
    const int descriptor = Open (path, error);
    if (descriptor < 0)
        return false;

    constexpr size_t pieceBytes = 64 * 1024;
    bool ok = true;
    for (;;)
    {
        // One byte past the limit is asked for, so a file of exactly the limit still reads.
        const size_t room = maxBytes - std::min (maxBytes, bytes.size()) + 1;
        // With a limit of 100 the first read asks for 101 bytes. A file of 100 leaves room for 1
        // more, which reads 0 and ends the loop; a file of 101 passes the limit and is refused.
        const size_t piece = std::min (pieceBytes, room);
        const size_t at = bytes.size();
        bytes.resize (at + piece);
        const ssize_t got = ::read (descriptor, bytes.data() + at, piece);
        if (got < 0 && errno == EINTR)
        {
            // Takes back the space added for this read, or the retry would leave a gap of zero
            // bytes in the result.
            bytes.resize (at);
            continue;
        }
        if (got < 0)
        {
            error = SystemError (errno);
            ok = false;
            break;
        }
        bytes.resize (at + (size_t) got);
        if (got == 0)
            break;
        if (bytes.size() > maxBytes)
        {
            error = "it is larger than " + std::to_string (maxBytes) + " bytes";
            ok = false;
            break;
        }
    }
    ::close (descriptor);
    // A caller gets the whole file or nothing, not the part read before a failure.
    if (! ok)
        bytes.clear();
    return ok;
}

} // namespace platform
