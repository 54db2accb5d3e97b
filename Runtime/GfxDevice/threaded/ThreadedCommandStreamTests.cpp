#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/GfxDevice/threaded/ThreadedCommandStream.h"

namespace
{
    uint32_t U32At(const ThreadedStreamBuffer& stream, size_t offset)
    {
        uint32_t value;
        memcpy(&value, stream.GetBuffer() + offset, sizeof(value));
        return value;
    }

    std::vector<uint8_t> Pattern(size_t size)
    {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = (uint8_t)(i * 131 + (i >> 12));
        return bytes;
    }

    GfxCmdUploadTexture2D UploadRecord(int32_t size, uint32_t flags)
    {
        GfxCmdUploadTexture2D record = {};
        record.texture = 7;
        record.dataSize = size;
        record.uploadFlags = flags;
        return record;
    }
}

TEST(ThreadedCommandStream, PointerAfterId_IsPaddedToEightOnlyWhenTheIdEndsAtEightKPlusFour)
{
    struct Case { int idsBefore; size_t expectedPointerOffset; };
    const Case cases[] = {
        { 1, 8 },   // the id ends at 4: 4 padding bytes
        { 2, 8 },   // the second id ends at 8: no padding
        { 3, 16 },  // ends at 12
        { 4, 16 },  // ends at 16
    };
    for (const Case& c : cases)
    {
        ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeGrowable, 256);
        for (int i = 0; i < c.idsBefore; ++i)
            ThreadedCommandStream::WriteCommand(stream, kGfxCmd_SetBlendState);
        void* pointer = &stream;
        ASSERT_TRUE(stream.WriteValueType(pointer));
        EXPECT_EQ(c.expectedPointerOffset + 8, stream.GetCurrentSize()) << c.idsBefore << " ids";
        void* stored;
        memcpy(&stored, stream.GetBuffer() + c.expectedPointerOffset, sizeof(stored));
        EXPECT_EQ(pointer, stored) << c.idsBefore << " ids";
    }
}

TEST(ThreadedCommandStream, RecordThatWouldCrossTheRingEnd_IsWrittenAndReadAtOffsetZero)
{
    ThreadedStreamBuffer ring(ThreadedStreamBuffer::kModeThreaded, 64);
    const std::vector<uint8_t> filler = Pattern(40);
    ASSERT_TRUE(ThreadedCommandStream::WriteBlock(ring, filler.data(), filler.size()));
    ring.WriteSubmitData();
    ASSERT_NE(nullptr, ThreadedCommandStream::ReadBlock(ring, filler.size()));
    ring.ReadReleaseData();

    // The id ends at 44; the 28-byte record does not fit before 64.
    GfxCmdClear clear = {};
    clear.clearFlags = 7;
    clear.depth = 0.5F;
    clear.stencil = 3;
    ThreadedCommandStream::WriteCommand(ring, kGfxCmd_Clear);
    ASSERT_TRUE(ring.WriteValueType(clear));
    ring.WriteSubmitData();

    EXPECT_EQ((uint32_t)kGfxCmd_Clear, U32At(ring, 40));
    EXPECT_EQ(7u, U32At(ring, 0));
    ASSERT_EQ((uint32_t)kGfxCmd_Clear, *ring.ReadValueType<uint32_t>());
    const GfxCmdClear* read = ring.ReadValueType<GfxCmdClear>();
    ASSERT_EQ(static_cast<const void*>(ring.GetBuffer()), static_cast<const void*>(read));
    EXPECT_EQ(0.5F, read->depth);
    EXPECT_EQ(3u, read->stencil);
}

TEST(ThreadedCommandStream, LargeUploadOutsideARecording_StreamsInChunksOf4096EachFollowedByTheMarker)
{
    const size_t size = 5 * 1024 * 1024;
    const std::vector<uint8_t> data = Pattern(size);
    ThreadedStreamBuffer ring(ThreadedStreamBuffer::kModeThreaded, kGfxCmdRingSize);
    ASSERT_EQ(ThreadedCommandStream::kDataStreamed, ThreadedCommandStream::GetDataForm(ring, size, false));
    ThreadedCommandStream::WriteCommand(ring, kGfxCmd_UploadTexture2D);
    ASSERT_TRUE(ring.WriteValueType(UploadRecord((int32_t)size, 0)));
    ASSERT_TRUE(ThreadedCommandStream::WriteData(ring, data.data(), size, false));

    // id 0-4, record 4-44, the length at 44, then 1280 chunks and markers.
    EXPECT_EQ(5242880u, U32At(ring, 44));
    size_t offset = 48;
    int chunks = 0;
    for (size_t done = 0; done < size; done += 4096, ++chunks)
    {
        ASSERT_EQ(0, memcmp(ring.GetBuffer() + offset, data.data() + done, 4096)) << "chunk " << chunks;
        ASSERT_EQ((uint32_t)kGfxCmdStreamMarker, U32At(ring, offset + 4096)) << "chunk " << chunks;
        offset += 4096 + 4;
    }
    EXPECT_EQ(1280, chunks);

    ring.ReadValueType<uint32_t>();
    const GfxCmdUploadTexture2D* record = ring.ReadValueType<GfxCmdUploadTexture2D>();
    ASSERT_NE(nullptr, record);
    dynamic_array<uint8_t> scratch;
    const void* read = ThreadedCommandStream::ReadData(ring, (size_t)record->dataSize, false, false, scratch);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(0, memcmp(read, data.data(), size));
}

