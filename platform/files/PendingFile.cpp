/*
 * Writes a file so that its old contents stay at the target until the new ones are complete. The
 * constructor settles the real target, makes missing folders and opens a uniquely named file
 * beside it; Write gathers bytes in a buffer that Flush hands to the descriptor, and Commit
 * flushes, syncs, closes, checks the target again and moves the file into place. Fail latches the
 * first error, after which writes are refused, and Abandon cleans up whatever was not committed.
 * Replace, CreateNew and Copy wrap this sequence, while RemoveLeftovers deletes what ended
 * processes left behind.
 */
#include "PendingFile.h"

#include "RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
// IsPendingName searches for the same marker the constructor writes, so changing it leaves files
// under the old marker unrecognised.
constexpr const char* pendingMarker = ".new-";
constexpr size_t uniqueLetters = 6; // the XXXXXX of mkstemp
constexpr size_t bufferBytes = 64 * 1024;

std::string SystemError (const char* what, int number)
{
    if (number == ENOSPC)
        return std::string (what) + ": the disk is full";
    if (number == EFBIG)
        return std::string (what) + ": the file is larger than the system allows";
    if (number == EDQUOT)
        return std::string (what) + ": the disk quota is used up";
    if (number == EACCES || number == EPERM || number == EROFS)
        return std::string (what) + ": it may not be written";
    return std::string (what) + ": " + std::strerror (number);
}

