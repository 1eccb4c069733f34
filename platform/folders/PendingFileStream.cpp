#include "PendingFileStream.h"

namespace platform
{
PendingFileStream::PendingFileStream (const juce::File& target, PendingFile::Placement placement)
    : file (target == juce::File() ? std::string() : target.getFullPathName().toStdString(), placement)
{
}

} // namespace platform
