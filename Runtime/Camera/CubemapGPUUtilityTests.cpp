#include "Runtime/Camera/CubemapGPUUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
    // Records each immediate quad with the target, mip and face it was drawn
    // into, the per-draw "_Level" and "_MainTex" handed over before it, and
    // its four corners (vertex and texture coordinate).
    class QuadRecordingDevice : public RecordingGfxDevice
    {
    public:
        struct Quad
        {
            RenderSurfaceBase* target = nullptr;
            int mip = -1;
            int face = -1;
            float level = -1.0F;
            TextureID mainTex = 0;
            float vertices[4][3] = {};
            float directions[4][3] = {};
        };

        void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override
        {
            RecordingGfxDevice::SetShaderPropertiesCopied(properties);
            const int level = properties.FindFloatOffset(DadedoRoz::FastPropertyName("_Level"));
            m_Level = level >= 0 ? properties.GetFloatAt(level) : -1.0F;
            const int mainTex = properties.FindTextureOffset(DadedoRoz::FastPropertyName("_MainTex"));
            m_MainTex = mainTex >= 0 ? properties.GetTexEnvAt(mainTex).textureID : 0;
        }
        void ImmediateBegin(GfxPrimitiveType type, const ChannelAssigns* channels) override
        {
            RecordingGfxDevice::ImmediateBegin(type, channels);
            m_Current = Quad();
            const GfxRenderTargetSetup& targets = GetLastRenderTargets();
            m_Current.target = targets.color[0];
            m_Current.mip = targets.mipLevel;
            m_Current.face = targets.cubemapFace;
            m_Current.level = m_Level;
            m_Current.mainTex = m_MainTex;
            m_Corner = 0;
        }
        void ImmediateTexCoordAll(float x, float y, float z) override
        {
            RecordingGfxDevice::ImmediateTexCoordAll(x, y, z);
            m_Direction[0] = x, m_Direction[1] = y, m_Direction[2] = z;
        }
        void ImmediateVertex(float x, float y, float z) override
        {
            RecordingGfxDevice::ImmediateVertex(x, y, z);
            if (m_Corner < 4)
            {
                const float vertex[3] = { x, y, z };
                for (int i = 0; i < 3; ++i)
                    m_Current.vertices[m_Corner][i] = vertex[i], m_Current.directions[m_Corner][i] = m_Direction[i];
            }
            ++m_Corner;
        }
        void ImmediateEnd() override
        {
            RecordingGfxDevice::ImmediateEnd();
            quads.push_back(m_Current);
        }

        std::vector<Quad> quads;

    private:
        Quad m_Current;
        float m_Direction[3] = {};
        float m_Level = -1.0F;
        TextureID m_MainTex = 0;
        int m_Corner = 0;
    };

    class CubemapGPUUtilityTest : public ManagerContextTest
    {
    protected:
        QuadRecordingDevice device;
        ScriptMapper* registry = nullptr;

        void SetUp() override
        {
            ManagerContextTest::SetUp();
            EnsureAllClassesRegistered();
            DadedoRoz::InitDadedoRoz();
            device.SetTestPrograms(true);
            SetGfxDevice(&device);
            m_SavedCaps = GetGraphicsCaps();
            GetGraphicsCaps().hasRenderToTexture = true;
            GetGraphicsCaps().hasRenderToCubemap = true;
            GetGraphicsCaps().hasHiddenSurfaceRemoval = true;
            GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatARGB32] = true;
            GetGraphicsCaps().hasMipmappedRenderTextures = true;
            GetGraphicsCaps().noCubeRenderTextureMips = false;
            registry = MakeManager<ScriptMapper>(ManagerContext::kScriptMapper);
        }
        void TearDown() override
        {
            ReleaseCubemapGPUMaterials();
            for (size_t i = m_Objects.size(); i-- > 0;)
                if (Object* object = Object::IDToPointer(m_Objects[i]))
                    DestroySingleObject(object);
            GetGraphicsCaps() = m_SavedCaps;
            SetGfxDevice(nullptr);
            ManagerContextTest::TearDown();
        }

        // properties: the Properties block's entries.
        Shader* AddShader(const char* name, const std::string& properties = "")
        {
            Shader* shader = Track(CreateObjectFromCode<Shader>());
            shader->SetScript(std::string("Shader \"") + name + "\" { Properties { " + properties + " } SubShader { Pass {"
                              " Program \"vp\" { SubProgram \"gles gles3 \" { \"void main() { }\" } }"
                              " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }");
            registry->AddShader(shader, name);
            return shader;
        }
        void AddConvolutionShaders()
        {
            AddShader("Hidden/CubeCopy");
            AddShader("Hidden/CubeBlur");
        }
        RenderTexture* MakeCube(int size)
        {
            RenderTexture* texture = Track(CreateObjectFromCode<RenderTexture>());
            texture->SetWidth(size);
            texture->SetHeight(size);
            texture->SetDimension(kTexDimCube);
            texture->SetDepthFormat(kDepthFormatNone);
            texture->SetMipMap(true);
            texture->SetGenerateMips(false);
            EXPECT_TRUE(texture->Create());
            return texture;
        }
        // The material made for a shader, found among the live materials.
        static Zuvev::Material* MaterialOf(Shader* shader)
        {
            dynamic_array<Object*> materials(kMemTempAlloc);
            Object::FindObjectsOfType(Zuvev::Material::GetClassIDStatic(), materials);
            for (Object* object : materials)
                if (static_cast<Zuvev::Material*>(object)->GetShaderPPtr() == PPtr<Shader>(shader))
                    return static_cast<Zuvev::Material*>(object);
            return nullptr;
        }
        static RenderSurfaceBase* Surface(RenderTexture* texture) { return texture->GetColorSurfaceHandle().object; }

        // The mips drawn into a texture (with the face mask 1 test's face 0 or
        // every face), in order, one entry per run of faces.
        std::vector<int> MipsDrawnInto(RenderTexture* texture) const
        {
            std::vector<int> mips;
            for (const auto& quad : device.quads)
                if (quad.target == Surface(texture) && quad.face == 0)
                    mips.push_back(quad.mip);
            return mips;
        }

        template<class T>
        T* Track(T* object)
        {
            m_Objects.push_back(object->GetInstanceID());
            return object;
        }

    private:
        GraphicsCaps m_SavedCaps;
        std::vector<int> m_Objects;
    };

    const float kCorners[6][4][3] = {
        { { 1, 1, 1 }, { 1, 1, -1 }, { 1, -1, -1 }, { 1, -1, 1 } },
        { { -1, 1, -1 }, { -1, 1, 1 }, { -1, -1, 1 }, { -1, -1, -1 } },
        { { -1, 1, -1 }, { 1, 1, -1 }, { 1, 1, 1 }, { -1, 1, 1 } },
        { { -1, -1, 1 }, { 1, -1, 1 }, { 1, -1, -1 }, { -1, -1, -1 } },
        { { -1, 1, 1 }, { 1, 1, 1 }, { 1, -1, 1 }, { -1, -1, 1 } },
        { { 1, 1, -1 }, { -1, 1, -1 }, { -1, -1, -1 }, { 1, -1, -1 } },
    };
}

