#pragma once

#include <cstdint>
#include <span>

namespace NORVELL_VEXEL
{
class PresetChunkManager;

/** The project's stored state of the live pad's global module (instance
    1173): word 5 the mode last left, then a block of six words per mode 0..2
    (assigned, effect kind, X and Y axis words, X and Y values). Fetched anew
    at each use, so a loaded project's record is the one read, and used only
    when it is there and long enough for the three blocks. */
class LivePadRecord
{
public:
    static constexpr int instance = 1173;
    static constexpr int lastModeWord = 5, firstBlockWord = 6, blockWords = 6, blocks = 3;
    static constexpr int kindWord = 1, xAxisWord = 2, yAxisWord = 3;
    static constexpr int neededWords = firstBlockWord + blocks * blockWords;
    static constexpr int kindCount = 6;

    explicit LivePadRecord (PresetChunkManager* chunks) noexcept : chunks (chunks) {}

    /** The record, or empty when the project has none or a short one. */
    std::span<int16_t> Fetch() const noexcept;
    /** The effect kind mode m plays: its block's kind for modes 0..2 with a
        record naming a kind, else the mode's own (modes 3..5 have no block). */
    int EffectKind (int mode) const noexcept;
    /** On leaving mode `from` for mode `to` (both 0..2): the mode left goes
        into word 5 and `to`'s axis words into `from`'s block. Nothing for
        other modes or without a record. */
    void NoteModeChange (int from, int to) noexcept;

private:
    PresetChunkManager* chunks;
};

} // namespace NORVELL_VEXEL
