#include "ProcessorTestSupport.h"

#include "VXD/commands/DrumVoiceRecipes.h"
#include "VXD/commands/TrackProgramTransfer.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/kernel/KernelBase.h"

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
