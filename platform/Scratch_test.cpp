#include "platform/Scratch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// One process, one scratch: the cases run in order in one test.
TEST(Scratch, HandsOutAlignedPiecesUntilFullThenTheHeapTakesOver) {
    EXPECT_EQ(platform::ScratchAllocate(16), nullptr);  // off until enabled
    platform::EnableScratch(1);                         // rounded up to a huge page
    platform::EnableScratch(64u << 20);                 // a second call changes nothing

    auto* first = static_cast<char*>(platform::ScratchAllocate(100));
    auto* second = static_cast<char*>(platform::ScratchAllocate(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 64, 0u);
    EXPECT_EQ(second - first, 128);  // 100 rounded up to 64s
    EXPECT_TRUE(platform::InScratch(first));
    first[0] = 'x';
    second[0] = 'y';  // writable memory

    // A vector through the allocator lives in the scratch while it has room.
    std::vector<int, platform::ScratchAllocator<int>> small(1000, 7);
    EXPECT_TRUE(platform::InScratch(small.data()));

    // Beyond the region: nothing from the scratch, the heap for the allocator.
    EXPECT_EQ(platform::ScratchAllocate(4u << 20), nullptr);
    EXPECT_EQ(platform::ScratchAllocate(SIZE_MAX - 8), nullptr);
    std::vector<char, platform::ScratchAllocator<char>> large(3u << 20, 'z');
    EXPECT_FALSE(platform::InScratch(large.data()));
    EXPECT_EQ(large.back(), 'z');
    platform::ScratchBuffer buffer(4u << 20);
    ASSERT_NE(buffer.Data(), nullptr);
    EXPECT_FALSE(platform::InScratch(buffer.Data()));

    // What is left of the region is still handed out.
    EXPECT_NE(platform::ScratchAllocate(64 * 1024), nullptr);
}

TEST(LargeAllocator, MapsLargeBlocksOnHugePageBoundariesAndTheRestFromTheHeap) {
    std::vector<uint32_t, platform::LargeAllocator<uint32_t>> large(1u << 20, 5);  // 4 MB
    EXPECT_EQ(reinterpret_cast<uintptr_t>(large.data()) % (2u << 20), 0u);
    large.push_back(6);  // grows into a new mapping, the old one given back
    EXPECT_EQ(large[12345], 5u);
    EXPECT_EQ(large.back(), 6u);
    std::vector<char, platform::LargeAllocator<char>> small(100, 'a');
    EXPECT_EQ(small.back(), 'a');
    EXPECT_THROW(platform::AllocateLarge(SIZE_MAX - 8), std::bad_alloc);
}
