#pragma once

#include "platform/rtas/PlugInHostInterface.h"

#include <cstdint>
#include <string>

namespace vexel_host
{
/** A slot's state chunk kept in a file, as a host keeps it with its
    document: the whole chunk, its header included. */
class StateChunkFiles
{
public:
    /** What a state file held, or what was written to one. */
    struct Written
    {
        std::string path;
        int64_t bytes = 0;
        PlugInOSType type = 0;
    };

    /** `pattern` with %d replaced by the slot number. */
    static std::string SlotPath (const std::string& pattern, int slot);

    /** Writes the slot's first chunk type through a new file renamed over
        `path`; false with the reason, the old file left as it was. */
    static bool Save (const PlugInRoutines& routines, PlugInProcess* process, const std::string& path, Written& written,
                      std::string& error);
    /** Gives the slot the chunk in `path`; false with the reason. */
    static bool Load (const PlugInRoutines& routines, PlugInProcess* process, const std::string& path, Written& read,
                      std::string& error);

    /** Larger files are not state chunks. */
    static constexpr int64_t maxFileBytes = int64_t (64) << 20;

    StateChunkFiles() = delete;
};

} // namespace vexel_host
