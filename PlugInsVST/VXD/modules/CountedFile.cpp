#include "CountedFile.h"

#include "platform/files/RegularFile.h"

#include <atomic>
#include <cstring>
#include <string>
#include <sys/types.h>

namespace NORVELL_VEXEL
{
namespace
{
static_assert (sizeof (off_t) == 8, "64-bit file offsets");

// Several threads open files (stream worker, loaders, message thread), so the
// count is atomic; nothing orders other memory by it.
std::atomic<int64_t> openFiles { 0 };
} // namespace

std::FILE* CountedFileOpen (const char* utf8Path, const char* mode) noexcept
{
    if (utf8Path == nullptr || mode == nullptr || utf8Path[0] == 0)
        return nullptr;
    // A file opened to be read is opened only when it is a regular file, never by an open that can wait.
    std::string ignored;
    const bool reading = mode[0] == 'r' && std::strchr (mode, '+') == nullptr;
    std::FILE* file = reading ? platform::RegularFile::OpenStdio (utf8Path, ignored) : std::fopen (utf8Path, mode);
    if (file != nullptr)
        openFiles.fetch_add (1, std::memory_order_relaxed);
    return file;
}

int CountedFileClose (std::FILE* file) noexcept
{
    if (file == nullptr)
        return EOF;
    openFiles.fetch_sub (1, std::memory_order_relaxed);
    return std::fclose (file);
}

bool CountedFileIsOpen (const std::FILE* file) noexcept
{
    return file != nullptr;
}

size_t CountedFileRead (void* destination, size_t elementSize, size_t count, std::FILE* file) noexcept
{
    if (file == nullptr || destination == nullptr || elementSize == 0 || count == 0)
        return 0;
    return std::fread (destination, elementSize, count, file);
}

size_t CountedFileWrite (const void* source, size_t elementSize, size_t count, std::FILE* file) noexcept
{
    if (file == nullptr || source == nullptr || elementSize == 0 || count == 0)
        return 0;
    return std::fwrite (source, elementSize, count, file);
}

int CountedFileSeek (std::FILE* file, int64_t offset, int origin) noexcept
{
    if (file == nullptr || (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END))
        return -1;
    return fseeko (file, (off_t) offset, origin) == 0 ? 0 : -1;
}

int64_t CountedFileTell (std::FILE* file) noexcept
{
    if (file == nullptr)
        return -1;
    return (int64_t) ftello (file);
}

int64_t CountedFileOpenCount() noexcept
{
    return openFiles.load (std::memory_order_relaxed);
}

} // namespace NORVELL_VEXEL
