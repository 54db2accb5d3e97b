// A trail on the OpenGL ES device over the machine's driver, into a 128 x 128
// target: a three-point ribbon built by the geometry jobs into the dynamic
// buffer takes the gradient's colours along its path.
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestFixture.h"

#include <cstdlib>
#include <vector>

#include "Platform/EGL/PlatformEGL.h"
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/TrailRenderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/ShaderBuild/ShaderAssetBuilder.h"

namespace
{
    const int kSize = 128;

    const char* const kVertexColorShader =
        "Shader \"Test/TrailVertexColor\" { SubShader { Pass { ZTest Always ZWrite Off Cull Off"
        " Program \"vp\" { SubProgram \"gles gles3 \" { \"#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\nattribute vec4 _glesColor;\nuniform mat4 glstate_matrix_mvp;\nvarying lowp vec4 xlv_COLOR;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_COLOR = _glesColor; }\n#endif\n"
        "#ifdef FRAGMENT\nprecision mediump float;\nvarying lowp vec4 xlv_COLOR;\nvoid main() { gl_FragData[0] = xlv_COLOR; }\n#endif\n\" } }"
        " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }";

    class TrailRendererGLESTest : public GfxDeviceGLESTest
    {
    protected:
        void SetUp() override
        {
            SceneTest::EnsureSceneInitialized();
            savedCaps = GetGraphicsCaps();
            TextureIdMap::Initialize();
            GfxDeviceGLESTest::SetUp();
            ASSERT_TRUE(egl::CreateOffscreenFramebuffer(kSize, kSize, target));
            device->GetFramebuffer().UpdateDefaultFramebuffer(nullptr, nullptr, target.framebuffer);
            device->InvalidateState();
            SetGfxDevice(device);
            SetRealGfxDevice(device);
            DadedoRoz::InitDadedoRoz();
            device->BeginFrame();
            device->SetViewport(RectT<int>(0, 0, kSize, kSize));
            device->DisableScissor();
            device->SetProjectionMatrix(Matrix4x4f());
            device->SetViewMatrix(Matrix4x4f());
            device->SetWorldMatrix(Matrix4x4f());
        }
        void TearDown() override
        {
            for (size_t i = made.size(); i-- > 0;)
                if (Object* object = Object::IDToPointer(made[i]))
                    DestroyObjectHighLevel(object);
            SetRealGfxDevice(nullptr);
            SetGfxDevice(nullptr);
            if (device != nullptr)
                device->GetFramebuffer().UpdateDefaultFramebuffer(nullptr, nullptr, DefaultFBO());
            egl::DestroyOffscreenFramebuffer(target);
            GfxDeviceGLESTest::TearDown();
            TextureIdMap::Uninitialize();
            GetGraphicsCaps() = savedCaps;
        }

        template<class T>
        T* Track(T* object)
        {
            made.push_back(object->GetInstanceID());
            return object;
        }
        const ChannelAssigns& ApplyPass()
        {
            Shader* shader = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
            BuiltShaderSource built;
            EXPECT_TRUE(BuildShaderSource(kVertexColorShader, built)) << built.error;
            ShaderAssetLayout layout(built, built.name);
            EXPECT_TRUE(ReadStoredLayoutInto(*shader, layout));
            shader->AwakeFromLoad(kDidLoadFromDisk);
            Zuvev::Material* material = Track(Zuvev::Material::CreateMaterial(shader, 0));
            const ChannelAssigns* channels = material->SetPassSlow(0, GetSharedPassContext(), shader->GetActiveSubShaderIndex());
            EXPECT_NE(nullptr, channels);
            static ChannelAssigns none;
            return channels != nullptr ? *channels : none;
        }
        std::vector<unsigned char> Pixels()
        {
            device->FinishRendering();
            ApiGLES& api = device->GetApi();
            api.BindFramebuffer(gl::kReadFramebuffer, target.framebuffer);
            std::vector<unsigned char> pixels((size_t)kSize * kSize * 4, 0);
            api.glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            return pixels;
        }
        static bool Near(const std::vector<unsigned char>& pixels, int x, int y, ColorRGBA32 c, int tolerance)
        {
            const unsigned char* p = &pixels[(size_t)(y * kSize + x) * 4];
            return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance && std::abs(p[2] - c.b) <= tolerance;
        }

        egl::OffscreenFramebuffer target;
        GraphicsCaps savedCaps;
        std::vector<int> made;
    };
}

TEST_F(TrailRendererGLESTest, AThreePointTrail_DrawsARibbonWithTheGradientsColoursAlongItsPath)
{
    const ChannelAssigns& channels = ApplyPass();
    // The camera's view is the identity, as are the device's matrices: world space is clip space.
    Zuvev::GameObject& cameraObject = CreateGameObjectWithHideFlags("Camera", true, 0, "Transform", "Camera", nullptr);
    made.push_back(cameraObject.GetInstanceID());
    Camera& camera = *cameraObject.QueryComponent<Camera>();
    camera.SetWorldToCameraMatrix(Matrix4x4f::identity);

    Zuvev::GameObject& trailObject = CreateGameObjectWithHideFlags("Trail", true, 0, "Transform", "TrailRenderer", nullptr);
    made.push_back(trailObject.GetInstanceID());
    TrailRenderer& trail = *trailObject.QueryComponent<TrailRenderer>();
    trail.SetTime(100.0F);
    trail.SetStartWidth(0.5F);
    trail.SetEndWidth(0.5F);
    const ColorRGBA32 red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
    const ColorRGBA32 keys[5] = { red, ColorRGBA32(128, 128, 0, 255), green, ColorRGBA32(0, 128, 128, 255), blue };
    for (int i = 0; i < 5; ++i)
        trail.GetColors().m_Color[i] = keys[i];
    // Oldest at the left, newest at the right: the newest point takes key 0.
    for (float x : { -0.75F, 0.0F, 0.75F })
    {
        trailObject.QueryComponent<Transform>()->SetPosition(Vector3f(x, 0.0F, -0.5F));
        trail.UpdateRenderer();
    }
    ASSERT_EQ(3, trail.GetPointCount());

    device->Clear(7, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
    BaseRenderer* visible[1] = { &trail };
    TrailRenderer::RendererCullingOutputReady(visible, 1, camera);
    trail.Render(0, channels);
    const std::vector<unsigned char> pixels = Pixels();

    // Pixel x 111 is just inside the newest end, 64 the middle, 16 just inside the oldest end.
    EXPECT_TRUE(Near(pixels, 111, 64, red, 8));
    EXPECT_TRUE(Near(pixels, 64, 64, green, 8));
    EXPECT_TRUE(Near(pixels, 16, 64, blue, 8));
    EXPECT_TRUE(Near(pixels, 64, 64 + 14, green, 8)) << "half width 0.25: 16 pixels each side";
    EXPECT_TRUE(Near(pixels, 64, 64 + 20, ColorRGBA32(0, 0, 0, 255), 0)) << "outside the ribbon";
    EXPECT_TRUE(Near(pixels, 120, 64, ColorRGBA32(0, 0, 0, 255), 0)) << "past the newest point";
}
