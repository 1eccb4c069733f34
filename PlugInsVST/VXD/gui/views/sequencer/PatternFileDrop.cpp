/*
 * Sorts a drop by its first path. The name test runs first, so a REX extension decides without the
 * file being opened; for other paths the content is checked.
 */
#include "PatternFileDrop.h"

#include "platform/files/RegularFile.h"

#include <cstring>

namespace NORVELL_VEXEL
{
bool PatternFileDrop::IsRexName (const juce::String& path)
{
    const juce::String extension = juce::File (path).getFileExtension();
    for (const char* rex : { ".rex", ".rx2", ".rcy" })
        if (extension.equalsIgnoreCase (rex))
            return true;
    return false;
}

bool PatternFileDrop::IsMidiFile (const juce::String& path)
{
    std::string error;
    std::FILE* file = platform::RegularFile::OpenStdio (path.toStdString(), error);
    if (file == nullptr)
        return false;
    char header[4] = {};
    const size_t read = std::fread (header, 1, sizeof (header), file);
    std::fclose (file);
    // A file shorter than four bytes fails the length test; memcmp compares by count because
    // header has no terminating zero.
    return read == sizeof (header) && std::memcmp (header, "MThd", sizeof (header)) == 0;
}

PatternFileDrop::Kind PatternFileDrop::Classify (const juce::StringArray& files)
{
    if (files.isEmpty())
        return Kind::none;
    const juce::String& first = files[0];
    if (IsRexName (first))
        return Kind::rex;
    return IsMidiFile (first) ? Kind::midi : Kind::refused;
}

} // namespace NORVELL_VEXEL
