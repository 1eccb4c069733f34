/*
 * Keeps module positions in two tables whose used entries stay packed at the front, with a counter
 * for each. Edits look in the main table before the overflow one, and new entries go only to the
 * main table. The overflow table fills only while a stored list is read, yet its entries count
 * towards the program's limit and are saved after the main ones.
 */
#include "ProgramPositions.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
template <size_t N>
int Find (const std::array<ProgramPositions::Entry, N>& entries, int used, int level, int kind, int number) noexcept
{
    for (int i = 0; i < used; ++i)
        if (entries[(size_t) i].Is (level, kind, number))
            return i;
    return -1;
}

/** Removes entry `index` of the first `used` ones, moving the later ones down. */
template <size_t N>
void Close (std::array<ProgramPositions::Entry, N>& entries, int& used, int index) noexcept
{
    // With 4 used and index 1, entries 2 and 3 move to 1 and 2, and the old last one is reset. The
    // index must lie below `used`, which both callers ensure by searching only the used part.
    std::move (entries.begin() + index + 1, entries.begin() + used, entries.begin() + index);
    entries[(size_t) (used - 1)] = {};
    --used;
}
} // namespace

void ProgramPositions::Clear() noexcept
{
    main.fill ({});
    overflow.fill ({});
    count = 0;
    overflowCount = 0;
}

bool ProgramPositions::Set (int level, int kind, int number, int x, int y) noexcept
{
    // The loop goes on after a match because Read takes entries without looking for duplicates;
    // stopping early would leave a second entry of the same module at the old place.
    bool moved = false;
    for (int i = 0; i < count; ++i)
        if (main[(size_t) i].Is (level, kind, number))
        {
            main[(size_t) i].x = (int16_t) x;
            main[(size_t) i].y = (int16_t) y;
            moved = true;
        }
    if (moved)
        return true;

    if (const int i = Find (overflow, overflowCount, level, kind, number); i >= 0)
    {
        overflow[(size_t) i].x = (int16_t) x;
        overflow[(size_t) i].y = (int16_t) y;
        return true;
    }

    // Both limits matter: with 19 main and 1 overflow entry the main table has room, but the sum
    // is already 20 and the module is refused.
    if (count >= mainEntries || count + overflowCount >= maxPositions)
        return false;
    main[(size_t) count] = { (int16_t) level, (int16_t) kind, (int16_t) number, (int16_t) x, (int16_t) y };
    ++count;
    return true;
}

bool ProgramPositions::Get (int level, int kind, int number, int& x, int& y) const noexcept
{
    x = -1;
    y = -1;
    const Entry* found = nullptr;
    // The search covers the whole table, free entries too; their fields are all -1, so they match
    // no module with real numbers.
    if (const int i = Find (main, mainEntries, level, kind, number); i >= 0)
        found = &main[(size_t) i];
    else if (const int o = Find (overflow, overflowEntries, level, kind, number); o >= 0)
        found = &overflow[(size_t) o];
    if (found == nullptr)
        return false;
    x = found->x;
    y = found->y;
    return true;
}

bool ProgramPositions::Remove (int level, int kind, int number) noexcept
{
    if (const int i = Find (main, count, level, kind, number); i >= 0)
    {
        Close (main, count, i);
        return true;
    }
    if (const int o = Find (overflow, overflowCount, level, kind, number); o >= 0)
    {
        Close (overflow, overflowCount, o);
        return true;
    }
    return false;
}

void ProgramPositions::Read (std::span<const int16_t> words, int entries) noexcept
{
    Clear();
    // The shorter of the two limits wins: 12 words hold two whole entries even if three are
    // announced, and a negative number reads as none.
    const int available = (int) std::min<size_t> (words.size() / entryWords, (size_t) std::max (entries, 0));
    // 19 entries all go to main, while 20 split into 19 and 1. With 40, main takes 19, overflow
    // 20, and the last is dropped.
    const int toMain = available < mainEntries ? available : mainEntries - 1;
    auto entryAt = [&] (int index)
    {
        const int16_t* w = words.data() + (size_t) index * entryWords;
        return Entry { w[0], w[1], w[2], w[3], w[4] };
    };
    for (int i = 0; i < toMain; ++i)
        main[(size_t) i] = entryAt (i);
    count = toMain;
    for (int i = toMain; i < available && overflowCount < overflowEntries; ++i)
        overflow[(size_t) overflowCount++] = entryAt (i);
}

int ProgramPositions::GetStoredCount() const noexcept
{
    // Reading a long list can leave up to 39 entries in the tables, so the sum is capped at what
    // the blob may store.
    return std::min (count + overflowCount, maxPositions);
}

int ProgramPositions::Write (std::span<int16_t> words) const noexcept
{
    const int stored = std::min (GetStoredCount(), (int) (words.size() / entryWords));
    for (int i = 0; i < stored; ++i)
    {
        // Overflow entries continue the numbering: with 19 main entries, i = 19 reads overflow
        // entry 0.
        const Entry& e = i < count ? main[(size_t) i] : overflow[(size_t) (i - count)];
        int16_t* w = words.data() + (size_t) i * entryWords;
        w[0] = e.level;
        w[1] = e.kind;
        w[2] = e.number;
        w[3] = e.x;
        w[4] = e.y;
    }
    return stored;
}

} // namespace NORVELL_VEXEL
