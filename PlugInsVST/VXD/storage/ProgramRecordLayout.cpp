/*
 * Works out where an instance's record lies in the stored image from one table of runs, adding up
 * sizes instead of storing offsets. The table is checked while compiling against the totals in the
 * header, so a wrong size or a gap stops the build. The three queries share one lookup and differ
 * only in what they make of its run and offset.
 */
#include "ProgramRecordLayout.h"

namespace NORVELL_VEXEL
{
namespace
{
// Consecutive instances of one kind whose records have the same size. `bytes` is the size of one
// record, not of the run; with `record` false it is an area that only moves the later offsets.
struct Run
{
    int first;
    int count;
    int bytes;
    bool record = true;
};

constexpr Run runs[] {
    { 0, 1, 80 },      // Keyboard
    { 1, 9, 46 },      // Oscillator
    { 10, 4, 36 },     // Filter
    { 14, 6, 40 },     // Envelope
    { 20, 2, 20 },     // Vca
    { 22, 2, 38 },     // Lfo
    { 24, 4, 24 },     // MiniMixer
    { 28, 2, 36 },     // RingMod
    { 30, 2, 24 },     // BodShift
    { 32, 6, 20 },     // SampleServerSettings
    { 38, 2, 20 },     // CVModulator
    { 40, 1, 28 },     // StereoFilter
    { 41, 1, 30 },     // SampleOscillator
    { 42, 2, 22 },     // KarplusStrong
    { 44, 1, 64 },     // SpringMass
    { 45, 1, 12 },     // SamplePlayer
    { 46, 1, 12 },     // KeyTrigg
    { 47, 1, 54 },     // ProgramHeader
    { 48, 1, 16 },     // ProgInputs
    { 49, 2, 80 },     // Effect
    { 51, 1, 0, false },   // Connections: the connection table
    { 52, 1, 14 },     // FakeSource
    { 53, 1, 14 },     // FakeDestination
    { 54, 1, (int) ProgramRecordLayout::positionsBytes, false }, // FloatingCoords: count and 20 positions
    { 55, 1, 728 },    // VXDProgSpec
    { 56, 1024, 56 },  // Sample
    { 1080, 64, 124 }, // SampleZone
    { 1144, 8, 176 },  // SampleZoneGroup
    { 1152, 1, 24 },   // SampleInstrument
};

// Each run must start where the last one ended, and sizes must be even because records are handled
// as 16-bit words. The positions area is checked separately, since its offset is also a constant
// in the header.
constexpr bool RunsCoverTheImage()
{
    int next = 0;
    size_t bytes = 0;
    for (const Run& run : runs)
    {
        if (run.first != next || run.bytes % 2 != 0)
            return false;
        if (run.first == ProgramRecordLayout::positionsInstance && bytes != ProgramRecordLayout::positionsOffset)
            return false;
        next += run.count;
        bytes += (size_t) run.count * (size_t) run.bytes;
    }
    return next == ProgramRecordLayout::instanceCount && bytes == ProgramRecordLayout::imageBytes;
}
static_assert (RunsCoverTheImage(), "the records cover instances 0 to 1152 in 69,460 bytes");

// Walks the runs and sums their sizes up to the instance. For instance 16 the runs before 14 take
// 80 + 414 + 144 = 638 bytes, and two records of 40 bytes more give 718.
const Run* RunOf (int instance, size_t& offset) noexcept
{
    offset = 0;
    if (instance < 0 || instance > ProgramRecordLayout::lastInstance)
        return nullptr;
    for (const Run& run : runs)
    {
        if (instance < run.first + run.count)
        {
            offset += (size_t) (instance - run.first) * (size_t) run.bytes;
            return &run;
        }
        offset += (size_t) run.count * (size_t) run.bytes;
    }
    return nullptr;
}
} // namespace

bool ProgramRecordLayout::HasRecord (int instance) noexcept
{
    size_t offset = 0;
    const Run* run = RunOf (instance, offset);
    return run != nullptr && run->record;
}

int ProgramRecordLayout::GetRecordBytes (int instance) noexcept
{
    size_t offset = 0;
    const Run* run = RunOf (instance, offset);
    // Areas without a record report 0 here although their run may have a size, such as the 202
    // bytes of the positions.
    return run != nullptr && run->record ? run->bytes : 0;
}

size_t ProgramRecordLayout::GetOffset (int instance) noexcept
{
    size_t offset = 0;
    // 0 is also the true offset of instance 0, so the result alone does not tell an instance
    // outside the range from the first one.
    return RunOf (instance, offset) != nullptr ? offset : 0;
}

} // namespace NORVELL_VEXEL
