#include "TestModuleCatalogue.h"

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"
#include "VXD/modules/runtime/ModuleStatePools.h"
#include "VXD/modules/runtime/PortBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
struct TwoPortState : ModuleSlot
{
    PortBuffer* ports[2];
    float state[8];
};

class ModuleStatePoolsTest : public ::testing::Test
{
protected:
    std::unique_ptr<KernelGlobals> globals = std::make_unique<KernelGlobals>();
    ModuleDispatchTable dispatch;
    ModuleStatePools pools;

    void SetUp() override
    {
        globals->catalogue = &vexel_test::TestModuleCatalogue::Get();
        globals->dispatch = &dispatch;
        ModuleKindFunctions oscillator;
        oscillator.stateSize = sizeof (TwoPortState);
        ASSERT_TRUE (dispatch.Register (3, oscillator, globals->catalogue));
        pools.Create (globals.get());
    }
};
} // namespace

TEST_F (ModuleStatePoolsTest, ClassesHoldTheirObjectCountsAndRunOutWithNull)
{
    for (int c = 0; c < ModuleStatePools::classCount; ++c)
    {
        const auto& layout = ModuleStatePools::layouts[c];
        EXPECT_EQ (pools.GetFreeCount (c), layout.objectCount) << "class " << c;
        EXPECT_GE (layout.objectSize, layout.storedObjectSize) << "class " << c;
        EXPECT_EQ (layout.objectSize % 16, 0u) << "class " << c;
    }

    std::vector<ModuleSlot*> taken;
    while (ModuleSlot* slot = pools.Allocate (1, 1))
        taken.push_back (slot);
    EXPECT_EQ ((int) taken.size(), ModuleStatePools::layouts[1].objectCount);
    EXPECT_EQ (std::set<ModuleSlot*> (taken.begin(), taken.end()).size(), taken.size());
    EXPECT_EQ (pools.Allocate (-1, 1), nullptr);
    EXPECT_EQ (pools.Allocate (7, 1), nullptr);
}

TEST_F (ModuleStatePoolsTest, AStateComesZeroedAndInitialisedForItsKind)
{
    ModuleSlot* slot = pools.AllocateForKind (3);
    ASSERT_NE (slot, nullptr);
    EXPECT_TRUE (pools.GetPool (0).Owns (slot)) << "an Oscillator is a class-0 state";
    EXPECT_EQ (slot->GetKind(), 3);
    auto* state = static_cast<TwoPortState*> (slot);
    EXPECT_EQ (slot->outputCount, 2);
    EXPECT_EQ (slot->GetOutputTable(), state->ports);
    EXPECT_EQ (state->ports[0], nullptr) << "Audio port";
    EXPECT_EQ (state->ports[1], nullptr) << "Sync port";

    state->state[3] = 9.0f;
    pools.ReleaseModule (slot);
    ModuleSlot* again = pools.AllocateForKind (3);
    ASSERT_EQ (again, slot) << "last in, first out";
    EXPECT_EQ (static_cast<TwoPortState*> (again)->state[3], 0.0f);

    ModuleSlot* none = pools.AllocateForKind (45);
    EXPECT_EQ (none, nullptr) << "a kind without a state class gets none";
}

TEST_F (ModuleStatePoolsTest, DoubleAndForeignReleasesChangeNothing)
{
    ModuleSlot* a = pools.Allocate (3, 4);
    ModuleSlot* b = pools.Allocate (3, 4);
    const int free = pools.GetFreeCount (3);
    pools.ReleaseModule (a);
    pools.ReleaseModule (a);
    EXPECT_EQ (pools.GetFreeCount (3), free + 1);

    TwoPortState outside {};
    pools.ReleaseModule (&outside);
    pools.ReleaseModule (reinterpret_cast<ModuleSlot*> (reinterpret_cast<uint8_t*> (b) + 16));
    pools.ReleaseModule (nullptr);
    EXPECT_EQ (pools.GetFreeCount (3), free + 1);

    EXPECT_EQ (pools.Allocate (3, 4), a);
    EXPECT_NE (pools.Allocate (3, 4), a);
}

TEST (ModuleDispatchTableTest, RefusesKindsAndStatesThatDoNotFit)
{
    const auto* catalogue = &vexel_test::TestModuleCatalogue::Get();
    ModuleDispatchTable table;
    ModuleKindFunctions small;
    small.stateSize = sizeof (ModuleSlot);
    EXPECT_FALSE (table.Register (105, small, catalogue));
    EXPECT_FALSE (table.Register (-1, small, catalogue));
    EXPECT_FALSE (table.Register (3, small, catalogue)) << "two ports do not fit behind the slot";

    ModuleKindFunctions huge;
    huge.stateSize = (uint32_t) ModuleStatePools::GetPayloadSize (1) + 16;
    EXPECT_FALSE (table.Register (1, huge, catalogue)) << "larger than its class";

    ModuleKindFunctions fits;
    fits.stateSize = (uint32_t) ModuleStatePools::GetPayloadSize (1);
    EXPECT_TRUE (table.Register (1, fits, catalogue));
    EXPECT_NE (table.Find (1), nullptr);
    EXPECT_EQ (table.Find (2), nullptr);
    EXPECT_EQ (table.Find (200), nullptr);
}
