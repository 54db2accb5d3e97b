// Streamed texture upload into the OpenGL ES device: textures written into
// one data file, read by the read thread, converted where they need copies and
// uploaded in time slices, then read back from the driver.

#include <cstdlib>
#include <fstream>
#include <vector>

#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/GfxDevice/AsyncUploadManager.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestFixture.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
    // What a 2D texture's file stores of a streamed image: its bytes.
    struct StreamedImage
    {
        dynamic_array<uint8_t> imageData{ kMemTempAlloc };
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(imageData, "image data");
        }
    };

    std::vector<uint8_t> Pattern(size_t bytes, unsigned seed)
    {
        std::vector<uint8_t> data(bytes);
        for (size_t i = 0; i < bytes; ++i)
            data[i] = (uint8_t)((i * 89 + seed * 53 + (i >> 6) * 7) & 0xFF);
        return data;
    }

    // The texture's texels as the driver holds them (RGBA8), through a framebuffer.
    std::vector<uint8_t> ReadTexture(GfxDeviceGLES& device, TextureID texture, int width, int height)
    {
        const GLuint name = (GLuint)device.GetNativeTexturePointer(texture);
        std::vector<uint8_t> pixels((size_t)width * height * 4, 0);
        if (name == 0)
            return pixels;
        auto genFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(gles::GetProcAddress("glGenFramebuffers"));
        auto deleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(gles::GetProcAddress("glDeleteFramebuffers"));
        auto bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(gles::GetProcAddress("glBindFramebuffer"));
        auto attach = reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DPROC>(gles::GetProcAddress("glFramebufferTexture2D"));
        auto readPixels = reinterpret_cast<PFNGLREADPIXELSPROC>(gles::GetProcAddress("glReadPixels"));
        GLuint framebuffer = 0;
        genFramebuffers(1, &framebuffer);
        bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        readPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        deleteFramebuffers(1, &framebuffer);
        device.InvalidateState();
        return pixels;
    }
}

class GfxDeviceGLESAsyncUploadTest : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/asyncuploadXXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Folder = pattern;
        FileSystem::Start();
        InitializeAsyncReadManager();
        AsyncUploadManager::StaticDestroy();
        AsyncUploadManager::StaticInitialize();
        TextureIdMap::Initialize();
        GfxDeviceGLESTest::SetUp();
    }
    void TearDown() override
    {
        AsyncUploadManager::StaticDestroy();
        for (TextureID id : m_Made)
            device->DeleteTexture(id);
        GfxDeviceGLESTest::TearDown();
        TextureIdMap::Uninitialize();
        CleanupAsyncReadManager();
        FileSystem::Shutdown();
        std::remove((m_Folder + "/textures").c_str());
        rmdir(m_Folder.c_str());
    }

    TextureID NewID()
    {
        m_Made.push_back(device->CreateTextureID());
        return m_Made.back();
    }

    std::string m_Folder;
    std::vector<TextureID> m_Made;
};

// Every fourth texture is plain, plain to its unscaled texture too, padded
// only (usage mode 6) or scaled with a padded copy for its unscaled texture;
// the copies are made inline, or on the job system's workers.
class GfxDeviceGLESAsyncUploadStreamTest : public GfxDeviceGLESAsyncUploadTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(GfxDeviceGLESAsyncUploadStreamTest, FortyTexturesFromOneDataFile_StreamIntoTheDevice_AndReadBackAsTheirSources)
{
    const bool workers = GetParam();
    if (workers)
        CreateJobSystem();
    ASSERT_NE(nullptr, GetGfxTextureService()) << "the texture code's upload service";
    const int count = 40, edge = 64, scaledEdge = 32, paddedEdge = 128;
    const size_t imageBytes = (size_t)edge * edge * 4;

    std::vector<StreamedImage> images(count);
    SerializedFileWriter writer;
    for (int i = 0; i < count; ++i)
    {
        const std::vector<uint8_t> pixels = Pattern(imageBytes, (unsigned)i);
        images[i].imageData.assign(pixels.data(), pixels.data() + pixels.size());
        writer.AddStoredLayout(images[i], "Texture2D", Texture2D::GetClassIDStatic(), i + 1);
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
    const std::string path = m_Folder + "/textures";
    {
        std::ofstream stream(path, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    }
    SerializedFilePtr file;
    ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));

