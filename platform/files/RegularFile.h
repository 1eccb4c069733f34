#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace platform
{
/** The one way a file of ours is opened for reading: only when it is a
    regular file, and never by an open that can wait. A named pipe, a device,
    a socket or a folder where a file should be is refused before anything is
    opened, and one put in its place between the look and the open is
    refused too (the open does not block, and what was opened is looked at
    again). No toolkit: the host stand-in reads its files through it too. */
class RegularFile
{
public:
    /** A descriptor open for reading (close-on-exec, reads that block as
        usual), or -1 with `error` saying why. The caller closes it. */
    static int Open (const std::string& path, std::string& error);

    /** The same as a stdio stream ("rb"); null with `error` set. */
    static std::FILE* OpenStdio (const std::string& path, std::string& error);

    /** The whole file, read to its end (the size the system tells is not
        trusted: a file may grow, or tell 0). False with `error` set when it
        cannot be opened, cannot be read or holds more than `maxBytes`. */
    static bool ReadAll (const std::string& path, size_t maxBytes, std::string& bytes, std::string& error);

    /** True when `path`, its links followed, names a regular file. */
    static bool IsRegular (const std::string& path) noexcept;

    /** Why a path cannot be read as a file ("it does not exist", "it is a
        named pipe", ...); empty when it is a regular file. */
    static std::string DescribeUnreadable (const std::string& path);

    RegularFile() = delete;
};

} // namespace platform
