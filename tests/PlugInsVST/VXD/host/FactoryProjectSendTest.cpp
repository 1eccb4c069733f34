#include "ProcessorTestSupport.h"

#include "FactoryProjectDesign.h"

#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/kernel/KernelBase.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/ZlibBlock.h"

#include "controller/ControllerEvent.h"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
using vexel_tools::FactoryProjectDesign;
using Role = FactoryProjectDesign::Role;

/** The project a fresh library starts with: the first factory project. */
const FactoryProjectDesign& StartProject()
{
    return vexel_tools::FactoryProjectDesigns().front();
}

// Its tracks (1 to 16) by what they play.
constexpr int kickTrack = FactoryProjectDesign::TrackOf (Role::kick) + 1;
constexpr int snareTrack = FactoryProjectDesign::TrackOf (Role::snare) + 1;
constexpr int closedHatTrack = FactoryProjectDesign::TrackOf (Role::closedHat) + 1;
constexpr int openHatTrack = FactoryProjectDesign::TrackOf (Role::openHat) + 1;

/** The processor with its own drum-machine kernel, rendered and pumped as a host does. */
class FactoryProjectSendTest : public ProcessorTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (StartWithTheFactoryStartProject());
        processor = std::make_unique<VXDAudioProcessor>();
        ASSERT_TRUE (processor->Initialise());
        processor->prepareToPlay (44100.0, 64);
    }

    VXDUIEventManager& Events() { return *processor->GetUIEventManager(); }

    /** Blocks and message loop until the instance has nothing left to send; false when it never gets there. */
    bool Settle (int maxBlocks = 3000)
    {
        for (int block = 0; block < maxBlocks; ++block)
        {
            Render (*processor, 64);
            Pump (1);
            if (! Events().IsSendPending())
                return true;
        }
        return false;
    }

    bool AllTracksPlay()
    {
        for (int s = 0; s < 16; ++s)
            if (processor->GetKernel()->GetTrackState (s) != KernelBase::trackPlayable)
                return false;
        return true;
    }

    float PeakOver (int blocks)
    {
        float peak = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            Render (*processor, 64);
            peak = std::max ({ peak, buffer.getMagnitude (0, 0, 64), buffer.getMagnitude (1, 0, 64) });
        }
        return peak;
    }

    std::unique_ptr<VXDAudioProcessor> processor;
};
} // namespace

TEST_F (FactoryProjectSendTest, TheKitReachesEveryTrackAtStartAndPlaysOnThePads)
{
    EXPECT_TRUE (Events().IsSendPending()) << "a send is due at start";
    ASSERT_TRUE (Settle());
    EXPECT_TRUE (AllTracksPlay());
    EXPECT_FALSE (processor->GetKernel()->IsStopped());
    EXPECT_EQ (Events().GetLoadBusy(), 0);

    for (int track = 1; track <= 16; ++track)
    {
        SCOPED_TRACE (track);
        ASSERT_TRUE (processor->PostControllerEvent (ControllerEvent::controlEvent, P::pad + track - 1, 0x90 | (110 << 16), 0));
        EXPECT_GT (20.0f * std::log10 (std::max (PeakOver (40), 1e-9f)), -40.0f);
        ASSERT_TRUE (processor->PostControllerEvent (ControllerEvent::controlEvent, P::pad + track - 1, 0x80, 0));
        PeakOver (400); // rings out
    }
}

