#pragma once

#include "VXD/parameters/ParameterId.h"

#include <cstdint>
#include <cstring>

namespace NORVELL_VEXEL
{
/** The fields of an event-stream word the kernel's executors read: the opcode
    in byte 0, then b1 (most often the track), b2 and b3. */
namespace KernelEventWord
{
constexpr int B1 (uint32_t word) noexcept { return (int) ((word >> 8) & 0xff); }
constexpr int B2 (uint32_t word) noexcept { return (int) ((word >> 16) & 0xff); }
constexpr int B3 (uint32_t word) noexcept { return (int) ((word >> 24) & 0xff); }

/** Track slot of a track number 1 to 16 in b1, or -1. */
constexpr int SlotOfTrack (int track) noexcept { return track >= 1 && track <= ParameterIds::trackCount ? track - 1 : -1; }

// Internal events the kernel writes into its own stream.
constexpr int eventVoicesStarted = 26;
constexpr int eventNoteReleased = 27;
constexpr int eventVoicesRetriggered = 51;
constexpr int eventSoundingChanged = 66;
constexpr int eventUnloadRequested = 74;
constexpr int eventKillVoice = 76;
constexpr int eventUnload = 77;
constexpr int eventVoicesTakenOver = 78;
constexpr int eventKillStolenVoice = 80;
constexpr int eventAllReleased = 89;

inline float FloatFromBits (uint32_t bits) noexcept
{
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}
} // namespace KernelEventWord

} // namespace NORVELL_VEXEL
