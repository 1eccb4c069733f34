/*
 * Answers size queries from an array indexed by kind code, which is built at compile time from a
 * list of kind and size pairs, so a lookup needs no search.
 */
#include "ImageRecordSize.h"

#include "VXD/modules/ModuleKind.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace NORVELL_VEXEL
{
namespace
{
namespace K = ModuleKinds;

struct KindSize
{
    int kind;
    int bytes;
};

// Sizes include the 24-byte header: 112 for the oscillator leaves 88 bytes of values, and 24 means
// a header alone. A new kind with an engine record needs its line here, or its size reads as 0.
constexpr KindSize sizes[] {
    { K::keyTrigg, 32 },          { K::keyboard, 88 },          { K::oscillator, 112 },
    { K::filter, 88 },            { K::dualStereoFilter, 120 }, { K::envelope, 80 },
    { K::vca, 56 },               { K::lfo, 72 },               { K::miniMixer, 48 },
    { K::ringMod, 40 },           { K::bodShift, 40 },          { K::mixer20, 352 },
    { K::programHeader, 64 },     { K::progInputs, 32 },        { K::effect, 160 },
    { K::connections, 672 },      { K::multiModeFilter, 48 },   { K::globalKernelLevels, 40 },
    { K::fakeSource, 24 },        { K::sampleServerSettings, 48 }, { K::fakeDestination, 24 },
    { K::globalKernelSettings, 112 }, { K::floatingCoords, 24 }, { K::cvModulator, 40 },
    { K::stereoFilter, 48 },      { K::sampleOscillator, 64 },  { K::karplusStrong, 40 },
    { K::springMass, 128 },       { K::progSpec, 24 },          { K::topSpec, 32 },
    { K::beatRepeater, 48 },      { K::sample, 72 },            { K::sampleZone, 144 },
    { K::sampleZoneGroup, 192 },  { K::sampleInstrument, 40 },  { K::samplePlayer, 40 },
};

constexpr std::array<int, K::count> BuildTable()
{
    // Zeroed first, so kinds missing from the list keep 0.
    std::array<int, K::count> table {};
    for (const KindSize& entry : sizes)
        table[(size_t) entry.kind] = entry.bytes;
    return table;
}

constexpr auto table = BuildTable();
} // namespace

int GetImageRecordSize (int kind) noexcept
{
    // The check must come before the index, since a negative or too large code would read outside
    // the table.
    return K::IsKnown (kind) ? table[(size_t) kind] : 0;
}

} // namespace NORVELL_VEXEL
