#include "DrumKernelRig.h"

#include "VXD/commands/DrumVoiceRecipes.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

TEST (DrumKernelSound, APadAndAHostNoteSoundOnTheMainPairOnly)
{
    DrumKernelRig rig;
    ASSERT_TRUE (rig.Load (DrumVoiceRecipes::Kick (1)));
    EXPECT_LT (rig.PeakOver (0, 10), 1e-6f) << "silent before a note";

    rig.Pad (0, 100);
    const float padPeak = rig.PeakOver (0, 100);
    EXPECT_GT (DrumKernelRig::Decibels (padPeak), -40.0f);
    rig.Pad (0, 0);
    EXPECT_LT (rig.AuxPeakOver (50), 1e-6f);

    rig.RunBlocks (400);
    rig.HostNote (0, 100);
    EXPECT_GT (DrumKernelRig::Decibels (rig.PeakOver (1, 100)), -40.0f);
}
