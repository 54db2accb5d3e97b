#include "Runtime/Graphics/RenderTextureTestFixture.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
using RenderTextureTest = RenderTextureOnRecordingDeviceTest;

TEST_F(RenderTextureTest, Creation_ChecksTheRequestAgainstTheDevice)
{
    struct Case
    {
        const char* name;
        std::function<void(GraphicsCaps&)> caps;
        std::function<RenderTexture&()> make;
        bool created;
        const char* message;
        std::function<void(RenderTexture&)> check;
    };
    const std::vector<Case> cases = {
        { "0 x 0", nullptr, [&]() -> RenderTexture& { return Make(0, 0); }, false,
          "RenderTexture.Create failed: width & height must be larger than 0", nullptr },
        { "a 256 x 128 cube", nullptr, [&]() -> RenderTexture& { return Make(256, 128, kRTFormatARGB32, kDepthFormat24, kTexDimCube); }, false,
          "RenderTexture.Create failed: cube maps must be power of two and width must match height", nullptr },
        { "4096 x 4096 on a device accepting 2048", [](GraphicsCaps& caps) { caps.maxRenderTextureSize = 2048; },
          [&]() -> RenderTexture& { return Make(4096, 4096); }, true, nullptr,
          [](RenderTexture& texture) {
              EXPECT_EQ(2048, texture.GetWidth());
              EXPECT_EQ(2048, texture.GetHeight());
              EXPECT_EQ(2048, texture.GetColorSurfaceHandle().object->width);
          } },
        { "3000 x 3000 rejected", [](GraphicsCaps& caps) { caps.maxRenderTextureSize = 2048; }, [&]() -> RenderTexture& { return Make(3000, 3000); },
          false, "RenderTexture.Create failed: requested size is too large.", nullptr },
        { "maximum render texture size 2", [](GraphicsCaps& caps) { caps.maxRenderTextureSize = 2; }, [&]() -> RenderTexture& { return Make(256, 256); },
          false, "RenderTexture.Create failed: maxRenderTextureSize is too small", nullptr },
        { "a cube with anti-aliasing 4", nullptr, [&]() -> RenderTexture& { return Make(64, 64, kRTFormatARGB32, kDepthFormat24, kTexDimCube, 4); },
          true, nullptr,
          [](RenderTexture& texture) {
              EXPECT_EQ(1, texture.GetColorSurfaceHandle().object->samples);
              EXPECT_EQ(1, texture.GetDepthSurfaceHandle().object->samples);
              EXPECT_FALSE(texture.GetResolveSurfaceHandle().IsValid());
          } },
        { "native depth without a depth buffer", [](GraphicsCaps& caps) { caps.hasNativeDepthTexture = true; },
          [&]() -> RenderTexture& { return Make(64, 64, kRTFormatDepth, kDepthFormatNone); }, true,
          "RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. Changing to a 16 bit depth buffer.",
          [&](RenderTexture& texture) {
              EXPECT_EQ(kDepthFormat16, texture.GetDepthFormat());
              EXPECT_EQ((double)kDepthFormat16, LastDepthSurfaceFormat());
              EXPECT_EQ(texture.GetTextureID(), texture.GetDepthSurfaceHandle().object->textureID) << "the depth surface is the texture";
              EXPECT_EQ(TextureID(0), texture.GetColorSurfaceHandle().object->textureID);
          } },
        { "a shadow map", [](GraphicsCaps& caps) { caps.hasNativeShadowMap = true; },
          [&]() -> RenderTexture& { return Make(64, 64, kRTFormatShadowMap, kDepthFormat24); }, true, nullptr,
          [](RenderTexture& texture) {
              EXPECT_EQ(0x8u, texture.GetDepthSurfaceHandle().object->flags & 0x8u);
              EXPECT_EQ(kShadowSamplingCompareDepths, texture.GetShadowSamplingMode());
          } },
        { "multisampled on a device that cannot sample it", nullptr,
          [&]() -> RenderTexture& { return Make(64, 64, kRTFormatARGB32, kDepthFormat24, kTexDim2D, 4); }, true, nullptr,
          [](RenderTexture& texture) {
              EXPECT_EQ(4, texture.GetColorSurfaceHandle().object->samples);
              ASSERT_TRUE(texture.GetResolveSurfaceHandle().IsValid());
              const RenderSurfaceBase& resolve = *texture.GetResolveSurfaceHandle().object;
              EXPECT_EQ(texture.GetColorSurfaceHandle().object->flags | 0x200u, resolve.flags);
              EXPECT_EQ(texture.GetTextureID(), resolve.textureID);
              EXPECT_EQ(1, resolve.samples);
              EXPECT_EQ(TextureID(0), texture.GetColorSurfaceHandle().object->textureID);
          } },
        { "eight samples where the format allows up to four", [](GraphicsCaps& caps) { caps.msaaSampleMask[kRTFormatARGB32] = 0x2 | 0x4 | 0x10; },
          [&]() -> RenderTexture& { return Make(64, 64, kRTFormatARGB32, kDepthFormat24, kTexDim2D, 8); }, true, nullptr,
          [](RenderTexture& texture) { EXPECT_EQ(4, texture.GetColorSurfaceHandle().object->samples); } },
    };
    const GraphicsCaps base = GetGraphicsCaps();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GetGraphicsCaps() = base;
        if (c.caps)
            c.caps(GetGraphicsCaps());
        m_Log->Clear();
        RenderTexture& texture = c.make();
        EXPECT_EQ(c.created, texture.Create());
        EXPECT_EQ(c.created, texture.IsCreated());
        if (c.message != nullptr)
        {
            EXPECT_EQ(1u, m_Log->Count(c.message)) << m_Log->Text();
            ASSERT_FALSE(m_Log->Entries().empty());
            EXPECT_EQ(texture.GetInstanceID(), m_Log->Entries()[0].instanceID);
        }
        else
            EXPECT_EQ("", m_Log->Text());
        if (c.check && texture.IsCreated())
            c.check(texture);
        texture.Release();
    }
}

