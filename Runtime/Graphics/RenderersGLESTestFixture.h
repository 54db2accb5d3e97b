#pragma once
// The renderers' pixel tests on the OpenGL ES device over the machine's
// driver: the device current and real, a frame begun over a size x size
// viewport with identity matrices, drawing into an off-screen target of that
// size or into the test context's own framebuffer. Objects a test tracks are
// destroyed at the end; shaders are built from their text and read as the
// player reads them.
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestFixture.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/EGL/PlatformEGL.h"
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/ShaderBuild/ShaderAssetBuilder.h"

// A file of the source tree (ENGINE_SOURCE_ROOT, defined by the test
// executables that read the project's shaders); empty when missing.
inline std::string ReadSourceFile(const std::string& relative)
{
    std::ifstream file(std::string(ENGINE_SOURCE_ROOT) + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A one-pass shader of that name drawing the vertex colours, with no depth
// test, depth writes or culling; tags go into its sub-shader.
inline std::string VertexColorShaderText(const std::string& name, const std::string& tags = "")
{
    return "Shader \"" + name + "\" { SubShader { Tags { " + tags + " } Pass { ZTest Always ZWrite Off Cull Off"
           " Program \"vp\" { SubProgram \"gles gles3 \" { \"#ifdef VERTEX\n"
           "attribute vec4 _glesVertex;\nattribute vec4 _glesColor;\nuniform mat4 glstate_matrix_mvp;\nvarying lowp vec4 xlv_COLOR;\n"
           "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_COLOR = _glesColor; }\n#endif\n"
           "#ifdef FRAGMENT\nprecision mediump float;\nvarying lowp vec4 xlv_COLOR;\nvoid main() { gl_FragData[0] = xlv_COLOR; }\n#endif\n\" } }"
           " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }";
}

class RenderersGLESTest : public GfxDeviceGLESTest
{
protected:
    RenderersGLESTest(int size, bool offscreenTarget) : m_Size(size), m_Offscreen(offscreenTarget) {}

    void SetUp() override
    {
        SceneTest::EnsureSceneInitialized();
        m_SavedCaps = GetGraphicsCaps();
        TextureIdMap::Initialize();
        GfxDeviceGLESTest::SetUp();
        if (m_Offscreen)
        {
            ASSERT_TRUE(egl::CreateOffscreenFramebuffer(m_Size, m_Size, m_Target));
            device->GetFramebuffer().UpdateDefaultFramebuffer(nullptr, nullptr, m_Target.framebuffer);
            device->InvalidateState();
        }
        SetGfxDevice(device);
        SetRealGfxDevice(device);
        DadedoRoz::InitDadedoRoz();
        device->BeginFrame();
        device->SetViewport(RectT<int>(0, 0, m_Size, m_Size));
        device->DisableScissor();
        device->SetProjectionMatrix(Matrix4x4f());
        device->SetViewMatrix(Matrix4x4f());
        device->SetWorldMatrix(Matrix4x4f());
    }
    void TearDown() override
    {
        for (size_t i = m_Made.size(); i-- > 0;)
            if (Object* object = Object::IDToPointer(m_Made[i]))
                Destroy(*object);
        SetRealGfxDevice(nullptr);
        SetGfxDevice(nullptr);
        if (m_Offscreen)
        {
            if (device != nullptr)
                device->GetFramebuffer().UpdateDefaultFramebuffer(nullptr, nullptr, DefaultFBO());
            egl::DestroyOffscreenFramebuffer(m_Target);
        }
        GfxDeviceGLESTest::TearDown();
        TextureIdMap::Uninitialize();
        GetGraphicsCaps() = m_SavedCaps;
    }
    // How a tracked object goes at the end (game objects: with their components).
    virtual void Destroy(Object& object) { DestroySingleObject(&object); }

    template<class T>
    T* Track(T* object)
    {
        m_Made.push_back(object->GetInstanceID());
        return object;
    }
    // The shader text built, stored and read into shader.
    static void LoadShader(Shader& shader, const std::string& text)
    {
        BuiltShaderSource built;
        ASSERT_TRUE(BuildShaderSource(text, built)) << built.error;
        ShaderAssetLayout layout(built, built.name);
        ASSERT_TRUE(ReadStoredLayoutInto(shader, layout));
        shader.AwakeFromLoad(kDidLoadFromDisk);
    }
    // Pass 0 of a tracked shader of that text applied through a tracked material; its channels.
    const ChannelAssigns& ApplyPass(const std::string& shaderText)
    {
        Shader* shader = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
        LoadShader(*shader, shaderText);
        Zuvev::Material* material = Track(Zuvev::Material::CreateMaterial(shader, 0));
        const ChannelAssigns* channels = material->SetPassSlow(0, GetSharedPassContext(), shader->GetActiveSubShaderIndex());
        EXPECT_NE(nullptr, channels);
        static ChannelAssigns none;
        return channels != nullptr ? *channels : none;
    }

    // The whole target, RGBA rows from the bottom.
    std::vector<unsigned char> Pixels()
    {
        device->FinishRendering();
        if (!m_Offscreen)
            return ReadDefault(0, 0, m_Size, m_Size);
        ApiGLES& api = device->GetApi();
        api.BindFramebuffer(gl::kReadFramebuffer, m_Target.framebuffer);
        std::vector<unsigned char> pixels((size_t)m_Size * m_Size * 4, 0);
        api.glReadPixels(0, 0, m_Size, m_Size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    std::vector<int> At(const std::vector<unsigned char>& pixels, int x, int y) const
    {
        const unsigned char* p = &pixels[(size_t)(y * m_Size + x) * 4];
        return { p[0], p[1], p[2], p[3] };
    }
    static std::vector<int> Rgba(ColorRGBA32 c) { return { c.r, c.g, c.b, c.a }; }

    const int m_Size;
    const bool m_Offscreen;
    egl::OffscreenFramebuffer m_Target;
    GraphicsCaps m_SavedCaps;
    std::vector<int> m_Made;
};
