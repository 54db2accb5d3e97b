#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/IFileAdapter.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFile.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileData.h"

namespace
{
    std::vector<uint8_t> Pattern(size_t size, uint8_t seed = 1)
    {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = (uint8_t)(i * 31 + seed);
        return bytes;
    }
}

TEST(MemoryFileData, MultiBlocks_WriteAtOffset100000_ReadsZerosBeforeIt)
{
    MultiBlocksMemoryFileData* data = ZUVEV_NEW(MultiBlocksMemoryFileData, kMemFile)(kMemFile, 8192);
    const std::vector<uint8_t> bytes = Pattern(5000);
    EXPECT_EQ(5000u, data->Write(100000, bytes.size(), bytes.data()));
    EXPECT_EQ(105000u, data->Size());

    std::vector<uint8_t> all(105000, 0xCC);
    EXPECT_EQ(105000u, data->Read(0, all.size() + 10, all.data()));
    for (size_t i = 0; i < 100000; ++i)
        ASSERT_EQ(0, all[i]) << i;
    EXPECT_EQ(0, memcmp(bytes.data(), all.data() + 100000, bytes.size()));

    // A locked multi-block file hands out one contiguous copy.
    void* pointer = nullptr;
    ASSERT_TRUE(data->Lock(pointer));
    ASSERT_NE(nullptr, pointer);
    EXPECT_EQ(0, memcmp(all.data(), pointer, all.size()));
    data->Unlock(pointer);
    data->Release(kMemFile);
}

TEST(MemoryFileData, MultiBlocks_SetLengthKeepsBytesBelowAndZerosWhatGrowsBack)
{
    MultiBlocksMemoryFileData* data = ZUVEV_NEW(MultiBlocksMemoryFileData, kMemFile)(kMemFile, 8192);
    const std::vector<uint8_t> bytes = Pattern(30000);
    data->Write(0, bytes.size(), bytes.data());
    data->SetLength(10000);
    EXPECT_EQ(10000u, data->Size());
    data->SetLength(20000);
    std::vector<uint8_t> back(20000);
    EXPECT_EQ(20000u, data->Read(0, back.size(), back.data()));
    EXPECT_EQ(0, memcmp(bytes.data(), back.data(), 10000));
    for (size_t i = 10000; i < 20000; ++i)
        ASSERT_EQ(0, back[i]) << i;
    data->Release(kMemFile);
}

TEST(MemoryFileData, SingleBlock_WritesOnForeignMemoryAreCutAtItsEnd)
{
    uint8_t buffer[16] = {};
    SingleBlockMemoryFileData* data = ZUVEV_NEW(SingleBlockMemoryFileData, kMemFile)(kMemFile, buffer, sizeof(buffer), false);
    const std::vector<uint8_t> bytes = Pattern(10);
    EXPECT_EQ(6u, data->Write(10, bytes.size(), bytes.data()));
    EXPECT_EQ(0u, data->Write(16, bytes.size(), bytes.data()));
    EXPECT_EQ(0, memcmp(bytes.data(), buffer + 10, 6));
    data->Release(kMemFile);  // does not free the caller's buffer

    SingleBlockMemoryFileData* owned = ZUVEV_NEW(SingleBlockMemoryFileData, kMemFile)(kMemFile, nullptr, 4, true);
    EXPECT_EQ(10u, owned->Write(100, bytes.size(), bytes.data()));
    EXPECT_EQ(110u, owned->Size());
    std::vector<uint8_t> back(110, 0xCC);
    EXPECT_EQ(110u, owned->Read(0, back.size(), back.data()));
    EXPECT_EQ(0, back[50]);
    EXPECT_EQ(0, memcmp(bytes.data(), back.data() + 100, bytes.size()));
    owned->Release(kMemFile);
}

TEST(MemoryFileData, RingBuffer_ConsumeReleasesOnlyBlocksWhollyBeforeThePosition)
{
    RingBufferMemoryFileData* ring = ZUVEV_NEW(RingBufferMemoryFileData, kMemFile)(kMemFile, 1024);
    const std::vector<uint8_t> bytes = Pattern(4096);
    EXPECT_EQ(4096u, ring->Write(0, bytes.size(), bytes.data()));
    uint8_t byte = 0;
    ring->ConsumeReadBytes(1024);  // exactly start + block size: nothing
    EXPECT_EQ(1u, ring->Read(0, 1, &byte));
    ring->ConsumeReadBytes(1025);
    EXPECT_EQ(0u, ring->Read(0, 1, &byte));
    EXPECT_EQ(0u, ring->Read(1023, 1, &byte));
    std::vector<uint8_t> rest(4096);
    EXPECT_EQ(3072u, ring->Read(1024, rest.size(), rest.data()));
    EXPECT_EQ(0, memcmp(bytes.data() + 1024, rest.data(), 3072));
    EXPECT_EQ(4096u, ring->Size());
    // Recycled blocks carry new bytes correctly.
    EXPECT_EQ(4096u, ring->Write(4096, bytes.size(), bytes.data()));
    EXPECT_EQ(4096u, ring->Read(4096, rest.size(), rest.data()));
    EXPECT_EQ(bytes, rest);
    ring->Release(kMemFile);
}

