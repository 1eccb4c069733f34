/*
 * Checks the small helpers that lie close to the system: the nanosecond counter, aligned memory,
 * the scope that flushes denormals and the mapping of priority numbers. The tests call them
 * directly and share no fixture. The counter's tick source and the floating-point control word
 * outlive a single call, so their tests also check that the earlier state comes back. The memory
 * tests count resident pages to tell memory that is merely reserved from memory that is really
 * there.
 */
#include "platform/win/AlignedMemory.h"
#include "platform/win/PerformanceCounter.h"
#include "platform/win/ScopedFlushToZero.h"
#include "platform/win/ThreadPriority.h"
#include "tests/support/ResidentPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

using namespace platform;

namespace
{
// Kept outside the test so that FixedSource, a plain function without captures, can read what the
// test sets.
int64_t fixedTicks = 0;
int64_t FixedSource() { return fixedTicks; }
} // namespace

TEST (PerformanceCounter, IsMonotonicAndCountsNanoseconds)
{
    EXPECT_EQ (PerformanceCounter::QueryFrequency(), 1000000000);
    int64_t previous = PerformanceCounter::QueryCounter();
    for (int i = 0; i < 1000; ++i)
    {
        const int64_t now = PerformanceCounter::QueryCounter();
        // Equal values are allowed, since two reads may fall on the same tick.
        ASSERT_GE (now, previous);
        previous = now;
    }
}

TEST (PerformanceCounter, TickSourceCanBeReplacedAndRestored)
{
    fixedTicks = 42;
    PerformanceCounter::SetTickSource (&FixedSource);
    EXPECT_EQ (PerformanceCounter::QueryCounter(), 42);
    fixedTicks = 43;
    EXPECT_EQ (PerformanceCounter::QueryCounter(), 43);
    // Null brings the real clock back; without this, later users of the counter in this process
    // would keep reading 43.
    PerformanceCounter::SetTickSource (nullptr);
    EXPECT_GT (PerformanceCounter::QueryCounter(), 43);
}

TEST (AlignedMemory, BlocksAreAlignedAndZeroed)
{
    struct Case { size_t size, alignment; };
    // Size 0 still has to give an aligned, non-null block, and 129 bytes at alignment 128 go one
    // byte past a whole unit.
    const Case cases[] = { { 1, 16 }, { 100, 16 }, { 4096, 64 }, { 0, 64 }, { 129, 128 } };
    for (const auto& c : cases)
    {
        auto* block = static_cast<uint8_t*> (AlignedMemory::Allocate (c.size, c.alignment));
        ASSERT_NE (block, nullptr) << c.size;
        EXPECT_EQ (reinterpret_cast<uintptr_t> (block) % c.alignment, 0u) << c.size;
        for (size_t i = 0; i < c.size; ++i)
            ASSERT_EQ (block[i], 0) << c.size;
        AlignedMemory::Free (block);
    }
    EXPECT_EQ (AlignedMemory::Allocate (16, 24), nullptr) << "not a power of two";
    // Rounding this size up to 64 would overflow: adding 63 wraps round to 54. The request has to
    // fail and not return a tiny block.
    EXPECT_EQ (AlignedMemory::Allocate (std::numeric_limits<size_t>::max() - 8, 64), nullptr);
    AlignedMemory::Free (nullptr);

    auto array = MakeAlignedArray<float> (32);
    EXPECT_EQ (reinterpret_cast<uintptr_t> (array.get()) % AlignedMemory::cacheLine, 0u);
    EXPECT_EQ (array[31], 0.0f);
}

