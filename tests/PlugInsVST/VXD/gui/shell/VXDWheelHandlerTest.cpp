// The controller's jog wheel, its push, the instrument choice and the page
// control reach the library browser window through the instance's wheel handler.

#include "EditorTestSupport.h"

#include "VXD/commands/VXDBrowserWindowService.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/commands/VXDWheelHandler.h"
#include "VXD/parameters/ParameterId.h"

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
namespace P = ParameterIds;

// Stands in for the browser window: it records each opening and each forwarded parameter. The open
// flag is public so that a test can open or close the window without leaving a run on record.
class Browser : public VXDBrowserWindowService
{
public:
    void RunBrowserWindow (int index, int page) override
    {
        runs.emplace_back (index, page);
        open = true;
    }
    void CloseBrowserWindow() override { open = false; }
    bool IsBrowserWindowOpen() const override { return open; }
    void OnControllerParameter (int id, float value) override { forwarded.emplace_back (id, value); }

    std::vector<std::pair<int, int>> runs;
    std::vector<std::pair<int, float>> forwarded;
    bool open = false;
};

// The event manager belongs to the processor, so TearDown takes the browser out of it before the
// processor goes. The browser is declared first and therefore outlives both.
class WheelTest : public EditorTest
{
protected:
    void SetUp() override
    {
        processor = OpenProcessor();
        ASSERT_NE (processor, nullptr);
        events = processor->GetUIEventManager();
        events->SetBrowserWindowService (&browser);
    }
    void TearDown() override
    {
        events->SetBrowserWindowService (nullptr);
        processor.reset();
    }
    // Writes through the event manager, whereas the tests otherwise call the wheel handler
    // directly as the controller would.
    void Store (int id, float value) { events->SetParameter (id, value, false, true, false, false, false, true, true); }

    Browser browser;
    std::unique_ptr<VXDAudioProcessor> processor;
    VXDUIEventManager* events = nullptr;
};
} // namespace

TEST_F (WheelTest, ATurnWhileTheBrowserIsClosedNeitherOpensNorReachesIt)
{
    VXDWheelHandler& wheel = events->GetWheelHandler();
    wheel.HandleControllerParameter (P::jogWheel, 0.6f);
    wheel.HandleControllerParameter (P::selectedDrum, 0.2f);
    // The browser opens with a short delay, so an empty list proves something only after the
    // messages have been pumped for longer than that.
    Pump (50);
    EXPECT_TRUE (browser.runs.empty());
    EXPECT_TRUE (browser.forwarded.empty());
    browser.open = true;
    wheel.HandleControllerParameter (P::jogWheel, 0.6f);
    wheel.HandleControllerParameter (P::shift, 2.0f);
    wheel.HandleControllerParameter (P::tempo, 0.3f);
    // Only the two inputs made while the window was open and meant for it arrive: the earlier
    // turns were dropped, not kept for later, and the tempo is not passed on.
    EXPECT_EQ (browser.forwarded, (std::vector<std::pair<int, float>> { { P::jogWheel, 0.6f }, { P::shift, 2.0f } }));
}

TEST_F (WheelTest, APushAfterTheBrowserWasPreparedOnlyClearsThePreparationTheNextOneOpensIt)
{
    VXDWheelHandler& wheel = events->GetWheelHandler();
    // The page is chosen first (that opens the browser, which is then closed again).
    Store (P::jogWheelMode, 2.0f);
    ASSERT_TRUE (PumpUntil ([&] { return ! browser.runs.empty(); }));
    // The opening caused by the page choice is wiped, so any run found later comes from a push.
    browser.runs.clear();
    browser.open = false;
    Store (P::browserPrepared, 1.0f);
    wheel.HandleControllerParameter (P::jogWheelPush, 1.0f);
    EXPECT_FLOAT_EQ (events->GetParameter (P::browserPrepared), 0.0f);
    Pump (50);
    EXPECT_TRUE (browser.runs.empty());
    wheel.HandleControllerParameter (P::jogWheelPush, 1.0f);
    EXPECT_TRUE (PumpUntil ([&] { return ! browser.runs.empty(); }));
    // The second number is the page: jogWheelMode was stored as 2, so the browser opens on page 2.
    EXPECT_EQ (browser.runs[0], std::make_pair (0, 2)) << "on the page of the jog mode, 10 ms later";
    wheel.HandleControllerParameter (P::jogWheelPush, 0.0f);
    EXPECT_EQ (browser.forwarded.back(), std::make_pair ((int) P::jogWheelPush, 0.0f)) << "the open window takes it";
}

TEST_F (WheelTest, APageChangeAlwaysClearsThePreparationBeforeItReachesTheBrowser)
{
    Store (P::browserPrepared, 1.0f);
    // The manager's own write hands the change on too.
    Store (P::jogWheelMode, 1.0f);
    // Checked before any pumping, so the preparation must be cleared by the time Store returns,
    // ahead of the delayed opening.
    EXPECT_FLOAT_EQ (events->GetParameter (P::browserPrepared), 0.0f);
    EXPECT_TRUE (PumpUntil ([&] { return ! browser.runs.empty(); }));
    EXPECT_EQ (browser.runs[0].second, 1);
    events->GetWheelHandler().HandleControllerParameter (P::jogWheelMode, 0.0f);
    EXPECT_EQ (browser.forwarded.back(), std::make_pair ((int) P::jogWheelMode, 0.0f));
    // The window is open by now, so the new page is forwarded to it and no second run is started.
    EXPECT_EQ (browser.runs.size(), 1u);
}
