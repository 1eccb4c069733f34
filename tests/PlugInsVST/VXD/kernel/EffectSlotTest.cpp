/*
 * Checks how an effect slot takes, runs, mixes and gives back its nested effect, using real state
 * pools and a real dispatch table but a fake effect. The fake writes a constant 1.0 and the input
 * is a constant 0.5, so one output sample shows how much of each is in the mix. The fixture binds
 * the outputs first; a test then edits the record, calls ModuleInit and runs blocks. Later edits
 * of the record reach the running slot without another init.
 */
#include "TestModuleCatalogue.h"

#include "VXD/modules/effects/EffectSlot.h"
#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/ModuleStatePools.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/runtime/PortBufferPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

using namespace NORVELL_VEXEL;

namespace
{
constexpr int fakeEffectKind = 23;
constexpr float wetLevel = 1.0f;
// Shared by all the tests in the process, so a test that counts inits has to set it to 0 first.
int fakeInits = 0;

// The size of this struct is registered as the state size, so the pool's class for this kind must
// have room for it.
struct FakeEffectState : ModuleSlot
{
    PortBuffer* ports[2];
};

// Returns 0 for success; the tests read a negative result as failure.
int InitFakeEffect (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals)
{
    slot.Attach (record, voice, fakeEffectKind, &globals);
    ++fakeInits;
    return 0;
}

// Ignores its input, so the wet signal is known exactly, and skips an output that is not bound.
void ProcessFakeEffect (ModuleSlot& slot, PortBuffer* const*, int frames)
{
    for (int port = 0; port < 2; ++port)
        if (PortBuffer* out = slot.GetOutput (port))
            for (int i = 0; i < frames; ++i)
                out->values[i] = wetLevel;
}

// GoogleTest builds a new fixture for each test, so a test may drain the pools or stop the engine
// without affecting the next.
class EffectSlotTest : public ::testing::Test
{
protected:
    std::unique_ptr<KernelGlobals> globals = std::make_unique<KernelGlobals>();
    ModuleDispatchTable dispatch;
    std::unique_ptr<PortBufferPool> portPool = std::make_unique<PortBufferPool>();
    ModuleStatePools pools;
    EngineFatalError errors;
    ModuleInstanceStorage<64> record;
    // Declared after the pools, the globals and the record, and therefore destroyed before them.
    EffectContainer container;
    PortBuffer input { PortBuffer::layoutBlock };
    PortBuffer outLeft { PortBuffer::layoutBlock };
    PortBuffer outRight { PortBuffer::layoutBlock };

    void SetUp() override
    {
        const ModuleCatalogue* catalogue = &vexel_test::TestModuleCatalogue::Get();
        globals->catalogue = catalogue;
        globals->dispatch = &dispatch;
        globals->portPool = portPool.get();
        globals->fatalError = &errors;
        // The pools are created from the globals, so the catalogue, dispatch table, port pool and
        // error sink are filled in first.
        pools.Create (globals.get());
        globals->statePools = &pools;
        ASSERT_TRUE (EffectSlot::Register (dispatch, catalogue));
        ModuleKindFunctions fake;
        fake.init = &InitFakeEffect;
        fake.effect = &ProcessFakeEffect;
        fake.stateSize = sizeof (FakeEffectState);
        ASSERT_TRUE (dispatch.Register (fakeEffectKind, fake, catalogue));

        for (float& value : input.values)
            value = 0.5f;
        SetRecord (fakeEffectKind, false, 1.0f);
        container.Init (EffectSlot::effectKind, globals.get());
        // Bound before ModuleInit, which hands these outputs on to the nested effect.
        EffectSlot::BindOutputs (container, &outLeft, &outRight);
    }

    void SetRecord (int nestedKind, bool bypass, float mix)
    {
        record.dsp[EffectSlot::nestedKindByte] = (uint8_t) nestedKind;
        record.dsp[EffectSlot::bypassByte] = bypass ? 1 : 0;
        // The mix is a float stored at a byte offset, so it is copied in bytewise rather than
        // written through a cast pointer.
        std::memcpy (&record.dsp[EffectSlot::mixOffset], &mix, sizeof (mix));
    }

    void RunBlock()
    {
        PortBuffer* inputs[] = { &input, &input };
        // No outputs are passed, so the result lands in the buffers bound in SetUp. Both channels
        // read the same input.
        EffectSlot::Process (container, inputs, nullptr, PortBuffer::blockFrames);
    }
};
} // namespace

