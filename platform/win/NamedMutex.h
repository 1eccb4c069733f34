#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace platform
{
/** A mutex found by name: every NamedMutex of one name in this process shares
    one underlying mutex, as the platform's named mutexes do. Used to serialise
    creation and deletion of process-wide objects between instances. */
class NamedMutex
{
public:
    explicit NamedMutex (const std::string& name);

    void Lock();
    void Unlock();
    bool TryLock();

    const std::string& GetName() const noexcept { return name; }

private:
    std::string name;
    std::shared_ptr<std::recursive_mutex> shared;
};

/** Holds a NamedMutex for the lifetime of the scope. */
class ScopedNamedLock
{
public:
    explicit ScopedNamedLock (NamedMutex& m) : mutex (m) { mutex.Lock(); }
    ~ScopedNamedLock() { mutex.Unlock(); }

    ScopedNamedLock (const ScopedNamedLock&) = delete;
    ScopedNamedLock& operator= (const ScopedNamedLock&) = delete;

private:
    NamedMutex& mutex;
};

} // namespace platform
