#include "Runtime/Shaders/ShaderImpl/ShaderImplTestSupport.h"

#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderImpl/GrabPass.h"

using namespace DadedoRoz;
using shaderimpltest::ShaderImplFixture;

namespace
{
    class GrabPassTest : public ShaderImplFixture
    {
    protected:
        void SetUp() override
        {
            ShaderImplFixture::SetUp();
            GetSharedPassContext().m_GlobalProperties.Clear(false);
            GetGraphicsCaps().maxRenderTextureSize = 1024;
            GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatARGB32] = true;
            GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatARGBHalf] = true;
            InitRenderBufferManager();
            previous = GetRenderManagerPtr();
            SetRenderManagerPtr(&manager);
            camera = CreateObjectFromCode<RenderTexture>();
            manager.SetCurrentCameraState(camera->GetInstanceID(), Rectf(0, 0, 99.6f, 50.2f), Rectf(1.4f, 2.6f, 64.5f, 32.4f), false);
            unnamed = Build(ShaderWith("GrabPass { }"));
            named = Build(ShaderWith("GrabPass { \"_Behind\" }"));
            ASSERT_NE(nullptr, unnamed);
            ASSERT_NE(nullptr, named);
        }
        void TearDown() override
        {
            ClearGrabPassFrameState();
            RenderTexture::SetActive(nullptr, 0, 0, 0);
            Pool().Cleanup();
            SetRenderManagerPtr(previous);
            DestroySingleObject(camera);
            CleanupRenderBufferManager();
            ShaderImplFixture::TearDown();
        }

        void Grab(IntShader* shader) { EXPECT_EQ(nullptr, OnlyPass(*shader).ApplyPass(0, nullptr, GetSharedPassContext(), nullptr, 0)); }
        RenderBufferManager& Pool() { return GetRenderBufferManager(); }
        // The grabs the device received into the texture's colour surface.
        std::vector<RecordingGfxDevice::Call> GrabsInto(const RenderTexture& texture)
        {
            std::vector<RecordingGfxDevice::Call> grabs;
            for (const RecordingGfxDevice::Call& call : device.GetCalls(RecordingGfxDevice::kGrabIntoRenderTexture))
                if (call.args[0] == (double)(uintptr_t)texture.GetColorSurfaceHandle().object)
                    grabs.push_back(call);
            return grabs;
        }
        // Textures handed out and not given back.
        size_t Borrowed() { return Pool().GetTakenCount(); }
        TextureID Published(const char* name)
        {
            const int offset = GetSharedPassContext().m_GlobalProperties.FindTextureOffset(FastPropertyName(name));
            return offset < 0 ? 0 : GetSharedPassContext().m_GlobalProperties.GetTexEnvAt(offset).textureID;
        }

        RenderManager manager;
        RenderManager* previous = nullptr;
        // Any live object stands for the rendering camera.
        Object* camera = nullptr;
        IntShader* unnamed = nullptr;
        IntShader* named = nullptr;
    };
}

TEST_F(GrabPassTest, Unnamed_CopiesEachTimeNamed_OncePerCamera)
{
    Grab(unnamed);
    RenderTexture* first = s_GrabState.m_GrabTexture;
    ASSERT_NE(nullptr, first);
    const std::vector<RecordingGfxDevice::Call> grabs = GrabsInto(*first);
    ASSERT_EQ(1u, grabs.size());
    EXPECT_EQ((std::vector<double>{ 1, 3, 65, 32 }), std::vector<double>(grabs[0].args.begin() + 2, grabs[0].args.end()))
        << "the render rectangle in whole pixels";
    EXPECT_EQ(100, first->GetWidth()) << "the camera's pixel size";
    EXPECT_EQ(50, first->GetHeight());
    EXPECT_EQ(first->GetTextureID(), Published("_GrabTexture"));
    Grab(unnamed);
    EXPECT_EQ(first, s_GrabState.m_GrabTexture) << "the first copy went back and the same settings reuse it";
    EXPECT_EQ(1u, Borrowed());
    EXPECT_EQ(2u, GrabsInto(*first).size());

    Grab(named);
    Grab(named);
    EXPECT_EQ(2u, Borrowed()) << "one copy for the name";
    ASSERT_EQ(1u, s_GrabState.m_NamedGrabs.size());
    RenderTexture* behind = s_GrabState.m_NamedGrabs[0].texture;
    EXPECT_EQ(1u, GrabsInto(*behind).size());
    EXPECT_EQ(behind->GetTextureID(), Published("_Behind"));

    ClearGrabPassFrameState();
    EXPECT_EQ(0u, Borrowed());
    Grab(named);
    EXPECT_EQ(1u, Borrowed()) << "a new camera copies again";
    EXPECT_EQ(2, Pool().GetCreatedCount());
}

TEST_F(GrabPassTest, SizeComesFromTheActiveRenderTextureAndTheHDRFlag)
{
    RenderTexture* target = CreateObjectFromCode<RenderTexture>();
    target->SetWidth(256);
    target->SetHeight(128);
    RenderTexture::SetActive(target, 0, 0, 0);
    manager.SetCurrentCameraState(camera->GetInstanceID(), Rectf(0, 0, 640, 480), Rectf(0, 0, 640, 480), true);
    Grab(unnamed);
    ASSERT_NE(nullptr, s_GrabState.m_GrabTexture);
    EXPECT_EQ(256, s_GrabState.m_GrabTexture->GetWidth());
    EXPECT_EQ(128, s_GrabState.m_GrabTexture->GetHeight());
    EXPECT_EQ(device.GetDefaultHDRRTFormat(), s_GrabState.m_GrabTexture->GetColorFormat()) << "the default HDR format";
    RenderTexture::SetActive(nullptr, 0, 0, 0);
    DestroySingleObject(target);
}

TEST_F(GrabPassTest, NoCameraOrNoTexture_CopiesNothing)
{
    manager.SetCurrentCameraState(0, Rectf(), Rectf(), false);
    Grab(unnamed);
    Grab(named);
    EXPECT_EQ(0, Pool().GetCreatedCount());

    // A zero-sized camera makes the pool take the camera's viewport, which is
    // empty: the request fails.
    manager.SetCurrentCameraState(camera->GetInstanceID(), Rectf(0, 0, 0, 0), Rectf(0, 0, 0, 0), false);
    Grab(named);
    ASSERT_EQ(1u, s_GrabState.m_NamedGrabs.size()) << "the failed name is still listed";
    EXPECT_EQ(nullptr, s_GrabState.m_NamedGrabs[0].texture);
    EXPECT_EQ(0, Published("_Behind"));
    manager.SetCurrentCameraState(camera->GetInstanceID(), Rectf(0, 0, 32, 32), Rectf(0, 0, 32, 32), false);
    Grab(named);
    ASSERT_EQ(2u, s_GrabState.m_NamedGrabs.size());
    RenderTexture* copy = s_GrabState.m_NamedGrabs[1].texture;
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(1u, GrabsInto(*copy).size()) << "a listed null counts as missing: the new texture is filled";
    EXPECT_EQ(copy->GetTextureID(), Published("_Behind"));
}

TEST_F(GrabPassTest, ClearedPool_ForgetsTheTexturesWithoutHandingThemBack)
{
    Grab(unnamed);
    Grab(named);
    Pass::DidClearAllTempRenderTextures();
    EXPECT_EQ(nullptr, s_GrabState.m_GrabTexture);
    EXPECT_TRUE(s_GrabState.m_NamedGrabs.empty());
    EXPECT_EQ(2u, Borrowed()) << "nothing was handed back";
}
