#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
/** Replaces a file by writing a new one beside it and renaming it over the
    old (see PendingFile, which does the work). Every byte of the write is
    checked (a short write, a failed flush or a failed rename is a failure),
    so the old file is either replaced whole or left as it was, and a failure
    is never reported as success. Only a regular file or a free name is
    written: a folder, a named pipe or a device at the target is kept. */
class AtomicFileWriter
{
public:
    /** Writes `size` bytes as `target`, creating missing parent folders.
        False, with the old file untouched and no temporary file left, when
        any step fails; `error` (when given) then says why. */
    static bool Replace (const juce::File& target, const void* data, size_t size, juce::String* error = nullptr);
    static bool Replace (const juce::File& target, const juce::String& text, juce::String* error = nullptr);
    /** Writes `size` bytes as `target` only where nothing lies yet: a file, a
        folder or a link that is there (or appears meanwhile) is kept, and the
        write fails. Creates missing parent folders. */
    static bool CreateNew (const juce::File& target, const void* data, size_t size, juce::String* error = nullptr);
    /** `source` (read only when it is a regular file) written as `target`,
        replacing a regular file there. */
    static bool Copy (const juce::File& source, const juce::File& target, juce::String* error = nullptr);

    AtomicFileWriter() = delete;
};

} // namespace platform
