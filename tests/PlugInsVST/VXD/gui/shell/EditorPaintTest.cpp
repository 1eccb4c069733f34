// The editor's own paint code allocates nothing once a frame has been drawn:
// texts are laid out and pictures loaded when they change, never per frame.

#include "EditorTestSupport.h"

#include "tests/support/AudioThreadAllocationCounter.h"
#include "tests/support/PaintAllocations.h"

#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/gui/panel/VXDMainPanel.h"
#include "VXD/parameters/ParameterId.h"

using namespace NORVELL_VEXEL;
using namespace vexel_test;

// Brings the toolbar, both popups and the about panel into states where they have something to
// show, then paints each listed component through AllocationsOfPaint and expects no allocation.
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
    // The cast gives null when the content holds another kind of controller panel; the assertion
    // then ends the test before the about panel is reached through it.
    auto* panel = dynamic_cast<VXDMainPanel*> (content.GetControllerPanel());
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
    // The whole editor stands last, after its parts, so an allocation in one part is first
    // reported under that part's own name.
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
    // If direct malloc calls go uncounted, a zero proves too little, so the test is skipped rather
    // than passed.
    if (! AudioThreadAllocationCounter::CountsMalloc())
        GTEST_SKIP() << "this build counts operator new only";
    for (const Painted& p : painted)
    {
        int draws = 0;
        EXPECT_EQ (AllocationsOfPaint (*p.component, draws), 0u) << p.name;
        // A component that paints nothing would also allocate nothing, so the zero above counts
        // only together with at least one draw.
        EXPECT_GT (draws, 0) << p.name << " draws something";
    }
}