TEST_F(CubemapGPUUtilityTest, Blend_ClampsTheValue)
{
    Shader* shader = AddShader("Hidden/CubeBlend", "_TexA (\"A\", Cube) = \"\" {} _TexB (\"B\", Cube) = \"\" {} _value (\"Value\", Float) = 0.5");
    RenderTexture* a = MakeCube(4);
    RenderTexture* b = MakeCube(4);
    RenderTexture* destination = MakeCube(4);
    const struct { float value; float expected; } cases[] = { { -0.5F, 0.0F }, { 7.0F, 1.0F }, { 0.25F, 0.25F } };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(CubemapGPUBlend(a, b, c.value, destination));
        Zuvev::Material* material = MaterialOf(shader);
        ASSERT_NE(nullptr, material);
        EXPECT_EQ(c.expected, material->GetFloat(DadedoRoz::FastPropertyName("_value"))) << c.value;
        EXPECT_EQ(a, material->GetTexture(DadedoRoz::FastPropertyName("_TexA")));
        EXPECT_EQ(b, material->GetTexture(DadedoRoz::FastPropertyName("_TexB")));
    }
}

TEST_F(CubemapGPUUtilityTest, Blend_DrawsEveryFaceOfEveryMip_WithTheFaceCornerDirections)
{
    AddShader("Hidden/CubeBlend");
    RenderTexture* destination = MakeCube(64);
    ASSERT_TRUE(CubemapGPUBlend(MakeCube(64), MakeCube(64), 0.5F, destination));

    ASSERT_EQ(42u, device.quads.size());
    EXPECT_EQ(42, device.GetCallCount(RecordingGfxDevice::kClear));  // colour only, before each quad
    EXPECT_EQ(1.0, device.GetCalls(RecordingGfxDevice::kClear)[0].args[0]);
    // Vertex order c0 (0, 0), c3 (0, 1), c2 (1, 1), c1 (1, 0).
    const int cornerOfVertex[4] = { 0, 3, 2, 1 };
    const float positions[4][2] = { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } };
    for (size_t q = 0; q < device.quads.size(); ++q)
    {
        const auto& quad = device.quads[q];
        SCOPED_TRACE(q);
        EXPECT_EQ(Surface(destination), quad.target);
        EXPECT_EQ((int)q / 6, quad.mip);
        EXPECT_EQ((int)q % 6, quad.face);
        EXPECT_EQ((float)(q / 6), quad.level);
        for (int v = 0; v < 4; ++v)
        {
            EXPECT_EQ(positions[v][0], quad.vertices[v][0]);
            EXPECT_EQ(positions[v][1], quad.vertices[v][1]);
            EXPECT_EQ(1.0F - 1.0F / 65536.0F, quad.vertices[v][2]);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(kCorners[quad.face][cornerOfVertex[v]][i], quad.directions[v][i]);
        }
    }
    // The target is let go at the end.
    EXPECT_NE(Surface(destination), device.GetActiveRenderColorSurface(0).object);
}

