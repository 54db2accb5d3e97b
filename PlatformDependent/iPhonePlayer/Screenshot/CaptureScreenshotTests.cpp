#include "PlatformDependent/iPhonePlayer/Screenshot/CaptureScreenshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <png.h>

#include "PlatformDependent/iPhonePlayer/Screenshot/DisplayAndCaptureEntryPoints.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraFrameTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
    // The file as libpng reads it: 8-bit RGBA, rows from the top.
    struct DecodedPng
    {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;
    };
    bool DecodePngFile(const std::string& path, DecodedPng& decoded)
    {
        std::ifstream file(path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        png_image png;
        std::memset(&png, 0, sizeof(png));
        png.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
            return false;
        png.format = PNG_FORMAT_RGBA;
        decoded.width = (int)png.width;
        decoded.height = (int)png.height;
        decoded.pixels.resize(PNG_IMAGE_SIZE(png));
        return png_image_finish_read(&png, nullptr, decoded.pixels.data(), 0, nullptr) != 0;
    }

    // What the capture hook saw at each read: the perspective camera's and
    // the orthographic camera's projection shift, the anisotropic limits and
    // the biased texture's mip-map bias.
    struct ReadRecord
    {
        float perspectiveShiftX = 0.0F;
        float orthographicShiftX = 0.0F;
        int anisoMinimum = 0;
        float bias = 0.0F;
    };

    // Texture settings kept here, so that the test sees what a capture
    // changes and restores.
    class FakeTextureSettings : public CaptureTextureSettings
    {
    public:
        void GetAnisoLimits(int& minimum, int& maximum) override
        {
            minimum = anisoMinimum;
            maximum = anisoMaximum;
        }
        void SetAnisoLimits(int minimum, int maximum) override
        {
            anisoMinimum = minimum;
            anisoMaximum = maximum;
        }
        void CollectTextures(std::vector<Texture*>& out) override { out = textures; }
        bool IsBiasedForCapture(const Texture& texture) override { return &texture == textures[0]; }
        float GetMipMapBias(const Texture& texture) override { return bias[&texture]; }
        void SetMipMapBias(Texture& texture, float value) override { bias[&texture] = value; }
        void ApplySettings(Texture& texture) override { ++applied[&texture]; }

        int anisoMinimum = 1;
        int anisoMaximum = 9;
        std::vector<Texture*> textures;
        std::map<const Texture*, float> bias;
        std::map<const Texture*, int> applied;
    };

    class CaptureScreenshotTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            EnsureObjectLifecycleInitialized();
            // The writer stores its files through the file system.
            FileSystem::Start();
            char pattern[] = "/tmp/screenshotXXXXXX";
            ASSERT_NE(nullptr, mkdtemp(pattern));
            m_Folder = pattern;
            SetGfxDevice(&m_Device);
            m_Device.SetCaptureHook(&PatternByCallAndPixel);
            m_FrameManagers = std::make_unique<CameraFrameManagers>();
            RenderManager::InitializeClass();
            SetScreenManager(&m_Screen);
            s_Reads.clear();
            s_Fail = false;
            s_Watched = nullptr;
        }
        void TearDown() override
        {
            FinishAllCaptureScreenshot();
            QueueScreenshot(nullptr, 0);
            SetCaptureTextureSettings(nullptr);
            for (int id : m_Made)
                if (Object* object = Object::IDToPointer(id))
                    DestroyObjectHighLevel(object);
            SetScreenManager(nullptr);
            RenderManager::CleanupClass();
            m_FrameManagers.reset();
            SetGfxDevice(nullptr);
            std::filesystem::remove_all(m_Folder);
        }

        void SetScreen(int width, int height) { m_Screen.SetResolutionImmediate(width, height, true, 60); }
        std::string PathOf(const char* name) const { return m_Folder + "/" + name; }
        Camera& MakeCamera(const char* name)
        {
            Zuvev::GameObject& made = CreateGameObject(name, "Transform", "Camera", nullptr);
            m_Made.push_back(made.GetInstanceID());
            return *made.QueryComponent<Camera>();
        }

        // Captures the queued request and waits for its file.
        static void CaptureAndWrite()
        {
            ZuvevCaptureScreenshot();
            FinishAllCaptureScreenshot();
        }
        static DecodedPng Decoded(const std::string& path)
        {
            DecodedPng image;
            EXPECT_TRUE(DecodePngFile(path, image)) << path;
            return image;
        }
        // The pixel (x, y) of the decoded file, y counted from the bottom as the back buffer reads.
        static const uint8_t* PixelAt(const DecodedPng& image, int x, int y)
        {
            return &image.pixels[((size_t)(image.height - 1 - y) * (size_t)image.width + (size_t)x) * 4];
        }

        // Each read fills pixel (x, y) with (read number, x, y, 7), or fails when told to.
        static bool PatternByCallAndPixel(int, int, int width, int height, uint8_t* rgba)
        {
            ReadRecord record;
            if (s_Watched != nullptr)
            {
                record.perspectiveShiftX = s_Watched->perspective->GetProjectionMatrix().Get(0, 2);
                record.orthographicShiftX = s_Watched->orthographic->GetProjectionMatrix().Get(0, 3);
                record.anisoMinimum = s_Watched->settings->anisoMinimum;
                record.bias = s_Watched->settings->bias[s_Watched->settings->textures[0]];
            }
            const int read = (int)s_Reads.size();
            s_Reads.push_back(record);
            if (s_Fail)
                return false;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    uint8_t* pixel = rgba + ((size_t)y * (size_t)width + (size_t)x) * 4;
                    pixel[0] = (uint8_t)read;
                    pixel[1] = (uint8_t)x;
                    pixel[2] = (uint8_t)y;
                    pixel[3] = 7;
                }
            return true;
        }

        struct Watched
        {
            Camera* perspective;
            Camera* orthographic;
            FakeTextureSettings* settings;
        };
        static inline std::vector<ReadRecord> s_Reads;
        static inline bool s_Fail = false;
        static inline const Watched* s_Watched = nullptr;

        std::string m_Folder;
        GfxDeviceNull m_Device;
        TestScreenManager m_Screen;
        std::unique_ptr<CameraFrameManagers> m_FrameManagers;
        std::vector<int> m_Made;
    };
}

