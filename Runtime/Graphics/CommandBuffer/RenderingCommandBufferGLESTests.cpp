// Command buffers on the OpenGL ES device over the machine's driver, with
// the built-in copy shader as the player loads it.
#include "Runtime/Graphics/RenderersGLESTestFixture.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Graphics/CommandBuffer/CommandStreamTestWriter.h"
#include "Runtime/Graphics/CommandBuffer/RenderEventsContext.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureMap.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ScriptMapper.h"

namespace
{
    typedef CommandStreamTestWriter W;
    const int kCommandBufferSize = 8;

    // With the temporary pool and a shader name registry holding the
    // built-in copy shader, which plain blits find by name.
    class RenderingCommandBufferGLESTest : public RenderersGLESTest
    {
    protected:
        RenderingCommandBufferGLESTest() : RenderersGLESTest(kCommandBufferSize, true) {}

        void SetUp() override
        {
            EnsureManagerClassesRegistered();
            RenderersGLESTest::SetUp();
            RenderTextureMap::Initialize();
            InitRenderBufferManager();
            m_Registry = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kScriptMapper, m_Registry);
            std::ifstream file(std::string(ENGINE_SOURCE_ROOT) + "/Tools/BuiltinResources/Shaders/Internal-BlitCopy.shader", std::ios::binary);
            std::stringstream text;
            text << file.rdbuf();
            Shader* shader = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
            LoadShader(*shader, text.str());
            m_Registry->AddShader(shader, "Hidden/BlitCopy");
        }
        void TearDown() override
        {
            RenderTexture::SetActive(nullptr, 0, -1, 0);
            GetRenderBufferManager().Cleanup();
            CleanupRenderBufferManager();
            ImageFilters::Cleanup();
            RenderersGLESTest::TearDown();
            SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
            DestroySingleObject(m_Registry);
        }

        ScriptMapper* m_Registry = nullptr;
    };
}

// A buffer at the before-opaque event clears a temporary to red and copies it
// into the target: the target reads back red, the temporary stays taken
// until the buffer gives its temporaries back, and the back buffer is active
// again after the event.
TEST_F(RenderingCommandBufferGLESTest, BufferAtBeforeOpaqueEvent_ClearsATemporaryRedAndBlitsItIntoTheTarget)
{
    ASSERT_FALSE(HasFatalFailure());
    RenderTexture* target = Track(CreateObjectFromCode<RenderTexture>());
    target->SetWidth(kCommandBufferSize);
    target->SetHeight(kCommandBufferSize);
    target->SetDepthFormat(kDepthFormatNone);
    ASSERT_TRUE(target->Create());
    ASSERT_TRUE(RenderTexture::SetActive(target, 0, -1, 0));
    device->Clear(1, ColorRGBAf(0, 0, 1, 1), 1.0F, 0);
    RenderTexture::SetActive(nullptr, 0, -1, 0);

    const int temp = DadedoRoz::FastPropertyName("_RedTemp").index;
    W writer;
    writer.Append(W::GetTemporaryRT(temp, kCommandBufferSize, kCommandBufferSize))
        .Append(W::SetRenderTarget({0, 0, temp}))
        .Append(W::Clear(1, ColorRGBAf(1, 0, 0, 1), 1.0F, 0))
        .Append(W::Blit({0, 0, temp}, {target->GetInstanceID(), 0, -1}));
    RenderingCommandBuffer* buffer = ZUVEV_NEW(RenderingCommandBuffer, kMemRenderer)("Red");
    writer.WriteTo(*buffer);
    {
        RenderEventsContext events(kCameraEventCount);
        events.AddCommandBuffer(kCameraEventBeforeForwardOpaque, buffer);
        ShaderPassContext passContext;
        events.ExecuteCommandBuffers(kCameraEventBeforeForwardOpaque, passContext, "Camera", 0);
        EXPECT_EQ(nullptr, RenderTexture::GetActive(0));
        EXPECT_EQ(1u, GetRenderBufferManager().GetTakenCount());
        events.ReleaseTempRTs();
        EXPECT_EQ(0u, GetRenderBufferManager().GetTakenCount());
    }
    buffer->Release(kMemRenderer);

    ASSERT_TRUE(RenderTexture::SetActive(target, 0, -1, 0));
    Image image(kCommandBufferSize, kCommandBufferSize, kTexFormatRGBA32);
    ASSERT_TRUE(device->ReadbackImage(image, 0, 0, kCommandBufferSize, kCommandBufferSize, 0, 0));
    const ColorRGBA32* pixels = reinterpret_cast<const ColorRGBA32*>(image.GetImageData());
    int wrong = 0;
    for (int i = 0; i < kCommandBufferSize * kCommandBufferSize; ++i)
        if (pixels[i].r != 255 || pixels[i].g != 0 || pixels[i].b != 0)
            if (++wrong == 1)
                ADD_FAILURE() << "pixel " << i << ": " << (int)pixels[i].r << "," << (int)pixels[i].g << "," << (int)pixels[i].b;
    EXPECT_EQ(0, wrong);
}
