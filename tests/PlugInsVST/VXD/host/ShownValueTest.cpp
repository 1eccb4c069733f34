// The engine holds the values the host shows: writing a host parameter's own
// shown value back changes no sample, at start and after a state load. Two
// instances render side by side, block for block, the same groove with every
// pad struck; only one of them gets the writes.

#include "ProcessorTestSupport.h"

#include "tests/support/TestGrooveProcessor.h"

#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/VXDAutomationLanes.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDPresetChunkManager.h"

#include "controller/ControllerEvent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <thread>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
constexpr int blockFrames = 512;
constexpr int windowBlocks = 2;
constexpr int warmUpWindows = 8;
constexpr double quartersPerBlock = blockFrames / (44100.0 * 60.0 / 120.0);

/** Host parameters whose shown value sounds different for a reason of its
    own, not because the engine missed a stored value. None for now; a
    parameter is only ever marked here with the reason beside it. */
const std::set<int>& ExpectedToDiffer()
{
    static const std::set<int> ids;
    return ids;
}

/** The thread a host writes a control change from. */
enum class Road
{
    audioThread,
    messageThread
};

class ShownValueTest : public ProcessorTest
{
protected:
    struct Instance
    {
        std::unique_ptr<VXDAudioProcessor> processor;
        TestPlayHead head;
        juce::AudioBuffer<float> out { 34, blockFrames };
        double ppq = 0.0;
        bool playing = false;
    };

    using Preparation = std::function<void (VXDAudioProcessor&)>;

    std::unique_ptr<Instance> OpenInstance()
    {
        auto instance = std::make_unique<Instance>();
        // Both play the tests' own kit and groove, the same whatever the factory library holds.
        if (! TestGrooveProcessor::StartWithTheDefaultProject (NorvellFindFolder().GetDefaultLibraryFolder()))
            return nullptr;
        instance->processor = std::make_unique<TestGrooveProcessor>();
        if (! instance->processor->Initialise())
            return nullptr;
        instance->processor->prepareToPlay (44100.0, blockFrames);
        instance->processor->setPlayHead (&instance->head);
        instance->head.Set (0.0, false);
        return instance;
    }

    static void RenderBlock (Instance& instance)
    {
        instance.head.Set (instance.ppq, instance.playing);
        juce::MidiBuffer midi;
        instance.out.setSize (34, blockFrames, false, false, true);
        instance.processor->processBlock (instance.out, midi);
        if (instance.playing)
            instance.ppq += quartersPerBlock;
    }

    /** Renders and pumps until neither instance has anything left to send. */
    bool SettleBoth (int maxBlocks = 4000)
    {
        for (int block = 0; block < maxBlocks; ++block)
        {
            RenderBlock (*a);
            RenderBlock (*b);
            Pump (1);
            if (! a->processor->GetUIEventManager()->IsSendPending() && ! b->processor->GetUIEventManager()->IsSendPending())
                return true;
        }
        return false;
    }

    static void PressPads (Instance& instance, bool down)
    {
        for (int track = 0; track < P::trackCount; ++track)
            instance.processor->PostControllerEvent (ControllerEvent::controlEvent, P::pad + track,
                                                     down ? 0x90 | ((70 + 3 * track) << 16) : 0x80, 0);
    }

    /** One window of the groove with every pad struck and released: the
        largest difference between the two instances' samples on any output. */
    float RenderWindow()
    {
        float largest = 0.0f;
        for (int block = 0; block < windowBlocks; ++block)
        {
            if (block == 0 || block == 1)
            {
                PressPads (*a, block == 0);
                PressPads (*b, block == 0);
            }
            RenderBlock (*a);
            RenderBlock (*b);
            Pump (0);
            for (int c = 0; c < 34; ++c)
            {
                const float* x = a->out.getReadPointer (c);
                const float* y = b->out.getReadPointer (c);
                for (int i = 0; i < blockFrames; ++i)
                    largest = std::max (largest, std::fabs (x[i] - y[i]));
            }
        }
        return largest;
    }

    /** Two fresh instances, prepared alike, playing the groove in step. */
    void OpenPair (const Preparation& prepare)
    {
        b.reset();
        a.reset();
        a = OpenInstance();
        b = OpenInstance();
        ASSERT_NE (a, nullptr);
        ASSERT_NE (b, nullptr);
        ASSERT_TRUE (SettleBoth());
        for (Instance* instance : { a.get(), b.get() })
        {
            if (prepare)
                prepare (*instance->processor);
            VXDUIEventManager& events = *instance->processor->GetUIEventManager();
            events.SetParameter (P::followHostTransport, 1.0f, true, true, true, false, false, false, false);
            events.SetParameter (P::followHostTempo, 1.0f, true, true, true, false, false, false, false);
        }
        ASSERT_TRUE (SettleBoth());
        // A command taken from the queue in the block after the last send, or
        // one a timer of the message loop sends late, lands over silence here,
        // where values jump to their settings, not while the groove plays.
        for (int block = 0; block < 16; ++block)
        {
            RenderBlock (*a);
            RenderBlock (*b);
            Pump (1);
        }
        ASSERT_TRUE (SettleBoth());
        a->playing = b->playing = true;

        // The start's sends land in blocks the message loop's timers choose, so
        // values still gliding to their targets differ at first; then the pair
        // plays the same samples.
        float loudest = 0.0f;
        for (int w = 0; w < warmUpWindows; ++w)
        {
            RenderWindow();
            loudest = std::max ({ loudest, a->out.getMagnitude (0, 0, blockFrames), a->out.getMagnitude (1, 0, blockFrames) });
        }
        ASSERT_GT (loudest, 0.01f) << "the groove and the pads sound";
        ASSERT_EQ (RenderWindow(), 0.0f) << "two instances prepared alike play alike";
    }