TEST(MemoryFileData, RingBuffer_BlockingWriterWaitsBeyondSevenBlocksUntilBlockingIsOff)
{
    const uint64_t kBlock = 65536;
    RingBufferMemoryFileData* ring = ZUVEV_NEW(RingBufferMemoryFileData, kMemFile)(kMemFile, kBlock);
    ring->SetBlocking(true);
    const std::vector<uint8_t> bytes = Pattern(1 << 20);
    std::atomic<bool> done(false);
    std::atomic<uint64_t> written(0);
    std::thread writer([&] {
        written = ring->Write(0, bytes.size(), bytes.data());
        done = true;
    });
    // The writer fills 8 blocks (more than 458752 bytes held), then waits.
    for (int i = 0; i < 20000 && ring->Size() < 8 * kBlock; ++i)
        Thread::Sleep(0.001);
    EXPECT_EQ(8 * kBlock, ring->Size());
    Thread::Sleep(0.02);
    EXPECT_FALSE(done.load());
    EXPECT_EQ(8 * kBlock, ring->Size());

    ring->SetBlocking(false);
    writer.join();
    EXPECT_EQ(bytes.size(), written.load());
    EXPECT_EQ(bytes.size(), ring->Size());
    ring->Release(kMemFile);
}

TEST(MemoryFile, PermissionsDecideWhatAFileMayDo)
{
    MemoryFile reader(kMemFile, nullptr, kFilePermissionRead);
    uint64_t count = 0;
    uint8_t byte = 1;
    EXPECT_FALSE(reader.Write(1, &byte, count));
    EXPECT_FALSE(reader.SetLength(10));

    MemoryFile writer(kMemFile, nullptr, kFilePermissionWrite);
    EXPECT_TRUE(writer.Write(1, &byte, count));
    EXPECT_FALSE(writer.Read(0, 1, &byte, count));

    MemoryFile both(kMemFile, writer.GetData(), kFilePermissionReadWrite);
    EXPECT_TRUE(both.Read(0, 1, &byte, count));
    EXPECT_EQ(1u, count);
    EXPECT_TRUE(both.Read(5, 1, &byte, count));  // past the end: true, nothing
    EXPECT_EQ(0u, count);
}

TEST(MemoryFile, Seek_EndCountsBackwardAndTheEndItselfIsAllowed)
{
    MemoryFile file(kMemFile, nullptr, kFilePermissionReadWrite);
    const std::vector<uint8_t> bytes = Pattern(100);
    uint64_t count = 0;
    ASSERT_TRUE(file.Write(0, bytes.size(), bytes.data(), count));
    struct Case { int64_t offset; FileOrigin origin; bool ok; uint64_t position; };
    const Case cases[] = {
        { 100, kFileOriginBegin, true, 100 },
        { 101, kFileOriginBegin, false, 100 },
        { 10, kFileOriginEnd, true, 90 },
        { 0, kFileOriginEnd, true, 100 },
        { 101, kFileOriginEnd, false, 100 },
        { -20, kFileOriginCurrent, true, 80 },
        { 21, kFileOriginCurrent, false, 80 },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.ok, file.Seek(c.offset, c.origin)) << c.offset << " " << c.origin;
        EXPECT_EQ(c.position, file.Position()) << c.offset << " " << c.origin;
    }
}

TEST(IFileAdapter, EntryForwardsToTheFileAndLeavesAnUnownedFileToItsOwner)
{
    MemoryFile file(kMemFile, nullptr, kFilePermissionReadWrite);
    const std::vector<uint8_t> bytes = Pattern(64);
    uint64_t count = 0;
    ASSERT_TRUE(file.Write(0, bytes.size(), bytes.data(), count));
    {
        FileSystemEntry entry = IFileAdapter::CreateFileSystemEntry(kMemFile, &file, false);
        FileAccessor accessor;
        ASSERT_TRUE(accessor.Open(entry, kFilePermissionReadWrite));
        EXPECT_EQ(64u, accessor.Size());
        const uint8_t patch[3] = { 7, 8, 9 };
        ASSERT_TRUE(accessor.Write(10, sizeof(patch), patch, count));
        EXPECT_TRUE(accessor.Close());
    }
    EXPECT_TRUE(file.IsOpen());
    uint8_t back[3];
    ASSERT_TRUE(file.Read(10, 3, back, count));
    EXPECT_EQ(7, back[0]);
    EXPECT_EQ(9, back[2]);
}

TEST(MemoryFile, CreateFileSystemEntry_ServesTheCallersBufferThroughAnAccessor)
{
    uint8_t* buffer = static_cast<uint8_t*>(ZUVEV_MALLOC(kMemFile, 32));
    for (int i = 0; i < 32; ++i)
        buffer[i] = (uint8_t)i;
    FileSystemEntry entry = MemoryFile::CreateFileSystemEntry(kMemFile, kFilePermissionRead, buffer, 32, true);
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(entry, kFilePermissionRead));
    uint8_t back[8];
    uint64_t count = 0;
    ASSERT_TRUE(accessor.Seek(8, kFileOriginEnd));
    ASSERT_TRUE(accessor.Read(8, back, count));
    EXPECT_EQ(8u, count);
    EXPECT_EQ(24, back[0]);
    EXPECT_TRUE(accessor.Close());  // frees file, data and the owned buffer
}