TEST_F(RenderTextureTest, CreatedTexture_RefusesEverySetter_AndInvalidValuesAreRefusedFirst)
{
    RenderTexture& texture = Make(64, 32);
    m_Log->Clear();
    texture.SetAntiAliasing(3);
    texture.SetAntiAliasing(16);
    EXPECT_EQ(2u, m_Log->Count("Invalid antiAliasing value (must be 1, 2, 4 or 8)"));
    EXPECT_EQ(texture.GetInstanceID(), m_Log->Entries()[0].instanceID);
    m_Log->Clear();
    texture.SetDepthFormat((DepthBufferFormat)3);
    EXPECT_EQ(1u, m_Log->Count("Invalid DepthBufferFormat!"));
    EXPECT_EQ(0, m_Log->Entries()[0].instanceID) << "no context";
    EXPECT_EQ(1, texture.GetAntiAliasing());
    EXPECT_EQ(kDepthFormat24, texture.GetDepthFormat());

    ASSERT_TRUE(texture.Create());
    m_Log->Clear();
    const std::vector<std::pair<std::function<void()>, const char*>> setters = {
        { [&] { texture.SetWidth(16); }, "Setting width of already created render texture is not supported!" },
        { [&] { texture.SetHeight(16); }, "Setting height of already created render texture is not supported!" },
        { [&] { texture.SetDimension(kTexDimCube); }, "Setting dimension of already created render texture is not supported!" },
        { [&] { texture.SetAntiAliasing(2); }, "Setting anti-aliasing of already created render texture is not supported!" },
        { [&] { texture.SetColorFormat(kRTFormatARGBHalf); }, "Setting color format of already created render texture is not supported!" },
        { [&] { texture.SetDepthFormat(kDepthFormat16); }, "Setting depth format of already created render texture is not supported!" },
        { [&] { texture.SetMipMap(true); }, "Setting mipmap mode of already created render texture is not supported!" },
        { [&] { texture.SetGenerateMips(false); }, "Setting mipmap generation of already created render texture is not supported!" },
        { [&] { texture.SetSRGBReadWrite(true); }, "Setting sRGB mode of already created render texture is not supported!" },
    };
    for (const auto& setter : setters)
    {
        m_Log->Clear();
        setter.first();
        EXPECT_EQ(1u, m_Log->Count(setter.second)) << setter.second;
    }
    EXPECT_EQ(64, texture.GetWidth());
    EXPECT_EQ(kTexDim2D, texture.GetDimension());
    EXPECT_EQ(kRTFormatARGB32, texture.GetColorFormat());
}

