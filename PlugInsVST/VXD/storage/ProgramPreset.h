#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace NORVELL_VEXEL
{
class ConnectionManager;
struct ConnectionEntry;
struct ModuleInstance;

/** What the rest of the plug-in asks of one track program: its track, the
    positions of its modules in the module-graph editor, its stored records,
    its connections, its engine image, and its stored form on a stream. */
class ProgramPreset
{
public:
    virtual ~ProgramPreset() = default;

    /** The track 1 to 16 the program belongs to. */
    virtual int GetTrack() const noexcept = 0;

    virtual void ClearModulePositions() noexcept = 0;
    /** False when the instance had no position. */
    virtual bool RemoveModulePosition (int instance) noexcept = 0;
    /** False when the instance is none of the program's or no position is free. */
    virtual bool SetModulePosition (int instance, int x, int y) noexcept = 0;
    /** -1, -1 and false when the instance has no position. */
    virtual bool GetModulePosition (int instance, int& x, int& y) const noexcept = 0;

    /** The stored record of an instance 0 to 1152 and its length in words;
        null (length 0) above 1152 and for instances without a record. */
    virtual int16_t* GetRecord (int instance, int& lengthWords) noexcept = 0;

    virtual int GetConnectionCount() const noexcept = 0;
    /** The connection entries of the engine image (room for 80). */
    virtual ConnectionEntry* GetEngineConnections() noexcept = 0;
    virtual ConnectionManager& GetConnectionManager() noexcept = 0;
    /** The engine record of an instance 0 to 1152; null for others. */
    virtual ModuleInstance* GetEngineRecord (int instance) noexcept = 0;

    /** Reads the program from its blob on the stream (its length first, as a
        32-bit integer), or becomes the built-in program without one. 0, or
        negative when the stream held no readable program. */
    virtual int Read (juce::InputStream* stream) = 0;
    /** Writes the blob's length and the blob; 0, or -1 when the stream refused it. */
    virtual int Write (juce::OutputStream& stream) = 0;
};

} // namespace NORVELL_VEXEL
