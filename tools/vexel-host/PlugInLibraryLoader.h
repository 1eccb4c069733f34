#pragma once

#include "platform/rtas/PlugInHostInterface.h"

#include <string>

namespace vexel_host
{
/** A plug-in shared library loaded with dlopen and opened through its entry
    points: WinPlugInOpen, NewPlugIn, then the routine table from
    _PI_GetRoutineDescriptor. Closing calls WinPlugInClose and unloads it. */
class PlugInLibraryLoader
{
public:
    PlugInLibraryLoader() = default;
    ~PlugInLibraryLoader();

    PlugInLibraryLoader (const PlugInLibraryLoader&) = delete;
    PlugInLibraryLoader& operator= (const PlugInLibraryLoader&) = delete;

    /** False with a message when the file is not a plug-in library we can use. */
    bool Load (const std::string& path, std::string& error);
    void Close();

    const PlugInRoutines& Routines() const noexcept { return *routines; }

private:
    void* handle = nullptr;
    bool opened = false;
    PlugInCloseProc closeProc = nullptr;
    const PlugInRoutines* routines = nullptr;
};

} // namespace vexel_host
