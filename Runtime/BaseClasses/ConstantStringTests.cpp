#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/CommonString.h"
#include "Runtime/BaseClasses/ConstantString.h"

namespace
{
    uint32_t HeaderOf(const ConstantString& s)
    {
        uint32_t header;
        std::memcpy(&header, s.c_str() - 4, sizeof(header));
        return header;
    }
}

TEST(ConstantString, CommonTexts_ShareTheBufferAndOwnNothing)
{
    ConstantString empty;
    EXPECT_EQ(Zuvev::CommonString::gLiteralEmpty, empty.c_str());
    EXPECT_FALSE(empty.owns_heap_block());

    const std::string text = "string";
    ConstantString common(text.c_str(), kMemString);
    EXPECT_EQ(Zuvev::CommonString::gLiteral_string, common.c_str());
    EXPECT_FALSE(common.owns_heap_block());

    ConstantString copy(common);
    EXPECT_EQ(common.c_str(), copy.c_str());
    common.assign("", kMemString);
    EXPECT_EQ(Zuvev::CommonString::gLiteralEmpty, common.c_str());
}

TEST(ConstantString, OtherTexts_GetAHeapBlockWithCountAndLabel)
{
    ConstantString car("Car", kMemResource);
    ASSERT_TRUE(car.owns_heap_block());
    EXPECT_STREQ("Car", car.c_str());
    EXPECT_EQ(1u | ((uint32_t)kMemResource << 16), HeaderOf(car));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(car.c_str() - 4) % 16) << "blocks are 16-byte aligned";
}

TEST(ConstantString, Copies_ShareOneBlockAndTheLastReleaseFreesIt)
{
    ConstantString* original = new ConstantString("Car", kMemString);
    {
        ConstantString copy;
        copy = *original;
        EXPECT_EQ(original->c_str(), copy.c_str());
        EXPECT_EQ(2u, HeaderOf(copy) & 0xFFFF);
        ConstantString third(copy);
        EXPECT_EQ(3u, HeaderOf(*original) & 0xFFFF);
        third = third;  // self-assignment keeps the count
        EXPECT_EQ(3u, HeaderOf(*original) & 0xFFFF);
    }
    EXPECT_EQ(1u, HeaderOf(*original) & 0xFFFF);
    ConstantString survivor(*original);
    delete original;  // the block stays with the survivor; ASan reports any use after the last release
    EXPECT_STREQ("Car", survivor.c_str());
    EXPECT_EQ(1u | ((uint32_t)kMemString << 16), HeaderOf(survivor));

    survivor.assign(survivor.c_str(), kMemString);  // assigning its own text
    EXPECT_STREQ("Car", survivor.c_str());
    EXPECT_EQ(1u, HeaderOf(survivor) & 0xFFFF);
}

// The holder count has 16 bits: it must never run into the label bits.
TEST(ConstantString, FullHolderCount_GivesTheNextCopyAPrivateBlock)
{
    ConstantString original("Crowded", kMemResource);
    std::vector<ConstantString> holders(ConstantString::kMaxRefCount - 1, original);
    EXPECT_EQ(0xFFFFu | ((uint32_t)kMemResource << 16), HeaderOf(original));

    ConstantString extra(original);
    EXPECT_NE(original.c_str(), extra.c_str());
    EXPECT_STREQ("Crowded", extra.c_str());
    EXPECT_EQ(1u | ((uint32_t)kMemResource << 16), HeaderOf(extra));
    EXPECT_EQ(0xFFFFu | ((uint32_t)kMemResource << 16), HeaderOf(original)) << "saturated, label intact";

    holders.pop_back();
    EXPECT_EQ(0xFFFEu, HeaderOf(original) & 0xFFFF);
    ConstantString shared(original);
    EXPECT_EQ(original.c_str(), shared.c_str());
}

// Names of objects loaded on the loading thread are released on the main thread.
TEST(ConstantString, CopiesOnSeveralThreads_KeepTheCountExact)
{
    ConstantString original("Shared Across Threads", kMemString);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([&original]() {
            for (int i = 0; i < 2000; ++i)
            {
                ConstantString copy(original);
                ConstantString another;
                another = copy;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(1u | ((uint32_t)kMemString << 16), HeaderOf(original));
}
