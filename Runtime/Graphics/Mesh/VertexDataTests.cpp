#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    uint32_t Bit(int channel) { return 1u << channel; }

    const uint32_t kPosition = 1u << kShaderChannelVertex;
    const uint32_t kNormal = 1u << kShaderChannelNormal;
    const uint32_t kColor = 1u << kShaderChannelColor;
    const uint32_t kUv0 = 1u << kShaderChannelTexCoord0;
    const uint32_t kTangent = 1u << kShaderChannelTangent;

    template<class T>
    T Read(const VertexDataInfo& data, ShaderChannel channel, uint32_t vertex)
    {
        T value;
        std::memcpy(&value, data.GetChannelDataPtr(channel) + (size_t)vertex * data.GetChannelStride(channel), sizeof(T));
        return value;
    }

    template<class T>
    void Write(VertexDataInfo& data, ShaderChannel channel, uint32_t vertex, const T& value)
    {
        std::memcpy(data.GetChannelDataPtr(channel) + (size_t)vertex * data.GetChannelStride(channel), &value, sizeof(T));
    }

    struct Float3 { float x, y, z; bool operator==(const Float3& o) const { return x == o.x && y == o.y && z == o.z; } };
    struct Float2 { float x, y; bool operator==(const Float2& o) const { return x == o.x && y == o.y; } };

    void Fill(VertexData& data, ShaderChannel channel, uint32_t count, float base)
    {
        for (uint32_t v = 0; v < count; ++v)
            for (int k = 0; k < data.GetChannel(channel).dimension; ++k)
            {
                const float value = base + v * 10 + k;
                std::memcpy(data.GetChannelDataPtr(channel) + v * data.GetChannelStride(channel) + 4 * k, &value, 4);
            }
    }

    bool Filled(const VertexData& data, ShaderChannel channel, uint32_t first, uint32_t count, float base)
    {
        for (uint32_t v = first; v < first + count; ++v)
            for (int k = 0; k < data.GetChannel(channel).dimension; ++k)
            {
                float value;
                std::memcpy(&value, data.GetChannelDataPtr(channel) + v * data.GetChannelStride(channel) + 4 * k, 4);
                if (value != base + v * 10 + k)
                    return false;
            }
        return true;
    }

    bool AllZero(const uint8_t* at, size_t size)
    {
        for (size_t i = 0; i < size; ++i)
            if (at[i] != 0)
                return false;
        return true;
    }

    bool ChannelIsZero(const VertexData& data, ShaderChannel channel, uint32_t first, uint32_t count)
    {
        for (uint32_t v = first; v < first + count; ++v)
            if (!AllZero(data.GetChannelDataPtr(channel) + v * data.GetChannelStride(channel), data.GetChannelSize(channel)))
                return false;
        return true;
    }

    void Resize(VertexData& data, uint32_t count, uint32_t mask, const VertexStreamsLayout& streams = VertexLayouts::kVertexStreamsDefault,
                const VertexChannelsLayout& channels = VertexLayouts::kVertexChannelsDefault)
    {
        data.Resize(count, mask & ~data.GetChannelMask(), data.GetChannelMask() & ~mask, streams, channels);
    }

    uint32_t FloatBits(float f) { uint32_t b; std::memcpy(&b, &f, 4); return b; }

    // The widening rule of a half, written out bit by bit.
    uint32_t WidenedHalfBits(uint16_t h)
    {
        const uint32_t sign = (uint32_t)(h & 0x8000u) << 16;
        const uint32_t exponent = (h >> 10) & 0x1Fu;
        const uint32_t mantissa = h & 0x3FFu;
        if (exponent == 0 && mantissa == 0)
            return sign;
        if (exponent == 31)
            return sign | 0x7F800000u | (mantissa << 13);
        if (exponent == 0)
            return sign | FloatBits(std::ldexp((float)mantissa, -24));
        return sign | ((exponent + 112) << 23) | (mantissa << 13);
    }
}

