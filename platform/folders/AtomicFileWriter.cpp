#include "AtomicFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform
{
namespace
{
bool WriteAll (int fd, const unsigned char* bytes, size_t size)
{
    while (size > 0)
    {
        const auto written = ::write (fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= (size_t) written;
    }
    return true;
}

/** Writes the bytes into a new file beside `target` (the same file system)
    with the mode given, then hands its path to `moveIn`; a failed step
    removes the new file. */
template <typename MoveIn>
bool WriteBeside (const juce::File& target, const void* data, size_t size, mode_t mode, MoveIn moveIn)
{
    if (target == juce::File() || target.isDirectory() || (size > 0 && data == nullptr))
        return false;
    if (! target.getParentDirectory().createDirectory())
        return false;

    const auto pattern = (target.getFullPathName() + ".new-XXXXXX").toStdString();
    std::vector<char> path (pattern.begin(), pattern.end());
    path.push_back (0);
    const int fd = mkstemp (path.data());
    if (fd < 0)
        return false;

    // mkstemp makes the file private.
    bool ok = ::fchmod (fd, mode) == 0;
    ok = ok && WriteAll (fd, static_cast<const unsigned char*> (data), size);
    ok = ::fsync (fd) == 0 && ok;
    ok = ::close (fd) == 0 && ok;
    ok = ok && moveIn (path.data(), target.getFullPathName().toRawUTF8());
    if (! ok)
        ::unlink (path.data());
    return ok;
}

/** Moves `from` to `to` only when nothing lies at `to`. */
bool MoveIntoFreePlace (const char* from, const char* to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2 (AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // A file system without that rename: a hard link refuses an existing name too.
    if (::link (from, to) != 0)
        return false;
    ::unlink (from);
    return true;
}
} // namespace

bool AtomicFileWriter::Replace (const juce::File& target, const void* data, size_t size)
{
    // The new file takes the old file's mode, or the usual one.
    struct stat old {};
    const mode_t mode = ::stat (target.getFullPathName().toRawUTF8(), &old) == 0 ? (mode_t) (old.st_mode & 07777) : (mode_t) 0644;
    return WriteBeside (target, data, size, mode, [] (const char* from, const char* to) { return ::rename (from, to) == 0; });
}

bool AtomicFileWriter::CreateNew (const juce::File& target, const void* data, size_t size)
{
    if (target.exists())
        return false;
    return WriteBeside (target, data, size, 0644, MoveIntoFreePlace);
}

bool AtomicFileWriter::Replace (const juce::File& target, const juce::String& text)
{
    const auto utf8 = text.toRawUTF8();
    return Replace (target, utf8, std::strlen (utf8));
}

} // namespace platform
