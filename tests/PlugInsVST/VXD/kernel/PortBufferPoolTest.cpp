/*
 * Tests the fixed pools of port buffers, the shared silent buffers beside them, and the two
 * operations that write or average a buffer's values. Allocate and Release work on separate free
 * lists for audio and control buffers, last in first out, and a buffer is cleaned before it is
 * handed out again. Silent buffers belong to no pool and must keep their zeros, since many ports
 * may point at the same one. A release or fill that does not apply to a buffer is refused and
 * changes nothing.
 */
#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/kernel/ModulePort.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/runtime/PortBufferPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
class PortBufferPoolTest : public ::testing::Test
{
protected:
    std::unique_ptr<PortBufferPool> pool = std::make_unique<PortBufferPool>();
    EngineFatalError errors;

    // The pool reports into errors through a plain pointer. errors is declared after pool and so
    // is destroyed first, which means the pool must not report while it is being destroyed.
    void SetUp() override { pool->SetFatalErrors (&errors); }

    // Empties one free list and relies on Allocate returning null at its end. The buffers stay
    // owned by the pool, so a caller need not give them back.
    std::vector<PortBuffer*> TakeAll (bool audio)
    {
        std::vector<PortBuffer*> taken;
        while (PortBuffer* buffer = pool->Allocate (audio))
            taken.push_back (buffer);
        return taken;
    }
};
} // namespace

TEST_F (PortBufferPoolTest, EachKindRunsOutAtItsCountAndTheBuffersAreDistinct)
{
    struct Case { bool audio; int count; int layout; };
    for (const Case c : { Case { true, PortBufferPool::audioBufferCount, PortBuffer::layoutBlock },
                          Case { false, PortBufferPool::controlBufferCount, PortBuffer::layoutFourValues } })
    {
        const auto taken = TakeAll (c.audio);
        ASSERT_EQ ((int) taken.size(), c.count) << "request " << c.count + 1 << " returns null";
        EXPECT_EQ (std::set<PortBuffer*> (taken.begin(), taken.end()).size(), taken.size());
        for (PortBuffer* buffer : taken)
        {
            ASSERT_EQ (buffer->GetLayout(), c.layout);
            ASSERT_TRUE (buffer->IsFromPool());
            ASSERT_FALSE (buffer->IsOnFreeList());
        }
        EXPECT_EQ (pool->GetFreeCount (c.audio), 0);
    }
    // Running out is an ordinary result that the caller sees as null; it does not raise a fatal
    // error.
    EXPECT_FALSE (errors.IsStopped());
}

TEST_F (PortBufferPoolTest, ReleasedBuffersComeBackLastInFirstOutAndClean)
{
    // With the free list empty, the two buffers released below are its whole content. That fixes
    // which ones come back and makes the third request null.
    auto taken = TakeAll (true);
    PortBuffer* first = taken[10];
    PortBuffer* second = taken[200];
    // Dirties values, base and reference count, so the checks after reallocation show that each of
    // them is reset.
    first->values[3] = 1.5f;
    first->baseValue = 0.0f;
    first->referenceCount = 4;

    pool->Release (first);
    pool->Release (second);
    EXPECT_EQ (pool->Allocate (true), second);
    PortBuffer* again = pool->Allocate (true);
    ASSERT_EQ (again, first);
    EXPECT_EQ (again->values[3], 0.0f);
    EXPECT_EQ (again->baseValue, PortBuffer::initialBase);
    EXPECT_EQ (again->referenceCount, 0);
    EXPECT_EQ (pool->Allocate (true), nullptr);
}