// ---------------------------------------------------------------- resizing

TEST(VertexData, ResizeToZero_FreesTheBlock_AndResizingBack_GivesAZeroedBlock)
{
    VertexData data;
    Resize(data, 8, kPosition | kNormal);
    Fill(data, kShaderChannelVertex, 8, 1);
    Resize(data, 0, kPosition | kNormal);
    EXPECT_EQ(nullptr, data.GetDataPtr());
    EXPECT_EQ(kPosition | kNormal, data.GetChannelMask()) << "the channels stay declared";
    Resize(data, 8, kPosition | kNormal);
    ASSERT_NE(nullptr, data.GetDataPtr());
    EXPECT_TRUE(AllZero(data.GetDataPtr(), data.GetDataSize() + 16));
}

TEST(VertexData, GrowingASingleStream_KeepsTheOldVerticesInPlace_AndZeroesTheNewOnes)
{
    VertexData data;
    Resize(data, 3, kPosition | kNormal);
    Fill(data, kShaderChannelVertex, 3, 1);
    Fill(data, kShaderChannelNormal, 3, 100);
    Resize(data, 5, kPosition | kNormal);
    EXPECT_EQ(5u, data.GetVertexCount());
    EXPECT_TRUE(Filled(data, kShaderChannelVertex, 0, 3, 1));
    EXPECT_TRUE(Filled(data, kShaderChannelNormal, 0, 3, 100));
    EXPECT_TRUE(ChannelIsZero(data, kShaderChannelVertex, 3, 2));
    EXPECT_TRUE(ChannelIsZero(data, kShaderChannelNormal, 3, 2));
    EXPECT_TRUE(AllZero(data.GetDataPtr() + data.GetDataSize(), 16)) << "the spare bytes";
}

TEST(VertexData, GrowingTwoStreams_MovesStreamOneToItsNewOffsetWithItsData)
{
    VertexData data;
    Resize(data, 3, kPosition | kUv0, VertexLayouts::kVertexStreamsSkinnedHotColdSplit);
    ASSERT_EQ(48u, data.GetStream(1).offset) << "3 x 12 bytes rounded up to 16";
    Fill(data, kShaderChannelVertex, 3, 1);
    Fill(data, kShaderChannelTexCoord0, 3, 500);
    Resize(data, 5, kPosition | kUv0, VertexLayouts::kVertexStreamsSkinnedHotColdSplit);
    EXPECT_EQ(64u, data.GetStream(1).offset);
    EXPECT_TRUE(Filled(data, kShaderChannelVertex, 0, 3, 1));
    EXPECT_TRUE(Filled(data, kShaderChannelTexCoord0, 0, 3, 500));
    EXPECT_TRUE(ChannelIsZero(data, kShaderChannelTexCoord0, 3, 2));
}

TEST(VertexData, AddedColour_IsZero_AndClearingItGivesOpaqueWhite)
{
    VertexData data;
    Resize(data, 2, kPosition);
    Fill(data, kShaderChannelVertex, 2, 1);
    Resize(data, 2, kPosition | kColor);
    EXPECT_EQ(0u, Read<uint32_t>(data, kShaderChannelColor, 1));
    EXPECT_TRUE(Filled(data, kShaderChannelVertex, 0, 2, 1));

    ClearVertexDataChannels(1, 1, kColor | kPosition, data);
    EXPECT_EQ(0u, Read<uint32_t>(data, kShaderChannelColor, 0));
    EXPECT_EQ(0xFFFFFFFFu, Read<uint32_t>(data, kShaderChannelColor, 1));
    EXPECT_TRUE(ChannelIsZero(data, kShaderChannelVertex, 1, 1));
    EXPECT_TRUE(Filled(data, kShaderChannelVertex, 0, 1, 1));
}

