#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace NORVELL_VEXEL
{
/** The built-in default project's data part as the build compressed it
    (tools/vexel-default-project): its distinct pieces, each by the size,
    Adler-32 and CRC-32 of the bytes it stands for, so that a start writes
    the default project without compressing it. */
class EmbeddedDefaultProject
{
public:
    struct Piece
    {
        uint64_t size;
        uint32_t adler;
        uint32_t crc;
        const uint8_t* data; // the compressed piece
        size_t compressedSize;
    };

    static std::span<const Piece> GetPieces() noexcept;

    EmbeddedDefaultProject() = delete;
};

} // namespace NORVELL_VEXEL
