// A wire from a drum's oscillator into its stereo filter's cutoff modulation
// (the filter's medium input), made as the graph editor makes it, in a real
// instance: the hits of a drum whose sound the filter shapes come out brighter
// or darker than before.

#include "ProcessorTestSupport.h"

#include "FactoryProjectDesign.h"

#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/kernel/KernelBase.h"
#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDProgramPreset.h"

#include "controller/ControllerEvent.h"

#include <algorithm>
#include <cmath>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
constexpr int block = 64, hitBlocks = 60, tailBlocks = 500;
constexpr int stereoFilter = 40, cutoffInput = 2, quarterAmount = 4064;
constexpr int firstOscillator = 1, lastOscillator = 9;

class StereoFilterModulationSoundTest : public ProcessorTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (StartWithTheFactoryStartProject());
        processor = std::make_unique<VXDAudioProcessor>();
        ASSERT_TRUE (processor->Initialise());
        processor->prepareToPlay (44100.0, block);
        for (int b = 0; b < 3000 && processor->GetUIEventManager()->IsSendPending(); ++b)
        {
            Render (*processor, block);
            Pump (1);
        }
        ASSERT_FALSE (processor->GetUIEventManager()->IsSendPending());
    }

    /** The brightness of one hit: the energy of its first difference over its energy. */
    double Brightness (int track)
    {
        EXPECT_TRUE (processor->PostControllerEvent (ControllerEvent::controlEvent, P::pad + track, 0x90 | (110 << 16), 0));
        double energy = 0.0, edges = 0.0;
        float last = 0.0f;
        for (int b = 0; b < hitBlocks; ++b)
        {
            Render (*processor, block);
            for (int i = 0; i < block; ++i)
            {
                const float x = buffer.getSample (0, i) + buffer.getSample (1, i);
                energy += (double) x * x;
                edges += (double) (x - last) * (x - last);
                last = x;
            }
        }
        EXPECT_TRUE (processor->PostControllerEvent (ControllerEvent::controlEvent, P::pad + track, 0x80, 0));
        for (int b = 0; b < tailBlocks; ++b)
            Render (*processor, block);
        return energy > 0.0 ? edges / energy : 0.0;
    }

    std::unique_ptr<VXDAudioProcessor> processor;
};
} // namespace

TEST_F (StereoFilterModulationSoundTest, AnOscillatorWiredIntoTheCutoffModulationChangesTheDrumsFilteredSound)
{
    // Drums whose sound passes mostly through their stereo filter (the filter
    // shapes a drum's noise and metal part only, so a kick's or a tom's wire
    // there changes little more than its click).
    using Role = vexel_tools::FactoryProjectDesign::Role;
    const Role roles[] = { Role::snare, Role::closedHat, Role::openHat, Role::crash };
    VXDUIEventManager& events = *processor->GetUIEventManager();
    VXDPresetChunkManager& chunks = *processor->GetChunkManager();
    for (const Role role : roles)
    {
        const int track = vexel_tools::FactoryProjectDesign::TrackOf (role) + 1;
        SCOPED_TRACE (testing::Message() << "track " << track);
        VXDProgramPreset* program = chunks.GetTrackProgram (track);
        // The last of the drum's sounding oscillators: its noise, or its metal, which the filter shapes.
        int oscillator = -1;
        bool filtered = false;
        for (int c = 0; c < program->GetConnectionCount(); ++c)
        {
            const int source = ConnectionWord::GetSourceInstance (program->GetConnectionManager().GetEntries()[c].word);
            filtered = filtered || source == stereoFilter;
            if (source >= firstOscillator && source <= lastOscillator)
                oscillator = std::max (oscillator, source);
        }
        ASSERT_TRUE (filtered);
        ASSERT_GE (oscillator, firstOscillator);

        Brightness (track - 1);
        const double before = Brightness (track - 1), again = Brightness (track - 1);
        const int connections = program->GetConnectionCount();
        const int index = events.AddConnection (track, oscillator, 0, stereoFilter, cutoffInput);
        ASSERT_GE (index, 0);
        EXPECT_EQ (program->GetConnectionCount(), connections + 1);
        EXPECT_EQ (program->GetConnectionManager().GetEntries()[index].amount, quarterAmount) << "the editor's amount for this input";
        const double after = Brightness (track - 1);
        EXPECT_GT (std::abs (after - before), 5.0 * std::abs (again - before) + 0.05 * before)
            << "before " << before << " again " << again << " after " << after;
        ASSERT_TRUE (events.RemoveConnection (track, oscillator, 0, stereoFilter, cutoffInput));
    }
}