    struct Streamed
    {
        TextureID texture;
        TextureID unscaled;
        int kind;
        AsyncFence fence;
    };
    std::vector<Streamed> streamed;
    AsyncUploadManager& manager = GetAsyncUploadManager();
    for (int i = 0; i < count; ++i)
    {
        const SerializedFile::ObjectInfo* info = file->FindObject(i + 1);
        ASSERT_NE(nullptr, info);
        const uint64_t offset = info->byteStart + 4;  // after the array's length
        ASSERT_EQ(0, std::memcmp(bytes.data() + offset, images[i].imageData.data(), imageBytes)) << i;

        FileTextureUploadInstruction* instruction = manager.CreateInstruction();
        instruction->textureID = NewID();
        instruction->unscaledTextureID = NewID();
        instruction->width = instruction->height = edge;
        instruction->format = kTexFormatRGBA32;
        instruction->imageSize = imageBytes;
        instruction->imageCount = 1;
        instruction->fileOffset = offset;
        instruction->path = path;
        instruction->name = "streamed " + std::to_string(i);
        UploadSettings settings;
        settings.filter = kTexFilterNearest;
        settings.wrap = kTexWrapClamp;
        const int kind = i % 4;
        settings.paddedToUnscaled = kind != 0;
        settings.convertedCopies = kind >= 2;
        settings.usageMode = kind == 2 ? kTexUsageAlwaysPadded : 0;
        instruction->settings = PackUploadSettings(settings);
        instruction->scaled = TextureData{ nullptr, (size_t)scaledEdge * scaledEdge * 4, scaledEdge, scaledEdge, 1, kTexFormatRGBA32, 1 };
        instruction->padded = TextureData{ nullptr, (size_t)paddedEdge * paddedEdge * 4, paddedEdge, paddedEdge, 1, kTexFormatRGBA32, 1 };
        streamed.push_back(Streamed{ instruction->textureID, instruction->unscaledTextureID, kind, AsyncFence() });
        streamed.back().fence = manager.UploadStreamingTexture(instruction);
    }

    // Frames of the default slice until everything is in.
    for (int frame = 0; frame < 10000; ++frame)
    {
        bool done = true;
        for (const Streamed& s : streamed)
            done = done && AsyncUploadManager::HasCompleted(s.fence);
        if (done)
            break;
        device->AsyncResourceUpload(2, 4);
        manager.WaitForOutstandingWork();
    }

    for (int i = 0; i < count; ++i)
    {
        const Streamed& s = streamed[i];
        ASSERT_TRUE(AsyncUploadManager::HasCompleted(s.fence)) << i;
        const std::vector<uint8_t> source(images[i].imageData.begin(), images[i].imageData.end());
        // The padded copy: the source in its corner, the last row and column repeated.
        std::vector<uint8_t> padded((size_t)paddedEdge * paddedEdge * 4);
        for (int y = 0; y < paddedEdge; ++y)
            for (int x = 0; x < paddedEdge; ++x)
                std::memcpy(&padded[((size_t)y * paddedEdge + x) * 4], &source[((size_t)std::min(y, edge - 1) * edge + std::min(x, edge - 1)) * 4], 4);
        switch (s.kind)
        {
            case 0:
                EXPECT_EQ(source, ReadTexture(*device, s.texture, edge, edge)) << i;
                EXPECT_EQ(0, device->GetNativeTexturePointer(s.unscaled)) << i;
                break;
            case 1:
                EXPECT_EQ(source, ReadTexture(*device, s.texture, edge, edge)) << i;
                EXPECT_EQ(source, ReadTexture(*device, s.unscaled, edge, edge)) << i;
                break;
            case 2:
                EXPECT_EQ(padded, ReadTexture(*device, s.texture, paddedEdge, paddedEdge)) << i;
                EXPECT_EQ(0, device->GetNativeTexturePointer(s.unscaled)) << i;
                break;
            case 3:
            {
                Image scaled(scaledEdge, scaledEdge, kTexFormatRGBA32);
                scaled.BlitImage(ImageReference(edge, edge, edge * 4, kTexFormatRGBA32, const_cast<uint8_t*>(source.data())),
                                 ImageReference::kBlitBilinearScale);
                const std::vector<uint8_t> expected(scaled.GetImageData(), scaled.GetImageData() + (size_t)scaledEdge * scaledEdge * 4);
                EXPECT_EQ(expected, ReadTexture(*device, s.texture, scaledEdge, scaledEdge)) << i;
                EXPECT_EQ(padded, ReadTexture(*device, s.unscaled, paddedEdge, paddedEdge)) << i;
                break;
            }
        }
    }
    device->AsyncResourceUpload(2, 4);
    EXPECT_EQ(nullptr, manager.GetRing()) << "idle again";
    if (workers)
        DestroyJobSystem();
}