TEST(ThreadedCommandStream, LargeUploadWhileRecording_IsOneInlineBlock)
{
    const size_t size = 5 * 1024 * 1024;
    const std::vector<uint8_t> data = Pattern(size);
    ThreadedStreamBuffer recording(ThreadedStreamBuffer::kModeGrowable, 0);
    ThreadedCommandStream::WriteCommand(recording, kGfxCmd_UploadTexture2D);
    ASSERT_TRUE(recording.WriteValueType(UploadRecord((int32_t)size, 0)));
    ASSERT_TRUE(ThreadedCommandStream::WriteData(recording, data.data(), size, false));

    EXPECT_EQ(44 + size, recording.GetCurrentSize());
    EXPECT_EQ(0, memcmp(recording.GetBuffer() + 44, data.data(), size));

    ThreadedStreamBuffer list;
    list.CreateReadOnly(recording.GetBuffer(), recording.GetCurrentSize());
    list.ReadValueType<uint32_t>();
    list.ReadValueType<GfxCmdUploadTexture2D>();
    dynamic_array<uint8_t> scratch;
    const void* read = ThreadedCommandStream::ReadData(list, size, false, true, scratch);
    EXPECT_EQ(static_cast<const void*>(recording.GetBuffer() + 44), read);
}

TEST(ThreadedCommandStream, UploadByReference_WritesOnlyTheEightAlignedPointer)
{
    const std::vector<uint8_t> data = Pattern(5 * 1024 * 1024);
    ThreadedStreamBuffer ring(ThreadedStreamBuffer::kModeThreaded, kGfxCmdRingSize);
    ThreadedCommandStream::WriteCommand(ring, kGfxCmd_UploadTexture2D);
    ASSERT_TRUE(ring.WriteValueType(UploadRecord((int32_t)data.size(), 1)));
    ASSERT_TRUE(ThreadedCommandStream::WriteData(ring, data.data(), data.size(), true));

    const void* stored;
    memcpy(&stored, ring.GetBuffer() + 48, sizeof(stored));
    EXPECT_EQ(static_cast<const void*>(data.data()), stored);

    ring.ReadValueType<uint32_t>();
    ring.ReadValueType<GfxCmdUploadTexture2D>();
    dynamic_array<uint8_t> scratch;
    EXPECT_EQ(static_cast<const void*>(data.data()), ThreadedCommandStream::ReadData(ring, data.size(), true, false, scratch));
    // Nothing follows the pointer: the next value starts at 56.
    ThreadedCommandStream::WriteCommand(ring, kGfxCmd_EndFrame);
    EXPECT_EQ((uint32_t)kGfxCmd_EndFrame, U32At(ring, 56));
}

TEST(ThreadedCommandStream, NameBlock_TakesTheLengthWithItsZeroRoundedUpToFour)
{
    struct Case { const char* name; int32_t length; uint32_t blockBytes; };
    const Case cases[] = { { "abc", 4, 4 }, { "abcd", 5, 8 }, { "", 1, 4 }, { nullptr, 1, 4 } };
    for (const Case& c : cases)
    {
        ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeGrowable, 64);
        EXPECT_EQ(c.length, ThreadedCommandStream::GetNameLength(c.name));
        ASSERT_TRUE(ThreadedCommandStream::WriteName(stream, c.name));
        EXPECT_EQ(c.blockBytes, stream.GetCurrentSize()) << (c.name ? c.name : "null");
        EXPECT_STREQ(c.name ? c.name : "", stream.GetBuffer());
    }
}

// A block far larger than the ring (a property sheet a script built, say)
// streams through it while the reader keeps up, instead of failing after its
// command id was written.
TEST(ThreadedCommandStream, BlockLargerThanTheRing_StreamsThroughAConcurrentReader)
{
    const size_t size = 1024 * 1024 + 3;
    const std::vector<uint8_t> data = Pattern(size);
    ThreadedStreamBuffer ring(ThreadedStreamBuffer::kModeThreaded, 64 * 1024);
    std::vector<uint8_t> received;
    std::thread reader([&] {
        ASSERT_EQ((uint32_t)kGfxCmd_SetShaderPropertiesCopied, *ring.ReadValueType<uint32_t>());
        const uint64_t length = *ring.ReadValueType<uint64_t>();
        dynamic_array<uint8_t> scratch;
        const uint8_t* bytes = static_cast<const uint8_t*>(ThreadedCommandStream::ReadData(ring, (size_t)length, false, false, scratch));
        ASSERT_NE(nullptr, bytes);
        received.assign(bytes, bytes + length);
        ASSERT_EQ((uint32_t)kGfxCmd_EndFrame, *ring.ReadValueType<uint32_t>());
        ring.ReadReleaseData();
    });
    ThreadedCommandStream::WriteCommand(ring, kGfxCmd_SetShaderPropertiesCopied);
    ASSERT_TRUE(ring.WriteValueType<uint64_t>(size));
    ASSERT_TRUE(ThreadedCommandStream::WriteData(ring, data.data(), size, false));
    ThreadedCommandStream::WriteCommand(ring, kGfxCmd_EndFrame);
    ring.WriteSubmitData();
    reader.join();
    EXPECT_TRUE(received == data);
}
