/*
 * Measures what a component's paint allocates by painting it twice into a context that keeps only
 * a clip, a font and a count of draw calls. The first paint lets the component create whatever it
 * keeps for later, and the counter is reset after it. Only the second paint runs under the audio
 * thread mark.
 */
#pragma once

#include "tests/support/AudioThreadAllocationCounter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace vexel_test
{
/** A drawing surface that draws nothing and allocates nothing, so what a
    paint allocates is the paint's own doing, not the renderer's. */
class NullContext : public juce::LowLevelGraphicsContext
{
public:
    explicit NullContext (juce::Rectangle<int> area) : clip (area) {}

    bool isVectorDevice() const override { return false; }
    // The clip is kept in the painter's coordinates, so it moves against the origin: an origin of
    // (10, 5) turns a clip at (0, 0) into one at (-10, -5).
    void setOrigin (juce::Point<int> o) override { clip.translate (-o.x, -o.y); }
    void addTransform (const juce::AffineTransform&) override {}
    float getPhysicalPixelScaleFactor() override { return 1.0f; }
    bool clipToRectangle (const juce::Rectangle<int>& r) override { clip = clip.getIntersection (r); return ! clip.isEmpty(); }
    // A list is reduced to its bounding box, so the clip may be larger than the real region but
    // never smaller.
    bool clipToRectangleList (const juce::RectangleList<int>& r) override { clip = clip.getIntersection (r.getBounds()); return ! clip.isEmpty(); }
    void excludeClipRectangle (const juce::Rectangle<int>&) override {}
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override {}
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override {}
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override { return clip.intersects (r); }
    juce::Rectangle<int> getClipBounds() const override { return clip; }
    bool isClipEmpty() const override { return clip.isEmpty(); }
    // Past 64 levels the clip is no longer stored, but depth still counts, so each restoreState
    // keeps matching its own save.
    void saveState() override { if (depth < maxDepth) saved[depth] = clip; ++depth; }
    void restoreState() override { if (--depth < maxDepth && depth >= 0) clip = saved[depth]; }
    void beginTransparencyLayer (float) override {}
    void endTransparencyLayer() override {}
    void setFill (const juce::FillType&) override {}
    void setOpacity (float) override {}
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}
    void fillRect (const juce::Rectangle<int>&, bool) override { ++draws; }
    void fillRect (const juce::Rectangle<float>&) override { ++draws; }
    void fillRectList (const juce::RectangleList<float>&) override { ++draws; }
    void fillPath (const juce::Path&, const juce::AffineTransform&) override { ++draws; }
    void drawImage (const juce::Image&, const juce::AffineTransform&) override { ++draws; }
    void drawLine (const juce::Line<float>&) override { ++draws; }
    void setFont (const juce::Font& f) override { font = f; }
    const juce::Font& getFont() override { return font; }
    void drawGlyph (int, const juce::AffineTransform&) override { ++draws; }

    int draws = 0;

private:
    static constexpr int maxDepth = 64;
    juce::Rectangle<int> clip;
    // A fixed array, because a growing one would allocate during the measured paint.
    juce::Rectangle<int> saved[maxDepth];
    int depth = 0;
    juce::Font font;
};

/** The allocations of the second of two calls of a component's own paint. */
inline uint64_t AllocationsOfPaint (juce::Component& component, int& draws)
{
    NullContext context (component.getLocalBounds());
    juce::Graphics g (context);
    component.paint (g);
    AudioThreadAllocationCounter::Reset();
    {
        ScopedAudioThread marked;
        component.paint (g);
    }
    // The context serves both paints, so a component that makes five draw calls per paint reports
    // ten.
    draws = context.draws;
    return AudioThreadAllocationCounter::GetAllocations();
}
} // namespace vexel_test