TEST_F (FactoryProjectSendTest, AReloadDuringASendWaitsForItAndTheKernelNeverSeesAHoldMidBuild)
{
    ASSERT_TRUE (Settle());
    EXPECT_TRUE (Events().ReloadProject()) << "nothing under way: the tracks are held at once";
    EXPECT_EQ (Events().GetSendState(), VXDUIEventManager::sendingProject);
    EXPECT_FALSE (Events().ReloadProject()) << "a send is under way: retried later";
    ASSERT_TRUE (Settle());
    EXPECT_TRUE (AllTracksPlay());
    EXPECT_FALSE (processor->GetKernel()->IsStopped()) << "no hold arrived while the tracks were being built";

    // Reloads one after the other as fast as the message loop delivers them.
    for (int k = 0; k < 3; ++k)
    {
        Events().ReloadProject();
        Render (*processor, 64);
        Pump (1);
    }
    ASSERT_TRUE (Settle());
    EXPECT_TRUE (AllTracksPlay());
    EXPECT_FALSE (processor->GetKernel()->IsStopped());
}

TEST_F (FactoryProjectSendTest, StoredValuesReachTheKernelWithTheSend)
{
    ASSERT_TRUE (Settle());
    // The start project's choke groups were only read from its file; the send resent them.
    EXPECT_NE (processor->GetKernel()->GetGlobalInstances().GetChokeMask (closedHatTrack - 1), 0u);
    EXPECT_EQ (processor->GetKernel()->GetGlobalInstances().GetChokeMask (closedHatTrack - 1),
               processor->GetKernel()->GetGlobalInstances().GetChokeMask (openHatTrack - 1));
    EXPECT_EQ (processor->GetKernel()->GetGlobalInstances().GetChokeMask (kickTrack - 1), 0u);

    // A value that only reaches the store (as a loaded state's does) follows with the next send.
    processor->GetParameterHandler()->SetValue (P::chokeGroup + kickTrack - 1, 5.0f);
    EXPECT_EQ (processor->GetKernel()->GetGlobalInstances().GetChokeMask (kickTrack - 1), 0u);
    Events().ReloadProject();
    ASSERT_TRUE (Settle());
    EXPECT_EQ (processor->GetKernel()->GetGlobalInstances().GetChokeMask (kickTrack - 1), 1u << 4);

    // A value the kernel applied on the audio thread (automation, the controller), then loaded
    // back to the value the kernel started with, still reaches it.
    const int snare = P::chokeGroup + snareTrack - 1;
    processor->SetParameterWithFlags (snare, 3.0f, ParameterSetFlags { false, true, false, false, false, false, false, false, false });
    Render (*processor, 64);
    ASSERT_EQ (processor->GetKernel()->GetGlobalInstances().GetChokeMask (snareTrack - 1), 1u << 2);
    processor->GetParameterHandler()->SetValue (snare, 0.0f);
    Events().ReloadProject();
    ASSERT_TRUE (Settle());
    EXPECT_EQ (processor->GetKernel()->GetGlobalInstances().GetChokeMask (snareTrack - 1), 0u);
}

