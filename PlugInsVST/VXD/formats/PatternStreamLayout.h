#pragma once

#include "Pattern.h"
#include "SongChain.h"

#include <cstddef>
#include <cstdint>

namespace NORVELL_VEXEL
{
/** Sizes of the stored pattern store by stream version (the project blob's version
    byte). The writer always writes the current version; the reader takes every version. */
struct PatternStreamLayout
{
    static constexpr uint8_t currentVersion = 7;
    static constexpr size_t songChainBytes = sizeof (SongChain);
    static constexpr int stepsPerPattern = Pattern::trackCount * Pattern::stepCount;
    static constexpr int storedPatternCount = 64;
    static constexpr int patternsPerBank = 16;
    static constexpr int storedBankCount = storedPatternCount / patternsPerBank;
    /** Step bytes, then the mask: 32 bits before version 7, 64 bits from it on. */
    static constexpr size_t stepByteCount = 4;

    /** Versions 5 and above store the time signature in the pattern header. */
    static constexpr bool StoresTimeSignature (uint8_t version) noexcept { return version >= 5; }
    /** Versions 6 and above store the whole chain and its length; older ones a count of entries. */
    static constexpr bool StoresWholeSongChain (uint8_t version) noexcept { return version >= 6; }
    /** Version 7 stores the step image as it lies in memory. */
    static constexpr bool StoresStepImage (uint8_t version) noexcept { return version == currentVersion; }

    static constexpr size_t HeaderBytes (uint8_t version) noexcept { return StoresTimeSignature (version) ? 4 : 2; }

    /** Float lanes kept by the older step records. */
    static constexpr int StoredLaneCount (uint8_t version) noexcept
    {
        return version <= 3 ? 9 : (version <= 6 ? 12 : PatternStep::laneCount);
    }

    /** Versions 8 and above store no steps at all. */
    static constexpr size_t StepBytes (uint8_t version) noexcept
    {
        if (version < currentVersion)
            return stepByteCount + 4 + (size_t) StoredLaneCount (version) * PatternStep::subStepCount * 4;
        return version == currentVersion ? sizeof (PatternStep) : 0;
    }

    static constexpr size_t PatternBytes (uint8_t version) noexcept { return HeaderBytes (version) + stepsPerPattern * StepBytes (version); }
    static constexpr size_t BankBytes (uint8_t version) noexcept { return patternsPerBank * PatternBytes (version); }
    static constexpr size_t StoreBytes (uint8_t version) noexcept { return storedBankCount * BankBytes (version) + songChainBytes; }
};

static_assert (PatternStreamLayout::StepBytes (3) == 152);
static_assert (PatternStreamLayout::StepBytes (4) == 200);
static_assert (PatternStreamLayout::StepBytes (6) == 200);
static_assert (PatternStreamLayout::StepBytes (7) == 588);
static_assert (PatternStreamLayout::StepBytes (8) == 0);
static_assert (PatternStreamLayout::PatternBytes (7) == 602116, "a stored pattern drops the changed flag");
static_assert (PatternStreamLayout::StoreBytes (7) == 38535489, "the version-7 store is 38,535,489 bytes");
} // namespace NORVELL_VEXEL
