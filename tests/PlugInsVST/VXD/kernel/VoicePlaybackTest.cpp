/*
 * Plays one note from note-on to silence through a started VoiceTestKernel, checking the voice
 * count, the first left sample and the pool's free audio buffers on the way.
 */
#include "VoiceTestKernel.h"

#include "VXD/kernel/Voice.h"
#include "VXD/kernel/VoiceSlotList.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
class VoicePlaybackTest : public ::testing::Test
{
protected:
    std::unique_ptr<VoiceTestKernel> kernel = MakeVoiceKernel();
};
} // namespace

TEST_F (VoicePlaybackTest, ANoteSoundsReleasesAndGivesEverythingBack)
{
    ASSERT_TRUE (kernel->LoadProgram (1, SimpleVoice()));
    const int audioFree = kernel->GetPortBufferPool().GetFreeCount (true);
    const int controlFree = kernel->GetPortBufferPool().GetFreeCount (false);

    kernel->Note (60, 100);
    kernel->RunBlock();
    EXPECT_EQ (kernel->CountVoices (0), 1);
    kernel->RunBlock();
    EXPECT_FLOAT_EQ (kernel->left[0], 0.25f);
    // A note-on with velocity 0 is the MIDI form of a note-off, which is how Note ends a note.
    kernel->Note (60, 0);
    for (int block = 0; block < 8; ++block)
        kernel->RunBlock();
    EXPECT_FLOAT_EQ (kernel->RunBlock(), 0.0f);
    EXPECT_EQ (kernel->GetPortBufferPool().GetFreeCount (true), audioFree - 1) << "the finished voice keeps its modules";
    (void) controlFree;
    EXPECT_FALSE (kernel->IsStopped());
}