    /** The host parameters the first pattern's lanes move while it plays: the
        engine takes the lane's values there, not the stored one, by design. */
    static std::set<int> MovedByLanes (VXDAudioProcessor& processor)
    {
        std::set<int> ids;
        const Pattern& pattern = processor.GetChunkManager()->GetPatternReader().GetPatternStore().GetPattern (0, 0);
        for (int track = 0; track < Pattern::trackCount; ++track)
            for (int step = 0; step < Pattern::stepCount; ++step)
            {
                const uint64_t mask = pattern.steps[track][step].GetLaneMask();
                for (int lane = 0; lane < VXDAutomationLanes::laneCount; ++lane)
                    if ((mask >> lane) & 1u)
                        ids.insert (VXDAutomationLanes::GetLaneParameterId (lane, track));
            }
        return ids;
    }

    /** Writes every host parameter's shown value into the second instance:
        the ids whose write was heard. */
    std::vector<int> WriteEveryShownValue (Road road, const Preparation& prepare = {})
    {
        std::vector<int> heard;
        OpenPair (prepare);
        if (::testing::Test::HasFatalFailure())
            return heard;
        const std::set<int> movedByLanes = MovedByLanes (*a->processor);
        EXPECT_FALSE (movedByLanes.empty()) << "the groove automates a lane";

        for (int id = 0; id < VXDAudioProcessor::hostParameterCount; ++id)
        {
            if (movedByLanes.count (id) != 0)
                continue;
            VXDAudioProcessor& target = *b->processor;
            const float shown = target.getParameter (id);
            if (road == Road::audioThread)
                std::thread ([&target, id, shown] { target.setParameter (id, shown); }).join();
            else
                target.setParameter (id, shown);
            const float difference = RenderWindow();
            if (difference > 0.0f)
            {
                if (ExpectedToDiffer().count (id) == 0)
                    heard.push_back (id);
                std::printf ("writing %d's shown value %g changed the output by up to %g\n", id, (double) shown, (double) difference);
                OpenPair (prepare); // out of step now: start again from here
                if (::testing::Test::HasFatalFailure())
                    break;
            }
        }
        return heard;
    }

    std::string Names (const std::vector<int>& ids)
    {
        std::string text;
        for (const int id : ids)
            text += std::to_string (id) + " \"" + a->processor->getParameterName (id).toStdString() + "\" ";
        return text;
    }

    void ExpectNothingHeard (const Preparation& prepare = {})
    {
        for (const Road road : { Road::audioThread, Road::messageThread })
        {
            SCOPED_TRACE (road == Road::audioThread ? "written on the audio thread" : "written on the message thread");
            const auto heard = WriteEveryShownValue (road, prepare);
            EXPECT_TRUE (heard.empty()) << heard.size() << " heard: " << Names (heard);
        }
    }

    std::unique_ptr<Instance> a, b;
};
} // namespace

TEST_F (ShownValueTest, WritingAShownValueBackChangesNoSampleAtStart)
{
    ExpectNothingHeard();
}

TEST_F (ShownValueTest, WritingAShownValueBackChangesNoSampleAfterAStateLoad)
{
    // A state whose values differ from the start's, among them those the
    // engine used to miss: main volume, track volumes and pans, the master filter.
    juce::MemoryBlock state;
    {
        ASSERT_TRUE (TestGrooveProcessor::StartWithTheDefaultProject (NorvellFindFolder().GetDefaultLibraryFolder()));
        auto source = std::make_unique<TestGrooveProcessor>();
        ASSERT_TRUE (source->Initialise());
        VXDParameterHandler& values = *source->GetParameterHandler();
        const std::pair<int, float> changed[] = {
            { P::mainVolume, 0.6f },         { P::masterFilterBypass, 0.0f }, { P::masterFilterCutoff, 0.8f },
            { P::masterFilterResonance, 0.3f }, { P::channelVolume + 1, 0.5f }, { P::trackPan + 1, 0.2f },
            { P::trackPan + 4, 0.9f },       { P::trackSend1 + 3, 0.4f },     { P::trackFilterCutoff + 5, 0.6f },
        };
        for (const auto& [id, value] : changed)
            values.SetValue (id, value);
        source->getStateInformation (state);
    }
    ExpectNothingHeard ([&state] (VXDAudioProcessor& processor) {
        processor.setStateInformation (state.getData(), (int) state.getSize());
    });
}
