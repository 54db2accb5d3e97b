#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Jobs/ThreadedStreamBuffer.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    // Gives the other thread time to reach its wait; the assertions that follow
    // hold however long it takes.
    void LetOtherThreadBlock() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

    void WriteFilled(ThreadedStreamBuffer& buffer, uint32_t size, char fill)
    {
        void* p = buffer.GetWriteDataPointer(size, 1);
        ASSERT_NE(nullptr, p);
        memset(p, fill, size);
    }

    bool IsFilled(const void* p, uint32_t size, char fill)
    {
        for (uint32_t i = 0; i < size; ++i)
            if (static_cast<const char*>(p)[i] != fill)
                return false;
        return true;
    }
}

TEST(ThreadedStreamBuffer, ItemThatDoesNotFitTheLap_WrapsToOffsetZeroOnBothSides)
{
    ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeThreaded, 64);
    void* thirdWritten = nullptr;
    std::thread writer([&] {
        WriteFilled(buffer, 24, 'a');
        WriteFilled(buffer, 24, 'b');
        buffer.WriteSubmitData();
        thirdWritten = buffer.GetWriteDataPointer(24, 1);  // waits for the release below
        memset(thirdWritten, 'c', 24);
        buffer.WriteSubmitData();
    });

    const void* first = buffer.GetReadDataPointer(24, 1);
    const void* second = buffer.GetReadDataPointer(24, 1);
    EXPECT_TRUE(IsFilled(first, 24, 'a'));
    EXPECT_TRUE(IsFilled(second, 24, 'b'));
    buffer.ReadReleaseData();
    const void* third = buffer.GetReadDataPointer(24, 1);
    EXPECT_TRUE(IsFilled(third, 24, 'c'));
    buffer.ReadReleaseData();
    writer.join();

    EXPECT_EQ(buffer.GetBuffer(), third);
    EXPECT_EQ(buffer.GetBuffer(), thirdWritten);
}

TEST(ThreadedStreamBuffer, WriterOnFullBuffer_WaitsUntilReaderReleases)
{
    ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeThreaded, 64);
    std::atomic<bool> thirdWritten(false);
    std::thread writer([&] {
        WriteFilled(buffer, 32, 'a');
        WriteFilled(buffer, 32, 'b');
        buffer.WriteSubmitData();
        WriteFilled(buffer, 32, 'c');
        thirdWritten.store(true);
        buffer.WriteSubmitData();
    });

    EXPECT_TRUE(IsFilled(buffer.GetReadDataPointer(32, 1), 32, 'a'));
    EXPECT_TRUE(IsFilled(buffer.GetReadDataPointer(32, 1), 32, 'b'));
    LetOtherThreadBlock();
    EXPECT_FALSE(thirdWritten.load());  // read, but not released: the space is not free yet

    buffer.ReadReleaseData();
    EXPECT_TRUE(IsFilled(buffer.GetReadDataPointer(32, 1), 32, 'c'));
    writer.join();
    EXPECT_TRUE(thirdWritten.load());
}

TEST(ThreadedStreamBuffer, WaitingReader_SeesOnlySubmittedDataAndWakesOnSubmit)
{
    ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeThreaded, 256);
    std::atomic<bool> readerDone(false);
    int value = 0;
    std::thread reader([&] {
        value = *buffer.ReadValueType<int>();
        buffer.ReadReleaseData();
        readerDone.store(true);
    });

    buffer.WriteValueType<int>(42);
    LetOtherThreadBlock();
    EXPECT_FALSE(readerDone.load());
    buffer.WriteSubmitData();
    reader.join();
    EXPECT_EQ(42, value);
}

TEST(ThreadedStreamBuffer, StreamingData_PassesABlockLargerThanTheBufferIntact)
{
    const uint32_t kBlockSize = 5000;
    std::vector<unsigned char> source(kBlockSize);
    for (uint32_t i = 0; i < kBlockSize; ++i)
        source[i] = (unsigned char)(i * 7 + i / 251);

    struct Case { uint32_t alignment; };
    for (Case c : { Case{ 1 }, Case{ 16 } })
    {
        ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeThreaded, 1024);
        std::thread writer([&] {
            EXPECT_TRUE(buffer.WriteStreamingData(source.data(), kBlockSize, c.alignment, 256));
            buffer.WriteValueType<int>(7);  // the stream goes on after the block
            buffer.WriteSubmitData();
        });
        std::vector<unsigned char> destination(kBlockSize);
        EXPECT_TRUE(buffer.ReadStreamingData(destination.data(), kBlockSize, c.alignment, 256));
        EXPECT_EQ(7, *buffer.ReadValueType<int>());
        buffer.ReadReleaseData();
        writer.join();
        EXPECT_TRUE(source == destination) << "alignment " << c.alignment;
    }
}

TEST(ThreadedStreamBuffer, GrowableBuffer_GrowsInStepsOfAtLeastTheGrowStepAndKeepsData)
{
    ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeGrowable, 0);
    for (int i = 0; i < 20; ++i)
        WriteFilled(buffer, 1000, (char)('a' + i));
    buffer.WriteSubmitData();

    EXPECT_EQ(20000u, buffer.GetCurrentSize());
    EXPECT_EQ(3u * 8192u, buffer.GetMaxNonStreamSize() * 2);
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(IsFilled(buffer.GetReadDataPointer(1000, 1), 1000, (char)('a' + i))) << i;

    buffer.ResetGrowable();
    EXPECT_EQ(0u, buffer.GetCurrentSize());
    WriteFilled(buffer, 20000, 'z');  // fits the grown buffer without growing
    EXPECT_EQ(3u * 8192u, buffer.GetMaxNonStreamSize() * 2);
}

TEST(ThreadedStreamBuffer, ReadOnlyBuffer_ReadsTheBlockWithoutWaitingAndNeverFreesIt)
{
    char block[100];
    for (int i = 0; i < 100; ++i)
        block[i] = (char)i;
    ThreadedStreamBuffer buffer;
    buffer.CreateReadOnly(block, 100);
    EXPECT_EQ(block, buffer.GetReadDataPointer(60, 1));
    EXPECT_EQ(block + 60, buffer.GetReadDataPointer(40, 1));

    LogCapture log;
    EXPECT_EQ(nullptr, buffer.GetReadDataPointer(1, 1));
    EXPECT_EQ(nullptr, buffer.GetWriteDataPointer(1, 1));
    EXPECT_EQ(2u, log.Count("ThreadedStreamBuffer"));
    buffer.Destroy();  // the block is on the stack: freeing it would fault
    EXPECT_EQ(nullptr, buffer.GetBuffer());
}

TEST(ThreadedStreamBuffer, RequestsThatCanNeverBeServed_FailWithErrorInsteadOfWaiting)
{
    ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeThreaded, 64);
    LogCapture log;
    EXPECT_EQ(nullptr, buffer.GetWriteDataPointer(65, 1));
    EXPECT_EQ(nullptr, buffer.GetReadDataPointer(65, 1));
    char data[8] = {};
    EXPECT_FALSE(buffer.WriteStreamingData(data, 8, 4, 0));
    EXPECT_FALSE(buffer.ReadStreamingData(data, 8, 4, 0));
    EXPECT_TRUE(log.Contains("can never fit"));
    EXPECT_TRUE(log.Contains("chunk size"));
}
