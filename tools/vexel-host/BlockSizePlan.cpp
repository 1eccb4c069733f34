/*
 * Turns a block-size text into a mode and a list, then deals out one size per call. In random mode
 * the list holds just the two bounds, otherwise the sizes themselves, and it is never empty. Parse
 * fills a local list and commits only after its checks, so a failed parse leaves the plan as it
 * was.
 */
#include "BlockSizePlan.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace vexel_host
{
namespace
{
constexpr int maxBlockSize = 1 << 16;

bool ParseSize (const std::string& text, int& value)
{
    // Digits only, and at most six, so atoi meets no sign and cannot overflow. 65536 passes, 65537
    // fails the range below, and the empty part in "64,,128" is refused here.
    if (text.empty() || text.size() > 6 || text.find_first_not_of ("0123456789") != std::string::npos)
        return false;
    value = std::atoi (text.c_str());
    return value >= 1 && value <= maxBlockSize;
}
} // namespace

bool BlockSizePlan::Parse (const std::string& text, std::string& error)
{
    std::vector<std::string> parts;
    const bool random = text.rfind ("random:", 0) == 0;
    std::stringstream stream (random ? text.substr (7) : text);
    for (std::string part; std::getline (stream, part, random ? ':' : ',');)
        parts.push_back (part);

    std::vector<int> parsed;
    for (const auto& part : parts)
    {
        int value = 0;
        if (! ParseSize (part, value))
        {
            error = "block size '" + part + "' is not a whole number from 1 to " + std::to_string (maxBlockSize);
            return false;
        }
        parsed.push_back (value);
    }

    if (random)
    {
        if (parsed.size() != 2 || parsed[0] > parsed[1])
        {
            error = "random block sizes are given as random:MIN:MAX with MIN <= MAX";
            return false;
        }
        mode = Mode::random;
    }
    else
    {
        if (parsed.empty())
        {
            error = "no block size given";
            return false;
        }
        mode = parsed.size() == 1 ? Mode::fixed : Mode::list;
    }
    sizes = parsed;
    return true;
}

// The state must not be zero, because the shifts would then yield zero for ever; SetSeed turns a
// zero seed into 1.
int BlockSizePlan::NextRandom (int low, int high) noexcept
{
    // xorshift32: small, deterministic, the same on every machine.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The added 1 includes both bounds: for 64 and 128 the remainder of 65 runs from 0 to 64.
    return low + int (state % uint32_t (high - low + 1));
}

int BlockSizePlan::Next() noexcept
{
    const auto index = position++;
    switch (mode)
    {
        // Wraps round: with three sizes, index 4 takes the second.
        case Mode::list: return sizes[size_t (index % (int64_t) sizes.size())];
        case Mode::random: return NextRandom (sizes[0], sizes[1]);
        case Mode::fixed: break;
    }
    return sizes[0];
}

int BlockSizePlan::GetLargest() const noexcept
{
    // The upper bound, whether or not it is ever drawn, so buffers made for it always suffice.
    if (mode == Mode::random)
        return sizes[1];
    return *std::max_element (sizes.begin(), sizes.end());
}

int BlockSizePlan::GetSmallest() const noexcept
{
    if (mode == Mode::random)
        return sizes[0];
    return *std::min_element (sizes.begin(), sizes.end());
}

} // namespace vexel_host
