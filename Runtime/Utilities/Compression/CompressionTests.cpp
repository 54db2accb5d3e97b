#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/Compression/Compression.h"
#include "Runtime/Utilities/Compression/Lz4Compression.h"
#include "Runtime/Utilities/Compression/LzmaTestEncoder.h"

namespace
{
    std::vector<uint8_t> TextLikeData(size_t size)
    {
        std::vector<uint8_t> data(size);
        uint32_t seed = 12345;
        for (size_t i = 0; i < size; ++i)
        {
            seed = seed * 1103515245u + 12345u;
            data[i] = (uint8_t)("abcdefgh "[(seed >> 16) % 9]);
        }
        return data;
    }

    std::vector<uint8_t> NoiseData(size_t size)
    {
        std::vector<uint8_t> data(size);
        uint64_t seed = 0x9E3779B97F4A7C15ull;
        for (size_t i = 0; i < size; ++i)
        {
            seed ^= seed << 13; seed ^= seed >> 7; seed ^= seed << 17;
            data[i] = (uint8_t)seed;
        }
        return data;
    }

    struct Deleter
    {
        template<typename T> void operator()(T* object) const { ZUVEV_DELETE(object, kMemFile); }
    };
}

TEST(Compression, Factory_GivesObjectsOnlyForTheTypesTheEngineCarries)
{
    struct Case { int type; bool compressor; bool decompressor; CompressionType decompressorType; };
    const Case cases[] = {
        { 0, false, false, kCompressionNone },
        { 1, false, true, kCompressionLzma },
        { 2, true, true, kCompressionLz4 },
        { 3, false, true, kCompressionLz4 },  // LZ4HC data is plain LZ4
        { 4, false, false, kCompressionNone },
    };
    for (const Case& c : cases)
    {
        Compressor* compressor = CreateCompressor(c.type, kMemFile);
        Decompressor* decompressor = CreateDecompressor(c.type, kMemFile);
        EXPECT_EQ(c.compressor, compressor != nullptr) << c.type;
        ASSERT_EQ(c.decompressor, decompressor != nullptr) << c.type;
        if (decompressor != nullptr)
        {
            EXPECT_EQ(c.decompressorType, decompressor->GetType()) << c.type;
        }
        ZUVEV_DELETE(compressor, kMemFile);
        ZUVEV_DELETE(decompressor, kMemFile);
    }
}

TEST(Compression, Lz4_RoundTripsAndRefusesTooSmallDestinations)
{
    std::unique_ptr<Compressor, Deleter> compressor(CreateCompressor(kCompressionLz4, kMemFile));
    std::unique_ptr<Decompressor, Deleter> decompressor(CreateDecompressor(kCompressionLz4, kMemFile));
    const std::vector<uint8_t> data = TextLikeData(100000);

    std::vector<uint8_t> packed(compressor->CalculateCompressedBufferSize(data.size()));
    size_t packedSize = packed.size();
    ASSERT_TRUE(compressor->CompressMemory(data.data(), data.size(), packed.data(), packedSize, 5));
    EXPECT_LT(packedSize, data.size());

    std::vector<uint8_t> unpacked(data.size());
    size_t sourceSize = packedSize;
    size_t unpackedSize = unpacked.size();
    ASSERT_TRUE(decompressor->DecompressMemory(packed.data(), sourceSize, unpacked.data(), unpackedSize));
    EXPECT_EQ(data.size(), unpackedSize);
    EXPECT_EQ(packedSize, sourceSize);
    EXPECT_EQ(data, unpacked);

    size_t shortSize = data.size() - 1;
    EXPECT_FALSE(decompressor->DecompressMemory(packed.data(), sourceSize, unpacked.data(), shortSize));

    // Streaming is not available for LZ4.
    void* state = nullptr;
    EXPECT_FALSE(compressor->CompressStreamInit(state, 5));
    EXPECT_FALSE(decompressor->DecompressStreamInit(state));
}

TEST(Compression, Lz4_IncompressibleDataDoesNotFitASourceSizedDestination)
{
    std::unique_ptr<Compressor, Deleter> compressor(CreateCompressor(kCompressionLz4, kMemFile));
    const std::vector<uint8_t> noise = NoiseData(65536);
    std::vector<uint8_t> packed(noise.size());
    size_t packedSize = packed.size();
    EXPECT_FALSE(compressor->CompressMemory(noise.data(), noise.size(), packed.data(), packedSize, 5));
    EXPECT_EQ(0u, packedSize);
}

TEST(Compression, Lz4_ValidateBufferSize_BoundIsBelowTwoToThe31MinusOne)
{
    EXPECT_TRUE(Lz4Decompressor::ValidateBufferSize(0x7FFFFFFEu));
    EXPECT_FALSE(Lz4Decompressor::ValidateBufferSize(0x7FFFFFFFu));
}

