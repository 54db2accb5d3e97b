#include "Runtime/PreloadManager/ChainedRingQueue.h"

#include <gtest/gtest.h>

#include <thread>

#include "Runtime/PreloadManager/LoadOperation.h"

namespace
{
TEST(ChainedRingQueue, AFilledBlock_ChainsANewOne_SoTheCapacityDoubles_AndReadBlocksAreFreed)
{
    ChainedRingQueue queue(0xFFFFFFFFu, 4096, kMemSerialization);
    EXPECT_EQ(4096u, queue.GetCapacity());
    const uint32_t expectedCapacity[] = { 8192, 16384, 32768 };
    int32_t written = 0;
    for (uint32_t capacity : expectedCapacity)
    {
        const uint32_t target = capacity / 2 / 4;  // elements that fill every block so far
        while ((uint32_t)written < target)
            ASSERT_TRUE(queue.Write(written++));
        EXPECT_EQ(capacity, queue.GetCapacity()) << "after " << written << " elements";
    }
    EXPECT_EQ((uint32_t)written * 4, queue.GetSize());

    for (int32_t expected = 0; expected < written; ++expected)
    {
        int32_t value = -1;
        ASSERT_TRUE(queue.Read(value));
        ASSERT_EQ(expected, value);
    }
    int32_t none;
    EXPECT_FALSE(queue.Read(none));
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(16384u, queue.GetCapacity()) << "only the empty tail block is left";
}

TEST(ChainedRingQueue, UploadRecords_FitOnly682TimesInTheFirstBlock_AndLaterOnesAreRefused)
{
    TimeSliceAwakeFromLoadQueue queue;
    ChainedRingQueue& uploads = queue.GetAsyncUploadQueue();
    EXPECT_EQ(16384u, uploads.GetCapacity()) << "12288 bytes asked for, raised to a power of two";
    EXPECT_EQ(24u, sizeof(TimeSliceAwakeFromLoadQueue::AsyncUploadRecord));
    FileTextureUploadInstruction instruction;
    int accepted = 0;
    for (int i = 0; i < 700; ++i)
        accepted += uploads.Write(TimeSliceAwakeFromLoadQueue::AsyncUploadRecord{ AsyncFence{ &instruction, 1 }, 2 * i + 2 }) ? 1 : 0;
    EXPECT_EQ(682, accepted);
    EXPECT_EQ(16384u, uploads.GetCapacity()) << "a block that is not filled exactly never grows";

    TimeSliceAwakeFromLoadQueue::AsyncUploadRecord record;
    ASSERT_TRUE(uploads.Read(record));
    EXPECT_EQ(2, record.instanceID);
    EXPECT_FALSE(uploads.Write(record)) << "room freed at the front is not reused";
}

TEST(ChainedRingQueue, OneWriterAndOneReader_SeeEveryElementInOrder)
{
    ChainedRingQueue queue(0xFFFFFFFFu, 64, kMemSerialization);
    const int32_t kCount = 20000;
    std::thread writer([&] {
        for (int32_t i = 0; i < kCount; ++i)
            queue.Write(i);
    });
    int32_t expected = 0;
    while (expected < kCount)
    {
        int32_t value;
        if (queue.Read(value))
        {
            ASSERT_EQ(expected++, value);
        }
    }
    writer.join();
    EXPECT_TRUE(queue.IsEmpty());
}
}
