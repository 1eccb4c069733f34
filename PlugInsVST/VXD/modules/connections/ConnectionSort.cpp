/*
 * Builds a max-heap over the entries' keys, then repeatedly swaps the largest to the end and
 * repairs the shortened heap, so the final order fills in from the back.
 */
#include "ConnectionSort.h"

#include "ConnectionWord.h"

#include <cstddef>
#include <utility>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int maxSorted = 80;

void SiftDown (ConnectionEntry* entries, int root, int count) noexcept
{
    for (;;)
    {
        int child = 2 * root + 1;
        if (child >= count)
            return;
        // Taking the larger child keeps the new parent at or above both.
        if (child + 1 < count && ConnectionWord::GetKey (entries[child]) < ConnectionWord::GetKey (entries[child + 1]))
            ++child;
        if (! (ConnectionWord::GetKey (entries[root]) < ConnectionWord::GetKey (entries[child])))
            return;
        std::swap (entries[root], entries[child]);
        root = child;
    }
}
} // namespace

void SortConnections (ConnectionEntry* entries, int count) noexcept
{
    if (entries == nullptr || count < 2)
        return;
    if (count > maxSorted)
        count = maxSorted;

    // Entries from count / 2 on have no children: with 7 entries, building starts at root 2.
    for (int root = count / 2 - 1; root >= 0; --root)
        SiftDown (entries, root, count);
    for (int end = count - 1; end > 0; --end)
    {
        std::swap (entries[0], entries[end]);
        SiftDown (entries, 0, end);
    }
}

} // namespace NORVELL_VEXEL
