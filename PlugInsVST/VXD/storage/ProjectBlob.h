#pragma once

#include "VXD/formats/PatternStreamLayout.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace NORVELL_VEXEL
{
class BlobWriter;

/** The stored form of the project-wide part of a project, "PRJ VXD": an
    8-byte magic (the text and a zero byte), a version byte, the pattern store
    stream of that version, then the module records of the global instances. */
struct ProjectBlob
{
    static constexpr uint8_t magic[8] = { 'P', 'R', 'J', ' ', 'V', 'X', 'D', 0 };
    static constexpr size_t magicBytes = sizeof (magic);
    static constexpr size_t headBytes = magicBytes + 1;
    static constexpr uint8_t currentVersion = PatternStreamLayout::currentVersion;
    /** What a project writes: the head, the pattern store and 1,306 bytes of records. */
    static constexpr size_t writtenBytes = 38536804;
    /** The built-in default blob, which also keeps the unused stereo filter. */
    static constexpr size_t defaultBytes = 38536832;
    /** A stored length past this is refused unread. */
    static constexpr size_t maxStoredBytes = (size_t) 64 << 20;

    static bool HasMagic (std::span<const uint8_t> blob) noexcept;
    static bool WriteHead (BlobWriter& writer, uint8_t version) noexcept;

    ProjectBlob() = delete;
};

static_assert (ProjectBlob::headBytes + PatternStreamLayout::StoreBytes (ProjectBlob::currentVersion) + 1306
               == ProjectBlob::writtenBytes);

} // namespace NORVELL_VEXEL