TEST_F (PortBufferPoolTest, DoubleReleasesSilentAndForeignBuffersAreIgnored)
{
    PortBuffer* a = pool->Allocate (true);
    PortBuffer* b = pool->Allocate (true);
    pool->Release (a);
    pool->Release (a);
    // Two buffers were taken and one came back, so one is missing from the full count. A second
    // entry for a would have hidden that.
    EXPECT_EQ (pool->GetFreeCount (true), PortBufferPool::audioBufferCount - 1);
    EXPECT_EQ (pool->Allocate (true), a);
    EXPECT_NE (pool->Allocate (true), a) << "a double release must not hand one buffer out twice";

    auto other = std::make_unique<PortBufferPool>();
    PortBuffer* foreign = other->Allocate (true);
    const int freeBefore = pool->GetFreeCount (true);
    // A buffer of another pool has the pool flag and a valid index too, so the flag alone cannot
    // decide. Accepting it would put memory of the other pool on this free list.
    pool->Release (foreign);
    pool->Release (SilentAudioBuffer());
    pool->Release (SilentControlBuffer());
    pool->Release (nullptr);
    EXPECT_EQ (pool->GetFreeCount (true), freeBefore);
    EXPECT_EQ (pool->GetFreeCount (false), PortBufferPool::controlBufferCount);
    EXPECT_FALSE (SilentAudioBuffer()->IsOnFreeList());
    pool->Release (b);
}

TEST (SilentBufferTest, SilentBuffersAreOutsideEveryPoolAndStaySilent)
{
    struct Case { PortBuffer* buffer; int layout; };
    for (const Case c : { Case { SilentAudioBuffer(), PortBuffer::layoutBlock }, Case { SilentControlBuffer(), PortBuffer::layoutFourValues } })
    {
        EXPECT_EQ (c.buffer->GetLayout(), c.layout);
        EXPECT_EQ (c.buffer->ownIndex, -1);
        EXPECT_EQ (c.buffer->baseValue, 0.5f);
        EXPECT_FALSE (c.buffer->IsFromPool());

        // Reference counting leaves a silent buffer at 0, and Fill refuses it even without an
        // error record to report to. One write here would be heard on each port that shares the
        // buffer.
        c.buffer->AddReference();
        EXPECT_EQ (c.buffer->referenceCount, 0);
        EXPECT_FALSE (ModulePort::Fill (c.buffer, 1.0f, nullptr));
        for (float value : c.buffer->values)
            ASSERT_EQ (value, 0.0f);
    }
    for (int i = 0; i < PortBuffer::blockFrames; ++i)
        EXPECT_EQ (SilentSamples()[i], 0.0f);
}

// The layout decides how many values are written: 1, 4 or 32, with the rest left at zero. A layout
// outside these, such as 2, makes Fill return false and record the codes 4660 and 9029.
TEST (ModulePortTest, FillWritesAsManyValuesAsTheLayoutHoldsAndRefusesOthers)
{
    struct Case { uint16_t layout; int written; };
    for (const Case c : { Case { PortBuffer::layoutOneValue, 1 }, Case { PortBuffer::layoutFourValues, 4 }, Case { PortBuffer::layoutBlock, 32 } })
    {
        PortBuffer buffer { (uint16_t) (c.layout | PortBuffer::poolFlag) };
        ASSERT_TRUE (ModulePort::Fill (&buffer, 0.5f, nullptr));
        for (int i = 0; i < PortBuffer::blockFrames; ++i)
            ASSERT_EQ (buffer.values[i], i < c.written ? 0.5f : 0.0f) << c.layout << " value " << i;
    }

    EngineFatalError errors;
    PortBuffer odd { (uint16_t) (2 | PortBuffer::poolFlag) };
    EXPECT_FALSE (ModulePort::Fill (&odd, 1.0f, &errors));
    EXPECT_EQ (errors.GetCodes().first, 4660);
    EXPECT_EQ (errors.GetCodes().second, 9029);
}

TEST (PortBufferTest, AverageQuartersIsTheMeanOfEachEightFrames)
{
    PortBuffer buffer { PortBuffer::layoutBlock };
    // The alternating 0.25 and -0.25 cancel over eight frames. Quarter 2 holds four values of 2.25
    // and four of 1.75, which sum to 16 and average to 2. Picking a single frame instead of the
    // mean would be off by 0.25.
    for (int i = 0; i < PortBuffer::blockFrames; ++i)
        buffer.values[i] = (float) (i / 8) + (i % 2 == 0 ? 0.25f : -0.25f);
    float quarters[4];
    buffer.AverageQuarters (quarters);
    for (int q = 0; q < 4; ++q)
        EXPECT_FLOAT_EQ (quarters[q], (float) q);
}
