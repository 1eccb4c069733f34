#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace NORVELL_VEXEL
{
/** Small stdio file layer of the audio-file, streaming and storage code that
    keeps a process-wide count of the files it has open. Paths are UTF-8;
    offsets are 64-bit, so files past 2 GB seek correctly. Every function takes
    a null handle (and null buffers) without harm. */

/** Opens `utf8Path` with the stdio `mode`; null on failure. */
std::FILE* CountedFileOpen (const char* utf8Path, const char* mode) noexcept;
/** Closes a handle from CountedFileOpen; 0 on success, EOF on failure or a null handle. */
int CountedFileClose (std::FILE* file) noexcept;
bool CountedFileIsOpen (const std::FILE* file) noexcept;
/** Reads up to `count` elements of `elementSize` bytes; returns the elements read. */
size_t CountedFileRead (void* destination, size_t elementSize, size_t count, std::FILE* file) noexcept;
/** Writes `count` elements of `elementSize` bytes; returns the elements written. */
size_t CountedFileWrite (const void* source, size_t elementSize, size_t count, std::FILE* file) noexcept;
/** Seeks by a 64-bit offset from SEEK_SET, SEEK_CUR or SEEK_END; 0 on success, -1 otherwise. */
int CountedFileSeek (std::FILE* file, int64_t offset, int origin) noexcept;
/** The 64-bit position, or -1. */
int64_t CountedFileTell (std::FILE* file) noexcept;
/** Files opened through CountedFileOpen and not yet closed, process-wide. */
int64_t CountedFileOpenCount() noexcept;

} // namespace NORVELL_VEXEL
