// Saving and restoring a plug-in state: the processor's own state chunk of the
// factory project as the host's chunk calls ask for it, on the message thread.
// The chunk holds the whole project: its blob with the full pattern store
// (some 38 MB before compression), the sample paths, the sixteen programs
// and the parameter list.

#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/gui/shell/VXDEditorObjects.h"
#include "VXD/host/VXDAudioProcessor.h"
#include "VXD/host/VXDProcessWideObjects.h"
#include "platform/temp/OwnedTemporaryFolder.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <memory>

using namespace NORVELL_VEXEL;

namespace
{
/** A processor on the factory project, with its own data folders, its project sent to its engine. */
class SettledProcessor
{
public:
    SettledProcessor()
    {
        folder.getChildFile ("data").createDirectory();
        folder.getChildFile ("config").createDirectory();
        setenv ("VEXEL_DATA_DIR", folder.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
        setenv ("VEXEL_CONFIG_DIR", folder.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
        VXDProcessWideObjects::SetEditorObjects (&VXDEditorObjects::Get());

        processor = std::make_unique<VXDAudioProcessor>();
        ready = processor->Initialise();
        if (ready)
        {
            processor->prepareToPlay (44100.0, 512);
            ready = Settle();
        }
    }

    ~SettledProcessor()
    {
        processor.reset();
    }

    /** Blocks and message loop, as a host runs them, until the project has reached the engine. */
    bool Settle()
    {
        for (int step = 0; step < 4000; ++step)
        {
            if (! processor->GetUIEventManager()->IsSendPending())
                return true;
            juce::MidiBuffer midi;
            processor->processBlock (buffer, midi);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
        return false;
    }

    juce::ScopedJuceInitialiser_GUI toolkit;
    // A folder of this process, removed with it (a killed run's by the next).
    const platform::OwnedTemporaryFolder owned { "vexel-bench" };
    const juce::File folder { juce::String (owned.GetPath().string()) };
    std::unique_ptr<VXDAudioProcessor> processor;
    juce::AudioBuffer<float> buffer { 34, 512 };
    bool ready = false;
};

void ProcessorStateSave (benchmark::State& state)
{
    SettledProcessor settled;
    if (! settled.ready)
    {
        state.SkipWithError ("the processor did not settle");
        return;
    }
    juce::MemoryBlock chunk;
    for (auto _ : state)
    {
        settled.processor->getStateInformation (chunk);
        benchmark::DoNotOptimize (chunk.getData());
    }
    state.counters["stateBytes"] = (double) chunk.getSize();
}

void ProcessorStateRestore (benchmark::State& state)
{
    SettledProcessor settled;
    if (! settled.ready)
    {
        state.SkipWithError ("the processor did not settle");
        return;
    }
    juce::MemoryBlock chunk;
    settled.processor->getStateInformation (chunk);
    for (auto _ : state)
    {
        settled.processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
        // The project a restore brings goes on to the engine; that is not the restore's cost.
        state.PauseTiming();
        settled.Settle();
        state.ResumeTiming();
    }
    state.counters["stateBytes"] = (double) chunk.getSize();
}
} // namespace

BENCHMARK (ProcessorStateSave)->Unit (benchmark::kMillisecond);
BENCHMARK (ProcessorStateRestore)->Unit (benchmark::kMillisecond);
