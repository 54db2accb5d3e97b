#include "Runtime/Serialize/SerializationCaching/CachedReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "Runtime/Serialize/SerializationCaching/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/SerializationCaching/CachedWriter.h"
#include "Runtime/Serialize/SerializationCaching/FileCacherRead.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/SerializationCaching/ResourceImage.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"

namespace
{
const char* const kOutOfBounds = "is corrupted! Remove it and launch zuvev again!\n[Position out of bounds!]";

// Memory blocks over a byte pattern, lent through the back-end calls and
// counting how the reader reaches them.
class CountingMemoryCacher : public CacheReaderBase
{
public:
    CountingMemoryCacher(uint8_t** blocks, size_t length, int blockSize)
        : CacheReaderBase(blockSize, length), memory(blocks, length, blockSize) {}
    bool DirectRead(void* destination, size_t position, size_t size) override
    {
        directReads.push_back({position, size});
        return memory.DirectRead(destination, position, size);
    }
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override
    {
        locks.push_back(block);
        memory.LockCacheBlock(block, begin, end);
    }
    void UnlockCacheBlock(int block) override
    {
        unlocks.push_back(block);
        memory.UnlockCacheBlock(block);
    }
    const char* GetPathName() const override { return memory.GetPathName(); }
    MemoryCacherReadBlocks memory;
    std::vector<std::pair<size_t, size_t> > directReads;
    std::vector<int> locks;
    std::vector<int> unlocks;
};

struct PatternBlocks
{
    PatternBlocks(size_t length, int blockSize) : bytes(length), blockSize(blockSize)
    {
        for (size_t i = 0; i < length; ++i)
            bytes[i] = (uint8_t)(i * 7 + i / 251);
        for (size_t i = 0; i < length; i += blockSize)
            pointers.push_back(bytes.data() + i);
    }
    std::vector<uint8_t> bytes;
    std::vector<uint8_t*> pointers;
    int blockSize;
};

std::string WriteTemporaryFile(const std::vector<uint8_t>& bytes)
{
    char path[] = "/tmp/CachedReaderTestsXXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ((ssize_t)bytes.size(), write(fd, bytes.data(), bytes.size()));
    close(fd);
    return path;
}
}

TEST(CachedReader, LargeRead_SplitsIntoCacheOneDirectReadAndCache)
{
    PatternBlocks data(7168 * 4, 7168);
    CountingMemoryCacher cacher(data.pointers.data(), data.bytes.size(), 7168);
    CachedReader reader;
    reader.InitRead(cacher, 2000, data.bytes.size() - 2000);
    std::vector<uint8_t> out(20000);
    reader.Read(out.data(), out.size());
    EXPECT_EQ(0, memcmp(out.data(), data.bytes.data() + 2000, out.size()));
    ASSERT_EQ(1u, cacher.directReads.size());
    EXPECT_EQ(7168u, cacher.directReads[0].first);
    EXPECT_EQ(2u * 7168u, cacher.directReads[0].second);
    EXPECT_EQ(22000u, reader.GetPosition());
    EXPECT_EQ(3, cacher.locks.back());
    EXPECT_FALSE(reader.IsOutOfBounds());
    EXPECT_EQ(22000u, reader.End());
}

