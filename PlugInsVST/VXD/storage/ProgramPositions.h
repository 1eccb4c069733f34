#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace NORVELL_VEXEL
{
/** Where the module-graph editor places the modules of one track program: a
    main table of 20 entries and an overflow table of 20, each entry a module
    (level, kind, number within the kind) and its x and y, every field -1 when
    the entry is free.

    A program keeps at most 20 positions, the most its blob stores. The used
    main entries are always the first `count` ones (a removal closes the gap,
    so no later position is overwritten or left unsaved), and a module has one
    position: a move updates the entry it has, in either table. */
class ProgramPositions
{
public:
    static constexpr int mainEntries = 20;
    static constexpr int overflowEntries = 20;
    /** Positions a program keeps and its blob stores. */
    static constexpr int maxPositions = 20;
    /** Words of an entry in the blob: level, kind, number, x, y. */
    static constexpr int entryWords = 5;

    struct Entry
    {
        int16_t level = -1;
        int16_t kind = -1;
        int16_t number = -1;
        int16_t x = -1;
        int16_t y = -1;

        bool IsFree() const noexcept { return level == -1 && kind == -1 && number == -1 && x == -1 && y == -1; }
        bool Is (int l, int k, int n) const noexcept { return level == l && kind == k && number == n; }
    };

    ProgramPositions() noexcept { Clear(); }

    void Clear() noexcept;

    /** Moves the module's position, or adds one when it has none; false when
        the program already keeps 20 positions. */
    bool Set (int level, int kind, int number, int x, int y) noexcept;
    /** The module's position (main entries first); -1, -1 and false when it has none. */
    bool Get (int level, int kind, int number, int& x, int& y) const noexcept;
    /** Frees the module's entry; false when it had none. */
    bool Remove (int level, int kind, int number) noexcept;

    /** Takes `count` entries as a blob stores them (5 words each): the main
        table the first ones, 19 at most when there are 20 or more (the blob's
        reader always kept its last main entry free), the overflow table the
        next, up to its size; any beyond are dropped. */
    void Read (std::span<const int16_t> words, int count) noexcept;
    /** The entries to store, main ones first: at most 20. */
    int GetStoredCount() const noexcept;
    /** Writes GetStoredCount entries (5 words each) into `words`; the entries written. */
    int Write (std::span<int16_t> words) const noexcept;

    /** Used main entries. */
    int GetCount() const noexcept { return count; }
    int GetOverflowCount() const noexcept { return overflowCount; }
    const Entry& GetMain (int index) const noexcept { return main[(size_t) (index >= 0 && index < mainEntries ? index : 0)]; }
    const Entry& GetOverflow (int index) const noexcept
    {
        return overflow[(size_t) (index >= 0 && index < overflowEntries ? index : 0)];
    }

private:
    std::array<Entry, mainEntries> main;
    std::array<Entry, overflowEntries> overflow;
    int count = 0;
    int overflowCount = 0;
};

} // namespace NORVELL_VEXEL
