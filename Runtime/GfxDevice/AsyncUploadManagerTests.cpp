#include "Runtime/GfxDevice/AsyncUploadManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"

namespace
{
    // Records what the manager uploads, with the bytes it was given.
    struct Upload
    {
        int texture;
        int width;
        int height;
        int format;
        bool cube;
        std::vector<uint8_t> bytes;
    };

    class RecordingTextureService : public GfxTextureService
    {
    public:
        void ReloadAllTextures(bool, bool, bool) override {}
        void ReleaseAllRenderTextures() override {}
        bool UploadTexture2DData(int texture, const uint8_t* data, size_t size, int width, int height, int, int format, unsigned, int, int,
                                 int, GfxDevice&) override
        {
            uploads.push_back(Upload{ texture, width, height, format, false, std::vector<uint8_t>(data, data + size) });
            return true;
        }
        bool UploadCubemapData(int texture, const uint8_t* data, size_t size, size_t, int width, int height, int, int format, unsigned, int,
                               GfxDevice&) override
        {
            uploads.push_back(Upload{ texture, width, height, format, true, std::vector<uint8_t>(data, data + size) });
            return true;
        }
        std::vector<Upload> uploads;
    };

    std::vector<uint8_t> Pattern(size_t bytes, unsigned seed)
    {
        std::vector<uint8_t> data(bytes);
        for (size_t i = 0; i < bytes; ++i)
            data[i] = (uint8_t)((i * 131 + seed * 17 + (i >> 8)) & 0xFF);
        return data;
    }
}

class AsyncUploadManagerTest : public FileSystemTestFixture
{
protected:
    void SetUp() override
    {
        FileSystemTestFixture::SetUp();
        InitializeAsyncReadManager();
        AsyncUploadManager::StaticDestroy();
        AsyncUploadManager::StaticInitialize();
        m_Previous = GetGfxTextureService();
        SetGfxTextureService(&service);
    }

    void TearDown() override
    {
        AsyncUploadManager::StaticDestroy();
        SetGfxTextureService(m_Previous);
        CleanupAsyncReadManager();
        FileSystemTestFixture::TearDown();
    }

    AsyncUploadManager& Manager() { return GetAsyncUploadManager(); }

    // A file of the given bytes in the test folder; its path.
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = PathIn(name);
        std::ofstream stream(path, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
        return path;
    }

    // An RGBA32 2D instruction of one level reading width x height pixels at offset.
    FileTextureUploadInstruction* Make(const std::string& path, uint64_t offset, int width, int height, TextureID texture)
    {
        FileTextureUploadInstruction* instruction = Manager().CreateInstruction();
        instruction->textureID = texture;
        instruction->width = width;
        instruction->height = height;
        instruction->format = kTexFormatRGBA32;
        instruction->imageSize = (size_t)width * height * 4;
        instruction->imageCount = 1;
        instruction->fileOffset = offset;
        instruction->path = path;
        instruction->name = "tex" + std::to_string(texture);
        UploadSettings settings;
        instruction->settings = PackUploadSettings(settings);
        return instruction;
    }

    // Slices until every fence completes (each wait sleeps on the read in flight).
    void RunUntilDone(const std::vector<AsyncFence>& fences, int bufferSizeMB = 4)
    {
        for (const AsyncFence& fence : fences)
            device.SyncAsyncResourceUpload(0, fence, bufferSizeMB);
    }

    RecordingGfxDevice device;
    RecordingTextureService service;
    GfxTextureService* m_Previous = nullptr;
};

TEST(AsyncUploadRing, WrapsARequestOnlyTheHeadHolds_RefusesOneNeitherEndHolds_AndReleasesAcrossTheWrap)
{
    std::vector<uint8_t> memory(1048576);
    UploadRingBuffer ring;
    ring.data = memory.data();
    ring.capacity = 1048576;
    ring.readPosition = 900000;
    ring.writePosition = 1000000;

    EXPECT_EQ(nullptr, AcquireWritePtr(ring, 950000)) << "48,576 bytes of tail and 900,000 of head";
    EXPECT_EQ(1000000u, ring.writePosition.load());

    EXPECT_EQ(memory.data(), AcquireWritePtr(ring, 100000));
    EXPECT_EQ(100000u, ring.writePosition.load());
    EXPECT_EQ(1, ring.wrapCount.load());
    EXPECT_EQ(1000000u, ring.wrapEnd.load());
    EXPECT_EQ(memory.data() + 100000, AcquireWritePtr(ring, 799999)) << "wrapped: up to one byte short of the reader";
    EXPECT_EQ(nullptr, AcquireWritePtr(ring, 1));

    ReleaseReadBytes(ring, 100000);  // the block that ended at the wrap
    EXPECT_EQ(0u, ring.readPosition.load());
    EXPECT_EQ(0, ring.wrapCount.load());
    ReleaseReadBytes(ring, 100000);
    EXPECT_EQ(100000u, ring.readPosition.load());
    ReleaseReadBytes(ring, 2000000);
    EXPECT_EQ(ring.writePosition.load(), ring.readPosition.load()) << "never past the writer";
}

