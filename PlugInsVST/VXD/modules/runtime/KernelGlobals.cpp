/*
 * Sets up and serves the state that modules of one kernel share. The constructor reserves the work
 * buffer, reads the clock and applies the default rate, so the derived constants are usable before
 * a rate is chosen; SetSampleRateConstants later replaces them as a set. The registration methods
 * store what the kernel passes in, and the lookups check voice, track and instance ranges before
 * they index.
 */
#include "KernelGlobals.h"

#include "KernelMessenger.h"
#include "ModuleCatalogue.h"

#include "platform/win/PerformanceCounter.h"

#include <cmath>
#include <iterator>
#include <new>

namespace NORVELL_VEXEL
{
namespace
{
constexpr double knownRates[] = { 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };
constexpr double defaultRate = 44100.0;
constexpr double blockFrames = 32.0;
} // namespace

KernelGlobals::KernelGlobals()
    : workBuffer (platform::MakeReservedArray<float> (workBufferFloats, 16))
{
    if (workBuffer == nullptr)
        throw std::bad_alloc();
    workBufferStart = workBuffer.get();
    workBufferCurrent = workBuffer.get();
    counterAtConstruction = platform::PerformanceCounter::QueryCounter();
    counterFrequency = platform::PerformanceCounter::QueryFrequency();
    // An empty catalogue stands in until another is registered, so readers of this field need no
    // null check.
    catalogue = &EmptyModuleCatalogue::Get();
    SetSampleRateConstants (*this, defaultRate);
    rateIndex = 0;
    ResetVoiceTracks();
}

KernelGlobals::~KernelGlobals() = default;

void KernelGlobals::ResetVoiceTracks() noexcept
{
    voiceTable = nullptr;
    for (auto& voice : voiceTracks)
    {
        voice[0] = noTrack;
        voice[1] = 1;
    }
}

void KernelGlobals::SetPressureTables (float* current, float* target) noexcept
{
    currentPressure = current;
    targetPressure = target;
}

void KernelGlobals::RegisterProgram (int track, ProgramRecordSource* program) noexcept
{
    // An index outside the track range is dropped without a report. Only the pointer is stored, so
    // the program must outlive its use here.
    if (track >= 0 && track < trackCount)
        programs[track] = program;
}

bool KernelGlobals::GetVoiceNoteFields (int voice, int& note, int& velocity) const noexcept
{
    // The kernel's method leaves the voice check to its caller, so the table, the registered count
    // and the fixed limit are all tested first. On false, note and velocity are left unwritten.
    if (voiceTable == nullptr || kernel == nullptr || voice < 0 || voice >= registeredVoiceCount || voice >= voiceCount)
        return false;
    kernel->GetVoiceNoteFields (voice, note, velocity);
    return true;
}

void KernelGlobals::RegisterProgramAreas (int track, const ProgramAreas& areas) noexcept
{
    if (track >= 0 && track < trackCount)
        programAreas[track] = areas;
}

StreamReaderBuffers* KernelGlobals::GetStreamReaderBuffers (int voice) noexcept
{
    return voice >= 0 && voice < voiceCount ? streamReaders[voice] : nullptr;
}

float* KernelGlobals::GetStringRegion (int voice, int instance) noexcept
{
    if (workBufferStart == nullptr || voice < 0 || voice >= voiceCount || instance < 0 || instance >= stringInstanceCount)
        return nullptr;
    // Regions lie voice by voice, two to a voice: voice 3, instance 1 is region 7 and starts
    // 229,376 floats in.
    return workBufferStart + (size_t) (stringInstanceCount * voice + instance) * stringRegionFloats;
}

void KernelGlobals::PrefaultStringRegions (int floats) noexcept
{
    // Capped at one region, so that a longer request can't run past the end of the last one.
    const int reach = floats < stringRegionFloats ? floats : stringRegionFloats;
    if (workBufferStart == nullptr || reach <= 0)
        return;
    for (int region = 0; region < voiceCount * stringInstanceCount; ++region)
        platform::AlignedMemory::Prefault (workBufferStart + (size_t) region * stringRegionFloats, (size_t) reach * sizeof (float));
}

bool IsSupportedSampleRate (double rate) noexcept
{
    // A NaN rate fails both comparisons and counts as unsupported.
    return rate >= minSupportedSampleRate && rate <= maxSupportedSampleRate;
}

int GetSampleRateIndex (double rate) noexcept
{
    // The nearest by ratio: 176,400 takes the tables of 192,000, 22,050 those of 44,100.
    if (! (rate > 0.0))
        return 0;
    int nearest = 0;
    // The logarithm measures distance as a ratio: 66,000 takes 88,200 (factor 1.34) over 48,000
    // (factor 1.375), though 48,000 is closer in hertz. The strict comparison keeps the lower
    // index on a tie.
    for (int i = 1; i < (int) std::size (knownRates); ++i)
        if (std::fabs (std::log (rate / knownRates[i])) < std::fabs (std::log (rate / knownRates[nearest])))
            nearest = i;
    return nearest;
}

void SetSampleRateConstants (KernelGlobals& globals, double requestedRate) noexcept
{
    // Every constant follows the rate itself; only the tables made for a few
    // rates are taken from the nearest of them.
    const double r = IsSupportedSampleRate (requestedRate) ? requestedRate : defaultRate;
    const int index = GetSampleRateIndex (r);

    // Each constant is worked out in double from the rate and narrowed once, so rounding does not
    // build up from one to the next. At 48,000 a block lasts about 0.667 ms, giving 1500 blocks
    // per second and 1.5 per millisecond.
    globals.sampleRate = (float) r;
    globals.sampleRateReciprocal = (float) (1.0 / r);
    globals.rateIndex = index;
    globals.doubleRate = (float) (2.0 * r);
    globals.doubleRateReciprocal = (float) (1.0 / (2.0 * r));
    globals.framesPerMillisecond = (float) (r / 1000.0);
    globals.millisecondsPerFrame = (float) (1000.0 / r);
    globals.blockSeconds = (float) (blockFrames / r);
    globals.blocksPerSecond = (float) (r / blockFrames);
    globals.blockMilliseconds = (float) (blockFrames / r * 1000.0);
    globals.blocksPerMillisecond = (float) (r / blockFrames * 0.001);
}

} // namespace NORVELL_VEXEL
