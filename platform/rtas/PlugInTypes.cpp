/*
 * Turns four-byte type codes into printable text, and picks names out of a newline-separated list.
 * SplitNames cuts the list for both pickers, so they agree on what counts as an entry. CopyText
 * puts a text into a fixed C buffer.
 */
#include "PlugInTypes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform
{
std::string OSTypeToString (OSType type)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const auto c = char ((type >> shift) & 0xFF);
        text += (c >= 32 && c < 127) ? c : '?';
    }
    return text;
}

namespace
{
std::vector<std::string> SplitNames (const std::string& names)
{
    std::vector<std::string> entries;
    size_t start = 0;
    // Without a further newline, find gives npos, which min turns into the size; start then
    // becomes size + 1 and ends the loop.
    while (start <= names.size())
    {
        const auto end = std::min (names.find ('\n', start), names.size());
        if (end > start)
            entries.push_back (names.substr (start, end - start));
        start = end + 1;
    }
    return entries;
}
} // namespace

std::string PickNameOfLength (const std::string& names, int32_t maxLength)
{
    if (maxLength <= 0)
        return {};

    const auto entries = SplitNames (names);
    if (entries.empty())
        return {};

    const std::string* best = nullptr;
    // The strict comparison keeps the earlier of two equally long entries. "Compressor\nComp\nC"
    // with a limit of 5 gives "Comp".
    for (const auto& entry : entries)
        if ((int32_t) entry.size() <= maxLength && (best == nullptr || entry.size() > best->size()))
            best = &entry;

    if (best != nullptr)
        return *best;

    return entries.back().substr (0, size_t (maxLength));
}

std::string FirstName (const std::string& names)
{
    const auto entries = SplitNames (names);
    return entries.empty() ? std::string() : entries.front();
}

void CopyText (const std::string& text, char* destination, int32_t capacity) noexcept
{
    if (destination == nullptr || capacity <= 0)
        return;
    // One byte of the capacity is kept for the terminator.
    const auto count = std::min (text.size(), size_t (capacity - 1));
    std::memcpy (destination, text.data(), count);
    destination[count] = 0;
}

} // namespace platform