TEST_F(RenderTextureTest, Setters_MipGenerationWithDepthAndSRGBInGamma)
{
    GetGraphicsCaps().hasMipmappedRenderTextures = true;
    RenderTexture& texture = Make(64, 64);
    texture.SetMipMap(true);
    ASSERT_TRUE(texture.GetMipMap());
    texture.SetGenerateMips(false);
    EXPECT_EQ(1u, m_Log->Count("Mipmapped RenderTextures with manual mip generation can't have depth buffer"));
    EXPECT_TRUE(texture.GetGenerateMips()) << "stored true";

    ASSERT_NE(kLinearColorSpace, GetActiveColorSpace());
    texture.SetSRGBReadWrite(true);
    EXPECT_FALSE(texture.GetSRGBReadWrite()) << "gamma rendering stores false";
}

TEST_F(RenderTextureTest, CreateEntersIDsSurfacesAndMemory_ReleaseTakesThemBack)
{
    GetGraphicsCaps().canSampleDepthBuffers = true;
    RenderManager manager;
    RenderManager* previous = GetRenderManagerPtr();
    SetRenderManagerPtr(&manager);
    static int s_SurfacesHeard;
    s_SurfacesHeard = 0;
    RenderManager::RenderSurfaceDestroyedHandler* previousHandler = RenderManager::GetRenderSurfaceDestroyedHandler();
    RenderManager::SetRenderSurfaceDestroyedHandler([](RenderManager&, RenderSurfaceBase*, RenderTexture*) { ++s_SurfacesHeard; });
    RenderTexture& texture = Make(256, 256);
    const int64_t before = CountedMemory();
    ASSERT_TRUE(texture.Create());
    EXPECT_TRUE(texture.UsesDepthTextureID());
    EXPECT_EQ(&texture, Texture::FindTextureByID(texture.GetTextureID()));
    EXPECT_EQ(&texture, Texture::FindTextureByID(texture.GetDepthTextureID()));
    RenderSurfaceBase* color = texture.GetColorSurfaceHandle().object;
    RenderSurfaceBase* depth = texture.GetDepthSurfaceHandle().object;
    EXPECT_EQ(&texture, RenderTextureMap::Query(color));
    EXPECT_EQ(&texture, RenderTextureMap::Query(depth));
    EXPECT_EQ(before + 262144 + 262144, CountedMemory());

    texture.Release();
    EXPECT_FALSE(texture.IsCreated());
    EXPECT_EQ(nullptr, Texture::FindTextureByID(texture.GetTextureID()));
    EXPECT_EQ(nullptr, Texture::FindTextureByID(texture.GetDepthTextureID()));
    EXPECT_EQ(nullptr, RenderTextureMap::Query(color));
    EXPECT_EQ(nullptr, RenderTextureMap::Query(depth));
    EXPECT_EQ(before, CountedMemory());
    EXPECT_EQ(2, s_SurfacesHeard) << "the cameras heard of both surfaces";
    RenderManager::SetRenderSurfaceDestroyedHandler(previousHandler);
    EXPECT_EQ(256, texture.GetWidth()) << "settings kept";
    EXPECT_TRUE(texture.Create()) << "and it can be created again";
    SetRenderManagerPtr(previous);
}

