#include "AtomicFileWriter.h"

#include <cerrno>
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
} // namespace

bool AtomicFileWriter::Replace (const juce::File& target, const void* data, size_t size)
{
    if (target == juce::File() || target.isDirectory() || (size > 0 && data == nullptr))
        return false;
    if (! target.getParentDirectory().createDirectory())
        return false;

    // The new file lies in the target's folder, so the rename never crosses file systems.
    const auto pattern = (target.getFullPathName() + ".new-XXXXXX").toStdString();
    std::vector<char> path (pattern.begin(), pattern.end());
    path.push_back (0);
    const int fd = mkstemp (path.data());
    if (fd < 0)
        return false;

    // mkstemp makes the file private; give it the old file's mode, or the usual one.
    struct stat old {};
    const mode_t mode = ::stat (target.getFullPathName().toRawUTF8(), &old) == 0 ? (mode_t) (old.st_mode & 07777) : (mode_t) 0644;
    bool ok = ::fchmod (fd, mode) == 0;
    ok = ok && WriteAll (fd, static_cast<const unsigned char*> (data), size);
    ok = ::fsync (fd) == 0 && ok;
    ok = ::close (fd) == 0 && ok;
    ok = ok && ::rename (path.data(), target.getFullPathName().toRawUTF8()) == 0;
    if (! ok)
        ::unlink (path.data());
    return ok;
}

bool AtomicFileWriter::Replace (const juce::File& target, const juce::String& text)
{
    const auto utf8 = text.toRawUTF8();
    return Replace (target, utf8, std::strlen (utf8));
}

} // namespace platform
