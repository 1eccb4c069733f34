/*
 * Recognises a stored project by its eight magic bytes, and writes those bytes followed by one
 * version byte as its head.
 */
#include "ProjectBlob.h"

#include "BlobWriter.h"

#include <cstring>

namespace NORVELL_VEXEL
{
bool ProjectBlob::HasMagic (std::span<const uint8_t> blob) noexcept
{
    return blob.size() >= magicBytes && std::memcmp (blob.data(), magic, magicBytes) == 0;
}

bool ProjectBlob::WriteHead (BlobWriter& writer, uint8_t version) noexcept
{
    writer.PutBytes (magic, magicBytes);
    return writer.PutBytes (&version, 1);
}

} // namespace NORVELL_VEXEL
