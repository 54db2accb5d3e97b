#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "Platform/TLSF/tlsf.h"

namespace
{
    struct WalkedBlock
    {
        void* ptr;
        size_t size;
        int used;
    };

    void CollectBlock(void* ptr, size_t size, int used, void* user)
    {
        static_cast<std::vector<WalkedBlock>*>(user)->push_back(WalkedBlock{ptr, size, used});
    }

    std::vector<WalkedBlock> Walk(tlsf_t heap)
    {
        std::vector<WalkedBlock> blocks;
        tlsf_walk_heap(heap, &CollectBlock, &blocks);
        return blocks;
    }

    class TLSFHeap : public ::testing::Test
    {
    protected:
        static const size_t kHeapBytes = 1 << 20;

        void SetUp() override
        {
            m_Memory.assign(kHeapBytes, 0);
            m_Heap = tlsf_create(m_Memory.data(), m_Memory.size());
            ASSERT_NE(nullptr, m_Heap);
            const std::vector<WalkedBlock> blocks = Walk(m_Heap);
            ASSERT_EQ(1u, blocks.size());
            m_EmptySize = blocks[0].size;
        }

        void TearDown() override { tlsf_destroy(m_Heap); }

        // The heap is back to one free block spanning everything.
        void ExpectFullyCoalesced()
        {
            EXPECT_EQ(0, tlsf_check_heap(m_Heap));
            const std::vector<WalkedBlock> blocks = Walk(m_Heap);
            ASSERT_EQ(1u, blocks.size());
            EXPECT_EQ(0, blocks[0].used);
            EXPECT_EQ(m_EmptySize, blocks[0].size);
        }

        std::vector<uint8_t> m_Memory;
        tlsf_t m_Heap = nullptr;
        size_t m_EmptySize = 0;
    };

    struct LiveBlock
    {
        uint8_t* ptr;
        size_t size;
        size_t align;
        uint8_t pattern;
    };

    void Fill(const LiveBlock& block) { memset(block.ptr, block.pattern, block.size); }

    bool Intact(const LiveBlock& block)
    {
        for (size_t i = 0; i < block.size; ++i)
            if (block.ptr[i] != block.pattern)
                return false;
        return true;
    }
}

TEST(TLSF, Create_OnTooSmallOrNullMemory_ReturnsNull)
{
    uint8_t small[64];
    EXPECT_EQ(nullptr, tlsf_create(small, sizeof(small)));
    EXPECT_EQ(nullptr, tlsf_create(nullptr, 1 << 20));
}

TEST(TLSF, Create_OnUnalignedMemory_HandsOutAlignedBlocksInsideIt)
{
    std::vector<uint8_t> memory(64 * 1024);
    uint8_t* begin = memory.data() + 3;
    const size_t bytes = memory.size() - 3;
    tlsf_t heap = tlsf_create(begin, bytes);
    ASSERT_NE(nullptr, heap);
    void* block = tlsf_memalign(heap, 8, 100);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 16);
    for (const WalkedBlock& walked : Walk(heap))
    {
        EXPECT_GE(static_cast<uint8_t*>(walked.ptr), begin);
        EXPECT_LE(static_cast<uint8_t*>(walked.ptr) + walked.size, begin + bytes);
    }
    EXPECT_EQ(0, tlsf_check_heap(heap));
}

TEST_F(TLSFHeap, Memalign_HonoursEveryPowerOfTwoAlignment)
{
    std::vector<void*> blocks;
    for (size_t align = 1; align <= 4096; align <<= 1)
    {
        for (size_t size : {size_t(0), size_t(1), size_t(24), size_t(1000)})
        {
            void* block = tlsf_memalign(m_Heap, align, size);
            ASSERT_NE(nullptr, block) << "align " << align << " size " << size;
            EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % align) << "align " << align;
            EXPECT_GE(tlsf_block_size(block), size);
            blocks.push_back(block);
        }
        EXPECT_EQ(0, tlsf_check_heap(m_Heap));
    }
    for (void* block : blocks)
        tlsf_free(m_Heap, block);
    ExpectFullyCoalesced();
}

TEST_F(TLSFHeap, Memalign_InvalidOrImpossibleRequests_ReturnNull)
{
    EXPECT_EQ(nullptr, tlsf_memalign(m_Heap, 24, 16));
    EXPECT_EQ(nullptr, tlsf_memalign(m_Heap, 16, kHeapBytes));
    EXPECT_EQ(nullptr, tlsf_memalign(m_Heap, 16, SIZE_MAX));
    EXPECT_EQ(nullptr, tlsf_memalign(m_Heap, size_t(1) << 63, 16));
    EXPECT_EQ(nullptr, tlsf_memalign(nullptr, 16, 16));
    ExpectFullyCoalesced();
}

