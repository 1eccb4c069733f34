#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform
{
/** The one way a file of ours is written: a new file beside the target,
    named "<target>.new-<process id>-XXXXXX", every write checked, synced,
    then renamed over the target (or into a free place). A write that fails
    anywhere (a full disk, a size limit, a failed sync or rename) leaves the
    old file as it was and is never reported as success; a pending file that
    is not committed is removed, with the folders it had to make. Only a
    regular file (links followed) or a free name is ever written: a folder, a
    named pipe or a device at the target is refused, never replaced.

    A process killed while it writes leaves its pending file behind; the
    names tell such leftovers, and RemoveLeftovers takes them away at the
    next start. No toolkit: the host stand-in writes its files through it too. */
class PendingFile
{
public:
    enum class Placement
    {
        replace,  // over a regular file at the target, or at a free name
        createNew // only at a free name: whatever lies there is kept
    };

    /** Begins the file. On failure HasFailed() is true and GetError() says why. */
    explicit PendingFile (const std::string& target, Placement placement = Placement::replace);
    /** Removes the pending file unless it was committed. */
    ~PendingFile();

    PendingFile (const PendingFile&) = delete;
    PendingFile& operator= (const PendingFile&) = delete;

    /** Appends bytes; false (and every later call false) once a write failed. */
    bool Write (const void* data, size_t size);
    /** A stdio stream over the pending file for a writer that writes through
        stdio itself (seeking as it goes); null when the file could not be
        begun. Write through it alone, and close it (its result counts) before Commit. */
    std::FILE* OpenStdio();
    /** Closes a stream from OpenStdio; a failed flush or close fails the file. */
    bool CloseStdio (std::FILE* stream);
    /** Syncs the file and puts it in place; false with the target untouched when any step fails. */
    bool Commit();
    /** Gives the file up: it is removed with the folders made for it. */
    void Abandon();

    bool HasFailed() const noexcept { return failed; }
    const std::string& GetError() const noexcept { return error; }
    /** The file the bytes go to in the end (a link's target for a link). */
    const std::string& GetTarget() const noexcept { return target; }
    /** Where the next byte goes. */
    uint64_t GetPosition() const noexcept { return position + buffered.size(); }
    /** Moves where the next byte goes (a header filled in at the end); false once a write failed. */
    bool Seek (uint64_t newPosition);

    /** The whole file in one call. */
    static bool Replace (const std::string& target, const void* data, size_t size, std::string& error);
    static bool CreateNew (const std::string& target, const void* data, size_t size, std::string& error);
    /** `source` (read as a regular file only) copied to `target`. */
    static bool Copy (const std::string& source, const std::string& target, Placement placement, std::string& error);

    /** Why `target` may not be written (a folder, a pipe, a device, a link to
        nothing; with createNew anything at all), or empty; `resolved` is the
        path the file would take (a link's target for a link to a file). */
    static std::string CheckTarget (const std::string& target, Placement placement, std::string& resolved);

    /** True for a name a pending file has: "<name>.new-<pid>-XXXXXX" (its
        owner's process id in `owner`), or the "<name>.new-XXXXXX" of older
        writers (`owner` 0). */
    static bool IsPendingName (const std::string& fileName, long& owner) noexcept;
    /** Removes the pending files in `folder` (and its sub-folders when
        `recursive`) whose writer no longer runs: those of this user whose
        process has ended, and the older writers' unnamed ones. Returns how many went. */
    static int RemoveLeftovers (const std::string& folder, bool recursive);

private:
    bool Flush();
    bool Fail (const std::string& why);
    void RemovePending() noexcept;

    std::string target;
    std::string pendingPath;
    Placement placement;
    int descriptor = -1;
    bool failed = false;
    bool committed = false;
    uint64_t position = 0; // of the descriptor, the buffer not counted
    std::string error;
    std::vector<unsigned char> buffered;
    std::vector<std::string> madeFolders; // outermost first
};

} // namespace platform
