#pragma once

#include "VXD/parameters/ParameterId.h"
#include "PatternHeader.h"
#include "PatternStep.h"

#include <cstddef>

namespace NORVELL_VEXEL
{
/** One pattern as it lies in the image: the header, then 16 tracks of 64 steps. All 64
    steps exist whatever the pattern's length. Also used on its own as a copy buffer. */
struct Pattern
{
    static constexpr int trackCount = ParameterIds::trackCount;
    static constexpr int stepCount = 64;
    static constexpr size_t trackBytes = stepCount * sizeof (PatternStep);

    PatternHeader header;
    PatternStep steps[trackCount][stepCount];
};

static_assert (Pattern::trackBytes == 37632, "a track is 64 steps of 588 bytes");
static_assert (sizeof (Pattern) == 602117, "a pattern is 602,117 bytes");
static_assert (alignof (Pattern) == 1);
static_assert (offsetof (Pattern, steps) == 5, "the tracks follow the 5-byte header");
} // namespace NORVELL_VEXEL
