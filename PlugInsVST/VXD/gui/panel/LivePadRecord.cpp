/*
 * Reads and updates the live pad's block of words inside the project's preset data. Each operation
 * fetches the record again and checks its length, so no pointer is kept between calls and a
 * missing record leaves the defaults in force.
 */
#include "LivePadRecord.h"

#include "VXD/storage/PresetChunkManager.h"

namespace NORVELL_VEXEL
{
namespace
{
bool HasBlock (int mode) noexcept { return mode >= 0 && mode < LivePadRecord::blocks; }
// Mode 2's Y axis word is 6 + 6 * 2 + 3 = 21, within the 24 words Fetch requires.
size_t WordOf (int mode, int word) noexcept { return (size_t) (LivePadRecord::firstBlockWord + LivePadRecord::blockWords * mode + word); }
} // namespace

std::span<int16_t> LivePadRecord::Fetch() const noexcept
{
    if (chunks == nullptr)
        return {};
    int length = 0;
    int16_t* words = chunks->GetModuleRecord (0, instance, length);
    if (words == nullptr || length < neededWords)
        return {};
    return { words, (size_t) length };
}

int LivePadRecord::EffectKind (int mode) const noexcept
{
    if (! HasBlock (mode))
        return mode;
    const std::span<int16_t> record = Fetch();
    if (record.empty())
        return mode;
    const int kind = record[WordOf (mode, kindWord)];
    // A stored kind outside 0..5 falls back to the mode's own number, which is also a kind.
    return kind >= 0 && kind < kindCount ? kind : mode;
}

void LivePadRecord::NoteModeChange (int from, int to) noexcept
{
    if (! HasBlock (from) || ! HasBlock (to))
        return;
    const std::span<int16_t> record = Fetch();
    if (record.empty())
        return;
    const int16_t x = record[WordOf (to, xAxisWord)], y = record[WordOf (to, yAxisWord)];
    record[WordOf (from, xAxisWord)] = x;
    record[WordOf (from, yAxisWord)] = y;
    record[(size_t) lastModeWord] = (int16_t) from;
}

} // namespace NORVELL_VEXEL
