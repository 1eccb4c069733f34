#pragma once

#include <string>

namespace vexel_host
{
/** Whether a file is a whole ELF shared object of this machine, read before
    it is handed to dlopen: the loader maps the file's segments, and a page
    of a segment that lies past the end of a cut file kills the process
    (SIGBUS) when it is first touched. */
class SharedObjectCheck
{
public:
    /** True for a regular file whose ELF header names a shared object of this
        machine's class, byte order and architecture, and whose program
        header table, section header table and segments all lie within the
        file; otherwise false and why. */
    static bool IsWhole (const std::string& path, std::string& why);

    SharedObjectCheck() = delete;
};

} // namespace vexel_host
