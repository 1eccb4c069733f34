/*
 * Writes the fixed parts of a stored program: the head, and the three-word headers in front of the
 * connection and position lists. The caller writes the entries right after a header, so the count
 * it passes must match what follows.
 */
#include "ProgramBlob.h"

#include "BlobWriter.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleKindTable.h"

#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
bool WriteListHeader (BlobWriter& writer, int kind, int lengthWords) noexcept
{
    const int level = programLevel;
    writer.PutWord ((ModuleKindTable::GetVersion (kind) << 8) | level);
    writer.PutWord (kind << 8);
    return writer.PutWord (lengthWords);
}
} // namespace

bool ProgramBlob::HasMagic (std::span<const uint8_t> blob) noexcept
{
    return blob.size() >= magicBytes && std::memcmp (blob.data(), magic, magicBytes) == 0;
}

bool ProgramBlob::WriteHead (BlobWriter& writer, uint8_t version) noexcept
{
    writer.PutBytes (magic, magicBytes);
    return writer.PutBytes (&version, 1);
}

bool ProgramBlob::WriteConnectionsHeader (BlobWriter& writer, int count) noexcept
{
    return WriteListHeader (writer, ModuleKinds::connections, 3 + connectionRecordWords * count);
}

bool ProgramBlob::WritePositionsHeader (BlobWriter& writer, int count) noexcept
{
    // Counted in bytes first, 6 of header and 10 per position, then halved: 20 positions give 206
    // / 2 = 103 words.
    return WriteListHeader (writer, ModuleKinds::floatingCoords, (positionEntryBytes * count + 6) / 2);
}

} // namespace NORVELL_VEXEL