TEST_F(CubemapGPUUtilityTest, Convolution_FullRebuild_AlternatesTheTextures_AndSpreadsTheChainOverFractionalLevels)
{
    AddConvolutionShaders();
    RenderTexture* source = MakeCube(128);
    RenderTexture* temporary = MakeCube(128);
    EXPECT_EQ(1, CubemapGPUConvolution(source, temporary, true, 63, 1, 0xFFFFFFFFu, true));

    // Blur: odd mips into the temporary texture, even ones into the source,
    // each from the mip above; then the gather of mips 0, 2, 4, 6 into the
    // temporary texture; then the final copies into the source's mips 1 to 7.
    std::vector<const QuadRecordingDevice::Quad*> faceZero;
    for (const auto& quad : device.quads)
        if (quad.face == 0)
            faceZero.push_back(&quad);
    ASSERT_EQ(7u + 4u + 7u, faceZero.size());
    EXPECT_EQ((7u + 4u + 7u) * 6u, device.quads.size());
    for (int i = 1; i <= 7; ++i)
    {
        const auto& blur = *faceZero[i - 1];
        RenderTexture* into = (i & 1) ? temporary : source;
        RenderTexture* from = (i & 1) ? source : temporary;
        EXPECT_EQ(Surface(into), blur.target) << i;
        EXPECT_EQ(i, blur.mip);
        EXPECT_EQ((float)(i - 1), blur.level);
        EXPECT_EQ(from->GetTextureID(), blur.mainTex);
    }
    for (int j = 0; j < 4; ++j)
    {
        const auto& gather = *faceZero[7 + j];
        EXPECT_EQ(Surface(temporary), gather.target);
        EXPECT_EQ(2 * j, gather.mip);
        EXPECT_EQ(source->GetTextureID(), gather.mainTex);
    }
    const float c1 = std::pow(1.0F / 6.0F, 1.9F) * 256.0F;
    const float expected[8] = { 0, 2.0F + (c1 - 8.0F) / 8.0F, 0, 0, 0, 0, 7.0F, 7.0F };
    for (int u = 1; u <= 7; ++u)
    {
        const auto& last = *faceZero[11 + u - 1];
        EXPECT_EQ(Surface(source), last.target);
        EXPECT_EQ(u, last.mip);
        EXPECT_EQ(temporary->GetTextureID(), last.mainTex);
        if (expected[u] != 0)
        {
            EXPECT_FLOAT_EQ(expected[u], last.level) << u;
        }
    }
    EXPECT_NEAR(2.063, faceZero[11]->level, 0.001);
    EXPECT_NEAR(5.072, faceZero[13]->level, 0.001);
    EXPECT_EQ(7.0F, faceZero[16]->level);
    EXPECT_EQ(7.0F, faceZero[17]->level);
    // Every face steps the depth down.
    EXPECT_LT(device.quads.back().vertices[0][2], device.quads.front().vertices[0][2]);
    EXPECT_EQ(2, source->GetFilterMode());
    EXPECT_EQ(2, temporary->GetFilterMode());
}