TEST_F(AsyncUploadManagerTest, StreamedTexture_UploadsItsBytes_AndAnIdleSliceThenFreesTheRingAndZeroesTheCounters)
{
    const std::vector<uint8_t> bytes = Pattern(4096 + 64 * 4, 1);
    const std::string path = WriteFile("data", bytes);
    const AsyncFence fence = Manager().UploadStreamingTexture(Make(path, 4096, 8, 8, 5));
    EXPECT_FALSE(AsyncUploadManager::HasCompleted(fence));
    Manager().AsyncResourceUpload(device, 2, 4);
    EXPECT_NE(nullptr, Manager().GetRing()) << "staging memory while the read is outstanding";
    device.SyncAsyncResourceUpload(5, fence, 4);
    ASSERT_TRUE(AsyncUploadManager::HasCompleted(fence));
    ASSERT_EQ(1u, service.uploads.size());
    EXPECT_EQ(5, service.uploads[0].texture);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4096, bytes.end()), service.uploads[0].bytes);
    const std::vector<RecordingGfxDevice::Call> params = device.GetCalls(RecordingGfxDevice::kSetTextureParams);
    ASSERT_EQ(1u, params.size());
    EXPECT_EQ(5, params[0].args[0]);
    EXPECT_EQ(kTexDim2D, params[0].args[1]);
    EXPECT_EQ(kShadowSamplingNone, params[0].args.back());

    // The slice that uploaded found nothing outstanding afterwards.
    EXPECT_EQ(nullptr, Manager().GetRing());
    EXPECT_EQ(0, Manager().GetRingSize());
    EXPECT_EQ(0, Manager().GetRequestedRingSize());
    EXPECT_EQ(0, Manager().GetIssuedReads());
    EXPECT_EQ(0, Manager().GetCompleted());
    EXPECT_EQ(0, Manager().GetQueued());
    EXPECT_EQ(0, Manager().GetInstructionsOut()) << "the instruction went back to the pool";
    EXPECT_EQ(4 * 1048576, Manager().GetLargestRingSize());
}

TEST_F(AsyncUploadManagerTest, FailedRead_PrintsAndCompletesTheFence_WithNothingUploaded_AndTheNextStillStreams)
{
    const std::string path = WriteFile("data", Pattern(256, 2));
    LogCapture log;
    const AsyncFence missing = Manager().UploadStreamingTexture(Make(PathIn("missing"), 0, 8, 8, 3));
    const AsyncFence present = Manager().UploadStreamingTexture(Make(path, 0, 8, 8, 4));
    RunUntilDone({ missing, present });
    EXPECT_TRUE(AsyncUploadManager::HasCompleted(missing));
    EXPECT_TRUE(log.Contains("async texture load: failed to load tex3 from " + PathIn("missing") + "\n")) << log.Text();
    ASSERT_EQ(1u, service.uploads.size());
    EXPECT_EQ(4, service.uploads[0].texture);
    EXPECT_EQ(0, Manager().GetInstructionsOut()) << "both went back to the pool, the failed one too";
}

TEST_F(AsyncUploadManagerTest, FailedReadBehindOneWaitingForItsUpload_LeavesThatOnesRingBytesHeld)
{
    const std::vector<uint8_t> bytes = Pattern(256, 8);
    const std::string path = WriteFile("data", bytes);
    const AsyncFence waiting = Manager().UploadStreamingTexture(Make(path, 0, 8, 8, 1));
    const AsyncFence failing = Manager().UploadStreamingTexture(Make(PathIn("missing"), 0, 8, 8, 2));
    Manager().AsyncResourceUpload(device, 0, 4);
    for (int round = 0; round < 100 && !AsyncUploadManager::HasCompleted(failing); ++round)
    {
        Manager().WaitForOutstandingWork();
        Manager().AsyncResourceUpload(device, 0, 4);
    }
    ASSERT_TRUE(AsyncUploadManager::HasCompleted(failing));
    ASSERT_NE(nullptr, Manager().GetRing());
    EXPECT_EQ(0u, Manager().GetRing()->readPosition.load()) << "the first read's bytes wait for its upload";
    RunUntilDone({ waiting });
    ASSERT_EQ(1u, service.uploads.size());
    EXPECT_EQ(bytes, service.uploads[0].bytes);
}

