/*
 * Checks the pools that hand out module states by size class, and the registration rules that keep
 * a state within its class. An object is taken by class or by kind, comes back through
 * ReleaseModule, and is then the next one handed out. Objects that were not taken yet follow in
 * index order. The pools are created from a KernelGlobals whose catalogue and dispatch table are
 * already set. Further tests cover bad releases and how much of the storage occupies physical
 * memory.
 */
#include "TestModuleCatalogue.h"

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"
#include "VXD/modules/runtime/ModuleStatePools.h"
#include "VXD/modules/runtime/PortBuffer.h"

#include "tests/support/ResidentPages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
// ports comes first behind the slot, because the slot's output table is expected at that address.
// state gives the zeroing test something to dirty after the ports.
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
        // Create comes last: it receives globals with the catalogue, the dispatch table and the
        // registered kind 3 in place.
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
        // objectSize is the stored size or larger and a multiple of 16, so consecutive objects
        // keep the same 16-byte alignment.
        EXPECT_GE (layout.objectSize, layout.storedObjectSize) << "class " << c;
        EXPECT_EQ (layout.objectSize % 16, 0u) << "class " << c;
    }

    std::vector<ModuleSlot*> taken;
    while (ModuleSlot* slot = pools.Allocate (1, 1))
        taken.push_back (slot);
    EXPECT_EQ ((int) taken.size(), ModuleStatePools::layouts[1].objectCount);
    // A set drops duplicates, so equal sizes mean that no address was handed out twice.
    EXPECT_EQ (std::set<ModuleSlot*> (taken.begin(), taken.end()).size(), taken.size());
    // Class numbers outside 0 to 6 give null, just as an exhausted class does.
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

    // Dirties the state before giving it back. The next allocation returns the same address, so
    // the zero read there shows that allocation clears the object.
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
    // Taken with a and b both out, so a single valid release makes it free + 1 and the repeated
    // one must not add to it.
    const int free = pools.GetFreeCount (3);
    pools.ReleaseModule (a);
    pools.ReleaseModule (a);
    EXPECT_EQ (pools.GetFreeCount (3), free + 1);

    TwoPortState outside {};
    pools.ReleaseModule (&outside);
    // This address lies inside b but is not where b starts. A release has to match the start of an
    // object, or the free list would later hand out overlapping memory.
    pools.ReleaseModule (reinterpret_cast<ModuleSlot*> (reinterpret_cast<uint8_t*> (b) + 16));
    pools.ReleaseModule (nullptr);
    EXPECT_EQ (pools.GetFreeCount (3), free + 1);

    EXPECT_EQ (pools.Allocate (3, 4), a);
    // Had the second release of a been accepted, a would be on the free list twice and would come
    // out again here.
    EXPECT_NE (pools.Allocate (3, 4), a);
}

TEST_F (ModuleStatePoolsTest, SmallClassesAreResidentFromTheStartAndLargeOnesOnlyWhereUsed)
{
    using vexel_test::PagesOf;
    using vexel_test::ResidentPages;
    // The cast to size_t comes before the multiplication, so the product is computed in the wider
    // type.
    auto bytesOf = [] (int c) { return (size_t) ModuleStatePools::layouts[c].objectCount * ModuleStatePools::layouts[c].objectSize; };
    auto residentOf = [&] (int c) { return ResidentPages (pools.GetPool (c).GetStorage(), bytesOf (c)); };
    constexpr int large = 5, largest = 6;
    for (int c = 0; c < ModuleStatePools::classCount; ++c)
    {
        SCOPED_TRACE (testing::Message() << "class " << c);
        // Classes up to this many bytes are resident as a whole from creation, so that taking an
        // object causes no page fault on the audio thread. Larger classes stay untouched until
        // they are used.
        if (bytesOf (c) <= ModuleStatePools::wholeResidentBytes)
        {
            // A small class's storage need not start on a page: count every page it touches.
            EXPECT_EQ (residentOf (c), vexel_test::SpannedPages (pools.GetPool (c).GetStorage(), bytesOf (c)))
                << "the audio thread may take any of them";
        }
        else
            EXPECT_EQ (residentOf (c), 0) << "megabytes per object: none touched before use";
    }

    // An object of a large class handed out: after the prefault its pages are all there, the class's others still not.
    ModuleSlot* slot = pools.Allocate (largest, 1);
    ASSERT_NE (slot, nullptr);
    EXPECT_LT (residentOf (largest), PagesOf (bytesOf (largest))) << "only what the allocation wrote";
    // Prefault brings in the memory of objects that are handed out. Class 5 has none out, so it
    // stays at zero resident pages.
    pools.Prefault();
    EXPECT_EQ (residentOf (largest), PagesOf (bytesOf (largest)));
    EXPECT_EQ (residentOf (large), 0);
    EXPECT_EQ (pools.GetPool (largest).GetUsedObjectCount(), 1);
}

TEST_F (ModuleStatePoolsTest, ObjectsNeverHandedOutComeInIndexOrderAndCannotBeFreed)
{
    ModuleStatePool& pool = pools.GetPool (3);
    const size_t size = pool.GetObjectSize();
    auto objectAddress = [&] (int index) {
        // A handed-out pointer lies behind the object's header: index 2 is at 2 * size +
        // headerBytes from the start of the storage.
        return reinterpret_cast<ModuleSlot*> (const_cast<uint8_t*> (pool.GetStorage()) + (size_t) index * size + ModuleStatePool::headerBytes);
    };
    // A free of an object nobody took changes nothing: it is free already.
    pools.ReleaseModule (objectAddress (7));
    EXPECT_EQ (pools.GetFreeCount (3), ModuleStatePools::layouts[3].objectCount);

    ModuleSlot* a = pools.Allocate (3, 4);
    ModuleSlot* b = pools.Allocate (3, 4);
    ModuleSlot* c = pools.Allocate (3, 4);
    EXPECT_EQ (a, objectAddress (0));
    EXPECT_EQ (b, objectAddress (1));
    EXPECT_EQ (c, objectAddress (2));
    pools.ReleaseModule (a);
    pools.ReleaseModule (c);
    EXPECT_EQ (pools.Allocate (3, 4), c) << "last given back, first taken";
    EXPECT_EQ (pools.Allocate (3, 4), a);
    EXPECT_EQ (pools.Allocate (3, 4), objectAddress (3)) << "then the untouched ones, in order";
    // Objects 0 to 3 are out: b was not given back, and a and c were taken again.
    EXPECT_EQ (pool.GetUsedObjectCount(), 4);
}

// Register refuses a kind number outside the table, a state too small for its ports and a state
// larger than its class payload. The upper limit is inclusive: the payload size itself fits and 16
// bytes more do not. The refused attempt for kind 1 does not block the later valid one. Find gives
// null both for an unregistered kind such as 2 and for a number out of range such as 200.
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