TEST_F (FactoryProjectSendTest, TheFirstPatternHoldsTheGroove)
{
    // The start project's first pattern as its design writes it, and its song
    // holds what a groove is made of: accents, ratchets, hits pushed late and
    // an automated lane.
    const PatternStore& store = processor->GetChunkManager()->GetPatternReader().GetPatternStore();
    const FactoryProjectDesign::Pattern& first = StartProject().patterns.front();
    ASSERT_EQ (first.bank * 16 + first.pattern, 0);
    const Pattern& groove = store.GetPattern (0, 0);
    EXPECT_EQ (groove.header.length, first.length);
    EXPECT_EQ (groove.header.resolution, PatternHeader::defaultResolution) << "sixteenths";
    EXPECT_FALSE (PatternStore::IsTrackEmpty (groove, kickTrack - 1));
    EXPECT_NE (groove.steps[kickTrack - 1][0].accent, 0);
    for (int track = 0; track < 16; ++track)
        EXPECT_EQ (PatternStore::IsTrackEmpty (groove, track), first.rows[track].find_first_not_of ('.') == std::string::npos)
            << "track " << track + 1;

    int ratchets = 0, pushed = 0, automated = 0;
    for (int bank = 0; bank < 4; ++bank)
        for (int p = 0; p < 16; ++p)
        {
            const Pattern& pattern = store.GetPattern (bank, p);
            for (int track = 0; track < 16; ++track)
                for (int step = 0; step < pattern.header.length; ++step)
                {
                    const PatternStep& s = pattern.steps[track][step];
                    ratchets += s.velocity > 0 && s.repeat > 0 ? 1 : 0;
                    pushed += s.velocity > 0 && s.shift != PatternStep::gridShift ? 1 : 0;
                    if ((s.GetLaneMask() >> PatternStep::cutoffLane) & 1u)
                    {
                        ++automated;
                        for (int sub = 0; sub < PatternStep::subStepCount; ++sub)
                        {
                            EXPECT_GE (s.GetValue (PatternStep::cutoffLane, sub), 0.0f);
                            EXPECT_LE (s.GetValue (PatternStep::cutoffLane, sub), 1.0f);
                        }
                    }
                    // The store's own stream check accepts every step as written.
                    PatternStep copy = s;
                    copy.Validate (false);
                    EXPECT_EQ (copy.GetLaneMask(), s.GetLaneMask()) << bank << " " << p << " " << track << " " << step;
                }
        }
    EXPECT_GT (ratchets, 0);
    EXPECT_GT (pushed, 0);
    EXPECT_GE (automated, 16) << "a lane automated over a whole pattern";
}

namespace
{
/** Two states and the race between loading the second and the send the first one started. */
class StateLoadDuringSendTest : public FactoryProjectSendTest
{
protected:
    using Values = std::vector<std::pair<int, float>>;

    /** Where the first load's send is when the second load comes. */
    enum class Phase
    {
        beforeTheHold,          // the load's reload not delivered yet
        holdNotTaken,           // the hold waits in queue B
        sendWaitingInOutbox,    // records and values wait for room in queue B
        sendQueuedNotTaken,     // the last of them wait in queue B
        waitingForTheEndEcho,   // all taken, the kernel's echo of the end not back yet
        settled,
    };

    struct State
    {
        Values values;
        juce::MemoryBlock bytes;
        float masterLevel = 0.0f;
        uint32_t kickChoke = 0;
    };

    /** A state with these stored values, and what the kernel holds once it is loaded. */
    State MakeState (const Values& values)
    {
        State state;
        state.values = values;
        for (const auto& [id, value] : values)
            processor->GetParameterHandler()->SetValue (id, value);
        processor->getStateInformation (state.bytes);
        Load (state);
        EXPECT_TRUE (Settle());
        state.masterLevel = processor->GetKernel()->GetGlobalInstances().GetMasterLevel();
        state.kickChoke = processor->GetKernel()->GetGlobalInstances().GetChokeMask (kickTrack - 1);
        return state;
    }

    void Load (const State& state) { processor->setStateInformation (state.bytes.getData(), (int) state.bytes.getSize()); }

    bool QueueBHasCommands() { return processor->GetKernel()->GetProxy().GetQueueB().HasRecord(); }

    bool IsIn (Phase phase)
    {
        const int waiting = Events().GetOutbox().GetWaitingCount();
        const bool sending = Events().GetSendState() != VXDUIEventManager::sendIdle;
        switch (phase)
        {
            case Phase::beforeTheHold:        return true;
            case Phase::holdNotTaken:         return sending && QueueBHasCommands() && waiting == 0;
            case Phase::sendWaitingInOutbox:  return ! sending && waiting > 0;
            case Phase::sendQueuedNotTaken:   return ! sending && waiting == 0 && QueueBHasCommands() && Events().IsSendPending();
            case Phase::waitingForTheEndEcho: return ! sending && waiting == 0 && ! QueueBHasCommands() && Events().IsSendPending();
            case Phase::settled:              return ! Events().IsSendPending();
        }
        return false;
    }