TEST_F(TLSFHeap, Free_InAnyOrder_CoalescesBackToOneBlock)
{
    const size_t kCount = 64;
    std::vector<void*> blocks;
    for (size_t i = 0; i < kCount; ++i)
        blocks.push_back(tlsf_memalign(m_Heap, 16, 48 + i * 40));
    // Odd blocks first leaves isolated holes; the even ones then join them.
    for (size_t i = 1; i < kCount; i += 2)
        tlsf_free(m_Heap, blocks[i]);
    EXPECT_EQ(0, tlsf_check_heap(m_Heap));
    EXPECT_GE(Walk(m_Heap).size(), kCount);
    for (size_t i = 0; i < kCount; i += 2)
        tlsf_free(m_Heap, blocks[i]);
    ExpectFullyCoalesced();
}

TEST_F(TLSFHeap, Free_OfNullForeignOrAlreadyFreedPointer_IsIgnored)
{
    void* block = tlsf_memalign(m_Heap, 16, 128);
    void* keep = tlsf_memalign(m_Heap, 16, 128);
    uint8_t foreign[64];
    tlsf_free(m_Heap, nullptr);
    tlsf_free(m_Heap, foreign + 16);
    tlsf_free(m_Heap, block);
    tlsf_free(m_Heap, block);
    EXPECT_EQ(0, tlsf_check_heap(m_Heap));
    tlsf_free(m_Heap, keep);
    ExpectFullyCoalesced();
}

TEST_F(TLSFHeap, Exhaustion_ReturnsNullThenRecoversAfterFree)
{
    std::vector<void*> blocks;
    while (void* block = tlsf_memalign(m_Heap, 16, 4000))
        blocks.push_back(block);
    EXPECT_GT(blocks.size(), kHeapBytes / 4096 - 8);
    EXPECT_EQ(0, tlsf_check_heap(m_Heap));
    tlsf_free(m_Heap, blocks.back());
    blocks.pop_back();
    void* recovered = tlsf_memalign(m_Heap, 16, 4000);
    EXPECT_NE(nullptr, recovered);
    blocks.push_back(recovered);
    for (void* block : blocks)
        tlsf_free(m_Heap, block);
    ExpectFullyCoalesced();
}

TEST_F(TLSFHeap, Walk_VisitsContiguousBlocksInAddressOrderWithUsedFlags)
{
    void* a = tlsf_memalign(m_Heap, 16, 100);
    void* b = tlsf_memalign(m_Heap, 16, 200);
    void* c = tlsf_memalign(m_Heap, 16, 300);
    tlsf_free(m_Heap, b);
    const std::vector<WalkedBlock> blocks = Walk(m_Heap);
    size_t used = 0;
    size_t total = 0;
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        if (i > 0)
        {
            // Only a block header lies between consecutive payloads.
            EXPECT_EQ(static_cast<uint8_t*>(blocks[i - 1].ptr) + blocks[i - 1].size + 16, blocks[i].ptr);
        }
        used += blocks[i].used ? 1 : 0;
        total += blocks[i].size + (i > 0 ? 16 : 0);
        if (blocks[i].ptr == a || blocks[i].ptr == c || blocks[i].ptr == b)
        {
            EXPECT_EQ(blocks[i].ptr != b ? 1 : 0, blocks[i].used);
        }
    }
    EXPECT_EQ(2u, used);
    EXPECT_EQ(m_EmptySize, total);
}

TEST_F(TLSFHeap, Realloc_GrowsInPlaceIntoFreeSuccessor)
{
    uint8_t* block = static_cast<uint8_t*>(tlsf_memalign(m_Heap, 16, 256));
    void* next = tlsf_memalign(m_Heap, 16, 4096);
    void* fence = tlsf_memalign(m_Heap, 16, 16);
    memset(block, 0x5A, 256);
    tlsf_free(m_Heap, next);
    uint8_t* grown = static_cast<uint8_t*>(tlsf_realloc_align(m_Heap, block, 16, 2048));
    EXPECT_EQ(block, grown);
    EXPECT_GE(tlsf_block_size(grown), 2048u);
    for (size_t i = 0; i < 256; ++i)
        ASSERT_EQ(0x5A, grown[i]);
    // Shrinking stays in place and gives the tail back.
    EXPECT_EQ(block, tlsf_realloc_align(m_Heap, grown, 16, 32));
    EXPECT_LT(tlsf_block_size(block), 64u);
    EXPECT_EQ(0, tlsf_check_heap(m_Heap));
    tlsf_free(m_Heap, block);
    tlsf_free(m_Heap, fence);
    ExpectFullyCoalesced();
}