TEST_F (EffectSlotTest, InitTakesTheNestedEffectFromItsClassAndReleaseReturnsIt)
{
    // Class 4 is the pool class that the fake effect's state comes from.
    const int free = pools.GetFreeCount (4);
    fakeInits = 0;
    ASSERT_EQ (ModuleInit (container, EffectSlot::effectKind, &record.header, 0, *globals), 0);
    ASSERT_NE (container.nested, nullptr);
    EXPECT_EQ (container.nestedKind, fakeEffectKind);
    EXPECT_EQ (fakeInits, 1);
    EXPECT_EQ (pools.GetFreeCount (4), free - 1);
    EXPECT_EQ (container.nested->GetOutput (0), &outLeft) << "the nested effect writes into the container's outputs";
    EXPECT_EQ (container.smoothedMix, 1.0f) << "the mix starts at the record's";

    // A second Init replaces the nested effect rather than leaking it.
    ASSERT_EQ (ModuleInit (container, EffectSlot::effectKind, &record.header, 0, *globals), 0);
    EXPECT_EQ (pools.GetFreeCount (4), free - 1);

    ModuleRelease (container);
    EXPECT_EQ (pools.GetFreeCount (4), free);
    EXPECT_EQ (container.nested, nullptr);
    EXPECT_FALSE (errors.IsStopped());
}

TEST_F (EffectSlotTest, TheMixMovesTowardsItsTargetOncePerBlock)
{
    SetRecord (fakeEffectKind, false, 0.0f);
    ModuleInit (container, EffectSlot::effectKind, &record.header, 0, *globals);
    // The slot was initialised at mix 0, so the new target has to be approached from there.
    SetRecord (fakeEffectKind, false, 1.0f);
    float x = 0.0f;
    for (int block = 1; block <= 500; ++block)
    {
        RunBlock();
        x = x + (1.0f - x) * EffectSlot::mixSmoothing;
        // The dry gain is 1 - x² and the wet gain 2x - x². At x = 0 the output is the input, 0.5;
        // at x = 0.5 both gains are 0.75, giving 0.375 + 0.75 = 1.125; at x = 1 only the effect's
        // 1.0 is left.
        const float expected = 0.5f * (1.0f - x * x) + wetLevel * (2.0f * x - x * x);
        ASSERT_FLOAT_EQ (outLeft.values[0], expected) << "block " << block;
        // The last frame matches the same value as the first, so the mix is constant within a
        // block.
        ASSERT_FLOAT_EQ (outRight.values[31], expected) << "block " << block;
    }
    // After one time constant the mix has covered 1 - 1/e of the way, about 0.632.
    EXPECT_NEAR (container.smoothedMix, 1.0f - std::exp (-1.0f), 0.01f) << "time constant of 500 blocks";
}

TEST_F (EffectSlotTest, ABypassedOrEmptySlotPassesItsInputThrough)
{
    ModuleInit (container, EffectSlot::effectKind, &record.header, 0, *globals);
    for (int block = 0; block < 10; ++block)
        RunBlock();
    SetRecord (fakeEffectKind, true, 1.0f);
    RunBlock();
    EXPECT_EQ (outLeft.values[0], wetLevel) << "bypass crosses over from where the effect stood";
    EXPECT_LT (outLeft.values[31], wetLevel);
    // 14 blocks of 32 frames are 448 frames, 10.2 ms at 44.1 kHz, on top of the bypassed block
    // already run.
    constexpr int crossfadeBlocks = 14;   // about 10 ms
    for (int block = 0; block < crossfadeBlocks; ++block)
        RunBlock();
    for (int i = 0; i < PortBuffer::blockFrames; ++i)
        ASSERT_EQ (outLeft.values[i], 0.5f) << "once the crossfade has run";

    EffectContainer empty;
    // Initialised without ModuleInit, so it has no nested effect; its outputs are passed to
    // Process instead of being bound.
    empty.Init (EffectSlot::effectKind, globals.get());
    PortBuffer* outputs[] = { &outLeft, &outRight };
    PortBuffer* inputs[] = { &input, nullptr };
    EffectSlot::Process (empty, inputs, outputs, PortBuffer::blockFrames);
    EXPECT_EQ (outLeft.values[5], 0.5f);
    EXPECT_EQ (outRight.values[5], 0.0f) << "a missing input reads as silence";
}

TEST_F (EffectSlotTest, ANestedKindWithoutAStateOrWithNoneLeftIsFatal)
{
    SetRecord (45, false, 0.0f);  // ProgramHeader has no module-state class
    EXPECT_LT (ModuleInit (container, EffectSlot::effectKind, &record.header, 0, *globals), 0);
    EXPECT_EQ (errors.GetFirstCode(), 30);
    // Both failures give 30 as the first code, and the second code tells them apart: 51 for a kind
    // without a state class, 11 for a class with no state left.
    EXPECT_EQ (errors.GetSecondCode(), 51);

    // A new error object, so the codes read below cannot be left over from the first failure.
    EngineFatalError second;
    globals->fatalError = &second;
    // Takes states until the class is empty; the pointers are not needed, as the pools belong to
    // this test alone.
    while (pools.Allocate (4, fakeEffectKind) != nullptr) {}
    SetRecord (fakeEffectKind, false, 0.0f);
    EXPECT_LT (ModuleInit (container, EffectSlot::effectKind, &record.header, 0, *globals), 0);
    EXPECT_EQ (second.GetFirstCode(), 30);
    EXPECT_EQ (second.GetSecondCode(), 11);
}
