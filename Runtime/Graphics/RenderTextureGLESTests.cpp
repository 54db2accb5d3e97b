// Render textures on the OpenGL ES device over the machine's driver: what is
// drawn into them, how they are resolved and activated.
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestFixture.h"

#include <memory>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureMap.h"
#include "Runtime/Utilities/LogRepeatingMessages.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
class RenderTextureGLESTest : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        SceneTest::EnsureSceneInitialized();
        m_SavedCaps = GetGraphicsCaps();
        GfxDeviceGLESTest::SetUp();
        TextureIdMap::Initialize();
        RenderTextureMap::Initialize();
        SetGfxDevice(device);
        ClearRepeatingLogMessageState();
    }
    void TearDown() override
    {
        for (int id : m_Made)
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        SetGfxDevice(nullptr);
        GfxDeviceGLESTest::TearDown();
        GetGraphicsCaps() = m_SavedCaps;
    }

    RenderTexture& Make(int size, int antiAliasing = 1, int dimension = kTexDim2D, bool mipMap = false)
    {
        RenderTexture* texture = CreateObjectFromCode<RenderTexture>();
        m_Made.push_back(texture->GetInstanceID());
        texture->SetWidth(size);
        texture->SetHeight(size);
        texture->SetDimension(dimension);
        texture->SetAntiAliasing(antiAliasing);
        texture->SetMipMap(mipMap);
        return *texture;
    }

    // The active target's pixels as RGBA32 rows.
    std::vector<ColorRGBA32> ReadActive(int width, int height)
    {
        Image image(width, height, kTexFormatRGBA32);
        EXPECT_TRUE(device->ReadbackImage(image, 0, 0, width, height, 0, 0));
        const ColorRGBA32* pixels = reinterpret_cast<const ColorRGBA32*>(image.GetImageData());
        return std::vector<ColorRGBA32>(pixels, pixels + (size_t)width * height);
    }
    static bool AllEqual(const std::vector<ColorRGBA32>& pixels, ColorRGBA32 color)
    {
        for (const ColorRGBA32& pixel : pixels)
            if (pixel.GetPacked() != color.GetPacked())
                return false;
        return !pixels.empty();
    }

    std::vector<int> m_Made;
    GraphicsCaps m_SavedCaps;
};

TEST_F(RenderTextureGLESTest, ClearedTexture_ReadsBackItsColour_AndIsTheActiveOne)
{
    RenderTexture& texture = Make(32);
    ASSERT_TRUE(RenderTexture::SetActive(&texture));
    EXPECT_EQ(&texture, RenderTexture::GetActive(0)) << "answered through the map";
    EXPECT_EQ(RectT<int>(0, 0, 32, 32), device->GetViewport());
    device->Clear(1, ColorRGBAf(1, 0, 0, 1), 1.0F, 0);
    EXPECT_TRUE(AllEqual(ReadActive(32, 32), ColorRGBA32(255, 0, 0, 255)));

    RenderManager manager;
    RenderManager* previous = GetRenderManagerPtr();
    SetRenderManagerPtr(&manager);
    RenderTexture* standsForCamera = CreateObjectFromCode<RenderTexture>();
    manager.SetCurrentCameraState(standsForCamera->GetInstanceID(), Rectf(3, 4, 20, 10), Rectf(3, 4, 20, 10), false);
    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_EQ(nullptr, RenderTexture::GetActive(0));
    EXPECT_EQ(RectT<int>(3, 4, 20, 10), device->GetViewport()) << "the rendering camera's rectangle";
    SetRenderManagerPtr(previous);
    DestroySingleObject(standsForCamera);
}

TEST_F(RenderTextureGLESTest, MultisampledTexture_LeftForAnother_IsResolvedOnce)
{
    RenderTexture& multisampled = Make(32, 8);
    RenderTexture& other = Make(32);
    RenderTexture& third = Make(32);
    ASSERT_TRUE(RenderTexture::SetActive(&multisampled));
    EXPECT_EQ(4, multisampled.GetColorSurfaceHandle().object->samples) << "eight asked, four at most on this driver";
    EXPECT_FALSE(multisampled.HasMipMap());
    ASSERT_TRUE(multisampled.GetResolveSurfaceHandle().IsValid());
    device->Clear(1, ColorRGBAf(0, 0, 1, 1), 1.0F, 0);

    CountingTableGLES counts(device->GetApi());
    counts.Count<&ApiGLES::glBlitFramebuffer>();
    ASSERT_TRUE(RenderTexture::SetActive(&other));
    ASSERT_TRUE(RenderTexture::SetActive(&third));
    EXPECT_EQ(1, CountingTableGLES::Calls<&ApiGLES::glBlitFramebuffer>());

    RenderSurfaceHandle resolve = multisampled.GetResolveSurfaceHandle();
    ASSERT_TRUE(RenderTexture::SetActive(1, &resolve, RenderSurfaceHandle(), nullptr, 0, -1, 0));
    EXPECT_TRUE(AllEqual(ReadActive(32, 32), ColorRGBA32(0, 0, 255, 255)));
}

TEST_F(RenderTextureGLESTest, MipLevels_AreClampedWithTheirViewport_AndVolumesAreRefusedOnce)
{
    ASSERT_TRUE(GetGraphicsCaps().hasMipmappedRenderTextures);
    RenderTexture& mipmapped = Make(16, 1, kTexDim2D, true);
    ASSERT_TRUE(RenderTexture::SetActive(&mipmapped, 5));
    EXPECT_EQ(4, device->GetFramebuffer().GetSetup(GfxFramebufferGLES::kPending).mipLevel);
    EXPECT_EQ(RectT<int>(0, 0, 1, 1), device->GetViewport());
    ASSERT_TRUE(RenderTexture::SetActive(&mipmapped, -1));
    EXPECT_EQ(0, device->GetFramebuffer().GetSetup(GfxFramebufferGLES::kPending).mipLevel);
    EXPECT_EQ(RectT<int>(0, 0, 16, 16), device->GetViewport());

    RenderTexture& volume = Make(16, 1, kTexDim3D);
    LogCapture log;
    EXPECT_FALSE(RenderTexture::SetActive(&volume));
    EXPECT_FALSE(RenderTexture::SetActive(&volume));
    EXPECT_EQ(1u, log.Count("3D RenderTexture cannot be set as active render target"));
    EXPECT_EQ(&mipmapped, RenderTexture::GetActive(0)) << "the target stays";
}

TEST_F(RenderTextureGLESTest, ReleasingTheActiveTexture_ActivatesTheBackBuffer_AndDiscardLeavesTheLoadActionPending)
{
    RenderTexture& texture = Make(32);
    ASSERT_TRUE(texture.Create());
    texture.DiscardContents();
    EXPECT_EQ(2, texture.GetColorSurfaceHandle().object->loadAction);
    EXPECT_EQ(2, texture.GetDepthSurfaceHandle().object->loadAction);

    ASSERT_TRUE(RenderTexture::SetActive(&texture));
    LogCapture log;
    texture.Release();
    EXPECT_EQ(1u, log.Count("Releasing render texture that is set to be RenderTexture.active!"));
    EXPECT_EQ(nullptr, RenderTexture::GetActive(0));
    EXPECT_EQ(device->GetBackBufferColorSurface().object, device->GetActiveRenderColorSurface(0).object);
}
}  // namespace
