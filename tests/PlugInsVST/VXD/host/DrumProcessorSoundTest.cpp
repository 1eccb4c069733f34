#include "ProcessorTestSupport.h"

#include "tests/support/DrumVoiceRecipes.h"
#include "VXD/commands/TrackProgramTransfer.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/kernel/KernelBase.h"
#include "VXD/formats/PatternStep.h"
#include "VXD/formats/PatternStore.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/storage/VXDPresetChunkManager.h"

#include "controller/ControllerEvent.h"

#include <cmath>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
/** The processor with its own drum-machine kernel. */
class DrumProcessorTest : public ProcessorTest
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<VXDAudioProcessor>();
        ASSERT_TRUE (processor->Initialise());
        processor->prepareToPlay (44100.0, 64);
    }

    /** The program goes to the kernel as the editing side sends it; the test
        reads the track's state where the GUI side would wait for the report. */
    bool Load (TrackProgramBuilder program)
    {
        const int slot = program.GetTrack() - 1;
        VXDSoftwareKernel& kernel = *processor->GetKernel();
        TrackProgramTransfer transfer (kernel.GetProxy(), std::move (program), 44100.0f);
        if (! transfer.Begin())
            return false;
        for (int block = 0; block < 100; ++block)
        {
            Render (*processor, 64);
            if (kernel.GetTrackState (slot) == KernelBase::trackProgramReady)
                transfer.OnTracksReady (1u << slot);
            if (transfer.IsSent() && kernel.GetTrackState (slot) == KernelBase::trackPlayable)
                return true;
        }
        return false;
    }

    float PeakOver (int channel, int blocks)
    {
        float peak = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            Render (*processor, 64);
            peak = std::max (peak, buffer.getMagnitude (channel, 0, 64));
        }
        return peak;
    }

    std::unique_ptr<VXDAudioProcessor> processor;
};
} // namespace

TEST_F (DrumProcessorTest, AControllerPadSoundsThroughTheProcessorOnTheMainPair)
{
    ASSERT_TRUE (Load (DrumVoiceRecipes::Kick (1)));
    EXPECT_LT (PeakOver (0, 10), 1e-6f);

    // A press of pad 1 as the controller link queues it: a control event for 3040.
    ASSERT_TRUE (processor->PostControllerEvent (ControllerEvent::controlEvent, ParameterIds::pad, 0x90 | (100 << 16), 0));
    const float peak = PeakOver (0, 50);
    EXPECT_GT (20.0f * std::log10 (std::max (peak, 1e-9f)), -40.0f);
    float aux = 0.0f;
    for (int c = 2; c < 34; ++c)
        aux = std::max (aux, buffer.getMagnitude (c, 0, 64));
    EXPECT_EQ (aux, 0.0f);
    EXPECT_FALSE (processor->GetKernel()->IsStopped());
}

TEST_F (DrumProcessorTest, AStopSetsEveryAutomatedValueBackToItsStoredValue)
{
    // In an empty pattern, the closed hat's track filter cutoff has a lane on
    // step 1 only, closing it to 0.02; the pattern plays on past that step and stops. The hat then
    // sounds as with its stored cutoff, not as the lane left it.
    constexpr int track = 3;
    ASSERT_TRUE (Load (DrumVoiceRecipes::ClosedHat (track)));
    VXDPatternRecallInfoReader& patterns = processor->GetChunkManager()->GetPatternReader();
    PatternStore::ClearPattern (patterns.GetPatternStore().GetPattern (0, 0), true);
    for (int subStep = 0; subStep < 4; ++subStep)
        patterns.SetLaneValue (PatternStep::cutoffLane, 0, 0, track - 1, 1, (uint8_t) subStep, 0.02f);
    ASSERT_EQ (processor->GetParameter (ParameterIds::trackFilterCutoff + track - 1), 1.0f);

    const ParameterSetFlags toKernel { false, true };
    auto hatRms = [&] {
        EXPECT_TRUE (processor->PostControllerEvent (ControllerEvent::controlEvent, ParameterIds::pad + track - 1,
                                                     0x90 | (100 << 16), 0));
        double sum = 0.0;
        for (int b = 0; b < 100; ++b)
        {
            Render (*processor, 64);
            for (int i = 0; i < 64; ++i)
                sum += (double) buffer.getSample (0, i) * buffer.getSample (0, i);
        }
        EXPECT_TRUE (processor->PostControllerEvent (ControllerEvent::controlEvent, ParameterIds::pad + track - 1, 0x80, 0));
        PeakOver (0, 400);
        return std::sqrt (sum / 6400.0);
    };
    PeakOver (0, 400);
    const double open = hatRms();
    ASSERT_GT (20.0 * std::log10 (open), -60.0);

    processor->SetParameterWithFlags (ParameterIds::play, 1.0f, toKernel);
    PeakOver (0, 700); // about six steps at 120 BPM
    ASSERT_GT (processor->GetParameter (ParameterIds::playPosition), 3.0f) << "past the lane's step";
    EXPECT_LT (20.0 * std::log10 (hatRms() / open), -10.0) << "the lane closed the filter";

    processor->SetParameterWithFlags (ParameterIds::play, 0.0f, toKernel);
    PeakOver (0, 400);
    EXPECT_NEAR (20.0 * std::log10 (hatRms() / open), 0.0, 2.0) << "back at the stored cutoff";
}
