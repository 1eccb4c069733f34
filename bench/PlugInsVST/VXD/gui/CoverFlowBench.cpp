// What the library's cover flow costs while it stands still: the process's
// CPU time (message thread, GL thread and the animation thread together)
// with the cover flow shown with four covers at rest, less the same time
// without it, in percent of one core.

#include "VXD/gui/library/coverflow/CoverFlowComponent.h"
#include "tests/support/TestDisplay.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/resource.h>

#include <chrono>
#include <memory>

using namespace NORVELL_VEXEL;

namespace
{
double ProcessCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_utime.tv_usec * 1e-6 + (double) usage.ru_stime.tv_sec
           + (double) usage.ru_stime.tv_usec * 1e-6;
}

/** The process's CPU in percent of one core while the message loop runs for `seconds`. */
double CpuOver (double seconds)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const double cpuStart = ProcessCpuSeconds();
    while (Clock::now() - start < std::chrono::duration<double> (seconds))
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    const double wall = std::chrono::duration<double> (Clock::now() - start).count();
    return 100.0 * (ProcessCpuSeconds() - cpuStart) / wall;
}

template <typename Condition>
bool PumpUntil (Condition done, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs && ! done(); waited += 10)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    return done();
}
} // namespace

static void CoverFlowAtRestCpu (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    if (! vexel_test::PrepareTestDisplay() || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        state.SkipWithError ("needs a display with GLX");
        return;
    }
    double without = 0.0, with = 0.0;
    for (auto _ : state)
    {
        for (int round = 0; round < 2; ++round)
        {
            without += CpuOver (2.0) / 2.0;
            VXDCoverFlowListener listener;
            auto panel = std::make_unique<CoverFlowComponent> (&listener);
            panel->setSize (737, 189);
            panel->addToDesktop (0);
            panel->setVisible (true);
            if (! PumpUntil ([&] { return panel->GetContext().IsContextReady(); }, 5000))
            {
                state.SkipWithError ("no GL context");
                return;
            }
            for (int i = 0; i < 4; ++i)
            {
                juce::Image cover (juce::Image::ARGB, 128, 128, true);
                cover.clear (cover.getBounds(), juce::Colour::fromHSV ((float) i / 4.0f, 0.8f, 0.9f, 1.0f));
                panel->GetContext().AddCover ("Author", "Project " + juce::String (i), cover);
            }
            // The covers' uploads and the first resize's delayed repaint settle first.
            CpuOver (1.0);
            with += CpuOver (2.0) / 2.0;
            panel.reset();
        }
    }
    state.counters["coverFlowCpuPercent"] = with - without;
    state.counters["withCoverFlowCpuPercent"] = with;
}
BENCHMARK (CoverFlowAtRestCpu)->Unit (benchmark::kMillisecond)->Iterations (1);