TEST_F(CaptureScreenshotTest, BelowSuperSizeTwo_ReadsTheBackBufferOnce_IntoAnRGBFileOfTheScreensSize)
{
    SetScreen(4, 3);
    for (int superSize : {0, 1})
    {
        s_Reads.clear();
        const std::string path = PathOf(("plain" + std::to_string(superSize) + ".png").c_str());
        EXPECT_EQ(0, ZuvevIsCaptureScreenshotRequested());
        QueueScreenshot(path.c_str(), superSize);
        EXPECT_EQ(1, ZuvevIsCaptureScreenshotRequested());
        CaptureAndWrite();
        EXPECT_EQ(0, ZuvevIsCaptureScreenshotRequested());
        EXPECT_EQ(1u, s_Reads.size()) << superSize;
        const DecodedPng image = Decoded(path);
        ASSERT_EQ(4, image.width);
        ASSERT_EQ(3, image.height);
        // The bottom row of the back buffer is the file's last; alpha is dropped.
        const uint8_t* corner = PixelAt(image, 3, 2);
        EXPECT_EQ((std::vector<int>{0, 3, 2, 255}), (std::vector<int>{corner[0], corner[1], corner[2], corner[3]}));
    }
}

TEST_F(CaptureScreenshotTest, SuperSizeTwo_RendersFourTiles_EachTilePixelOnEverySecondPixel)
{
    SetScreen(3, 2);
    QueueScreenshot(PathOf("big.png").c_str(), 2);
    CaptureAndWrite();
    EXPECT_EQ(4u, s_Reads.size());
    const DecodedPng image = Decoded(PathOf("big.png"));
    ASSERT_EQ(6, image.width);
    ASSERT_EQ(4, image.height);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 6; ++column)
        {
            // Tile (row i, column j) was read as number i * 2 + j.
            const uint8_t* pixel = PixelAt(image, column, row);
            EXPECT_EQ((row % 2) * 2 + column % 2, pixel[0]) << row << "," << column;
            EXPECT_EQ(column / 2, pixel[1]) << row << "," << column;
            EXPECT_EQ(row / 2, pixel[2]) << row << "," << column;
        }
}

