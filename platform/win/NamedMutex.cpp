/*
 * Keeps one table from names to recursive mutexes; the constructor finds or creates the entry for
 * its name under the table's lock, and the locking calls then go straight to the shared mutex.
 */
#include "NamedMutex.h"

#include <map>

namespace platform
{
namespace
{
struct NameTable
{
    std::mutex lock;
    std::map<std::string, std::weak_ptr<std::recursive_mutex>> mutexes;
};

NameTable& nameTable()
{
    static NameTable table;
    return table;
}
} // namespace

NamedMutex::NamedMutex (const std::string& mutexName) : name (mutexName)
{
    auto& table = nameTable();
    std::lock_guard<std::mutex> guard (table.lock);
    // The table holds weak references, so a mutex dies with its last NamedMutex; the expired entry
    // stays and is refilled by the next user of that name.
    auto& entry = table.mutexes[name];
    shared = entry.lock();
    if (shared == nullptr)
    {
        // Recursive like the platform's: the owning thread may take it again.
        shared = std::make_shared<std::recursive_mutex>();
        entry = shared;
    }
}

void NamedMutex::Lock()    { shared->lock(); }
void NamedMutex::Unlock()  { shared->unlock(); }
bool NamedMutex::TryLock() { return shared->try_lock(); }

} // namespace platform
