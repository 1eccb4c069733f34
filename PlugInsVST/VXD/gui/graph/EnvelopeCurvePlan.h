#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace NORVELL_VEXEL
{
/** The time axis and segment ends of an envelope drawn into w x h pixels:
    which scale (10 ms to 31.25 s) holds the whole envelope, its ten tick
    labels and unit, and the pixel columns where the delay, attack,
    pre-decay, decay and release end. Times are milliseconds; a time that is
    negative or not finite counts as 0, so no column comes from a NaN. */
class EnvelopeCurvePlan
{
public:
    static constexpr int tickCount = 10;
    static constexpr int scaleCount = 6;
    static constexpr std::array<int, scaleCount> scalesMs { 10, 50, 250, 1250, 6250, 31250 };

    struct Times
    {
        float delay = 0, attack = 0, preDecayTime = 0, decay = 0, release = 0;
        float sustain = 0, preDecayLevel = 1;
        float attackSlope = 1, decaySlope = 1, releaseSlope = 1;
    };

    void Compute (const Times& times, int width, int height) noexcept;

    /** The total the scale must hold. */
    static float TotalTime (const Times& t) noexcept;
    static int ScaleFor (float totalMs) noexcept;
    static bool InSeconds (int scaleMs) noexcept { return scaleMs >= 10000; }
    /** Tick label i (1 to 10) for a scale. */
    static int TickValue (int scaleMs, int i) noexcept;
    static juce::String UnitText (int scaleMs) { return InSeconds (scaleMs) ? "(s)" : "(ms)"; }

    /** The level the pre-decay falls to. */
    float GetPreDecayTarget() const noexcept { return preDecayTarget; }
    bool HasPreDecay() const noexcept { return preDecayTarget < 1.0f; }
    int GetScale() const noexcept { return scaleMs; }
    int GetPlotWidth() const noexcept { return plotWidth; }
    int GetPlotHeight() const noexcept { return plotHeight; }
    int GetBaseline() const noexcept { return baseline; }
    /** Segment end k: 0 delay, 1 attack, 2 pre-decay, 3 decay, 4 release. */
    int GetEnd (int k) const noexcept { return ends[(size_t) k]; }
    double GetMsPerPixel() const noexcept { return msPerPixel; }
    /** A segment's length in traced steps, as the engine's segment takes it. */
    float SegmentLength (float timeMs, float slope) const noexcept;
    const Times& GetTimes() const noexcept { return clean; }

private:
    Times clean;
    int scaleMs = scalesMs.back();
    int plotWidth = 0, plotHeight = 0, baseline = 0;
    float preDecayTarget = 1.0f;
    double msPerPixel = 1.0;
    std::array<int, 5> ends {};
};

} // namespace NORVELL_VEXEL
