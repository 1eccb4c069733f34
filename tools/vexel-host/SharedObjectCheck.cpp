/*
 * Checks an ELF file on disk without mapping it: opens it, reads its header, then tests the tables
 * and segments the header leads to against the file's size. The expected machine, byte order and
 * class are fixed at compile time from the host's own build. The checks run in order, since each
 * makes the fields read by the next one meaningful, and the first to fail sets the reason.
 */
#include "SharedObjectCheck.h"

#include "platform/files/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vexel_host
{
namespace
{
#if defined(__x86_64__)
constexpr int hostMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int hostMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr int hostMachine = EM_386;
#elif defined(__arm__)
constexpr int hostMachine = EM_ARM;
#else
constexpr int hostMachine = -1; // not checked
#endif

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char hostByteOrder = ELFDATA2LSB;
#else
constexpr unsigned char hostByteOrder = ELFDATA2MSB;
#endif

constexpr unsigned char hostClass = sizeof (void*) == 8 ? ELFCLASS64 : ELFCLASS32;

/** A table of `count` entries of `entrySize` bytes at `offset` lies within `fileSize`. */
bool TableFits (uint64_t offset, uint64_t count, uint64_t entrySize, uint64_t fileSize)
{
    // Dividing the room left, instead of multiplying first, keeps huge values in a damaged header
    // from wrapping round. With 1000 bytes, offset 900 and 56-byte entries, 100 / 56 is 1, so two
    // entries are refused.
    if (offset > fileSize || (entrySize != 0 && count > (fileSize - offset) / entrySize))
        return false;
    return offset + count * entrySize <= fileSize;
}

// Owns the descriptor for one check and closes it on every return path; copying is deleted, as two
// owners would close it twice.
class OpenFile
{
public:
    // Only a regular file is opened, and never by an open that can wait (a pipe in the library's place).
    explicit OpenFile (const std::string& path, std::string& why) : descriptor (platform::RegularFile::Open (path, why)) {}
    ~OpenFile()
    {
        if (descriptor >= 0)
            ::close (descriptor);
    }
    OpenFile (const OpenFile&) = delete;
    OpenFile& operator= (const OpenFile&) = delete;

    bool IsOpen() const noexcept { return descriptor >= 0; }
    int Get() const noexcept { return descriptor; }

    bool ReadAt (uint64_t offset, void* destination, size_t bytes) const
    {
        // A short read counts as a failure, so a half-filled struct is not taken for a header.
        return ::pread (descriptor, destination, bytes, (off_t) offset) == (ssize_t) bytes;
    }

private:
    int descriptor;
};
} // namespace

bool SharedObjectCheck::IsWhole (const std::string& path, std::string& why)
{
    const OpenFile file (path, why);
    if (! file.IsOpen())
        return false;
    struct stat info {};
    // The size comes from the open descriptor, so it belongs to the same file the reads go to.
    if (::fstat (file.Get(), &info) != 0 || ! S_ISREG (info.st_mode))
    {
        why = "not a regular file";
        return false;
    }
    const auto size = (uint64_t) info.st_size;

    ElfW (Ehdr) header {};
    if (size < sizeof (header) || ! file.ReadAt (0, &header, sizeof (header)))
    {
        why = "too short for an ELF header (" + std::to_string (size) + " bytes)";
        return false;
    }
    if (std::memcmp (header.e_ident, ELFMAG, SELFMAG) != 0)
    {
        why = "not an ELF file";
        return false;
    }
    // ElfW lays the header out for the host's own class, so the class must match before the fields
    // behind e_ident are used. A negative hostMachine skips the architecture.
    if (header.e_ident[EI_CLASS] != hostClass || header.e_ident[EI_DATA] != hostByteOrder
        || (hostMachine >= 0 && header.e_machine != hostMachine))
    {
        why = "an ELF file for another kind of machine";
        return false;
    }
    if (header.e_type != ET_DYN)
    {
        why = "not a shared object";
        return false;
    }

    // The entries are read straight into an array of Phdr, so the file's entry size must be
    // exactly that struct's.
    if (header.e_phnum == 0 || header.e_phentsize != sizeof (ElfW (Phdr))
        || ! TableFits (header.e_phoff, header.e_phnum, header.e_phentsize, size))
    {
        why = "its program header table is missing or runs past the end of the file (cut short?)";
        return false;
    }
    std::vector<ElfW (Phdr)> segments (header.e_phnum);
    if (! file.ReadAt (header.e_phoff, segments.data(), segments.size() * sizeof (ElfW (Phdr))))
    {
        why = "its program header table cannot be read";
        return false;
    }
    // A segment with no bytes in the file, such as purely zero-filled memory, has nothing that
    // could be cut off.
    for (const auto& segment : segments)
        if (segment.p_filesz > 0 && ! TableFits (segment.p_offset, 1, segment.p_filesz, size))
        {
            why = "a segment runs past the end of the file (cut short?)";
            return false;
        }

    // Offset 0 means the file has no section table, which is allowed. Otherwise entry 0 is read
    // first, because it may hold the count.
    if (header.e_shoff != 0)
    {
        uint64_t sections = header.e_shnum;
        ElfW (Shdr) first {};
        if (header.e_shentsize != sizeof (ElfW (Shdr)) || ! TableFits (header.e_shoff, 1, sizeof (first), size)
            || ! file.ReadAt (header.e_shoff, &first, sizeof (first)))
        {
            why = "its section header table runs past the end of the file (cut short?)";
            return false;
        }
        if (sections == 0) // more sections than the header counts: section 0 holds the count
            sections = first.sh_size;
        if (! TableFits (header.e_shoff, sections, sizeof (ElfW (Shdr)), size))
        {
            why = "its section header table runs past the end of the file (cut short?)";
            return false;
        }
    }
    return true;
}

} // namespace vexel_host