TEST(VertexData, Layout_StreamsStartOn16Bytes_BlocksAre32ByteAligned_WithSpareZeroBytes)
{
    VertexStreamsLayout threeStreams = { { kPosition, kColor, kUv0, 0 } };
    VertexData data;
    Resize(data, 3, kPosition | kColor | kUv0, threeStreams);
    EXPECT_EQ(0u, data.GetStream(0).offset);
    EXPECT_EQ(48u, data.GetStream(1).offset);
    EXPECT_EQ(64u, data.GetStream(2).offset);
    EXPECT_EQ(64u + 3 * 8, data.GetDataSize()) << "the last stream's end is not rounded";
    EXPECT_EQ(12u + 4 + 8, data.GetVertexSize());
    EXPECT_EQ(0u, (uintptr_t)data.GetDataPtr() % 32);
    EXPECT_TRUE(AllZero(data.GetDataPtr() + data.GetDataSize(), 16));

    StrideIterator<uint32_t> colours = data.MakeStrideIterator<uint32_t>(kShaderChannelColor, 2);
    EXPECT_EQ(data.GetDataPtr() + 48 + 2 * 4, reinterpret_cast<uint8_t*>(colours.GetPointer()));
    EXPECT_EQ(4, colours.GetStride());
    for (ShaderChannel absent : { kShaderChannelNormal, kShaderChannelNone })
    {
        StrideIterator<Float3> it = data.MakeStrideIterator<Float3>(absent);
        EXPECT_EQ(nullptr, it.GetPointer());
        EXPECT_EQ(1, it.GetStride());
    }
}

TEST(VertexData, CopyConstructor_KeepsOnlyTheMaskedChannels_WithTheirValues)
{
    VertexData data;
    Resize(data, 4, kPosition | kNormal | kTangent);
    Fill(data, kShaderChannelVertex, 4, 1);
    Fill(data, kShaderChannelTangent, 4, 7);
    VertexData all(data, 0xFF);
    EXPECT_EQ(0, std::memcmp(all.GetDataPtr(), data.GetDataPtr(), data.GetDataSize()));
    VertexData some(data, kPosition | kTangent | kColor);
    EXPECT_EQ(kPosition | kTangent, some.GetChannelMask());
    EXPECT_EQ(28u, some.GetVertexSize());
    EXPECT_TRUE(Filled(some, kShaderChannelVertex, 0, 4, 1));
    EXPECT_TRUE(Filled(some, kShaderChannelTangent, 0, 4, 7));
}

// ---------------------------------------------------------------- conversions

namespace
{
    struct ConversionCase
    {
        const char* name;
        ShaderChannel channel;
        ChannelFormatDimension from;
        std::vector<uint8_t> source;
        ChannelFormatDimension to;
        std::vector<uint8_t> expected;
    };

    template<class T>
    std::vector<uint8_t> Bytes(std::initializer_list<T> values)
    {
        std::vector<uint8_t> bytes(values.size() * sizeof(T));
        std::memcpy(bytes.data(), values.begin(), bytes.size());
        return bytes;
    }
}

