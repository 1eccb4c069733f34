#pragma once

#include <cstddef>

namespace NORVELL_VEXEL
{
/** Where each module instance 0 to 1152 of a track program keeps its stored
    record in the program's stored image (69,460 bytes): a fixed place of the
    size of its kind's record. The Connections instance (51) has no place of
    its own and the graph positions (54) have an area that holds no record. */
struct ProgramRecordLayout
{
    static constexpr int instanceCount = 1153;
    static constexpr int lastInstance = 1152;
    static constexpr int connectionsInstance = 51;
    static constexpr int positionsInstance = 54;
    static constexpr size_t imageBytes = 69460;
    static constexpr size_t positionsOffset = 1818;
    static constexpr size_t positionsBytes = 202;

    /** True for the instances that have a record of their own. */
    static bool HasRecord (int instance) noexcept;
    /** Bytes of the instance's record; 0 for instances without one. */
    static int GetRecordBytes (int instance) noexcept;
    /** Byte offset of the instance's record (or area) in the image; 0 outside 0 to 1152. */
    static size_t GetOffset (int instance) noexcept;

    ProgramRecordLayout() = delete;
};

} // namespace NORVELL_VEXEL
