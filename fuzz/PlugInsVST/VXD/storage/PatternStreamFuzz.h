#pragma once

// What the pattern stream fuzzer and its seed writer agree on: the first four bytes of an
// input select the version and what is read; the rest is the stream.

#include <cstddef>
#include <cstdint>

namespace PatternStreamFuzz
{
enum Mode : uint8_t
{
    wholeStore = 0,   // the payload as the whole stream: full, bank and pattern reads
    onePattern = 1,   // the payload tiled over one stored pattern, read with a partial read
};

constexpr size_t prefixBytes = 4; // version, mode, argument a, argument b

/** The stream version of an input's first byte. Versions from 8 on all read alike, and a
    whole read of one resets the whole 38 MB store, so only a tenth of the inputs go there. */
constexpr uint8_t Version (uint8_t selector) { return selector % 10 == 9 ? 255 : selector % 10; }
} // namespace PatternStreamFuzz