TEST(VertexData, CopyVertexDataChannels_ConvertsFormats)
{
    const uint16_t h15 = 0x3E00;   // 1.5
    const uint16_t hm2 = 0xC000;   // -2
    const ConversionCase cases[] = {
        { "half xy into a float position of 4", kShaderChannelVertex, { kChannelFormatFloat16, 2 }, Bytes<uint16_t>({ h15, hm2 }),
          { kChannelFormatFloat, 4 }, Bytes<float>({ 1.5F, -2.0F, 0.0F, 1.0F }) },
        { "half xy into a float normal of 4", kShaderChannelNormal, { kChannelFormatFloat16, 2 }, Bytes<uint16_t>({ h15, hm2 }),
          { kChannelFormatFloat, 4 }, Bytes<float>({ 1.5F, -2.0F, 0.0F, 0.0F }) },
        { "float into colour", kShaderChannelColor, { kChannelFormatFloat, 4 }, Bytes<float>({ 1.5F, -0.2F, 0.5F, 1.0F }),
          { kChannelFormatColor, 4 }, Bytes<uint8_t>({ 255, 0, 128, 255 }) },
        { "float into byte", kShaderChannelNormal, { kChannelFormatFloat, 3 }, Bytes<float>({ -1.5F, 0.5F, 1.5F }),
          { kChannelFormatByte, 4 }, Bytes<int8_t>({ -127, 64, 127, 0 }) },
        { "NaN into colour", kShaderChannelTexCoord1, { kChannelFormatFloat, 1 }, Bytes<float>({ std::nanf("") }),
          { kChannelFormatColor, 2 }, Bytes<uint8_t>({ 0, 0 }) },
        { "NaN into byte", kShaderChannelTexCoord1, { kChannelFormatFloat, 1 }, Bytes<float>({ -std::nanf("") }),
          { kChannelFormatByte, 1 }, Bytes<uint8_t>({ 0 }) },
        { "colour into float", kShaderChannelColor, { kChannelFormatColor, 2 }, Bytes<uint8_t>({ 255, 0 }),
          { kChannelFormatFloat, 3 }, Bytes<float>({ 1.0F, 0.0F, 0.0F }) },
        { "byte into float", kShaderChannelTangent, { kChannelFormatByte, 2 }, Bytes<int8_t>({ -127, 127 }),
          { kChannelFormatFloat, 2 }, Bytes<float>({ -127 * 0.007874016F, 127 * 0.007874016F }) },
        { "same format, wider destination", kShaderChannelTexCoord0, { kChannelFormatFloat, 2 }, Bytes<float>({ 3.0F, 4.0F }),
          { kChannelFormatFloat, 4 }, Bytes<float>({ 3.0F, 4.0F, 0.0F, 0.0F }) },
    };
    for (const ConversionCase& test : cases)
    {
        std::vector<uint8_t> source = test.source;
        std::vector<uint8_t> out(test.expected.size(), 0xAB);
        VertexDataInfo from, to;
        from.SetAsSingleChannel(source.data(), 1, test.channel, test.from);
        to.SetAsSingleChannel(out.data(), 1, test.channel, test.to);
        CopyVertexDataChannels(1, Bit(test.channel), from, to);
        EXPECT_EQ(test.expected, out) << test.name;
    }
}

TEST(VertexData, UnsupportedConversion_IsLogged_LeavesThatChannelAlone_AndCopiesTheOthers)
{
    VertexChannelsLayout halfColour = VertexLayouts::kVertexChannelsDefault;
    halfColour.channels[kShaderChannelColor] = { kChannelFormatFloat16, 4 };
    VertexData source;
    Resize(source, 2, kPosition | kColor, VertexLayouts::kVertexStreamsDefault, halfColour);
    Fill(source, kShaderChannelVertex, 2, 1);
    Write<uint64_t>(source, kShaderChannelColor, 0, 0x3C003C003C003C00ull);
    VertexData destination;
    Resize(destination, 2, kPosition | kColor);
    Write<uint32_t>(destination, kShaderChannelColor, 0, 0x11223344u);

    LogCapture log;
    CopyVertexDataChannels(2, kPosition | kColor, source, destination);
    EXPECT_EQ(1u, log.Count("Unsupported conversion of vertex formats"));
    EXPECT_EQ(0x11223344u, Read<uint32_t>(destination, kShaderChannelColor, 0));
    EXPECT_TRUE(Filled(destination, kShaderChannelVertex, 0, 2, 1));
}

TEST(VertexData, EveryHalf_WidensByTheBitRule)
{
    std::vector<uint16_t> halves(65536);
    for (uint32_t h = 0; h < 65536; ++h)
        halves[h] = (uint16_t)h;
    std::vector<uint32_t> floats(65536, 0xDEADBEEF);
    VertexDataInfo from, to;
    from.SetAsSingleChannel(halves.data(), 65536, kShaderChannelTexCoord1, { kChannelFormatFloat16, 1 });
    to.SetAsSingleChannel(floats.data(), 65536, kShaderChannelTexCoord1, { kChannelFormatFloat, 1 });
    CopyVertexDataChannels(65536, Bit(kShaderChannelTexCoord1), from, to);
    int wrong = 0;
    for (uint32_t h = 0; h < 65536; ++h)
        if (floats[h] != WidenedHalfBits((uint16_t)h) && ++wrong < 5)
            ADD_FAILURE() << std::hex << "half 0x" << h << " gave 0x" << floats[h] << ", expected 0x" << WidenedHalfBits((uint16_t)h);
    EXPECT_EQ(0, wrong);
}

