/*
 * Loads a plug-in library, runs its opening sequence and keeps its routine table for the caller.
 * Each step of Load depends on the one before, and a failure after dlopen goes through Close,
 * which undoes just the steps that were reached. Routines() dereferences the table pointer, so it
 * may be used only between a successful Load and the next Close.
 */
#include "PlugInLibraryLoader.h"

#include "SharedObjectCheck.h"

#include <dlfcn.h>

namespace vexel_host
{
PlugInLibraryLoader::~PlugInLibraryLoader()
{
    Close();
}

bool PlugInLibraryLoader::Load (const std::string& path, std::string& error)
{
    Close();

    // A bare name would be searched for on the library path; a host loads the file it was given.
    const auto file = path.find ('/') == std::string::npos ? "./" + path : path;
    if (std::string why; ! SharedObjectCheck::IsWhole (file, why))
    {
        error = "cannot load plug-in library '" + path + "': " + why;
        return false;
    }
    // RTLD_NOW resolves the library's functions at once, so a missing one fails here with a
    // message instead of at a later call; RTLD_LOCAL keeps its symbols out of the lookup for
    // libraries loaded afterwards.
    handle = dlopen (file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        const char* why = dlerror();
        error = "cannot load plug-in library '" + path + "': " + (why != nullptr ? why : "unknown error");
        return false;
    }

    const auto find = [&] (const char* name) -> void* {
        void* symbol = dlsym (handle, name);
        if (symbol == nullptr && error.empty())
            error = "'" + path + "' is not a plug-in library: it has no entry point " + name;
        return symbol;
    };
    // The lookups use an empty `error` to mean that all were found so far, so old text from the
    // caller would count as a failure. Only the first missing entry point is named.
    error.clear();
    auto open = reinterpret_cast<PlugInOpenProc> (find ("WinPlugInOpen"));
    auto create = reinterpret_cast<PlugInNewProc> (find ("NewPlugIn"));
    auto describe = reinterpret_cast<PlugInRoutineDescriptorProc> (find ("_PI_GetRoutineDescriptor"));
    closeProc = reinterpret_cast<PlugInCloseProc> (find ("WinPlugInClose"));
    if (! error.empty())
    {
        Close();
        return false;
    }

    const PlugInHostInfo info { sizeof (PlugInHostInfo), PLUGIN_ABI_VERSION, "vexel-host" };
    if (const auto result = open (&info); result != kPlugInOk)
    {
        error = "plug-in library '" + path + "' refused to open (code " + std::to_string (result) + ")";
        Close();
        return false;
    }
    // Set before the plug-in is made, so that a failure from here on also calls the library's
    // close routine; before this point Close only unloads.
    opened = true;

    if (const auto result = create(); result != kPlugInOk)
    {
        error = "plug-in library '" + path + "' made no plug-in (code " + std::to_string (result) + ")";
        Close();
        return false;
    }

    routines = static_cast<const PlugInRoutines*> (describe (kPlugInRoutineTable));
    // A larger table passes, as the fields known here are still within it, but the ABI version
    // must match exactly.
    if (routines == nullptr || routines->structSize < sizeof (PlugInRoutines) || routines->abiVersion != PLUGIN_ABI_VERSION)
    {
        error = "plug-in library '" + path + "' has no routine table this host understands";
        routines = nullptr;
        Close();
        return false;
    }
    return true;
}

// The close routine is code inside the library, so it must run before dlclose, and the pointers
// into the library are dropped with it. A second call finds everything null and does nothing.
void PlugInLibraryLoader::Close()
{
    if (opened && closeProc != nullptr)
        closeProc();
    opened = false;
    routines = nullptr;
    closeProc = nullptr;
    if (handle != nullptr)
    {
        dlclose (handle);
        handle = nullptr;
    }
}

} // namespace vexel_host
