/*
 * Gives PendingFile an interface of JUCE types: paths and text go in as UTF-8, and the reason for
 * a failure comes back through an optional string.
 */
#include "AtomicFileWriter.h"

#include "platform/files/PendingFile.h"

#include <cstring>

namespace platform
{
namespace
{
// On success the caller's error is emptied, so an old message does not linger and the reason
// passed in is ignored.
bool Done (bool ok, const std::string& why, juce::String* error)
{
    if (error != nullptr)
        *error = ok ? juce::String() : juce::String::fromUTF8 (why.c_str());
    return ok;
}

std::string PathOf (const juce::File& file)
{
    // An unset file becomes an empty path, which PendingFile refuses with a reason of its own.
    return file == juce::File() ? std::string() : file.getFullPathName().toStdString();
}
} // namespace

bool AtomicFileWriter::Replace (const juce::File& target, const void* data, size_t size, juce::String* error)
{
    std::string why;
    const bool ok = (size == 0 || data != nullptr) && PendingFile::Replace (PathOf (target), data, size, why);
    // The reason is still empty when null data with a size above 0 stopped the call before
    // PendingFile ran, so a text is supplied here.
    return Done (ok, why.empty() ? std::string ("nothing to write") : why, error);
}

bool AtomicFileWriter::CreateNew (const juce::File& target, const void* data, size_t size, juce::String* error)
{
    std::string why;
    const bool ok = (size == 0 || data != nullptr) && PendingFile::CreateNew (PathOf (target), data, size, why);
    return Done (ok, why.empty() ? std::string ("nothing to write") : why, error);
}

bool AtomicFileWriter::Replace (const juce::File& target, const juce::String& text, juce::String* error)
{
    const auto utf8 = text.toRawUTF8();
    // The length leaves out the terminating zero, so only the text's bytes are written; empty text
    // gives an empty file.
    return Replace (target, utf8, std::strlen (utf8), error);
}

bool AtomicFileWriter::Copy (const juce::File& source, const juce::File& target, juce::String* error)
{
    std::string why;
    const bool ok = PendingFile::Copy (PathOf (source), PathOf (target), PendingFile::Placement::replace, why);
    return Done (ok, why, error);
}

} // namespace platform
