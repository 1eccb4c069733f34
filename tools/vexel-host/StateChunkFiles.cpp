/*
 * Moves a plug-in slot's state between the plug-in and a file, which holds the chunk's bytes as
 * they lay in memory. Saving asks for the type, then the size, then the data, and writes as many
 * bytes as the header in the data gives; loading takes the type from the header in the file. Both
 * fill their Written result only on success and otherwise set the error text.
 */
#include "StateChunkFiles.h"

#include "platform/files/PendingFile.h"
#include "platform/files/RegularFile.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace vexel_host
{
// Only the first %d is replaced: "pad%d.bin" with slot 3 gives "pad3.bin". A pattern without one
// comes back unchanged, so every slot then shares one path.
std::string StateChunkFiles::SlotPath (const std::string& pattern, int slot)
{
    auto path = pattern;
    if (const auto at = path.find ("%d"); at != std::string::npos)
        path.replace (at, 2, std::to_string (slot));
    return path;
}

bool StateChunkFiles::Save (const PlugInRoutines& routines, PlugInProcess* process, const std::string& path, Written& written,
                            std::string& error)
{
    PlugInChunkTypeInfo chunk;
    if (routines.GetChunkTypeCount (process) < 1 || routines.GetChunkTypeInfo (process, 0, &chunk) != kPlugInOk)
    {
        error = "it has no state chunk to save";
        return false;
    }

    int32_t size = 0;
    auto result = routines.GetChunkSize (process, chunk.type, &size);
    // A chunk shorter than its header is refused here, because the header is copied out of the
    // buffer below.
    if (result != kPlugInOk || size < PLUGIN_CHUNK_HEADER_SIZE)
    {
        error = "chunk size refused (code " + std::to_string (result) + ")";
        return false;
    }
    // Whole 32-bit words, rounded up: 21 bytes take (21 + 3) / 4 = 6 words.
    std::vector<uint32_t> buffer ((size_t (size) + 3) / 4);
    result = routines.GetChunk (process, chunk.type, buffer.data(), size);
    PlugInChunkHeader header;
    // The vector starts zeroed, so this copy reads defined bytes even when GetChunk failed; the
    // result is checked before the header is used.
    std::memcpy (&header, buffer.data(), sizeof (header));
    if (result != kPlugInOk)
    {
        error = "chunk refused (code " + std::to_string (result) + ")";
        return false;
    }

    // A new file renamed into place, only over a regular file or at a free name.
    std::string why;
    if (! platform::PendingFile::Replace (path, buffer.data(), header.size, why))
    {
        error = "cannot write state file '" + path + "': " + why;
        return false;
    }
    written = { path, header.size, header.chunkType };
    return true;
}

bool StateChunkFiles::Load (const PlugInRoutines& routines, PlugInProcess* process, const std::string& path, Written& read,
                            std::string& error)
{
    // Only a regular file, never opened by an open that can wait (a pipe in its place).
    std::string bytes, why;
    if (! platform::RegularFile::ReadAll (path, (size_t) maxFileBytes, bytes, why))
    {
        error = "cannot read state file '" + path + "': " + why;
        return false;
    }
    const auto length = (int64_t) bytes.size();
    if (length < PLUGIN_CHUNK_HEADER_SIZE)
    {
        error = "state file '" + path + "' is not a state chunk (" + std::to_string (length) + " bytes)";
        return false;
    }
    std::vector<uint32_t> buffer ((size_t (length) + 3) / 4);
    std::memcpy (buffer.data(), bytes.data(), bytes.size());
    PlugInChunkHeader header;
    std::memcpy (&header, buffer.data(), sizeof (header));
    // The limit given to ReadAll, 67,108,864 bytes, is far below what int32_t holds, which the
    // cast relies on.
    const auto result = routines.SetChunk (process, header.chunkType, buffer.data(), (int32_t) length);
    if (result != kPlugInOk)
    {
        error = "state file '" + path + "' refused by the plug-in (code " + std::to_string (result) + ")";
        return false;
    }
    read = { path, length, header.chunkType };
    return true;
}

} // namespace vexel_host
