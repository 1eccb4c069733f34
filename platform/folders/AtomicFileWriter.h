#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
/** Replaces a file by writing a new one beside it and renaming it over the
    old. Every byte of the write is checked (a short write, a failed flush or
    a failed rename is a failure), so the old file is either replaced whole or
    left as it was, and a failure is never reported as success. */
class AtomicFileWriter
{
public:
    /** Writes `size` bytes as `target`, creating missing parent folders.
        False, with the old file untouched and no temporary file left, when
        any step fails. */
    static bool Replace (const juce::File& target, const void* data, size_t size);
    static bool Replace (const juce::File& target, const juce::String& text);
    /** Writes `size` bytes as `target` only where nothing lies yet: a file, a
        folder or a link that is there (or appears meanwhile) is kept, and the
        write fails. Creates missing parent folders. */
    static bool CreateNew (const juce::File& target, const void* data, size_t size);

    AtomicFileWriter() = delete;
};

} // namespace platform
