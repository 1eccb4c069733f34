// The editor's own paint code allocates nothing once a frame has been drawn:
// texts are laid out and pictures loaded when they change, never per frame.

#include "EditorTestSupport.h"

#include "tests/support/AudioThreadAllocationCounter.h"

#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/gui/shell/EmptyControllerPanel.h"
#include "VXD/parameters/ParameterId.h"

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
/** A drawing surface that draws nothing and allocates nothing, so what a
    paint allocates is the paint's own doing, not the renderer's. */
class NullContext : public juce::LowLevelGraphicsContext
{
public:
    explicit NullContext (juce::Rectangle<int> area) : clip (area) {}

    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int> o) override { clip.translate (-o.x, -o.y); }
    void addTransform (const juce::AffineTransform&) override {}
    float getPhysicalPixelScaleFactor() override { return 1.0f; }
    bool clipToRectangle (const juce::Rectangle<int>& r) override { clip = clip.getIntersection (r); return ! clip.isEmpty(); }
    bool clipToRectangleList (const juce::RectangleList<int>& r) override { clip = clip.getIntersection (r.getBounds()); return ! clip.isEmpty(); }
    void excludeClipRectangle (const juce::Rectangle<int>&) override {}
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override {}
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override {}
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override { return clip.intersects (r); }
    juce::Rectangle<int> getClipBounds() const override { return clip; }
    bool isClipEmpty() const override { return clip.isEmpty(); }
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
    juce::Rectangle<int> saved[maxDepth];
    int depth = 0;
    juce::Font font;
};

/** The allocations of the second of two calls of a component's own paint. */
uint64_t AllocationsOfPaint (juce::Component& component, int& draws)
{
    NullContext context (component.getLocalBounds());
    juce::Graphics g (context);
    component.paint (g);
    AudioThreadAllocationCounter::Reset();
    {
        ScopedAudioThread marked;
        component.paint (g);
    }
    draws = context.draws;
    return AudioThreadAllocationCounter::GetAllocations();
}
} // namespace

TEST_F (EditorTest, TheToolbarTheScreensAndThePanelPaintWithoutAllocating)
{
    auto processor = OpenProcessor();
    ASSERT_NE (processor, nullptr);
    processor->GetUIEventManager()->SetParameter (ParameterIds::controllerDetection, 0.0f, false, true, false, false, false, true, true);
    auto editor = OpenEditor (*processor);
    ASSERT_NE (editor, nullptr);
    VXDToolbar& toolbar = *editor->GetToolbar();
    toolbar.GetMeter (false).SetLevelDb (-10);
    editor->NotifyParameterChange (ParameterIds::clipLight, 1.0f, true);
    toolbar.GetMonitor (true).Flash();
    toolbar.GetCpuLevel().Refresh();
    VXDContentComponent& content = *editor->GetContent();
    auto* panel = dynamic_cast<EmptyControllerPanel*> (content.GetControllerPanel());
    ASSERT_NE (panel, nullptr);
    panel->GetAboutPanel().setVisible (true);
    editor->GetConnectPopup()->Show (ConnectPopupState::connecting);
    editor->GetRenderPopup()->SetShowHoldLine (true);
    editor->GetRenderPopup()->SetProgress (0.4f);

    struct Painted
    {
        const char* name;
        juce::Component* component;
    };
    const Painted painted[] = {
        { "toolbar", &toolbar },
        { "meter", &toolbar.GetMeter (false) },
        { "clip lamps", &toolbar.GetLimiter() },
        { "clock lamp", &toolbar.GetMonitor (true) },
        { "lower screen", &content.GetLowerScreen() },
        { "upper screen", &content.GetUpperScreen() },
        { "controller panel", panel },
        { "about box", &panel->GetAboutPanel() },
        { "credits", &panel->GetAboutPanel().GetScrollingText() },
        { "connection popup", editor->GetConnectPopup() },
        { "render popup", editor->GetRenderPopup() },
        { "editor", editor.get() },
    };
    if (! AudioThreadAllocationCounter::CountsMalloc())
        GTEST_SKIP() << "this build counts operator new only";
    for (const Painted& p : painted)
    {
        int draws = 0;
        EXPECT_EQ (AllocationsOfPaint (*p.component, draws), 0u) << p.name;
        EXPECT_GT (draws, 0) << p.name << " draws something";
    }
}
