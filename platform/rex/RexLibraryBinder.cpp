/*
 * Loads the REX decoder from a shared object and forwards calls to its C functions. Load opens the
 * file, looks up the entry points and calls the library's own "Open"; Unload undoes this in
 * reverse. Between calls, a non-null module means that the whole entry table is filled and the
 * library is open, so the forwarding methods test only module. They take no lock, so an Unload
 * must not run beside them.
 */
#include "RexLibraryBinder.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <utility>

namespace platform
{
namespace
{
// Function is deduced from the field in Entries. dlsym gives only an address, so nothing checks
// the signature: the field's type must match the exported function.
template <typename Function>
bool Bind (void* module, const char* name, Function& target)
{
    target = reinterpret_cast<Function> (dlsym (module, name));
    return target != nullptr;
}
} // namespace

RexLibraryBinder::RexLibraryBinder (std::string sharedObjectPath) : path (std::move (sharedObjectPath)) {}

RexLibraryBinder::~RexLibraryBinder()
{
    Unload();
}

int RexLibraryBinder::Load()
{
    if (module != nullptr)
        return ok;
    // Looking for the file first tells a missing library (notFound) from one that is there but
    // cannot be loaded (unableToLoad).
    struct stat status {};
    if (path.empty() || stat (path.c_str(), &status) != 0)
        return notFound;
    // RTLD_NOW resolves the functions the library needs here, so a missing one fails the load and
    // not a later call. RTLD_LOCAL keeps names as common as "Open" and "Close" out of the symbol
    // lookup of libraries loaded later.
    module = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return unableToLoad;
    // Filled apart from the member, so a failed load leaves entries untouched. The chain stops at
    // the first name not found.
    Entries bound {};
    const bool all = Bind (module, "Open", bound.open) && Bind (module, "Close", bound.close)
                     && Bind (module, "REXCreate", bound.create) && Bind (module, "REXDelete", bound.destroy)
                     && Bind (module, "REXGetInfo", bound.getInfo) && Bind (module, "REXGetInfoFromBuffer", bound.getInfoFromBuffer)
                     && Bind (module, "REXGetCreatorInfo", bound.getCreatorInfo) && Bind (module, "REXGetSliceInfo", bound.getSliceInfo)
                     && Bind (module, "REXSetOutputSampleRate", bound.setOutputSampleRate)
                     && Bind (module, "REXRenderSlice", bound.renderSlice) && Bind (module, "REXStartPreview", bound.startPreview)
                     && Bind (module, "REXStopPreview", bound.stopPreview)
                     && Bind (module, "REXRenderPreviewBatch", bound.renderPreviewBatch)
                     && Bind (module, "REXSetPreviewTempo", bound.setPreviewTempo);
    // A library without every entry point predates the ones this program calls.
    const int opened = all ? bound.open() : tooOld;
    // Any result but ok closes the module again, so that Load can be retried. A code from "Open"
    // itself, such as 104 (tooNew), goes to the caller unchanged.
    if (opened != ok)
    {
        dlclose (module);
        module = nullptr;
        return opened;
    }
    entries = bound;
    return ok;
}

void RexLibraryBinder::Unload()
{
    if (module == nullptr)
        return;
    // The library's close function lies in the module, so it must run before dlclose unmaps it.
    entries.close();
    dlclose (module);
    module = nullptr;
    entries = {};
}

// With no module loaded, the handle is not written.
int RexLibraryBinder::Create (Handle* handle, const void* bytes, int32_t byteCount)
{
    return module != nullptr ? entries.create (handle, bytes, byteCount) : unableToLoad;
}

void RexLibraryBinder::Delete (Handle* handle)
{
    if (module != nullptr)
        entries.destroy (handle);
}

int RexLibraryBinder::GetInfo (Handle handle, int32_t infoSize, RexInfo* info)
{
    return module != nullptr ? entries.getInfo (handle, infoSize, info) : unableToLoad;
}

int RexLibraryBinder::GetCreatorInfo (Handle handle, int32_t areaSize, void* area)
{
    return module != nullptr ? entries.getCreatorInfo (handle, areaSize, area) : unableToLoad;
}

int RexLibraryBinder::GetSliceInfo (Handle handle, int32_t slice, int32_t infoSize, RexSliceInfo* info)
{
    return module != nullptr ? entries.getSliceInfo (handle, slice, infoSize, info) : unableToLoad;
}

int RexLibraryBinder::SetOutputSampleRate (Handle handle, int32_t rate)
{
    return module != nullptr ? entries.setOutputSampleRate (handle, rate) : unableToLoad;
}

int RexLibraryBinder::RenderSlice (Handle handle, int32_t slice, int32_t frames, float* outputs[2])
{
    return module != nullptr ? entries.renderSlice (handle, slice, frames, outputs) : unableToLoad;
}

} // namespace platform
