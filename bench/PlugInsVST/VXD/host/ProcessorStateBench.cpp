// Saving and restoring a plug-in state: the processor's own state chunk, as
// the host's chunk calls ask for it, on the message thread, of the project an
// instance starts with and of a factory project with its patterns and song.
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
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
/** The factory projects the runs are of, by the run's argument; 0 is the project an instance starts with. */
const char* const projects[] = { "", "Analog Heat" };

/** A processor with its own data folders on the start project or a factory
    one, the project sent to its engine. */
class SettledProcessor
{
public:
    explicit SettledProcessor (const char* project)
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
            ready = Settle() && (*project == 0 || (Load (project) && Settle()));
        }
    }

    /** The library's project of that name made current, as the host stand-in's load-project does. */
    bool Load (const std::string& name)
    {
        std::vector<int32_t> words (2 + name.size() / 4, 0);
        words[0] = HostTestProbe::testLoadProject;
        std::memcpy (words.data() + 1, name.data(), name.size());
        return processor->TestCommand (words.data(), (int) words.size()) == 1;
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
    SettledProcessor settled (projects[state.range (0)]);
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
    SettledProcessor settled (projects[state.range (0)]);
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

/** The first save after a project's load: two factory projects loaded in
    turn, so that what the instance kept of its last save is of the other one. */
void ProcessorStateSaveAfterLoad (benchmark::State& state)
{
    const char* const loads[] = { "Neon Circuit", "Analog Heat" };
    SettledProcessor settled (loads[1]);
    if (! settled.ready)
    {
        state.SkipWithError ("the processor did not settle");
        return;
    }
    juce::MemoryBlock chunk;
    size_t next = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const bool loaded = settled.Load (loads[next]) && settled.Settle();
        next = 1 - next;
        state.ResumeTiming();
        if (! loaded)
        {
            state.SkipWithError ("a project did not load");
            return;
        }
        settled.processor->getStateInformation (chunk);
        benchmark::DoNotOptimize (chunk.getData());
    }
    state.counters["stateBytes"] = (double) chunk.getSize();
}
} // namespace

BENCHMARK (ProcessorStateSave)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
BENCHMARK (ProcessorStateSaveAfterLoad)->Unit (benchmark::kMillisecond);
BENCHMARK (ProcessorStateRestore)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