TEST_F(AsyncUploadManagerTest, ZeroMillisecondSlice_UploadsNothing_ButHandlesReadsAndSchedulesNewOnes_AtMost32InFlight)
{
    const int count = 40;
    const std::vector<uint8_t> bytes = Pattern((size_t)count * 256, 3);
    const std::string path = WriteFile("data", bytes);
    std::vector<AsyncFence> fences;
    for (int i = 0; i < count; ++i)
        fences.push_back(Manager().UploadStreamingTexture(Make(path, (uint64_t)i * 256, 8, 8, 100 + i)));

    Manager().AsyncResourceUpload(device, 0, 4);
    EXPECT_EQ(32, Manager().GetIssuedReads());
    EXPECT_EQ(32, Manager().GetReadsInFlight());
    for (int round = 0; round < 200 && Manager().GetIssuedReads() < count; ++round)
    {
        Manager().WaitForOutstandingWork();
        Manager().AsyncResourceUpload(device, 0, 4);
        EXPECT_LE(Manager().GetReadsInFlight(), 32);
    }
    EXPECT_EQ(count, Manager().GetIssuedReads()) << "each handled read made room for a new one";
    EXPECT_TRUE(service.uploads.empty());
    EXPECT_EQ(0, Manager().GetCompleted());

    RunUntilDone(fences);
    ASSERT_EQ((size_t)count, service.uploads.size());
    for (int i = 0; i < count; ++i)
    {
        EXPECT_EQ(100 + i, service.uploads[i].texture);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + i * 256, bytes.begin() + (i + 1) * 256), service.uploads[i].bytes) << i;
    }
}

TEST_F(AsyncUploadManagerTest, CompletedFence_SyncReturnsAtOnce_WithoutASlice)
{
    const std::string path = WriteFile("data", Pattern(256, 4));
    const AsyncFence done = Manager().UploadStreamingTexture(Make(path, 0, 8, 8, 1));
    RunUntilDone({ done });
    Manager().AsyncResourceUpload(device, 2, 4);  // idle: counters back to 0

    const AsyncFence waiting = Manager().UploadStreamingTexture(Make(path, 0, 8, 8, 2));
    device.SyncAsyncResourceUpload(1, done, 4);
    EXPECT_EQ(0, Manager().GetIssuedReads()) << "no slice ran";
    EXPECT_FALSE(AsyncUploadManager::HasCompleted(waiting));
    RunUntilDone({ waiting });
    EXPECT_EQ(2u, service.uploads.size());
}

TEST_F(AsyncUploadManagerTest, InstructionLargerThanTheRing_WaitsUntilTheRingIsIdleAndRemadeLargeEnough)
{
    const int edge = 640;  // 1,638,400 bytes
    const std::vector<uint8_t> bytes = Pattern(256 + (size_t)edge * edge * 4, 5);
    const std::string path = WriteFile("data", bytes);
    const AsyncFence small = Manager().UploadStreamingTexture(Make(path, 0, 8, 8, 1));
    const AsyncFence large = Manager().UploadStreamingTexture(Make(path, 256, edge, edge, 2));
    Manager().AsyncResourceUpload(device, 2, 1);
    EXPECT_EQ(1048576, Manager().GetRingSize());
    EXPECT_EQ(1, Manager().GetIssuedReads()) << "the large one is deferred";
    EXPECT_GT(Manager().GetRequestedRingSize(), edge * edge * 4);
    RunUntilDone({ small, large }, 1);
    EXPECT_GE(Manager().GetLargestRingSize(), edge * edge * 4);
    ASSERT_EQ(2u, service.uploads.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 256, bytes.end()), service.uploads[1].bytes);
}

// Sizes that do not fit 2^31 bytes, one of them wrapping to 0 in 32 bits:
// refused with an error and their fence completed, without blocking the
// pipeline or touching the ring.
TEST_F(AsyncUploadManagerTest, InstructionBeyond2GiB_FailsWithItsFenceCompleted_AndTheNextStillUploads)
{
    struct Case
    {
        size_t imageSize;
        int imageCount;
    };
    const Case cases[] = { { (size_t)1 << 31, 1 }, { (size_t)1 << 30, 4 }, { ((size_t)1 << 31) - 4, 1 } };
    const std::string path = WriteFile("data", Pattern(256, 6));
    for (const Case& c : cases)
    {
        LogCapture log;
        service.uploads.clear();
        FileTextureUploadInstruction* huge = Make(path, 0, 8, 8, 1);
        huge->imageSize = c.imageSize;
        huge->imageCount = c.imageCount;
        EXPECT_GT(CalculateUploadRingBytes(*huge), kMaxUploadRingBytes);
        const AsyncFence failing = Manager().UploadStreamingTexture(huge);
        const AsyncFence next = Manager().UploadStreamingTexture(Make(path, 0, 8, 8, 2));
        RunUntilDone({ failing, next });
        EXPECT_TRUE(log.Contains("AsyncResourceUpload failed.")) << c.imageSize;
        ASSERT_EQ(1u, service.uploads.size()) << c.imageSize;
        EXPECT_EQ(2, service.uploads[0].texture);
        EXPECT_LE(Manager().GetRingSize(), 4 * 1048576) << "the ring never grew for it";
        Manager().AsyncResourceUpload(device, 2, 4);
        EXPECT_EQ(nullptr, Manager().GetRing()) << "the pipeline went idle";
    }
}