TEST_F(RenderTextureTest, MemoryEstimate_IsSixtyFourBit_AndCountedWhole)
{
    EXPECT_EQ(262144 + 262144, RenderTexture::EstimateRenderTextureSize(256, 256, 1, kRTFormatARGB32, kDepthFormat24, kTexDim2D, false));
    RenderTexture& small = Make(256, 256, kRTFormatARGB32, kDepthFormat24, kTexDim2D, 4);
    EXPECT_EQ(4 * (262144 + 262144), small.GetRuntimeMemorySize());

    // 8192 x 8192 x 16 bytes x 6 faces x 8 samples, plus the depth buffer: far past 32 bits.
    RenderTexture& big = Make(8192, 8192, kRTFormatARGBFloat, kDepthFormat24, kTexDimCube, 8);
    const int64_t faces = (int64_t)8192 * 8192 * 16 * 6;
    const int64_t expected = 8 * (faces + (int64_t)8192 * 8192 * 4);
    EXPECT_EQ(expected, big.GetRuntimeMemorySize64());
    EXPECT_EQ(INT_MAX, big.GetRuntimeMemorySize()) << "held within the int range, never wrapped";

    GetGraphicsCaps().maxRenderTextureSize = 8192;
    const int64_t before = CountedMemory();
    ASSERT_TRUE(big.Create());
    EXPECT_EQ(before + expected, CountedMemory());
    big.Release();
    EXPECT_EQ(before, CountedMemory());
}

TEST_F(RenderTextureTest, Loading_RepairsSizesWrapAndMips_AndReleaseAllReleasesEveryTexture)
{
    RenderTexture& npot = Make(300, 200);
    npot.SetWrapMode(kTexWrapRepeat);
    npot.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(kTexWrapClamp, npot.GetWrapMode());

    GetGraphicsCaps().hasMipmappedRenderTextures = true;
    RenderTexture& depth = Make(64, 64, kRTFormatDepth);
    depth.SetMipMap(true);
    ASSERT_TRUE(depth.GetMipMap());
    depth.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_FALSE(depth.GetMipMap()) << "a depth colour format drops mips";

    RenderTexture& cube = Make(64, 16, kRTFormatARGB32, kDepthFormat24, kTexDimCube);
    cube.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(64, cube.GetHeight()) << "a cube takes its width as height";

    ASSERT_TRUE(npot.Create());
    ASSERT_TRUE(cube.Create());
    RenderTexture::ReleaseAll();
    EXPECT_FALSE(npot.IsCreated());
    EXPECT_FALSE(cube.IsCreated());
}

TEST_F(RenderTextureTest, GrabPixels_ClipsToTheTexture_AndCountsTheGrab)
{
    RenderTexture& texture = Make(32, 32);
    const int64_t grabs = m_Device.GetFrameStats().m_GrabPixelsCount;
    texture.GrabPixels(-4, 0, 40, 40);
    EXPECT_TRUE(texture.IsCreated()) << "created for the grab";
    const std::vector<RecordingGfxDevice::Call> calls = m_Device.GetCalls(RecordingGfxDevice::kGrabIntoRenderTexture);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ((std::vector<double>{ (double)(uintptr_t)texture.GetColorSurfaceHandle().object, (double)(uintptr_t)texture.GetDepthSurfaceHandle().object,
                                    0, 0, 32, 32 }),
              calls[0].args);
    EXPECT_EQ(grabs + 1, m_Device.GetFrameStats().m_GrabPixelsCount);
}

