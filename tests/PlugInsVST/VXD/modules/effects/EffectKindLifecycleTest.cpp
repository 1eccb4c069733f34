// Every kind each slot offers, run as the kernel runs it (inside an Effect
// container whose nested state comes from the state pools): it renders
// without allocating, stays finite on silence and on full-scale noise, and
// gives back every block and line it took.

#include "EffectSignals.h"
#include "EffectSlotRig.h"

#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/effects/EffectSlot.h"
#include "VXD/modules/effects/EffectSlotTable.h"
#include "VXD/modules/runtime/ModuleStatePools.h"

#include "tests/support/AudioThreadAllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
constexpr int frames = PortBuffer::blockFrames;

/** Lines of both types held in a region of the delay pool. */
int LinesIn (const DelayMemoryPool& pool, int region)
{
    return pool.GetLineCount (DelayMemoryPool::lineTypeShort, region) + pool.GetLineCount (DelayMemoryPool::lineTypeLong, region);
}
} // namespace

TEST (EffectKindLifecycle, EveryOfferedKindRendersAudiblyAndFinitelyWithoutAllocatingAndGivesBackItsMemory)
{
    const std::vector<float> noise = NoiseSignal (frames * 200, 17);
    const std::vector<float> noiseRight = NoiseSignal (frames * 200, 23);
    for (const double rate : { 44100.0, 96000.0 })
        for (const int channel : { 3, EffectSlotTable::firstReturnChannel, EffectSlotTable::masterChannel })
        {
            EffectSlotRig rig (rate);
            const int region = channel < EffectSlotTable::trackChannels ? channel : DelayMemoryPool::regionCount - 1;
            for (const int kind : EffectSlotTable::GetOfferedKinds (channel))
            {
                const ModuleKindFunctions* functions = rig.dispatch.Find (kind);
                if (functions == nullptr || functions->effect == nullptr)
                    continue;  // a kind that does not process sound yet
                SCOPED_TRACE (testing::Message() << "kind " << kind << " in channel " << channel << " at " << rate);
                EngineBlockAllocator& blocks = *rig.globals->blockAllocator;
                const int freeBlocks = blocks.GetFreeBlockCount();
                const int lines = LinesIn (*rig.globals->delayMemory, region);
                ASSERT_EQ (rig.Place (kind, channel), 0);
                ASSERT_EQ (rig.container.nestedKind, kind);

                std::vector<float> left, right;
                left.reserve (noise.size() + 100 * frames);
                right.reserve (noise.size());
                {
                    ScopedAllocationCounter counter;
                    const float silence[frames] {};
                    for (int block = 0; block < 100; ++block)
                    {
                        rig.Run (silence, silence);
                        left.insert (left.end(), rig.outLeft.values, rig.outLeft.values + frames);
                    }
                    for (size_t at = 0; at < noise.size(); at += frames)
                    {
                        rig.Run (noise.data() + at, noiseRight.data() + at);
                        left.insert (left.end(), rig.outLeft.values, rig.outLeft.values + frames);
                        right.insert (right.end(), rig.outRight.values, rig.outRight.values + frames);
                    }
                    EXPECT_EQ (counter.GetCount(), 0);
                }
                EXPECT_TRUE (AllFinite (left) && AllFinite (right));
                EXPECT_LT (PeakOf (left) + PeakOf (right), 100.0f);
                // Audible at the settings a user gets on picking it: noise in, sound out.
                EXPECT_GT (SignalEnergy (left, 100 * frames) + SignalEnergy (right), 0.01 * SignalEnergy (noise)) << "audible";
                EXPECT_FALSE (rig.errors.IsStopped()) << rig.errors.GetFirstCode() << ", " << rig.errors.GetSecondCode();

                ModuleRelease (rig.container);
                EXPECT_EQ (blocks.GetFreeBlockCount(), freeBlocks) << "blocks given back";
                EXPECT_EQ (LinesIn (*rig.globals->delayMemory, region), lines) << "lines given back";
            }
        }
}