// What each kind of instruction uploads, to which texture.
TEST_F(AsyncUploadManagerTest, UploadDispatch_ByDimensionConvertedCopiesAndUsageMode)
{
    const std::vector<uint8_t> source = Pattern(4 * 4 * 4, 7);
    const std::string path = WriteFile("data", source);
    struct Case
    {
        const char* name;
        int dimension;
        bool converted;
        bool paddedToUnscaled;
        int usageMode;
        std::vector<int> textures;  // the uploads' textures in order (0: none)
        bool failed;
    };
    const Case cases[] = {
        { "plain", kTexDim2D, false, false, 0, { 10 }, false },
        { "plain, to unscaled too", kTexDim2D, false, true, 0, { 10, 11 }, false },
        { "converted, mode 6", kTexDim2D, true, true, kTexUsageAlwaysPadded, { 10 }, false },
        { "converted", kTexDim2D, true, true, 0, { 10, 11 }, false },
        { "cube", kTexDimCube, false, false, 0, { 10 }, false },
        { "3D", kTexDim3D, false, false, 0, {}, true },
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        service.uploads.clear();
        FileTextureUploadInstruction* instruction = Make(path, 0, 4, 4, 10);
        instruction->unscaledTextureID = 11;
        UploadSettings settings;
        settings.dimension = c.dimension;
        settings.convertedCopies = c.converted;
        settings.paddedToUnscaled = c.paddedToUnscaled;
        settings.usageMode = c.usageMode;
        instruction->settings = PackUploadSettings(settings);
        if (c.dimension == kTexDimCube)
        {
            instruction->faceDataSize = 8;  // six faces of 2 x 1 pixels, within the 64 bytes read
            instruction->width = instruction->height = 2;
        }
        instruction->scaled = TextureData{ nullptr, 2 * 2 * 4, 2, 2, 1, kTexFormatRGBA32, 1 };
        instruction->padded = TextureData{ nullptr, 8 * 8 * 4, 8, 8, 1, kTexFormatRGBA32, 1 };
        RunUntilDone({ Manager().UploadStreamingTexture(instruction) });

        std::vector<int> textures;
        for (const Upload& upload : service.uploads)
            textures.push_back(upload.texture);
        EXPECT_EQ(c.textures, textures) << c.name;
        EXPECT_EQ(c.failed, log.Contains("AsyncResourceUpload failed.")) << c.name;
        if (c.converted)
        {
            const Upload& padded = service.uploads.back();
            ASSERT_EQ(8, padded.width) << c.name;
            ASSERT_EQ(8u * 8 * 4, padded.bytes.size());
            // The source in the corner, its last row and column repeated out.
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    for (int b = 0; b < 4; ++b)
                        ASSERT_EQ(source[(std::min(y, 3) * 4 + std::min(x, 3)) * 4 + b], padded.bytes[(y * 8 + x) * 4 + b]) << c.name << x << y;
            if (c.usageMode != kTexUsageAlwaysPadded)
                EXPECT_EQ(2, service.uploads[0].width) << "the scaled copy first";
        }
        if (c.dimension == kTexDimCube)
            EXPECT_TRUE(service.uploads[0].cube);
    }
}

TEST(AsyncUploadSettings, PackAndUnpackRoundTrip)
{
    UploadSettings settings;
    settings.mipCount = 200;
    settings.aniso = 9;
    settings.dimension = kTexDimCube;
    settings.usageMode = 6;
    settings.filter = 2;
    settings.wrap = 1;
    settings.colorSpace = 1;
    settings.convertedCopies = true;
    settings.paddedToUnscaled = true;
    settings.mipMap = true;
    const uint32_t word = PackUploadSettings(settings);
    EXPECT_EQ(200u | 9u << 8 | 4u << 14 | 6u << 18 | 2u << 22 | 1u << 25 | 1u << 27 | 7u << 29, word);
    const UploadSettings back = UnpackUploadSettings(word);
    EXPECT_EQ(PackUploadSettings(back), word);
}

TEST(AsyncUploadSettings, QualityQueryDefaultsToTwoMillisecondsAndFourMegabytes)
{
    GfxAsyncUploadSettingsFunc* previous = g_GfxAsyncUploadSettings;
    g_GfxAsyncUploadSettings = nullptr;
    int slice = 0, size = 0;
    GetGfxAsyncUploadSettings(slice, size);
    EXPECT_EQ(2, slice);
    EXPECT_EQ(4, size);
    g_GfxAsyncUploadSettings = previous;
}