// The results "/" and "." are the two values that end the constructor's walk up the folders.
std::string FolderOf (const std::string& path)
{
    const size_t slash = path.find_last_of ('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string ("/") : path.substr (0, slash);
}

// One write may take fewer bytes than offered, so pointer and count advance by what was taken: of
// 100 bytes with 60 taken, the next call offers the last 40.
bool WriteAll (int fd, const unsigned char* bytes, size_t size, int& number)
{
    while (size > 0)
    {
        const ssize_t done = ::write (fd, bytes, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
        {
            // A write that takes zero bytes sets no errno, so it is reported as a full disk
            // instead of being tried again without end.
            number = done < 0 ? errno : ENOSPC;
            return false;
        }
        bytes += done;
        size -= (size_t) done;
    }
    return true;
}

/** Moves `from` to `to` only when nothing lies at `to`. */
bool MoveIntoFreePlace (const char* from, const char* to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2 (AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    // Only these two errors mean the flag is not supported. Another one, such as EEXIST, ends here
    // with errno kept for the message Commit builds.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // A file system without that rename: a hard link refuses an existing name too.
    if (::link (from, to) != 0)
        return false;
    ::unlink (from);
    return true;
}

bool IsUniqueLetter (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Signal 0 delivers nothing and only tests for the process; EPERM means it exists under another
// user. A pid of 0 must not reach kill, where it would mean the caller's own process group.
bool IsRunning (long pid) noexcept
{
    return pid > 0 && (::kill ((pid_t) pid, 0) == 0 || errno == EPERM);
}
} // namespace

// An empty return means the path may be written. The first look uses lstat, which sees a link
// itself, so createNew refuses even a link to nothing.
std::string PendingFile::CheckTarget (const std::string& path, Placement where, std::string& resolved)
{
    resolved = path;
    if (path.empty() || path.back() == '/')
        return "no file is named";
    struct stat link {};
    // ENOENT also covers a missing parent folder, which the constructor then makes.
    if (::lstat (path.c_str(), &link) != 0)
        return errno == ENOENT ? std::string() : SystemError ("it cannot be looked at", errno);
    if (where == Placement::createNew)
        return "something already lies there";
    if (S_ISREG (link.st_mode))
        return {};
    if (! S_ISLNK (link.st_mode))
        return RegularFile::DescribeUnreadable (path);

    // A link: the file it leads to is the one replaced, the link stays.
    struct stat st {};
    if (::stat (path.c_str(), &st) != 0)
        return "it is a link to nothing";
    if (! S_ISREG (st.st_mode))
        return RegularFile::DescribeUnreadable (path);
    char real[PATH_MAX];
    if (::realpath (path.c_str(), real) == nullptr)
        return SystemError ("it cannot be followed", errno);
    // With the link resolved, the pending file is made beside the real file and the rename lands
    // there.
    resolved = real;
    return {};
}

// A failure is kept in the object instead of thrown, so the destructor still runs and takes away
// folders already made.
PendingFile::PendingFile (const std::string& requested, Placement where) : placement (where)
{
    const std::string why = CheckTarget (requested, where, target);
    if (! why.empty())
    {
        Fail ("\"" + requested + "\" cannot be written: " + why);
        return;
    }

    // Missing folders are made, outermost first, and remembered so an
    // abandoned file takes them away again.
    std::vector<std::string> missing;
    // The walk goes upwards until a folder exists. For "/a/b/c/f" with only "/a" present it
    // collects "/a/b/c" and then "/a/b", and the reversed loop below makes "/a/b" first.
    for (std::string folder = FolderOf (target); folder != "/" && folder != "."; folder = FolderOf (folder))
    {
        struct stat st {};
        if (::stat (folder.c_str(), &st) == 0)
        {
            if (! S_ISDIR (st.st_mode))
            {
                Fail ("\"" + folder + "\" is not a folder");
                return;
            }
            break;
        }
        missing.push_back (folder);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
    {
        if (::mkdir (it->c_str(), 0755) != 0 && errno != EEXIST)
        {
            Fail (SystemError (("the folder \"" + *it + "\" cannot be made").c_str(), errno));
            return;
        }
        madeFolders.push_back (*it);
    }

    // The pending file shares the target's folder because a rename cannot cross file systems.
    // mkstemp puts the unique letters into the string itself, which is why it is kept as the path
    // afterwards.
    std::string pattern = target + pendingMarker + std::to_string ((long) ::getpid()) + "-XXXXXX";
    descriptor = ::mkstemp (pattern.data());
    if (descriptor < 0)
    {
        Fail (SystemError (("\"" + target + "\" cannot be written").c_str(), errno));
        return;
    }
    pendingPath = pattern;
    ::fcntl (descriptor, F_SETFD, FD_CLOEXEC);

    // The new file takes the old file's mode, or the usual one (mkstemp makes it private).
    struct stat old {};
    const mode_t mode = where == Placement::replace && ::stat (target.c_str(), &old) == 0 ? (mode_t) (old.st_mode & 07777)
                                                                                          : (mode_t) 0644;
    // fchmod is not narrowed by the umask, so the mode chosen above is applied exactly.
    if (::fchmod (descriptor, mode) != 0)
        Fail (SystemError (("\"" + target + "\" cannot be written").c_str(), errno));
    buffered.reserve (bufferBytes);
}

PendingFile::~PendingFile()
{
    if (! committed)
        Abandon();
}

// Keeps the first reason, since later errors are mostly its consequences, and returns false so
// that callers can return its result directly.
bool PendingFile::Fail (const std::string& why)
{
    if (! failed)
        error = why;
    failed = true;
    return false;
}

bool PendingFile::Flush()
{
    if (failed)
        return false;
    int number = 0;
    if (! buffered.empty() && ! WriteAll (descriptor, buffered.data(), buffered.size(), number))
        return Fail (SystemError (("\"" + target + "\" cannot be written").c_str(), number));
    // Reached only when the whole buffer went out. After a partial write the failed state stops
    // the same bytes from being written twice.
    position += buffered.size();
    buffered.clear();
    return true;
}

bool PendingFile::Seek (uint64_t newPosition)
{
    // The buffered bytes belong at the old position, so they must go out before the descriptor
    // moves.
    if (committed || ! Flush())
        return false;
    if (newPosition == position)
        return true;
    if (::lseek (descriptor, (off_t) newPosition, SEEK_SET) < 0)
        return Fail (SystemError (("\"" + target + "\" cannot be written").c_str(), errno));
    position = newPosition;
    return true;
}

bool PendingFile::Write (const void* data, size_t size)
{
    if (failed || committed)
        return false;
    if (size == 0)
        return true;
    if (data == nullptr)
        return Fail ("nothing to write");
    const auto* bytes = static_cast<const unsigned char*> (data);
    // With 60,000 bytes buffered, 5,536 more still fit the 65,536; 6,000 more would not, so the
    // buffer is flushed first and the 6,000 start a new one.
    if (buffered.size() + size <= bufferBytes)
    {
        buffered.insert (buffered.end(), bytes, bytes + size);
        return true;
    }
    if (! Flush())
        return false;
    if (size < bufferBytes)
    {
        buffered.insert (buffered.end(), bytes, bytes + size);
        return true;
    }
    // A piece of at least the buffer's size goes straight to the descriptor. The flush above has
    // emptied the buffer, so the order of the bytes holds.
    int number = 0;
    if (! WriteAll (descriptor, bytes, size, number))
        return Fail (SystemError (("\"" + target + "\" cannot be written").c_str(), number));
    position += size;
    return true;
}

std::FILE* PendingFile::OpenStdio()
{
    if (failed || committed || ! Flush())
        return nullptr;
    // The stream gets a duplicate, so closing it leaves the descriptor open for the sync in
    // Commit. Both share one file offset, and fdopen does not truncate despite the "w" mode.
    const int copy = ::dup (descriptor);
    std::FILE* stream = copy >= 0 ? ::fdopen (copy, "w+b") : nullptr;
    if (stream == nullptr)
    {
        if (copy >= 0)
            ::close (copy);
        Fail (SystemError (("\"" + target + "\" cannot be written").c_str(), errno));
    }
    return stream;
}

bool PendingFile::CloseStdio (std::FILE* stream)
{
    if (stream == nullptr)
        return Fail ("\"" + target + "\" was not written");
    const bool flushed = std::fflush (stream) == 0;
    // Saved before fclose can overwrite it. The close runs even after a failed flush, or the
    // stream and its descriptor would leak.
    const int number = errno;
    const bool closed = std::fclose (stream) == 0;
    if (! flushed || ! closed)
        return Fail (SystemError (("\"" + target + "\" cannot be written").c_str(), flushed ? errno : number));
    return ! failed;
}

bool PendingFile::Commit()
{
    if (committed)
        return true;
    if (! Flush())
    {
        Abandon();
        return false;
    }
    const std::string what = "\"" + target + "\" cannot be written";
    // The sync comes before the rename, so the target's name is not given to contents that have
    // yet to reach the disk.
    bool ok = ::fsync (descriptor) == 0 || Fail (SystemError (what.c_str(), errno));
    // The close stands first in the condition so that it runs even when the sync failed; the -1
    // below then keeps RemovePending from closing the same number again.
    ok = (::close (descriptor) == 0 || Fail (SystemError (what.c_str(), errno))) && ok;
    descriptor = -1;

    // Looked at again: what lies there now must still be ours to replace.
    std::string resolved;
    const std::string why = ok ? CheckTarget (target, placement, resolved) : std::string();
    if (ok && ! why.empty())
        ok = Fail (what + ": " + why);
    if (ok)
    {
        // For createNew the move itself refuses an existing name, which covers a file that appears
        // after the check above.
        const bool moved = placement == Placement::replace ? ::rename (pendingPath.c_str(), target.c_str()) == 0
                                                           : MoveIntoFreePlace (pendingPath.c_str(), target.c_str());
        ok = moved || Fail (SystemError ((what + " in its place").c_str(), errno));
    }
    if (! ok)
    {
        Abandon();
        return false;
    }
    committed = true;
    // The folders now hold a finished file and are no longer this object's to remove.
    madeFolders.clear();
    return true;
}

void PendingFile::RemovePending() noexcept
{
    if (descriptor >= 0)
        ::close (descriptor);
    descriptor = -1;
    if (! pendingPath.empty())
        ::unlink (pendingPath.c_str());
    pendingPath.clear();
}

// Also marks the file failed, so nothing can be written or committed afterwards. A second call, as
// from the destructor after a failed Commit, finds the path and folder list already empty.
void PendingFile::Abandon()
{
    if (committed)
        return;
    if (! failed)
        Fail ("\"" + target + "\" was not finished");
    RemovePending();
    buffered.clear();
    // Innermost first; a folder something else was put into stays.
    for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it)
        ::rmdir (it->c_str());
    madeFolders.clear();
}

// A failure in the constructor needs no check of its own: Write then returns false and GetError
// still holds the first reason. A size of 0 writes an empty file.
bool PendingFile::Replace (const std::string& target, const void* data, size_t size, std::string& error)
{
    PendingFile file (target, Placement::replace);
    const bool ok = file.Write (data, size) && file.Commit();
    error = ok ? std::string() : file.GetError();
    return ok;
}

bool PendingFile::CreateNew (const std::string& target, const void* data, size_t size, std::string& error)
{
    PendingFile file (target, Placement::createNew);
    const bool ok = file.Write (data, size) && file.Commit();
    error = ok ? std::string() : file.GetError();
    return ok;
}

bool PendingFile::Copy (const std::string& source, const std::string& targetPath, Placement where, std::string& error)
{
    std::string why;
    // The source is opened before the target is begun, so an unreadable source creates neither
    // folders nor a pending file.
    const int in = RegularFile::Open (source, why);
    if (in < 0)
    {
        error = "\"" + source + "\" cannot be read: " + why;
        return false;
    }
    PendingFile file (targetPath, where);
    std::vector<unsigned char> piece (bufferBytes);
    bool ok = ! file.HasFailed();
    while (ok)
    {
        const ssize_t got = ::read (in, piece.data(), piece.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            // Returning here destroys the uncommitted file, which removes the part copied so far.
            error = SystemError (("\"" + source + "\" cannot be read").c_str(), errno);
            ::close (in);
            return false;
        }
        if (got == 0)
            break;
        ok = file.Write (piece.data(), (size_t) got);
    }
    ::close (in);
    ok = ok && file.Commit();
    error = ok ? std::string() : file.GetError();
    return ok;
}

bool PendingFile::IsPendingName (const std::string& name, long& owner) noexcept
{
    owner = 0;
    const size_t at = name.rfind (pendingMarker);
    if (at == std::string::npos || at == 0)
        return false;
    // For "song.wav.new-4711-Ab3dE9" the marker is at 8 and the tail is "4711-Ab3dE9", giving
    // owner 4711. The tail "Ab3dE9" alone has no dash and leaves the owner 0.
    const std::string tail = name.substr (at + std::strlen (pendingMarker));
    const auto unique = [] (const std::string& letters) {
        return letters.size() == uniqueLetters && std::all_of (letters.begin(), letters.end(), IsUniqueLetter);
    };
    const size_t dash = tail.find ('-');
    if (dash == std::string::npos)
        return unique (tail); // an older writer's name, without its owner
    const std::string digits = tail.substr (0, dash);
    // Nine digits reach at most 999,999,999, which fits a 32-bit long, so the conversion below
    // cannot overflow.
    if (digits.empty() || digits.size() > 9 || ! std::all_of (digits.begin(), digits.end(), [] (char c) { return c >= '0' && c <= '9'; })
        || ! unique (tail.substr (dash + 1)))
        return false;
    owner = std::strtol (digits.c_str(), nullptr, 10);
    return owner > 0;
}

int PendingFile::RemoveLeftovers (const std::string& folder, bool recursive)
{
    namespace fs = std::filesystem;
    int removed = 0;
    const auto visit = [&removed] (const fs::directory_entry& entry) {
        std::error_code ignored;
        long owner = 0;
        // is_regular_file follows links, so links need their own test to be left alone.
        if (! entry.is_regular_file (ignored) || entry.is_symlink (ignored) || ! IsPendingName (entry.path().filename().string(), owner))
            return;
        struct stat st {};
        // A file this process is still writing is kept too, because its own id counts as running.
        // Owner 0 counts as not running, so names without a process id are removed.
        if (::lstat (entry.path().c_str(), &st) != 0 || st.st_uid != ::geteuid() || IsRunning (owner))
            return;
        if (::unlink (entry.path().c_str()) == 0)
            ++removed;
    };
    std::error_code error;
    if (recursive)
    {
        // An error while walking ends the loop without being reported; the count covers what was
        // removed until then.
        for (fs::recursive_directory_iterator it (folder, fs::directory_options::skip_permission_denied, error), end; ! error && it != end;
             it.increment (error))
            visit (*it);
    }
    else
    {
        for (fs::directory_iterator it (folder, fs::directory_options::skip_permission_denied, error), end; ! error && it != end;
             it.increment (error))
            visit (*it);
    }
    return removed;
}

} // namespace platform
