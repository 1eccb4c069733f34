/*
 * Wraps a POSIX descriptor as a toolkit stream and builds a bounded whole-file read on top of it.
 * The constructor either gets a descriptor or records an error; a later read error sets `failed`,
 * after which reads return 0 and the stream counts as exhausted. The descriptor's own offset and
 * `position` move together in read() and setPosition().
 */
#include "RegularFileInputStream.h"

#include "platform/files/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
RegularFileInputStream::RegularFileInputStream (const juce::File& source) : file (source)
{
    std::string why;
    descriptor = source == juce::File() ? -1 : RegularFile::Open (source.getFullPathName().toStdString(), why);
    if (descriptor < 0)
        error = source == juce::File() ? juce::String ("no file is named") : juce::String::fromUTF8 (why.c_str());
}

RegularFileInputStream::~RegularFileInputStream()
{
    if (descriptor >= 0)
        ::close (descriptor);
}

juce::int64 RegularFileInputStream::getTotalLength()
{
    struct stat st {};
    // The size is asked for anew on each call, so a file that grows while open is seen at its
    // current length.
    return descriptor >= 0 && ::fstat (descriptor, &st) == 0 ? (juce::int64) st.st_size : -1;
}

bool RegularFileInputStream::isExhausted()
{
    return failed || descriptor < 0 || position >= getTotalLength();
}

int RegularFileInputStream::read (void* destination, int maxBytesToRead)
{
    if (descriptor < 0 || failed || destination == nullptr || maxBytesToRead <= 0)
        return 0;
    int total = 0;
    auto* bytes = static_cast<char*> (destination);
    // The system may deliver fewer bytes than asked, so this loops until the request is filled,
    // the end is reached or an error comes. ReadWhole relies on that.
    while (total < maxBytesToRead)
    {
        const ssize_t got = ::read (descriptor, bytes + total, (size_t) (maxBytesToRead - total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            // Bytes that arrived before the error are still counted and returned; the failure
            // shows in the flag and the error text.
            failed = true;
            error = juce::String::fromUTF8 (std::strerror (errno));
            break;
        }
        if (got == 0)
            break;
        total += (int) got;
    }
    position += total;
    return total;
}

bool RegularFileInputStream::setPosition (juce::int64 newPosition)
{
    if (descriptor < 0 || newPosition < 0)
        return false;
    if (newPosition == position)
        return true;
    if (::lseek (descriptor, (off_t) newPosition, SEEK_SET) < 0)
        return false;
    position = newPosition;
    return true;
}

bool RegularFileInputStream::ReadWhole (const juce::File& source, size_t maxBytes, juce::MemoryBlock& bytes, juce::String* error)
{
    bytes.reset();
    RegularFileInputStream in (source);
    juce::String why = in.GetError();
    bool ok = in.openedOk();
    // Read to the end, whatever size the system tells (a device tells 0, a growing file too little).
    constexpr int pieceBytes = 64 * 1024;
    while (ok)
    {
        const size_t at = bytes.getSize();
        // Asks for one byte more than the limit leaves: with maxBytes 100, a 100-byte file gives
        // 100 of 101 and ends, while a longer one gives 101 and is refused.
        const int piece = (int) std::min<size_t> ((size_t) pieceBytes, maxBytes - std::min (maxBytes, at) + 1);
        bytes.setSize (at + (size_t) piece);
        const int got = in.read (static_cast<char*> (bytes.getData()) + at, piece);
        bytes.setSize (at + (size_t) std::max (got, 0));
        if (in.failed)
        {
            why = in.GetError();
            ok = false;
        }
        else if (bytes.getSize() > maxBytes)
        {
            why = "it is larger than " + juce::String ((juce::int64) maxBytes) + " bytes";
            ok = false;
        }
        else if (got < piece)
        {
            // read() comes up short without failing only at the end of the file.
            break;
        }
    }
    if (! ok)
        bytes.reset();
    if (error != nullptr)
        *error = ok ? juce::String() : why;
    return ok;
}

} // namespace platform