TEST_F(RenderTextureTest, Activation_ViewportAndProjectionInversion_FollowTheTarget)
{
    RenderSurfaceBase back = {};
    back.width = 640;
    back.height = 480;
    back.colorSurface = 1;
    back.backBuffer = 1;
    RenderSurfaceBase backDepth = {};
    backDepth.backBuffer = 1;
    m_Device.SetBackBufferSurfaces(&back, &backDepth);

    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_EQ(RectT<int>(0, 0, 640, 480), m_Device.GetViewport()) << "the screen without a rendering camera";
    EXPECT_FALSE(m_Device.GetInvertProjectionMatrix());
    back.flags = 0x800;
    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_TRUE(m_Device.GetInvertProjectionMatrix()) << "the back buffer renders flipped";

    RenderTexture& texture = Make(64, 32);
    ASSERT_TRUE(RenderTexture::SetActive(&texture));
    EXPECT_TRUE(m_Device.GetInvertProjectionMatrix()) << "the texture's flag";
    EXPECT_EQ(RectT<int>(0, 0, 64, 32), m_Device.GetViewport());
    texture.SetInvertProjectionFlag(false);
    ASSERT_TRUE(RenderTexture::SetActive(&texture, 0, -1, kRTSetActiveKeepViewport));
    EXPECT_FALSE(m_Device.GetInvertProjectionMatrix());
    GetGraphicsCaps().renderTargetsUseTextureOrientation = true;
    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_FALSE(m_Device.GetInvertProjectionMatrix()) << "targets oriented like textures are never inverted";
    EXPECT_EQ(&back, m_Device.GetLastRenderTargets().color[0]);
    m_Device.SetBackBufferSurfaces(nullptr, nullptr);
}

class RenderTextureFileTest : public RenderTextureOnRecordingDeviceTest
{
protected:
    void SetUp() override
    {
        RenderTextureOnRecordingDeviceTest::SetUp();
        char pattern[] = "/tmp/rtfileXXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Root = pattern;
        FileSystem::Start();
        InitializeAsyncReadManager();
        m_Manager.reset(new PathNamePersistentManager(0, 2));
    }
    void TearDown() override
    {
        if (Object* object = Object::IDToPointer(m_LoadedID))
            DestroySingleObject(object);
        m_Manager.reset();
        CleanupAsyncReadManager();
        FileSystem::Shutdown();
        std::filesystem::remove_all(m_Root);
        RenderTextureOnRecordingDeviceTest::TearDown();
    }
    std::string m_Root;
    std::unique_ptr<PathNamePersistentManager> m_Manager;
    int m_LoadedID = 0;
};

TEST_F(RenderTextureFileTest, DataWriterRenderTexture_ReadsBackEqual)
{
    RenderTexture& written = Make(128, 64, kRTFormatARGBHalf, kDepthFormat16, kTexDim2D, 2);
    written.SetName("Share");
    written.SetFilterMode(kTexFilterNearest);
    written.SetAnisoLevel(3);
    SerializedFileWriter writer;
    writer.AddObject(written, 1);
    const std::string path = m_Root + "/rt.assets";
    ASSERT_TRUE(writer.WriteToFile(path)) << writer.GetError();

    ASSERT_EQ(0, m_Manager->LoadFileCompletely(path));
    m_LoadedID = m_Manager->GetInstanceIDFromPathAndFileID(path, 1);
    RenderTexture* loaded = dynamic_instanceID_cast_object<RenderTexture>(Object::IDToPointer(m_LoadedID));
    ASSERT_NE(nullptr, loaded);
    EXPECT_STREQ("Share", loaded->GetName());
    EXPECT_EQ(128, loaded->GetWidth());
    EXPECT_EQ(64, loaded->GetHeight());
    EXPECT_EQ(2, loaded->GetAntiAliasing());
    EXPECT_EQ(kRTFormatARGBHalf, loaded->GetColorFormat());
    EXPECT_EQ(kDepthFormat16, loaded->GetDepthFormat());
    EXPECT_EQ(kTexFilterNearest, loaded->GetFilterMode());
    EXPECT_EQ(3, loaded->GetAnisoLevel());
    EXPECT_EQ(kTexWrapClamp, loaded->GetWrapMode());
    EXPECT_FALSE(loaded->IsCreated()) << "surfaces are made on demand";
}
}  // namespace