TEST_F(TLSFHeap, Realloc_WhenBlockedMovesAndCopiesOldContents)
{
    uint8_t* block = static_cast<uint8_t*>(tlsf_memalign(m_Heap, 16, 100));
    void* fence = tlsf_memalign(m_Heap, 16, 16);
    for (size_t i = 0; i < 100; ++i)
        block[i] = static_cast<uint8_t>(i);
    uint8_t* moved = static_cast<uint8_t*>(tlsf_realloc_align(m_Heap, block, 64, 5000));
    ASSERT_NE(nullptr, moved);
    EXPECT_NE(block, moved);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(moved) % 64);
    for (size_t i = 0; i < 100; ++i)
        ASSERT_EQ(i, moved[i]);
    tlsf_free(m_Heap, moved);
    tlsf_free(m_Heap, fence);
    ExpectFullyCoalesced();
}

TEST_F(TLSFHeap, Realloc_Failing_LeavesOldBlockUntouched)
{
    uint8_t* block = static_cast<uint8_t*>(tlsf_memalign(m_Heap, 16, 1000));
    memset(block, 0xC3, 1000);
    const size_t sizeBefore = tlsf_block_size(block);
    EXPECT_EQ(nullptr, tlsf_realloc_align(m_Heap, block, 16, kHeapBytes));
    EXPECT_EQ(nullptr, tlsf_realloc_align(m_Heap, block, 16, SIZE_MAX));
    EXPECT_EQ(nullptr, tlsf_realloc_align(m_Heap, block, 48, 64));
    EXPECT_EQ(sizeBefore, tlsf_block_size(block));
    for (size_t i = 0; i < 1000; ++i)
        ASSERT_EQ(0xC3, block[i]);
    EXPECT_EQ(0, tlsf_check_heap(m_Heap));
    // A null pointer is a plain allocation.
    void* fresh = tlsf_realloc_align(m_Heap, nullptr, 16, 64);
    EXPECT_NE(nullptr, fresh);
    tlsf_free(m_Heap, fresh);
    tlsf_free(m_Heap, block);
    ExpectFullyCoalesced();
}

TEST_F(TLSFHeap, RandomizedAgainstModel_KeepsContentsAndStructure)
{
    std::mt19937 random(12345);
    std::vector<LiveBlock> live;
    uint8_t nextPattern = 1;
    for (int step = 0; step < 4000; ++step)
    {
        const unsigned action = random() % 10;
        if (action < 5 || live.empty())
        {
            const size_t size = (random() % 4 == 0) ? random() % 20000 : random() % 300;
            const size_t align = size_t(1) << (random() % 9);
            uint8_t* ptr = static_cast<uint8_t*>(tlsf_memalign(m_Heap, align, size));
            if (ptr == nullptr)
                continue;
            ASSERT_EQ(0u, reinterpret_cast<uintptr_t>(ptr) % align);
            ASSERT_GE(tlsf_block_size(ptr), size);
            live.push_back(LiveBlock{ptr, size, align, nextPattern++});
            Fill(live.back());
        }
        else if (action < 8)
        {
            const size_t index = random() % live.size();
            ASSERT_TRUE(Intact(live[index])) << "step " << step;
            tlsf_free(m_Heap, live[index].ptr);
            live[index] = live.back();
            live.pop_back();
        }
        else
        {
            LiveBlock& block = live[random() % live.size()];
            const size_t size = random() % 6000;
            uint8_t* ptr = static_cast<uint8_t*>(tlsf_realloc_align(m_Heap, block.ptr, block.align, size));
            if (ptr == nullptr)
            {
                ASSERT_TRUE(Intact(block));
                continue;
            }
            ASSERT_EQ(0u, reinterpret_cast<uintptr_t>(ptr) % block.align);
            ASSERT_GE(tlsf_block_size(ptr), size);
            block.ptr = ptr;
            block.size = block.size < size ? block.size : size;
            ASSERT_TRUE(Intact(block)) << "step " << step;
            block.size = size;
            Fill(block);
        }
        if (step % 64 == 0)
        {
            ASSERT_EQ(0, tlsf_check_heap(m_Heap)) << "step " << step;
        }
    }
    for (const LiveBlock& block : live)
    {
        ASSERT_TRUE(Intact(block));
        tlsf_free(m_Heap, block.ptr);
    }
    ExpectFullyCoalesced();
}

TEST_F(TLSFHeap, CheckHeap_OnCorruptedHeader_ReportsFaults)
{
    void* a = tlsf_memalign(m_Heap, 16, 64);
    void* b = tlsf_memalign(m_Heap, 16, 64);
    tlsf_free(m_Heap, a);
    ASSERT_EQ(0, tlsf_check_heap(m_Heap));
    // Mark the used block free behind the heap's back: two adjacent free
    // blocks, and a free block no list knows about.
    reinterpret_cast<size_t*>(b)[-1] |= 1;
    EXPECT_GT(tlsf_check_heap(m_Heap), 0);
    reinterpret_cast<size_t*>(b)[-1] &= ~size_t(1);
    EXPECT_EQ(0, tlsf_check_heap(m_Heap));
}