INSTANTIATE_TEST_SUITE_P(Conversion, GfxDeviceGLESAsyncUploadStreamTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "OnWorkers" : "Inline"; });

// The textures' upload of streamed data: the master texture limit skips top
// levels while lower ones remain (never below 8 texels), and data the device
// cannot take is refused.
TEST_F(GfxDeviceGLESAsyncUploadTest, UploadTexture2DData_SkipsTheLimitsTopLevels_AndRefusesWhatTheDeviceCannotTake)
{
    const std::vector<uint8_t> chain16 = Pattern((size_t)CalculateImageMipMapSize(16, 16, kTexFormatRGBA32), 5);
    const TextureID limited = NewID();
    EXPECT_TRUE(UploadTexture2DData(limited, chain16.data(), chain16.size(), 16, 16, 5, kTexFormatRGBA32, 0, 0, kTexColorSpaceLinear, 1, *device));
    const std::vector<uint8_t> level1(chain16.begin() + 16 * 16 * 4, chain16.begin() + 16 * 16 * 4 + 8 * 8 * 4);
    EXPECT_EQ(level1, ReadTexture(*device, limited, 8, 8));

    // Never below 8 texels: an 8 x 8 chain keeps its top level.
    const std::vector<uint8_t> chain = Pattern((size_t)CalculateImageMipMapSize(8, 8, kTexFormatRGBA32), 9);
    const TextureID kept = NewID();
    EXPECT_TRUE(UploadTexture2DData(kept, chain.data(), chain.size(), 8, 8, 4, kTexFormatRGBA32, 0, 0, kTexColorSpaceLinear, 1, *device));
    EXPECT_EQ(std::vector<uint8_t>(chain.begin(), chain.begin() + 8 * 8 * 4), ReadTexture(*device, kept, 8, 8));

    const TextureID single = NewID();
    EXPECT_TRUE(UploadTexture2DData(single, chain.data(), 8 * 8 * 4, 8, 8, 1, kTexFormatRGBA32, 0, 0, kTexColorSpaceLinear, 3, *device))
        << "a single level is never skipped";
    EXPECT_EQ(std::vector<uint8_t>(chain.begin(), chain.begin() + 8 * 8 * 4), ReadTexture(*device, single, 8, 8));

    const TextureID refused = NewID();
    EXPECT_FALSE(UploadTexture2DData(refused, nullptr, 256, 8, 8, 1, kTexFormatRGBA32, 0, 0, kTexColorSpaceLinear, 0, *device));
    EXPECT_FALSE(UploadTexture2DData(refused, chain.data(), (size_t)1 << 31, 8, 8, 1, kTexFormatRGBA32, 0, 0, kTexColorSpaceLinear, 0, *device));
    EXPECT_FALSE(UploadCubemapData(refused, chain.data(), 64, 16, 2, 2, 1, kTexFormatRGBA32, 0, kTexColorSpaceLinear, *device))
        << "six faces of 16 bytes need 96";
    EXPECT_EQ(0, device->GetNativeTexturePointer(refused));
}
