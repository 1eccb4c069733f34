/*
 * Lays the records of one program image out in memory and answers where each would lie in the
 * stored form. One table of runs, checked at compile time, drives both: the constructor walks it
 * to give each header its slice of the shared DSP block, and the static lookups walk it to work
 * out sizes and offsets. InitHeaders is a separate later step, since construction leaves the
 * headers without globals.
 */
#include "ProgramImage.h"

#include "VXD/modules/connections/ConnectionEntry.h"

#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
/** The record size of each run of instances in the stored image. */
struct ImageRun
{
    int first;
    int count;
    // Whole record including the 24-byte header, so the 88 bytes of Keyboard leave 64 for its DSP
    // block.
    int bytes;
};

constexpr ImageRun imageRuns[] = {
    { 0, 1, 88 },      // Keyboard
    { 1, 9, 112 },     // Oscillator
    { 10, 4, 88 },     // Filter
    { 14, 6, 80 },     // Envelope
    { 20, 2, 56 },     // Vca
    { 22, 2, 72 },     // Lfo
    { 24, 4, 48 },     // MiniMixer
    { 28, 2, 40 },     // RingMod
    { 30, 2, 40 },     // BodShift
    { 32, 6, 48 },     // SampleServerSettings
    { 38, 2, 40 },     // CVModulator
    { 40, 1, 48 },     // StereoFilter
    { 41, 1, 64 },     // SampleOscillator
    { 42, 2, 40 },     // KarplusStrong
    { 44, 1, 128 },    // SpringMass
    { 45, 1, 40 },     // SamplePlayer
    { 46, 1, 32 },     // KeyTrigg
    { 47, 1, 64 },     // ProgramHeader
    { 48, 1, 32 },     // ProgInputs
    { 49, 2, 160 },    // Effect
    { 51, 1, 672 },    // Connections
    { 52, 1, 24 },     // FakeSource
    { 53, 1, 24 },     // FakeDestination
    { 54, 1, 24 },     // FloatingCoords
    { 55, 1, 24 },     // VXDProgSpec
    { 56, 1024, 72 },  // Sample
    { 1080, 64, 144 }, // SampleZone
    { 1144, 8, 192 },  // SampleZoneGroup
    { 1152, 1, 40 },   // SampleInstrument
};

// Walks the runs as the constructor does: each must begin where the one before ended, and table
// plus records must add up to the stored size. A record smaller than its header would make the
// capacity subtraction in the constructor wrap.
constexpr bool RunsCoverTheImage()
{
    int next = 0;
    size_t bytes = ProgramImage::storedTableBytes;
    for (const auto& run : imageRuns)
    {
        if (run.first != next || run.bytes < ModuleInstance::wireHeaderBytes || run.bytes % 8 != 0)
            return false;
        next += run.count;
        bytes += (size_t) run.count * (size_t) run.bytes;
    }
    return next == ProgramImage::recordCount && bytes == ProgramImage::storedBytes;
}
static_assert (RunsCoverTheImage(), "the image runs cover instances 0 to 1152 in 93,704 bytes");

// The runs ascend without gaps, so the first run that ends past the instance holds it: for 12 the
// ends 1 and 10 are too low and 14 matches, which gives Filter.
const ImageRun* RunOf (int instance) noexcept
{
    if (instance < 0 || instance >= ProgramImage::recordCount)
        return nullptr;
    for (const auto& run : imageRuns)
        if (instance < run.first + run.count)
            return &run;
    return nullptr;
}
} // namespace

ProgramImage::ProgramImage() noexcept
{
    size_t offset = 0;
    for (const auto& run : imageRuns)
        for (int n = 0; n < run.count; ++n)
        {
            ModuleInstance& header = headers[run.first + n];
            // The DSP blocks are packed without their headers, so the offset grows by the capacity
            // and not by the record size.
            header.dspValues = dsp + offset;
            header.dspCapacity = (uint32_t) (run.bytes - ModuleInstance::wireHeaderBytes);
            offset += header.dspCapacity;
            table[run.first + n] = &header;
        }
}

ModuleInstance* ProgramImage::GetRecord (int instance) noexcept
{
    return instance >= 0 && instance < recordCount ? table[instance] : nullptr;
}

const ModuleInstance* ProgramImage::GetRecord (int instance) const noexcept
{
    return instance >= 0 && instance < recordCount ? table[instance] : nullptr;
}

ConnectionEntry* ProgramImage::GetConnectionEntries() noexcept
{
    // The record offset counts the header, which is not part of the DSP block in memory: 28 - 24 =
    // 4.
    constexpr size_t dspOffset = connectionEntriesRecordOffset - ModuleInstance::wireHeaderBytes;
    uint8_t* bytes = headers[connectionsInstance].GetDspBytes (dspOffset, maxConnections * sizeof (ConnectionEntry));
    static_assert (alignof (ConnectionEntry) <= 4, "entries sit 4 bytes into a 16-byte aligned block");
    return reinterpret_cast<ConnectionEntry*> (bytes);
}

int ProgramImage::GetRecordBytes (int instance) noexcept
{
    const ImageRun* run = RunOf (instance);
    return run != nullptr ? run->bytes : 0;
}

// Skips the table and all whole runs before the instance. For instance 11: 4704 + 88 + 9 * 112 =
// 5800 is the start of the Filter run, and one record of 88 more gives 5888.
size_t ProgramImage::GetStoredOffset (int instance) noexcept
{
    if (RunOf (instance) == nullptr)
        return 0;
    size_t offset = storedTableBytes;
    for (const auto& run : imageRuns)
    {
        if (instance < run.first + run.count)
            return offset + (size_t) (instance - run.first) * (size_t) run.bytes;
        offset += (size_t) run.count * (size_t) run.bytes;
    }
    return 0;
}

void ProgramImage::InitHeaders (int trackRow, KernelGlobals* globals) noexcept
{
    for (int instance = 0; instance < recordCount; ++instance)
        headers[instance].Init (trackRow, instance, globals);
}

} // namespace NORVELL_VEXEL