TEST(CachedReader, ResidentBlocks_ReadAsTheBlocksLentThroughTheBackEnd)
{
    // Memory blocks are taken from their table; the same bytes lent through
    // the back-end calls must read the same, up to and past the short last
    // block, and every block locked that way is unlocked by the end. Ranges
    // end at the file end, inside it, and past it.
    PatternBlocks data(100, 16);
    MemoryCacherReadBlocks resident(data.pointers.data(), data.bytes.size(), 16);
    CountingMemoryCacher lent(data.pointers.data(), data.bytes.size(), 16);
    ASSERT_NE(nullptr, resident.GetResidentBlocks());
    ASSERT_EQ(nullptr, lent.GetResidentBlocks());
    for (size_t start = 0; start <= 100; start += 3)
    {
        for (size_t rangeEnd : {(size_t)100, start + 10, start + 1})
        {
            for (size_t size : {1u, 4u, 13u, 16u, 40u})
            {
                std::vector<uint8_t> out[2];
                size_t ends[2];
                bool outOfBounds[2];
                size_t messages[2];
                CacheReaderBase* backs[2] = {&resident, &lent};
                for (int i = 0; i < 2; ++i)
                {
                    LogCapture log;
                    CachedReader reader;
                    reader.InitRead(*backs[i], start, rangeEnd - start);
                    out[i].assign(size, 0xEE);
                    reader.Read(out[i].data(), size);
                    uint32_t value = 0xEEEEEEEE;
                    reader.Read(value);
                    out[i].insert(out[i].end(), (uint8_t*)&value, (uint8_t*)&value + 4);
                    outOfBounds[i] = reader.IsOutOfBounds();
                    ends[i] = reader.End();
                    messages[i] = log.Count(kOutOfBounds);
                }
                EXPECT_EQ(out[0], out[1]) << start << " " << size;
                EXPECT_EQ(ends[0], ends[1]) << start << " " << size;
                EXPECT_EQ(outOfBounds[0], outOfBounds[1]) << start << " " << size;
                EXPECT_EQ(messages[0], messages[1]) << start << " " << rangeEnd << " " << size;
                if (start + size + 4 <= std::min(rangeEnd, (size_t)100))
                    EXPECT_EQ(0, memcmp(out[0].data(), data.bytes.data() + start, size + 4)) << start << " " << size;
            }
        }
    }
    std::vector<int> locks = lent.locks;
    std::vector<int> unlocks = lent.unlocks;
    std::sort(locks.begin(), locks.end());
    std::sort(unlocks.begin(), unlocks.end());
    EXPECT_EQ(locks, unlocks);
}

TEST(CachedReader, End_NeverBoundAnswersZero_BoundOnesCanBeReboundAfterwards)
{
    // A reader constructed and ended without a binding touches nothing; one
    // reader bound, ended and bound again (as the safe reader is, once per
    // object) reads the new range only and unlocks every block it locked.
    CachedReader never;
    EXPECT_EQ(0u, never.End());

    PatternBlocks data(100, 16);
    CountingMemoryCacher lent(data.pointers.data(), data.bytes.size(), 16);
    MemoryCacherReadBlocks resident(data.pointers.data(), data.bytes.size(), 16);
    for (CacheReaderBase* back : {(CacheReaderBase*)&lent, (CacheReaderBase*)&resident})
    {
        LogCapture log;
        CachedReader reader;
        const size_t starts[] = {30, 5, 90};
        for (size_t start : starts)
        {
            reader.InitRead(*back, start, 8);
            uint32_t values[2] = {0, 0};
            reader.Read(values[0]);
            reader.Read(values[1]);
            EXPECT_EQ(0, memcmp(values, data.bytes.data() + start, 8)) << start;
            EXPECT_EQ(start + 8, reader.End()) << start;
            EXPECT_EQ(start + 8, reader.GetPosition()) << start;
        }
        EXPECT_EQ(0u, log.Count(kOutOfBounds));
    }
    EXPECT_FALSE(lent.locks.empty());
    EXPECT_EQ(lent.locks, lent.unlocks);
}

TEST(CachedReader, ValueStraddlingBlocks_ReadsBothHalves)
{
    PatternBlocks data(64, 16);
    MemoryCacherReadBlocks cacher(data.pointers.data(), data.bytes.size(), 16);
    CachedReader reader;
    reader.InitRead(cacher, 14, 40);
    uint32_t value;
    reader.Read(value);
    uint32_t expected;
    memcpy(&expected, data.bytes.data() + 14, 4);
    EXPECT_EQ(expected, value);
    EXPECT_EQ(18u, reader.GetPosition());

    // Exactly the rest of a block stays on the fast path and ends at the block end.
    reader.SetPosition(28);
    reader.Read(value);
    EXPECT_EQ(32u, reader.GetPosition());
}

TEST(CachedReader, ShortRawReads_CopyExactlyTheirBytesUpToAndAcrossTheBlockEnd)
{
    // Reads of up to 32 bytes are copied inline: every length, ending before,
    // exactly at and after the block end, must copy its bytes and touch no others.
    PatternBlocks data(192, 64);
    MemoryCacherReadBlocks cacher(data.pointers.data(), data.bytes.size(), 64);
    for (size_t size = 0; size <= 33; ++size)
    {
        for (size_t endOffset : {62, 64, 66})
        {
            const size_t start = 64 + endOffset - size;
            CachedReader reader;
            reader.InitRead(cacher, 0, data.bytes.size());
            reader.SetPosition(start);
            uint8_t out[40];
            memset(out, 0xEE, sizeof(out));
            reader.Read(out + 2, size);
            EXPECT_EQ(0, memcmp(out + 2, data.bytes.data() + start, size)) << size << " bytes from " << start;
            EXPECT_EQ(0xEE, out[1]);
            EXPECT_EQ(0xEE, out[2 + size]);
            EXPECT_EQ(start + size, reader.GetPosition());
            EXPECT_FALSE(reader.IsOutOfBounds());
        }
    }
}

