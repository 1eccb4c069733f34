#pragma once

#include "platform/files/PendingFile.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace platform
{
/** A toolkit output stream into a PendingFile, for writers that stream
    (audio files, exported projects): nothing takes the target's place until
    Commit(), and a stream destroyed uncommitted leaves the target as it was. */
class PendingFileStream : public juce::OutputStream
{
public:
    explicit PendingFileStream (const juce::File& target, PendingFile::Placement placement = PendingFile::Placement::replace);

    /** False when the file could not even be begun (see GetError). */
    bool openedOk() const noexcept { return ! file.HasFailed(); }
    /** Every byte written, synced and in place; false with the target untouched otherwise. */
    bool Commit() { return file.Commit(); }
    bool HasFailed() const noexcept { return file.HasFailed(); }
    juce::String GetError() const { return juce::String::fromUTF8 (file.GetError().c_str()); }

    /** A stream that writes into this one, for a writer that takes its
        stream over and deletes it when done (the toolkit's audio writers):
        this stream stays to be committed after the writer has gone. */
    std::unique_ptr<juce::OutputStream> CreateForwarder();

    void flush() override {}
    juce::int64 getPosition() override { return (juce::int64) file.GetPosition(); }
    bool setPosition (juce::int64 position) override { return position >= 0 && file.Seek ((uint64_t) position); }
    bool write (const void* data, size_t size) override { return file.Write (data, size); }

private:
    PendingFile file;
};

} // namespace platform