TEST (AlignedMemory, LargeBlocksComeZeroedFromTheSystemAndAreResidentOnlyWhereAskedFor)
{
    using vexel_test::PagesOf;
    using vexel_test::ResidentPages;
    // 32 MiB, which makes 8192 pages where a page has 4 KiB.
    constexpr size_t size = 32u << 20;

    // Allocate: every page there at once, and zero.
    auto* resident = static_cast<uint8_t*> (AlignedMemory::Allocate (size, 64));
    ASSERT_NE (resident, nullptr);
    EXPECT_EQ (ResidentPages (resident, size), PagesOf (size));
    // A step just below 4096 looks into every 4 KiB page at least once, at a different offset each
    // time.
    for (size_t i = 0; i < size; i += 4093)
        ASSERT_EQ (resident[i], 0) << i;
    AlignedMemory::Free (resident);

    // Reserve: nothing resident until touched or prefaulted.
    auto* reserved = static_cast<uint8_t*> (AlignedMemory::Reserve (size, 4096));
    ASSERT_NE (reserved, nullptr);
    EXPECT_EQ (reinterpret_cast<uintptr_t> (reserved) % 4096, 0u);
    EXPECT_EQ (ResidentPages (reserved, size), 0) << "no page written to zero it";

    // A prefault makes exactly its pages resident and changes no byte.
    constexpr size_t from = 1u << 20, length = 256u << 10;
    // This write makes one page resident, and that page lies inside the range prefaulted next, so
    // it does not add to the count. The 42 also shows whether the prefault overwrites data.
    reserved[from + 17] = 42;
    AlignedMemory::Prefault (reserved + from, length);
    EXPECT_EQ (ResidentPages (reserved + from, length), PagesOf (length));
    // The whole block has no more resident pages than the range alone (64 of 4 KiB for 256 KiB),
    // so nothing outside the range was touched.
    EXPECT_EQ (ResidentPages (reserved, size), PagesOf (length));
    EXPECT_EQ (reserved[from + 17], 42);
    for (size_t i = from; i < from + length; i += 509)
        if (i != from + 17)
        {
            ASSERT_EQ (reserved[i], 0) << i;
        }
    AlignedMemory::Free (reserved);
    // A null address is ignored even with a length that is not zero.
    AlignedMemory::Prefault (nullptr, 100);

    // Small blocks come from the heap, zeroed all the same.
    for (int round = 0; round < 3; ++round)
    {
        auto* small = static_cast<uint8_t*> (AlignedMemory::Reserve (1000, 32));
        ASSERT_NE (small, nullptr);
        EXPECT_EQ (reinterpret_cast<uintptr_t> (small) % 32, 0u);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ (small[i], 0) << i;
        std::fill (small, small + 1000, 0xAB);   // the next round may get these bytes back
        AlignedMemory::Free (small);
    }
}

TEST (ScopedFlushToZero, FlushesDenormalsAndRestoresTheControlWord)
{
    const uint32_t before = ScopedFlushToZero::ReadControlWord();
    // The smallest normal float, so half of it is a denormal. It is volatile so that the product
    // is computed at run time, under the mode then in force, and not by the compiler.
    volatile float tiny = std::numeric_limits<float>::min();
    {
        ScopedFlushToZero scope;
        EXPECT_NE (ScopedFlushToZero::ReadControlWord() & ScopedFlushToZero::flushToZeroBit, 0u);
        EXPECT_NE (ScopedFlushToZero::ReadControlWord() & ScopedFlushToZero::denormalsAreZeroBit, 0u);
        volatile float half = tiny * 0.5f;
        EXPECT_EQ (half, 0.0f) << "a denormal result is flushed";
        {
            // Ends at once; its end has to restore the outer scope's mode, not switch flushing
            // off.
            ScopedFlushToZero nested;
        }
        EXPECT_NE (ScopedFlushToZero::ReadControlWord() & ScopedFlushToZero::flushToZeroBit, 0u) << "nesting keeps the outer scope";
    }
    EXPECT_EQ (ScopedFlushToZero::ReadControlWord(), before);
    volatile float half = tiny * 0.5f;
    EXPECT_NE (half, 0.0f) << "outside the scope denormals survive";
}

TEST (ThreadPriority, BothScalesMapOntoTheClasses)
{
    struct Case { int level; ThreadPriority toolkit; ThreadPriority platform; };
    // The same number means different things on the two scales: 0 is background for the toolkit
    // but normal for the platform, and 10 is highest for the toolkit but only high for the
    // platform.
    const Case cases[] = {
        { -15, ThreadPriority::background, ThreadPriority::background },
        { -1, ThreadPriority::background, ThreadPriority::low },
        { 0, ThreadPriority::background, ThreadPriority::normal },
        { 2, ThreadPriority::low, ThreadPriority::high },
        { 5, ThreadPriority::normal, ThreadPriority::high },
        { 6, ThreadPriority::normal, ThreadPriority::high },
        { 8, ThreadPriority::high, ThreadPriority::high },
        { 10, ThreadPriority::highest, ThreadPriority::high },
        { 15, ThreadPriority::highest, ThreadPriority::highest },
        { 31, ThreadPriority::highest, ThreadPriority::highest },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (PriorityFromToolkitLevel (c.level), c.toolkit) << c.level;
        EXPECT_EQ (PriorityFromPlatformLevel (c.level), c.platform) << c.level;
    }
}
