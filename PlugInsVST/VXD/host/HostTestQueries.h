#pragma once

#include <cstdint>

namespace juce
{
class UndoManager;
}

namespace NORVELL_VEXEL
{
class NorvellPresetManager;
class PatternInfoReader;
class VXDParameterHandler;
class VXDPresetChunkManager;

/** The answers to the host stand-in's queries (see kPlugInQueryParameters
    and after): the names and value ranges of the parameters, the library's
    projects, the current song's length, the effects a slot offers, the undo
    history and a parameter's stored value, as the
    text a host shows its user. Message thread. */
class HostTestQueries
{
public:
    /** Any source may be null; what it would give is then left out. */
    HostTestQueries (VXDParameterHandler* parameters, const NorvellPresetManager* library, const PatternInfoReader* patterns,
                     const juce::UndoManager* undo = nullptr) noexcept
        : parameters (parameters), library (library), patterns (patterns), undo (undo)
    {
    }

    /** The stored programs the connections query reads; without them it is not known. */
    HostTestQueries& WithPrograms (VXDPresetChunkManager* programs) noexcept
    {
        chunks = programs;
        return *this;
    }

    /** The answer's whole length, as much of it as fits written to `text`
        (terminated); -1 for a query this does not know or whose words do not fit. */
    int Answer (const int32_t* words, int count, char* text, int capacity) const;

private:
    VXDParameterHandler* parameters;
    const NorvellPresetManager* library;
    const PatternInfoReader* patterns;
    const juce::UndoManager* undo;
    VXDPresetChunkManager* chunks = nullptr;
};

} // namespace NORVELL_VEXEL