TEST_F(CubemapGPUUtilityTest, Convolution_OneMipOfOneFace_BlursAndCopiesBack)
{
    AddConvolutionShaders();
    RenderTexture* source = MakeCube(128);
    RenderTexture* temporary = MakeCube(128);
    EXPECT_EQ(0, CubemapGPUConvolution(source, temporary, true, 1, 1, 1, false));
    ASSERT_EQ(2u, device.quads.size());
    EXPECT_EQ(Surface(temporary), device.quads[0].target);
    EXPECT_EQ(1, device.quads[0].mip);
    EXPECT_EQ(Surface(source), device.quads[1].target);
    EXPECT_EQ(1, device.quads[1].mip);
    EXPECT_EQ(1.0F, device.quads[1].level);
    EXPECT_EQ(temporary->GetTextureID(), device.quads[1].mainTex);
    for (const auto& quad : device.quads)
        EXPECT_EQ(0, quad.face);
    EXPECT_EQ(0, source->GetFilterMode());  // not complete: stays point-filtered
}

TEST_F(CubemapGPUUtilityTest, Convolution_FromALaterMip_PrimesTheChainWithACopy)
{
    AddConvolutionShaders();
    RenderTexture* source = MakeCube(16);
    RenderTexture* temporary = MakeCube(16);
    // Start at mip 2: mip 1 of the source is copied into the temporary
    // texture first, so mip 2 blurs from it.
    EXPECT_EQ(0, CubemapGPUConvolution(source, temporary, false, 1, 2, 2, false));
    ASSERT_EQ(2u, device.quads.size());
    EXPECT_EQ(Surface(temporary), device.quads[0].target);
    EXPECT_EQ(1, device.quads[0].mip);
    EXPECT_EQ(source->GetTextureID(), device.quads[0].mainTex);
    EXPECT_EQ(Surface(source), device.quads[1].target);
    EXPECT_EQ(2, device.quads[1].mip);
    EXPECT_EQ(temporary->GetTextureID(), device.quads[1].mainTex);
}

TEST_F(CubemapGPUUtilityTest, Convolution_OfANarrowSource_SamplesLevelZeroWhereNoPowerFits)
{
    AddConvolutionShaders();
    RenderTexture* source = MakeCube(8);
    RenderTexture* temporary = MakeCube(8);
    EXPECT_EQ(1, CubemapGPUConvolution(source, temporary, true, 63, 1, 0xFFFFFFFFu, true));
    // c of mip 1 = (1/6)^1.9 x 16, below 1.
    const QuadRecordingDevice::Quad* mipOne = nullptr;
    for (const auto& quad : device.quads)
        if (quad.target == Surface(source) && quad.mip == 1 && quad.mainTex == temporary->GetTextureID())
            mipOne = &quad;
    ASSERT_NE(nullptr, mipOne);
    EXPECT_EQ(0.0F, mipOne->level);
}

TEST_F(CubemapGPUUtilityTest, NothingIsDrawnForAOneWideSource_OrWhenAShaderOrTextureIsMissing)
{
    RenderTexture* a = MakeCube(4);
    RenderTexture* b = MakeCube(4);
    EXPECT_FALSE(CubemapGPUBlend(a, b, 0.5F, a));
    AddShader("Hidden/CubeCopy");
    EXPECT_EQ(-1, CubemapGPUConvolution(a, b, true, 63, 1, 0xFFFFFFFFu, true));  // no blur shader
    AddShader("Hidden/CubeBlur");
    EXPECT_EQ(-1, CubemapGPUConvolution(nullptr, b, true, 63, 1, 0xFFFFFFFFu, true));
    EXPECT_EQ(-1, CubemapGPUConvolution(a, nullptr, true, 63, 1, 0xFFFFFFFFu, true));
    EXPECT_TRUE(device.quads.empty());
    EXPECT_EQ(0, device.GetCallCount(RecordingGfxDevice::kBeginFrame));
    EXPECT_NE(0, a->GetFilterMode());  // the filter modes are left alone

    RenderTexture* one = MakeCube(1);
    RenderTexture* oneTemporary = MakeCube(1);
    EXPECT_EQ(0, CubemapGPUConvolution(one, oneTemporary, true, 63, 1, 0xFFFFFFFFu, true));
    EXPECT_TRUE(device.quads.empty());
    // Outside a frame, one is begun and ended.
    EXPECT_EQ(1, device.GetCallCount(RecordingGfxDevice::kBeginFrame));
    EXPECT_EQ(1, device.GetCallCount(RecordingGfxDevice::kEndFrame));
}