    /** Blocks and message loop, as a host runs them, until the phase is there (checked between the two). */
    bool RunUntil (Phase phase, int maxSteps = 3000)
    {
        for (int step = 0; step < maxSteps; ++step)
        {
            if (IsIn (phase))
                return true;
            Render (*processor, 64);
            Pump (1);
        }
        return false;
    }

    /** The saved state's stored values, read back from its bytes. */
    std::map<int, float> SavedValues()
    {
        juce::MemoryBlock saved;
        processor->getStateInformation (saved);
        juce::MemoryInputStream raw (saved, false);
        juce::MemoryBlock body;
        EXPECT_EQ (ZlibBlock::Inflate (raw, body, (size_t) 64 << 20), ZlibBlock::Result::ok);
        juce::MemoryInputStream bodyStream (body, false);
        VXDPresetFilterManager::ParsedHostChunk chunk;
        VXDPresetChunkManager::ParsedDataPart data;
        juce::String error;
        EXPECT_TRUE (VXDPresetFilterManager::ParseHostChunk (bodyStream, chunk, error)) << error;
        EXPECT_TRUE (VXDPresetChunkManager::ParseDataPart (chunk.dataPart.getData(), chunk.dataPart.getSize(), data, error)) << error;
        return std::map<int, float> (data.parameters.begin(), data.parameters.end());
    }

    /** The instance holds the state everywhere: the store, a save and the kernel. */
    void ExpectHolds (const State& state)
    {
        const auto saved = SavedValues();
        for (const auto& [id, value] : state.values)
        {
            EXPECT_EQ (processor->getParameter (id), value) << "id " << id << " in the store";
            EXPECT_EQ (saved.count (id) != 0 ? saved.at (id) : -1.0f, value) << "id " << id << " saved";
        }
        EXPECT_EQ (processor->GetKernel()->GetGlobalInstances().GetMasterLevel(), state.masterLevel) << "the kernel's main volume";
        EXPECT_EQ (processor->GetKernel()->GetGlobalInstances().GetChokeMask (kickTrack - 1), state.kickChoke);
    }
};
} // namespace

TEST_F (StateLoadDuringSendTest, ALoadWinsOverTheSendThatWasRunningWhenItCame)
{
    ASSERT_TRUE (Settle());
    const State first = MakeState ({ { P::mainVolume, 0.3f }, { P::channelVolume + 1, 0.4f }, { P::trackPan + 1, 0.2f },
                                     { P::masterFilterBypass, 0.0f }, { P::chokeGroup + kickTrack - 1, 5.0f } });
    const State second = MakeState ({ { P::mainVolume, 0.6f }, { P::channelVolume + 1, 0.7f }, { P::trackPan + 1, 0.9f },
                                      { P::masterFilterBypass, 1.0f }, { P::chokeGroup + kickTrack - 1, 9.0f } });
    ASSERT_NE (first.masterLevel, second.masterLevel);
    ASSERT_NE (first.kickChoke, second.kickChoke);

    // Every place the running send can be in, each many times and with the
    // two states in both roles: the later load is what stays.
    constexpr int rounds = 8;
    for (const Phase phase : { Phase::beforeTheHold, Phase::holdNotTaken, Phase::sendWaitingInOutbox, Phase::sendQueuedNotTaken,
                               Phase::waitingForTheEndEcho, Phase::settled })
    {
        int reached = 0;
        for (int round = 0; round < rounds; ++round)
        {
            SCOPED_TRACE (testing::Message() << "phase " << (int) phase << " round " << round);
            const State& earlier = round % 2 == 0 ? first : second;
            const State& later = round % 2 == 0 ? second : first;
            Load (earlier);
            reached += RunUntil (phase) ? 1 : 0;
            Load (later);
            ASSERT_TRUE (Settle());
            ExpectHolds (later);
            if (HasFailure())
                return;
        }
        EXPECT_GT (reached, 0) << "the send never passed through phase " << (int) phase;
    }
}
