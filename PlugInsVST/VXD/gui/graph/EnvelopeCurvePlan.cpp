/*
 * Maps an envelope's times to pixel columns. Compute cleans the input, chooses the scale from the
 * total time, and then adds up the segment ends from left to right. The view's tracing and labels
 * use the results.
 */
#include "EnvelopeCurvePlan.h"

#include "EngineRecordValue.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
float Time (float ms) noexcept { return std::max (0.0f, EngineRecordValue::Finite (ms)); }
float Level (float v, float fallback) noexcept { return std::clamp (EngineRecordValue::Finite (v, fallback), -1.0f, 1.0f); }
float Slope (float v) noexcept { return std::max (0.0f, EngineRecordValue::Finite (v, 1.0f)); }
} // namespace

float EnvelopeCurvePlan::TotalTime (const Times& t) noexcept
{
    float total = t.delay + t.attack + t.release;
    if (t.preDecayLevel < 1.0f)
        total += t.preDecayTime;
    if (t.preDecayLevel > t.sustain)
        total += t.decay;
    return total;
}

int EnvelopeCurvePlan::ScaleFor (float totalMs) noexcept
{
    // The scale must be larger than the total: 50 ms moves on to 250. Totals of 31250 ms or more
    // take the last scale.
    for (int s : scalesMs)
        if ((float) s > totalMs)
            return s;
    return scalesMs.back();
}

int EnvelopeCurvePlan::TickValue (int scale, int i) noexcept
{
    // Fractions are cut off: scale 250 gives 75 for tick 3, and 31250 gives 12 (from 12.5) for
    // tick 4.
    return InSeconds (scale) ? (int) (scale * 0.0001 * i) : (int) (scale * 0.1 * i);
}

float EnvelopeCurvePlan::SegmentLength (float timeMs, float slope) const noexcept
{
    const double length = timeMs / (slope * msPerPixel);
    // A zero slope or time would give an infinite, undefined or zero length; such segments get one
    // step.
    return std::isfinite (length) && length > 0.0 ? (float) std::min (length, 1.0e7) : 1.0f;
}

void EnvelopeCurvePlan::Compute (const Times& t, int width, int height) noexcept
{
    clean = { Time (t.delay), Time (t.attack), Time (t.preDecayTime), Time (t.decay), Time (t.release),
              Level (t.sustain, 0.0f), Level (t.preDecayLevel, 1.0f),
              Slope (t.attackSlope), Slope (t.decaySlope), Slope (t.releaseSlope) };
    // Whole tens keep the ten ticks evenly spaced: a width of 238 gives 210.
    plotWidth = std::max (0, ((width - 25) / 10) * 10);
    plotHeight = height - 20;
    baseline = height - 15;
    scaleMs = ScaleFor (TotalTime (clean));
    msPerPixel = plotWidth > 0 ? (double) scaleMs / plotWidth : 1.0;
    const double p = (double) plotWidth / scaleMs;
    // With sustain 0.4 and level 0.5 the target is 0.4 + 0.6 * 0.5 = 0.7.
    preDecayTarget = clean.sustain + (1.0f - clean.sustain) * clean.preDecayLevel;

    ends[0] = EngineRecordValue::ToPixel (clean.delay * p) + 5;
    ends[1] = ends[0] + EngineRecordValue::ToPixel (clean.attack * p);
    ends[2] = ends[1] + (HasPreDecay() ? EngineRecordValue::ToPixel (clean.preDecayTime * p) : 0);
    ends[3] = ends[2] + EngineRecordValue::ToPixel (clean.decay * p);
    ends[4] = ends[3] + EngineRecordValue::ToPixel (clean.release * p);
}

} // namespace NORVELL_VEXEL