TEST(VertexData, SwapEndianess_SwapsFloatAndHalfWords_AndLeavesBytes)
{
    VertexChannelsLayout layout = VertexLayouts::kVertexChannelsDefault;
    layout.channels[kShaderChannelTexCoord0] = { kChannelFormatFloat16, 2 };
    layout.channels[kShaderChannelNormal] = { kChannelFormatByte, 4 };
    VertexData data;
    Resize(data, 2, kPosition | kNormal | kColor | kUv0, VertexLayouts::kVertexStreamsSkinnedHotColdSplit, layout);
    for (uint32_t v = 0; v < 2; ++v)
    {
        Write<uint32_t[3]>(data, kShaderChannelVertex, v, { 0x01020304u, 0x05060708u, 0x090A0B0Cu });
        Write<uint32_t>(data, kShaderChannelNormal, v, 0x11223344u);
        Write<uint32_t>(data, kShaderChannelColor, v, 0xAABBCCDDu);
        Write<uint16_t[2]>(data, kShaderChannelTexCoord0, v, { 0x0102, 0x0304 });
    }
    data.SwapEndianess();
    for (uint32_t v = 0; v < 2; ++v)
    {
        uint32_t position[3];
        std::memcpy(position, data.GetChannelDataPtr(kShaderChannelVertex) + v * data.GetChannelStride(kShaderChannelVertex), 12);
        EXPECT_EQ(0x04030201u, position[0]);
        EXPECT_EQ(0x0C0B0A09u, position[2]);
        EXPECT_EQ(0x11223344u, Read<uint32_t>(data, kShaderChannelNormal, v));
        EXPECT_EQ(0xAABBCCDDu, Read<uint32_t>(data, kShaderChannelColor, v));
        EXPECT_EQ(0x04030201u, Read<uint32_t>(data, kShaderChannelTexCoord0, v)) << "two half words, each swapped";
    }
}

// ---------------------------------------------------------------- reading the stored form

namespace
{
    ChannelInfo Channel(uint8_t stream, uint8_t offset, uint8_t format, uint8_t dimension) { return ChannelInfo{ stream, offset, format, dimension }; }

    std::vector<uint8_t> Counting(size_t size)
    {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = (uint8_t)(i * 7 + 1);
        return bytes;
    }
}

TEST(VertexData, Reading_SixEntries_MapsTheTangentToChannel7_AndGivesColourDimension4)
{
    const ChannelInfo six[6] = {
        Channel(0, 0, kChannelFormatFloat, 3), Channel(0, 0, 0, 0), Channel(0, 12, kChannelFormatColor, 1),
        Channel(0, 16, kChannelFormatFloat, 2), Channel(0, 0, 0, 0), Channel(0, 24, kChannelFormatFloat, 4),
    };
    const std::vector<uint8_t> bytes = Counting(2 * 40);
    VertexData data;
    ASSERT_TRUE(data.ReadStoredData(0x27, 2, six, 6, bytes.data(), bytes.size()));
    EXPECT_EQ(kPosition | kColor | kUv0 | kTangent, data.GetChannelMask());
    EXPECT_EQ(4, data.GetChannel(kShaderChannelColor).dimension);
    EXPECT_EQ(4, data.GetChannel(kShaderChannelTangent).dimension);
    EXPECT_EQ(24, data.GetChannel(kShaderChannelTangent).offset);
    EXPECT_FALSE(data.HasChannel(kShaderChannelTexCoord2));
    EXPECT_EQ(0, std::memcmp(bytes.data(), data.GetDataPtr(), bytes.size()));
}

