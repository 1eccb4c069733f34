/*
 * Connects JUCE output streams to a PendingFile, with a forwarder whose deletion leaves the file
 * open for a later Commit.
 */
#include "PendingFileStream.h"

namespace platform
{
namespace
{
class Forwarder final : public juce::OutputStream
{
public:
    explicit Forwarder (juce::OutputStream& into) : target (into) {}
    void flush() override { target.flush(); }
    bool setPosition (juce::int64 position) override { return target.setPosition (position); }
    juce::int64 getPosition() override { return target.getPosition(); }
    bool write (const void* data, size_t size) override { return target.write (data, size); }

private:
    // Held by reference and not owned, so the PendingFileStream must outlive each forwarder made
    // from it.
    juce::OutputStream& target;
};
} // namespace

std::unique_ptr<juce::OutputStream> PendingFileStream::CreateForwarder()
{
    return std::make_unique<Forwarder> (*this);
}

// An unset file is passed on as an empty path, which leaves the stream failed from the start;
// openedOk tells.
PendingFileStream::PendingFileStream (const juce::File& target, PendingFile::Placement placement)
    : file (target == juce::File() ? std::string() : target.getFullPathName().toStdString(), placement)
{
}

} // namespace platform
