/*
 * Takes an exclusive flock without waiting and holds it through the open descriptor.
 */
#include "SingleInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform
{
SingleInstanceLock::SingleInstanceLock (const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    // O_CLOEXEC keeps a program executed from this process from inheriting the descriptor and,
    // with it, the lock.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (::flock (fd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close (fd);
        return;
    }
    descriptor = fd;
}

SingleInstanceLock::~SingleInstanceLock()
{
    if (descriptor >= 0)
        ::close (descriptor); // releases the lock
}

} // namespace platform