TEST(Compression, LzmaMemory_DecodesWholeBufferAndRefusesSourcesShorterThanProperties)
{
    std::unique_ptr<Decompressor, Deleter> decompressor(CreateDecompressor(kCompressionLzma, kMemFile));
    const std::vector<uint8_t> data = TextLikeData(50000);
    const std::vector<uint8_t> packed = lzmatest::Encode(data.data(), data.size());
    ASSERT_FALSE(packed.empty());

    std::vector<uint8_t> unpacked(data.size());
    size_t sourceSize = packed.size();
    size_t unpackedSize = unpacked.size();
    ASSERT_TRUE(decompressor->DecompressMemory(packed.data(), sourceSize, unpacked.data(), unpackedSize));
    EXPECT_EQ(data, unpacked);
    EXPECT_LE(sourceSize, packed.size());

    for (size_t shortSize = 0; shortSize < 5; ++shortSize)
    {
        size_t size = shortSize;
        size_t capacity = unpacked.size();
        EXPECT_FALSE(decompressor->DecompressMemory(packed.data(), size, unpacked.data(), capacity)) << shortSize;
    }
}

TEST(Compression, LzmaStream_AnyPieceSizeGivesTheWholeBufferResult)
{
    std::unique_ptr<Decompressor, Deleter> decompressor(CreateDecompressor(kCompressionLzma, kMemFile));
    const std::vector<uint8_t> data = TextLikeData(300000);
    const std::vector<uint8_t> packed = lzmatest::Encode(data.data(), data.size());

    const size_t pieceSizes[] = { 5, 7, 4096, 100000 };
    const size_t outputSizes[] = { 1000, 65536, 300000 };
    for (size_t pieceSize : pieceSizes)
    {
        for (size_t outputSize : outputSizes)
        {
            void* state = nullptr;
            ASSERT_TRUE(decompressor->DecompressStreamInit(state));
            std::vector<uint8_t> out;
            std::vector<uint8_t> window(outputSize);
            size_t consumed = 0;
            while (out.size() < data.size())
            {
                size_t in = std::min(pieceSize, packed.size() - consumed);
                size_t produced = std::min(outputSize, data.size() - out.size());
                const bool last = out.size() + produced == data.size() && consumed + in == packed.size();
                ASSERT_TRUE(decompressor->DecompressStream(state, packed.data() + consumed, in, window.data(),
                                                           produced, last));
                if (in == 0 && produced == 0)
                    break;
                consumed += in;
                out.insert(out.end(), window.begin(), window.begin() + produced);
            }
            decompressor->DecompressStreamDeinit(state);
            EXPECT_EQ(data, out) << pieceSize << " " << outputSize;
        }
    }
}

TEST(Compression, LzmaStream_FirstPieceShorterThanPropertiesFailsWithoutConsuming)
{
    std::unique_ptr<Decompressor, Deleter> decompressor(CreateDecompressor(kCompressionLzma, kMemFile));
    const std::vector<uint8_t> data = TextLikeData(1000);
    const std::vector<uint8_t> packed = lzmatest::Encode(data.data(), data.size());
    void* state = nullptr;
    ASSERT_TRUE(decompressor->DecompressStreamInit(state));
    std::vector<uint8_t> out(data.size());
    size_t in = 4;
    size_t produced = out.size();
    EXPECT_FALSE(decompressor->DecompressStream(state, packed.data(), in, out.data(), produced, false));
    EXPECT_EQ(4u, in);

    // The state is still usable from the start, and can be re-initialised after use.
    in = packed.size();
    ASSERT_TRUE(decompressor->DecompressStream(state, packed.data(), in, out.data(), produced, true));
    EXPECT_EQ(data, out);
    ASSERT_TRUE(decompressor->DecompressStreamInit(state));
    in = packed.size();
    produced = out.size();
    std::fill(out.begin(), out.end(), 0);
    ASSERT_TRUE(decompressor->DecompressStream(state, packed.data(), in, out.data(), produced, true));
    EXPECT_EQ(data, out);
    decompressor->DecompressStreamDeinit(state);
    EXPECT_FALSE(decompressor->DecompressStream(nullptr, packed.data(), in, out.data(), produced, true));
}

TEST(Compression, LzmaStream_PropertiesNamingAHugeDictionaryAreRefused)
{
    std::unique_ptr<Decompressor, Deleter> decompressor(CreateDecompressor(kCompressionLzma, kMemFile));
    const uint8_t properties[] = { 0x5D, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0 };
    void* state = nullptr;
    ASSERT_TRUE(decompressor->DecompressStreamInit(state));
    uint8_t out[16];
    size_t in = sizeof(properties);
    size_t produced = sizeof(out);
    EXPECT_FALSE(decompressor->DecompressStream(state, properties, in, out, produced, false));
    decompressor->DecompressStreamDeinit(state);
}