TEST(VertexData, Reading_NoEntries_TakesTheMaskWithBit5AsTangent_InOneDefaultStream)
{
    const std::vector<uint8_t> bytes = Counting(3 * 40);
    VertexData data;
    ASSERT_TRUE(data.ReadStoredData(0x23 | 0x100, 3, nullptr, 0, bytes.data(), bytes.size()));
    EXPECT_EQ(kPosition | kNormal | kTangent, data.GetChannelMask());
    EXPECT_EQ(40, data.GetStream(0).stride);
    EXPECT_EQ(0u, data.GetStream(1).channelMask);
    EXPECT_EQ(kChannelFormatFloat, data.GetChannel(kShaderChannelTangent).format);
    EXPECT_EQ(24, data.GetChannel(kShaderChannelTangent).offset);
}

TEST(VertexData, Reading_RecomputesTheLayout_IgnoringStoredOffsets)
{
    ChannelInfo eight[8] = {};
    eight[kShaderChannelVertex] = Channel(0, 200, kChannelFormatFloat, 3);
    eight[kShaderChannelTexCoord0] = Channel(1, 3, kChannelFormatFloat, 2);
    eight[kShaderChannelNormal] = Channel(0, 0, kChannelFormatFloat, 3);
    const std::vector<uint8_t> bytes = Counting(2 * 24 + 16);
    VertexData data;
    ASSERT_TRUE(data.ReadStoredData(0xFF, 2, eight, 8, bytes.data(), bytes.size()));
    EXPECT_EQ(0, data.GetChannel(kShaderChannelVertex).offset);
    EXPECT_EQ(12, data.GetChannel(kShaderChannelNormal).offset);
    EXPECT_EQ(0, data.GetChannel(kShaderChannelTexCoord0).offset);
    EXPECT_EQ(48u, data.GetStream(1).offset);
    EXPECT_EQ(bytes[48], data.GetChannelDataPtr(kShaderChannelTexCoord0)[0]);
}

TEST(VertexData, Reading_AnotherEntryCount_IsLogged_AndLeavesNoChannels)
{
    const ChannelInfo seven[7] = {};
    const std::vector<uint8_t> bytes = Counting(64);
    VertexData data;
    LogCapture log;
    data.ReadStoredData(0x3, 2, seven, 7, bytes.data(), bytes.size());
    EXPECT_TRUE(log.Contains("Unknown shader channel count"));
    EXPECT_EQ(0u, data.GetChannelMask());
    EXPECT_EQ(nullptr, data.GetDataPtr());
}

TEST(VertexData, Reading_CorruptRecords_AreRefusedWithoutReadingPastTheBytes)
{
    struct Case
    {
        const char* name;
        uint32_t vertexCount;
        ChannelInfo position;
        size_t byteCount;
    };
    const Case cases[] = {
        { "format above 3", 2, Channel(0, 0, 4, 3), 24 },
        { "format 255", 2, Channel(0, 0, 255, 3), 24 },
        { "dimension above 4", 2, Channel(0, 0, kChannelFormatFloat, 200), 2 * 800 },
        { "stream above 3", 2, Channel(9, 0, kChannelFormatFloat, 3), 24 },
        { "one byte short", 2, Channel(0, 0, kChannelFormatFloat, 3), 23 },
        { "a vertex count whose size wraps 32 bits", 0x20000000u, Channel(0, 0, kChannelFormatFloat, 3), 64 },
    };
    for (const Case& test : cases)
    {
        ChannelInfo eight[8] = {};
        eight[kShaderChannelVertex] = test.position;
        // Sized exactly, so AddressSanitizer sees any read past the bytes.
        std::vector<uint8_t> bytes = Counting(test.byteCount);
        VertexData data;
        Resize(data, 4, kPosition);
        LogCapture log;
        EXPECT_FALSE(data.ReadStoredData(kPosition, test.vertexCount, eight, 8, bytes.data(), bytes.size())) << test.name;
        EXPECT_TRUE(log.Contains("Corrupt vertex data")) << test.name;
        EXPECT_EQ(0u, data.GetVertexCount()) << test.name;
        EXPECT_EQ(nullptr, data.GetDataPtr()) << test.name;
    }
}