TEST(CachedReader, ReadOutOfRange_GivesZerosAndOneMessagePerBoundAtFirstViolationOnly)
{
    struct Case
    {
        size_t rangeSize;
        size_t expectedMessages;
    };
    // Range ending before the file end breaks one bound; ending at it, two.
    const Case cases[] = {{30, 1}, {64, 2}};
    for (const Case& c : cases)
    {
        PatternBlocks data(64, 16);
        MemoryCacherReadBlocks cacher(data.pointers.data(), data.bytes.size(), 16);
        LogCapture log;
        CachedReader reader;
        reader.InitRead(cacher, 0, c.rangeSize);
        reader.SetPosition(c.rangeSize - 1);
        uint32_t value = 0xFFFFFFFF;
        reader.Read(value);
        EXPECT_EQ(0u, value);
        EXPECT_EQ(c.expectedMessages, log.Count(kOutOfBounds));
        EXPECT_TRUE(reader.IsOutOfBounds());
        reader.SetPosition(0);
        uint8_t byte = 0xFF;
        reader.Read(byte);
        EXPECT_EQ(0, byte);
        reader.End();
        EXPECT_EQ(c.expectedMessages, log.Count(kOutOfBounds));
        EXPECT_TRUE(log.Contains("The file 'none' is corrupted!"));
    }
}

TEST(CachedReader, RangeEndingInsideFirstBlock_FastPathUpToEndThenReported)
{
    PatternBlocks data(32, 16);
    MemoryCacherReadBlocks cacher(data.pointers.data(), data.bytes.size(), 16);
    LogCapture log;
    CachedReader reader;
    reader.InitRead(cacher, 0, 8);
    uint64_t value;
    reader.Read(value);
    EXPECT_EQ(0u, log.Count(kOutOfBounds));
    uint8_t byte = 1;
    reader.Read(byte);
    EXPECT_EQ(0, byte);
    EXPECT_EQ(1u, log.Count(kOutOfBounds));
}

TEST(CachedReader, RangeEndingInsideLaterBlock_FastPathStopsAtRangeEnd)
{
    // Blocks of 16, range [4, 42): the range ends inside block 2, reached by a
    // read across the block end, by a seek and by a read into the block.
    struct Case
    {
        const char* how;
        size_t seekTo;
    };
    const Case cases[] = {{"read across", 30}, {"seek", 34}, {"read from block start", 32}};
    for (const Case& c : cases)
    {
        PatternBlocks data(64, 16);
        MemoryCacherReadBlocks cacher(data.pointers.data(), data.bytes.size(), 16);
        LogCapture log;
        CachedReader reader;
        reader.InitRead(cacher, 4, 38);
        reader.SetPosition(c.seekTo);
        uint32_t value = 0;
        while (reader.GetPosition() + 4 <= 42)
        {
            const size_t at = reader.GetPosition();
            reader.Read(value);
            uint32_t expected;
            memcpy(&expected, data.bytes.data() + at, 4);
            EXPECT_EQ(expected, value) << c.how << " at " << at;
        }
        EXPECT_EQ(0u, log.Count(kOutOfBounds)) << c.how;
        EXPECT_GE(reader.GetBytesLeftInBlock(), 0) << c.how;
        EXPECT_EQ(reader.GetBytesLeftInRange(), (size_t)reader.GetBytesLeftInBlock()) << c.how;
        // The next value would end past the range end: zeros and one message.
        value = 0xFFFFFFFF;
        reader.Read(value);
        EXPECT_EQ(0u, value) << c.how;
        EXPECT_EQ(1u, log.Count(kOutOfBounds)) << c.how;
        EXPECT_TRUE(reader.IsOutOfBounds()) << c.how;
        EXPECT_LE(reader.GetBytesLeftInBlock(), 0) << c.how;
    }
}