TEST_F(CaptureScreenshotTest, SuperSizeAboveSixteen_CapturesAtSixteen)
{
    SetScreen(2, 1);
    QueueScreenshot(PathOf("capped.png").c_str(), 1 << 20);
    CaptureAndWrite();
    EXPECT_EQ(256u, s_Reads.size());
    const DecodedPng image = Decoded(PathOf("capped.png"));
    EXPECT_EQ(32, image.width);
    EXPECT_EQ(16, image.height);
}

TEST_F(CaptureScreenshotTest, SuperSizedCapture_ShiftsEachTile_AndLeavesCamerasAndTexturesAsBefore)
{
    SetScreen(8, 4);
    Camera& perspective = MakeCamera("Perspective");
    perspective.SetNormalizedViewportRect(Rectf(0.25F, 0.0F, 0.5F, 1.0F));
    Camera& orthographic = MakeCamera("Orthographic");
    orthographic.SetOrthographic(true);
    const Matrix4x4f perspectiveBefore = perspective.GetProjectionMatrix();
    const Matrix4x4f orthographicBefore = orthographic.GetProjectionMatrix();

    FakeTextureSettings settings;
    Texture2D* mipmapped = CreateObjectFromCode<Texture2D>();
    Texture2D* plain = CreateObjectFromCode<Texture2D>();
    m_Made.push_back(mipmapped->GetInstanceID());
    m_Made.push_back(plain->GetInstanceID());
    settings.textures = {mipmapped, plain};
    settings.bias[mipmapped] = 0.5F;
    settings.bias[plain] = 0.25F;
    SetCaptureTextureSettings(&settings);
    const Watched watched{&perspective, &orthographic, &settings};
    s_Watched = &watched;

    QueueScreenshot(PathOf("tiles.png").c_str(), 2);
    CaptureAndWrite();
    ASSERT_EQ(4u, s_Reads.size());
    // Column j shifts by (j / 2 - 0.5) over half the camera's pixel width.
    for (int read = 0; read < 4; ++read)
    {
        const float fraction = (float)(read % 2) / 2.0F - 0.5F;
        EXPECT_FLOAT_EQ(perspectiveBefore.Get(0, 2) + fraction / 2.0F, s_Reads[read].perspectiveShiftX) << read;
        EXPECT_FLOAT_EQ(orthographicBefore.Get(0, 3) - fraction / 4.0F, s_Reads[read].orthographicShiftX) << read;
        EXPECT_EQ(16, s_Reads[read].anisoMinimum);
        EXPECT_FLOAT_EQ(0.5F - 1.0F - 1.0F, s_Reads[read].bias);
    }

    for (Camera* camera : {&perspective, &orthographic})
        EXPECT_TRUE(camera->IsImplicitProjectionMatrix());
    EXPECT_EQ(Rectf(0.25F, 0.0F, 0.5F, 1.0F), perspective.GetNormalizedViewportRect());
    EXPECT_EQ(Rectf(0.0F, 0.0F, 1.0F, 1.0F), orthographic.GetNormalizedViewportRect());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(perspectiveBefore.m_Data[i], perspective.GetProjectionMatrix().m_Data[i]);
    EXPECT_EQ(1, settings.anisoMinimum);
    EXPECT_EQ(9, settings.anisoMaximum);
    EXPECT_EQ(0.5F, settings.bias[mipmapped]);
    EXPECT_EQ(0.25F, settings.bias[plain]);
    // Once with the capture's settings, once restored.
    EXPECT_EQ(2, settings.applied[mipmapped]);
    EXPECT_EQ(2, settings.applied[plain]);
}

namespace
{
    // What the engine's texture settings are while a tile is read.
    Texture2D* s_Sharpened = nullptr;
    std::vector<std::pair<int, float>> s_SeenWhileReading;
    bool RecordEngineTextureSettings(int, int, int width, int height, uint8_t* rgba)
    {
        int minimum = 0;
        int maximum = 0;
        TextureSettings::GetAnisoLimits(minimum, maximum);
        s_SeenWhileReading.emplace_back(minimum, s_Sharpened->GetMipMapBias());
        std::memset(rgba, 0, (size_t)width * (size_t)height * 4);
        return true;
    }
}