TEST(VertexData, Reading_ALayoutWithAComponentOffItsSize_IsRefused)
{
    const ChannelInfo kNone = Channel(0, 0, 0, 0);
    struct Case
    {
        const char* name;
        ChannelInfo channels[kShaderChannelCount];
        bool accepted;
    };
    const Case cases[] = {
        // The fuzz finding: float3, float3, colour 4, then a 2-byte texture set: stride 30.
        { "stride 30 with floats",
          { Channel(0, 0, kChannelFormatFloat, 3), Channel(0, 0, kChannelFormatFloat, 3), Channel(0, 0, kChannelFormatColor, 4), kNone,
            Channel(0, 0, kChannelFormatColor, 2), kNone, kNone, kNone },
          false },
        { "float after a 3-byte channel",
          { Channel(0, 0, kChannelFormatFloat, 3), kNone, Channel(0, 0, kChannelFormatByte, 3), Channel(0, 0, kChannelFormatFloat, 2), kNone,
            kNone, kNone, kNone },
          false },
        { "half normals (6 bytes) after float positions",
          { Channel(0, 0, kChannelFormatFloat, 3), Channel(0, 0, kChannelFormatFloat16, 3), kNone, kNone, kNone, kNone, kNone, kNone },
          false },
        { "half after a 1-byte channel",
          { Channel(0, 0, kChannelFormatByte, 1), Channel(0, 0, kChannelFormatFloat16, 2), kNone, kNone, kNone, kNone, kNone, kNone },
          false },
        { "float3 and half2 (stride 16)",
          { Channel(0, 0, kChannelFormatFloat, 3), kNone, kNone, Channel(0, 0, kChannelFormatFloat16, 2), kNone, kNone, kNone, kNone },
          true },
        { "a stream of halves only (stride 6)",
          { Channel(0, 0, kChannelFormatFloat16, 3), kNone, kNone, kNone, kNone, kNone, kNone, kNone },
          true },
        { "3-byte colours alone in stream 1",
          { Channel(0, 0, kChannelFormatFloat, 3), kNone, Channel(1, 0, kChannelFormatByte, 3), kNone, kNone, kNone, kNone, kNone },
          true },
    };
    for (const Case& test : cases)
    {
        const std::vector<uint8_t> bytes = Counting(3 * 64);
        VertexData data;
        LogCapture log;
        EXPECT_EQ(test.accepted, data.ReadStoredData(0xFF, 3, test.channels, 8, bytes.data(), bytes.size())) << test.name;
        EXPECT_EQ(!test.accepted, log.Contains("Corrupt vertex data")) << test.name;
        EXPECT_EQ(test.accepted ? 3u : 0u, data.GetVertexCount()) << test.name;
        EXPECT_EQ(test.accepted, data.GetDataPtr() != nullptr) << test.name;
    }
}

TEST(VertexData, Reading_MoreBytesThanTheLayoutNeeds_ReadsTheLayoutsSize)
{
    ChannelInfo eight[8] = {};
    eight[kShaderChannelVertex] = Channel(0, 0, kChannelFormatFloat, 3);
    const std::vector<uint8_t> bytes = Counting(24 + 100);
    VertexData data;
    ASSERT_TRUE(data.ReadStoredData(kPosition, 2, eight, 8, bytes.data(), bytes.size()));
    EXPECT_EQ(24u, data.GetDataSize());
    EXPECT_EQ(0, std::memcmp(bytes.data(), data.GetDataPtr(), 24));
    EXPECT_TRUE(AllZero(data.GetDataPtr() + 24, 16));
}