namespace
{
// Lends nothing and records the blocks asked for.
class RecordingCacher : public CacheReaderBase
{
public:
    explicit RecordingCacher(int blockSize) : CacheReaderBase(blockSize, 0) {}
    bool DirectRead(void*, size_t, size_t) override { return false; }
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override
    {
        locked.push_back(block);
        *begin = *end = nullptr;
    }
    void UnlockCacheBlock(int) override {}
    const char* GetPathName() const override { return "recording"; }
    std::vector<int> locked;
};
}

TEST(CachedReader, InitRead_LocksTheBlockOfTheStartForAnyBlockSizeAndPosition)
{
    const int sizes[] = {4, 12, 7168, 1 << 20, 0x7FFFFFFC};
    for (int size : sizes)
    {
        const uint64_t d = (uint64_t)size;
        const uint64_t positions[] = {0, d - 1, d, 3 * d - 1, 3 * d, 3 * d + 1, 0xFFFFFFFFull / d * d - 1,
                                      0xFFFFFFFFull / d * d, 0xFFFFFFFFull, 0x100000000ull, 0x100000000ull + d};
        for (uint64_t position : positions)
        {
            RecordingCacher cacher(size);
            LogCapture log;
            CachedReader reader;
            reader.InitRead(cacher, (size_t)position, 0);
            ASSERT_FALSE(cacher.locked.empty());
            EXPECT_EQ((int)(position / d), cacher.locked[0]) << size << " " << position;
            reader.End();
        }
    }
}

TEST(CachedReader, SetPosition_ReachesEveryPositionOfRangeAndFileAndReportsTheFirstOutside)
{
    struct Case
    {
        size_t start, size, fileLength, position;
        size_t expectedMessages;
    };
    // Blocks of 16: the range [20, 40) starts and ends inside blocks 1 and 2.
    const Case cases[] = {
        {20, 20, 64, 20, 0}, {20, 20, 64, 31, 0}, {20, 20, 64, 32, 0}, {20, 20, 64, 40, 0},
        {20, 20, 64, 19, 1}, {20, 20, 64, 41, 1}, {0, 64, 40, 40, 0}, {0, 64, 40, 41, 1}, {0, 40, 40, 41, 2},
    };
    for (const Case& c : cases)
    {
        PatternBlocks data(64, 16);
        MemoryCacherReadBlocks cacher(data.pointers.data(), c.fileLength, 16);
        LogCapture log;
        CachedReader reader;
        reader.InitRead(cacher, c.start, c.size);
        reader.SetPosition(c.position);
        EXPECT_EQ(c.expectedMessages, log.Count(kOutOfBounds)) << c.position;
        EXPECT_EQ(c.expectedMessages == 0 ? c.position : c.start, reader.GetPosition()) << c.position;
        if (c.expectedMessages == 0 && c.position < c.fileLength && c.position < c.start + c.size)
        {
            uint8_t byte = 0;
            reader.Read(byte);
            EXPECT_EQ(data.bytes[c.position], byte) << c.position;
        }
        // Once out of bounds the reader stays put, even for a position inside the range.
        reader.SetPosition(c.start + 1);
        EXPECT_EQ(c.expectedMessages == 0 ? c.start + 1 : c.start, reader.GetPosition()) << c.position;
    }
}

TEST(CachedReader, Align4Read_RoundsUpWithinBlock)
{
    PatternBlocks data(32, 16);
    MemoryCacherReadBlocks cacher(data.pointers.data(), data.bytes.size(), 16);
    CachedReader reader;
    reader.InitRead(cacher, 0, 32);
    const size_t cases[][2] = {{1, 4}, {4, 4}, {17, 20}, {0, 0}};
    for (const auto& c : cases)
    {
        reader.SetPosition(c[0]);
        reader.Align4Read();
        EXPECT_EQ(c[1], reader.GetPosition());
    }
}

TEST(CachedWriter, BlockMemoryWriter_RoundTripsThroughMemoryBlocks)
{
    BlockMemoryCacheWriter back(kMemDefault);
    CachedWriter writer;
    writer.InitWrite(back);
    uint8_t bytes[600];
    for (int i = 0; i < 600; ++i)
        bytes[i] = (uint8_t)i;
    writer.Write(bytes, 5);
    writer.Align4Write();
    EXPECT_EQ(8u, writer.GetPosition());
    writer.Write(bytes + 8, 592);
    EXPECT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(3u, back.GetBlockCount());
    EXPECT_EQ(600u, back.GetFileLength());

    MemoryCacherReadBlocks cacher(back.GetBlocks(), back.GetFileLength(), back.GetCacheSize());
    const size_t lent[] = {256, 256, 88};
    for (int i = 0; i < 3; ++i)
    {
        uint8_t* begin;
        uint8_t* end;
        cacher.LockCacheBlock(i, &begin, &end);
        EXPECT_EQ(lent[i], (size_t)(end - begin));
    }
    CachedReader reader;
    reader.InitRead(cacher, 0, 600);
    uint8_t out[600];
    reader.Read(out, 600);
    EXPECT_EQ(0, memcmp(out, bytes, 5));
    EXPECT_EQ(0, out[5] | out[6] | out[7]);
    EXPECT_EQ(0, memcmp(out + 8, bytes + 8, 592));
}

