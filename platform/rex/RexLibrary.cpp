#include "RexLibrary.h"

#include "MissingRexLibrary.h"
#include "RexLibraryBinder.h"

#include <atomic>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace platform
{
namespace
{
// Atomic because Get and Set use it without defaultMutex, which guards the two variables below it.
std::atomic<RexLibrary*> chosen { nullptr };
std::mutex defaultMutex;
std::string searchFolder;
std::unique_ptr<RexLibraryBinder> installed;
} // namespace

int RexLibrary::Acquire()
{
    const std::lock_guard<std::mutex> lock (useMutex);
    if (useCount == 0)
    {
        // Runs under useMutex, so a second user waits for the result. After a failure the count
        // stays 0 and the next Acquire tries again.
        const int result = Load();
        if (result != ok)
            return result;
    }
    ++useCount;
    return ok;
}

void RexLibrary::Release()
{
    const std::lock_guard<std::mutex> lock (useMutex);
    if (useCount == 0)
        return;
    if (--useCount == 0)
        Unload();
}

int RexLibrary::GetUseCount() const
{
    const std::lock_guard<std::mutex> lock (useMutex);
    return useCount;
}

RexLibrary& RexLibrary::Get()
{
    if (auto* set = chosen.load())
        return *set;
    const std::lock_guard<std::mutex> lock (defaultMutex);
    // While no binder exists the file is looked for on each call, so a library installed later is
    // found without a restart.
    if (installed == nullptr && ! searchFolder.empty())
    {
        const std::string path = searchFolder + "/" + sharedObjectName;
        struct stat status {};
        if (stat (path.c_str(), &status) == 0)
            installed = std::make_unique<RexLibraryBinder> (path);
    }
    if (installed != nullptr)
        return *installed;
    static MissingRexLibrary missing;
    return missing;
}

void RexLibrary::Set (RexLibrary* library) noexcept
{
    chosen.store (library);
}

// Null counts as an empty folder, which stops the search. GetUseCount takes useMutex while
// defaultMutex is held, so code that holds useMutex must not call this.
void RexLibrary::SetSearchFolder (const char* folder)
{
    const std::lock_guard<std::mutex> lock (defaultMutex);
    const std::string fresh = folder != nullptr ? folder : "";
    if (fresh != searchFolder)
    {
        searchFolder = fresh;
        // A library still in use stays where it is; a fresh look finds the new one.
        if (installed != nullptr && installed->GetUseCount() == 0)
            installed.reset();
    }
}

} // namespace platform
