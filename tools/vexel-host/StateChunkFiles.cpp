#include "StateChunkFiles.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace vexel_host
{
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
    if (result != kPlugInOk || size < PLUGIN_CHUNK_HEADER_SIZE)
    {
        error = "chunk size refused (code " + std::to_string (result) + ")";
        return false;
    }
    std::vector<uint32_t> buffer ((size_t (size) + 3) / 4);
    result = routines.GetChunk (process, chunk.type, buffer.data(), size);
    PlugInChunkHeader header;
    std::memcpy (&header, buffer.data(), sizeof (header));
    if (result != kPlugInOk)
    {
        error = "chunk refused (code " + std::to_string (result) + ")";
        return false;
    }

    const auto temporary = path + ".part";
    {
        std::ofstream file (temporary, std::ios::binary | std::ios::trunc);
        file.write (reinterpret_cast<const char*> (buffer.data()), header.size);
        file.flush();
        if (! file)
        {
            std::remove (temporary.c_str());
            error = "cannot write state file '" + path + "'";
            return false;
        }
    }
    if (std::rename (temporary.c_str(), path.c_str()) != 0)
    {
        std::remove (temporary.c_str());
        error = "cannot put state file '" + path + "' in place";
        return false;
    }
    written = { path, header.size, header.chunkType };
    return true;
}

bool StateChunkFiles::Load (const PlugInRoutines& routines, PlugInProcess* process, const std::string& path, Written& read,
                            std::string& error)
{
    std::ifstream file (path, std::ios::binary);
    if (! file)
    {
        error = "cannot read state file '" + path + "'";
        return false;
    }
    file.seekg (0, std::ios::end);
    const auto length = (int64_t) file.tellg();
    file.seekg (0);
    if (length < PLUGIN_CHUNK_HEADER_SIZE || length > maxFileBytes)
    {
        error = "state file '" + path + "' is not a state chunk (" + std::to_string (length) + " bytes)";
        return false;
    }
    std::vector<uint32_t> buffer ((size_t (length) + 3) / 4);
    file.read (reinterpret_cast<char*> (buffer.data()), length);
    if (! file)
    {
        error = "cannot read state file '" + path + "'";
        return false;
    }
    PlugInChunkHeader header;
    std::memcpy (&header, buffer.data(), sizeof (header));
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