TEST_F(CaptureScreenshotTest, SuperSizedCapture_OverTheEngineTextures_SharpensMipMapped2DOnes_ThenRestoresEveryTexture)
{
    SetScreen(4, 4);
    MakeCamera("Eye");
    Texture2D* mipmapped = CreateObjectFromCode<Texture2D>();
    Texture2D* plain = CreateObjectFromCode<Texture2D>();
    m_Made.push_back(mipmapped->GetInstanceID());
    m_Made.push_back(plain->GetInstanceID());
    ASSERT_TRUE(mipmapped->InitTexture(4, 4, 5, 1, 1, -1, 0));
    ASSERT_TRUE(plain->InitTexture(4, 4, 5, 0, 1, -1, 0));
    mipmapped->SetMipMapBias(0.5F);
    plain->SetMipMapBias(0.25F);
    int minimumBefore = 0;
    int maximumBefore = 0;
    TextureSettings::GetAnisoLimits(minimumBefore, maximumBefore);
    s_Sharpened = mipmapped;
    s_SeenWhileReading.clear();
    m_Device.SetCaptureHook(&RecordEngineTextureSettings);

    QueueScreenshot(PathOf("engine.png").c_str(), 4);
    CaptureAndWrite();

    // Sixteen tiles, each read with the limits raised and the bias lowered by 1 + log2(4).
    ASSERT_EQ(16u, s_SeenWhileReading.size());
    for (const std::pair<int, float>& seen : s_SeenWhileReading)
    {
        EXPECT_EQ(16, seen.first);
        EXPECT_FLOAT_EQ(0.5F - 3.0F, seen.second);
    }
    int minimumAfter = 0;
    int maximumAfter = 0;
    TextureSettings::GetAnisoLimits(minimumAfter, maximumAfter);
    EXPECT_EQ(minimumBefore, minimumAfter);
    EXPECT_EQ(maximumBefore, maximumAfter);
    EXPECT_EQ(0.5F, mipmapped->GetMipMapBias());
    EXPECT_EQ(0.25F, plain->GetMipMapBias());
    s_Sharpened = nullptr;
}

TEST_F(CaptureScreenshotTest, FailedRead_LogsAndClearsTheRequest_AndWritesNothing)
{
    SetScreen(4, 4);
    Camera& camera = MakeCamera("Eye");
    s_Fail = true;
    for (int superSize : {1, 3})
    {
        const std::string path = PathOf(("failed" + std::to_string(superSize) + ".png").c_str());
        LogCapture log;
        QueueScreenshot(path.c_str(), superSize);
        CaptureAndWrite();
        EXPECT_EQ(1u, log.Count("Failed to capture screen shot")) << superSize;
        EXPECT_EQ(0, ZuvevIsCaptureScreenshotRequested());
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    EXPECT_TRUE(camera.IsImplicitProjectionMatrix());
}

TEST_F(CaptureScreenshotTest, Requests_ReplaceAPendingPath_AndConsecutiveOnesWriteInOrder)
{
    SetScreen(2, 2);
    QueueScreenshot(PathOf("replaced.png").c_str(), 1);
    QueueScreenshot(PathOf("first.png").c_str(), 1);
    ZuvevCaptureScreenshot();
    // The next frame's request to the same file: the later write wins.
    QueueScreenshot(PathOf("first.png").c_str(), 1);
    ZuvevCaptureScreenshot();
    QueueScreenshot(PathOf("second.png").c_str(), 1);
    ZuvevCaptureScreenshot();
    FinishAllCaptureScreenshot();
    EXPECT_FALSE(std::filesystem::exists(PathOf("replaced.png")));
    EXPECT_EQ(1, PixelAt(Decoded(PathOf("first.png")), 0, 0)[0]);
    EXPECT_EQ(2, PixelAt(Decoded(PathOf("second.png")), 0, 0)[0]);
}

TEST_F(CaptureScreenshotTest, AFileThatCannotBeWritten_LogsOnTheWriterThread)
{
    SetScreen(2, 2);
    LogCapture log;
    QueueScreenshot(PathOf("missing/folder.png").c_str(), 1);
    CaptureAndWrite();
    EXPECT_EQ(1u, log.Count("Failed to store screen shot"));
    EXPECT_EQ(0u, log.Count("Failed to capture screen shot"));
}
