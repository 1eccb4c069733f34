#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
/** A toolkit input stream over a file opened through RegularFile: only a
    regular file is opened, and opening never waits (a named pipe or a
    device in a file's place is refused). Used wherever the plug-in reads a
    file of its own or of the user's. */
class RegularFileInputStream : public juce::InputStream
{
public:
    explicit RegularFileInputStream (const juce::File& file);
    ~RegularFileInputStream() override;

    RegularFileInputStream (const RegularFileInputStream&) = delete;
    RegularFileInputStream& operator= (const RegularFileInputStream&) = delete;

    bool openedOk() const noexcept { return descriptor >= 0; }
    /** Why the file could not be opened or read ("it is a named pipe", ...). */
    const juce::String& GetError() const noexcept { return error; }
    const juce::File& getFile() const noexcept { return file; }

    juce::int64 getTotalLength() override;
    bool isExhausted() override;
    int read (void* destination, int maxBytesToRead) override;
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override;

    /** The whole file into `bytes`, read to its end; false with `error` set
        when it cannot be opened or read, or holds more than `maxBytes`. */
    static bool ReadWhole (const juce::File& file, size_t maxBytes, juce::MemoryBlock& bytes, juce::String* error = nullptr);

private:
    juce::File file;
    juce::String error;
    int descriptor = -1;
    juce::int64 position = 0;
    bool failed = false;
};

} // namespace platform