TEST(CachedWriter, ValueEndingAtBlockEnd_MovesToNextBlock)
{
    BlockMemoryCacheWriter back(kMemDefault);
    CachedWriter writer;
    writer.InitWrite(back);
    for (uint32_t i = 0; i < 64; ++i)
        writer.Write(i);
    EXPECT_EQ(256u, writer.GetPosition());
    EXPECT_EQ(2u, back.GetBlockCount());
    writer.CompleteWriting();
    uint32_t last;
    memcpy(&last, back.GetBlocks()[0] + 252, 4);
    EXPECT_EQ(63u, last);
}

namespace
{
class FileCacherReadTest : public FileSystemTestFixture
{
protected:
    void SetUp() override
    {
        FileSystemTestFixture::SetUp();
        InitializeAsyncReadManager();
    }
    void TearDown() override
    {
        CleanupAsyncReadManager();
        FileSystemTestFixture::TearDown();
    }
};
}

TEST_F(FileCacherReadTest, TenThousandByteFile_LendsShortLastBlockAndReadsAhead)
{
    std::vector<uint8_t> bytes(10000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (uint8_t)(i % 253);
    const std::string path = WriteTemporaryFile(bytes);
    {
        FileCacherRead cacher(path, 7168, 2);
        EXPECT_EQ(10000u, cacher.GetFileLength());
        uint8_t* begin;
        uint8_t* end;
        cacher.LockCacheBlock(0, &begin, &end);
        EXPECT_EQ(7168, end - begin);
        EXPECT_EQ(0, memcmp(begin, bytes.data(), 7168));
        cacher.UnlockCacheBlock(0);
        cacher.LockCacheBlock(1, &begin, &end);
        EXPECT_EQ(2832, end - begin);
        EXPECT_EQ(0, memcmp(begin, bytes.data() + 7168, 2832));
        cacher.UnlockCacheBlock(1);

        CachedReader reader;
        reader.InitRead(cacher, 0, bytes.size());
        std::vector<uint8_t> out(bytes.size());
        reader.Read(out.data(), 3);
        reader.Read(out.data() + 3, out.size() - 3);
        EXPECT_EQ(bytes, out);
        EXPECT_EQ(10000u, reader.End());
    }
    unlink(path.c_str());
}

TEST_F(FileCacherReadTest, FileShrunkAfterOpen_TreatsMissingBlockAsOutOfRange)
{
    std::vector<uint8_t> bytes(10000, 0xAB);
    const std::string path = WriteTemporaryFile(bytes);
    {
        FileCacherRead cacher(path, 4096, 2);
        // Another writer cuts the file: the block reads come back short.
        ASSERT_EQ(0, truncate(path.c_str(), 100));
        LogCapture log;
        CachedReader reader;
        reader.InitRead(cacher, 0, 10000);
        uint32_t value = 1;
        reader.Read(value, 8192);
        EXPECT_EQ(0u, value);
        EXPECT_TRUE(reader.IsOutOfBounds());
        EXPECT_EQ(1u, log.Count(kOutOfBounds));
    }
    unlink(path.c_str());
}

TEST_F(FileCacherReadTest, ResourceImage_HoldsTheWholeFileOrNothing)
{
    std::vector<uint8_t> bytes(1000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (uint8_t)(i * 3);
    const std::string path = WriteTemporaryFile(bytes);
    {
        ResourceImage image(path);
        ASSERT_EQ(1000u, image.GetSize());
        EXPECT_EQ(0, memcmp(image.GetData(), bytes.data(), 1000));
    }
    unlink(path.c_str());
    LogCapture log;
    ResourceImage missing(path);
    EXPECT_EQ(0u, missing.GetSize());
    EXPECT_EQ(nullptr, missing.GetData());
    EXPECT_TRUE(log.Contains("Could not open the resource file"));
}
