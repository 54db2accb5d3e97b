#pragma once
// The material pixel rows (test code only): materials drawing with the
// project's shaders, and small shaders of their own, as a quad over a
// 32 x 32 viewport set up with SetPassSlow, each row a scene with the colours
// it must show. Every call goes to the current device (GetGfxDevice()), so
// the rows run on the OpenGL ES device directly or through a client device
// over it; every readback is kept in `frames`, for the tests that compare a
// row's frames across devices. The device must be in a frame whose back
// buffer is at least 32 x 32.
#include "Runtime/Graphics/RenderersGLESTestFixture.h"

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <lz4hc.h>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"

class MaterialPixelsScene
{
public:
    static const int kSize = 32;

    struct Vertex
    {
        float x, y, z;
        uint8_t r, g, b, a;
        float u, v;
    };
    // A quad over the viewport, as the rows draw it.
    struct Quad
    {
        GfxBuffer* vertices = nullptr;
        GfxBuffer* indices = nullptr;
    };

    // The viewport over the rows' corner, no scissor, identity matrices.
    void Begin()
    {
        GfxDevice& device = GetGfxDevice();
        device.SetViewport(RectT<int>(0, 0, kSize, kSize));
        device.DisableScissor();
        device.SetProjectionMatrix(Matrix4x4f(Matrix4x4f::kIdentity));
        device.SetViewMatrix(Matrix4x4f(Matrix4x4f::kIdentity));
        device.SetWorldMatrix(Matrix4x4f(Matrix4x4f::kIdentity));
    }
    // What the rows made, gone from the current device: before it is.
    void Release()
    {
        for (size_t i = m_Objects.size(); i-- > 0;)
            if (Object* object = Object::IDToPointer(m_Objects[i]))
                DestroySingleObject(object);
        m_Objects.clear();
        for (GfxBuffer* buffer : m_Buffers)
            GetGfxDevice().DeleteBuffer(buffer);
        m_Buffers.clear();
    }

    // A pass of the given state whose vertex program holds both stages.
    static std::string FixturePass(const std::string& state, const std::string& fragment, const std::string& keywords = "")
    {
        return "Pass { " + state + " Program \"vp\" { SubProgram \"gles gles3 \" { " + keywords +
               " \"#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
               "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
               "#ifdef FRAGMENT\nprecision mediump float;\n" + fragment + "\n#endif\n\" } }"
               " Program \"fp\" { SubProgram \"gles gles3 \" { " + keywords + " \"\" } } }";
    }

    template<class T>
    T* Track(T* object)
    {
        m_Objects.push_back(object->GetInstanceID());
        return object;
    }

    // The shader as the player reads it: built, stored and loaded. A program
    // type for the first entry stands in a type the device cannot run.
    Shader* Load(const std::string& source, int programTypeOfFirstEntry = 0, const std::vector<PPtr<Shader> >& dependencies = {})
    {
        BuiltShaderSource built;
        EXPECT_TRUE(BuildShaderSource(source, built)) << built.error;
        if (programTypeOfFirstEntry != 0 && built.blob.size() >= 16)
        {
            uint32_t offset;
            std::memcpy(&offset, built.blob.data() + 4, 4);
            const uint32_t type = (uint32_t)programTypeOfFirstEntry;
            std::memcpy(built.blob.data() + offset + 4, &type, 4);
            built.compressedBlob.resize((size_t)LZ4_compressBound((int)built.blob.size()));
            built.compressedBlob.resize((size_t)LZ4_compress_HC((const char*)built.blob.data(), (char*)built.compressedBlob.data(),
                                                                (int)built.blob.size(), (int)built.compressedBlob.size(), 9));
        }
        ShaderAssetLayout layout(built, built.name);
        layout.m_Dependencies = dependencies;
        Shader* shader = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
        EXPECT_TRUE(ReadStoredLayoutInto(*shader, layout));
        shader->AwakeFromLoad(kDidLoadFromDisk);
        return shader;
    }
    Shader* LoadFile(const std::string& relative) { return Load(ReadSourceFile(relative)); }
    Zuvev::Material* MaterialFor(Shader* shader) { return Track(Zuvev::Material::CreateMaterial(shader, 0)); }

    Texture2D* MakeTexture(int width, int height, const std::vector<ColorRGBAf>& texels)
    {
        Texture2D* texture = Track(CreateObjectFromCode<Texture2D>());
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, 1, 0));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                texture->SetPixel(0, x, y, texels[(size_t)(y * width + x)]);
        texture->SetFilterMode(0);
        texture->Apply(false, false);
        return texture;
    }

    // A quad over the viewport at depth z (clip space), in buffers of its own.
    Quad MakeQuad(float z = 0.0F, ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255))
    {
        const Vertex vertices[4] = {
            { -1, -1, z, color.r, color.g, color.b, color.a, 0, 0 },
            { 1, -1, z, color.r, color.g, color.b, color.a, 1, 0 },
            { 1, 1, z, color.r, color.g, color.b, color.a, 1, 1 },
            { -1, 1, z, color.r, color.g, color.b, color.a, 0, 1 },
        };
        const uint16_t indices[6] = { 0, 2, 1, 0, 3, 2 };  // clockwise: the front face
        return { Buffer(false, vertices, sizeof(vertices)), Buffer(true, indices, sizeof(indices)) };
    }
    // Pass `pass` of the material's shader, then the quad.
    void DrawQuad(Zuvev::Material* material, int pass, const Quad& quad)
    {
        const ChannelAssigns* channels = material->SetPassSlow(pass, GetSharedPassContext(), material->GetShader()->GetActiveSubShaderIndex());
        ASSERT_NE(nullptr, channels) << material->GetShader()->GetName();
        GfxDevice& device = GetGfxDevice();
        VertexChannelsInfo layout;
        layout.channels[kShaderChannelVertex].dimension = 3;
        layout.channels[kShaderChannelColor].offset = 12;
        layout.channels[kShaderChannelColor].format = kChannelFormatColor;
        layout.channels[kShaderChannelColor].dimension = 1;
        layout.channels[kShaderChannelTexCoord0].offset = 16;
        layout.channels[kShaderChannelTexCoord0].dimension = 2;
        VertexStreamSource stream;
        stream.buffer = quad.vertices;
        stream.stride = sizeof(Vertex);
        DrawBuffersRange range;
        range.firstIndexByte = 0;
        range.indexCount = 6;
        range.vertexCount = 4;
        device.DrawBuffers(quad.indices, &stream, 1, &range, 1, device.GetVertexDeclaration(layout), *channels);
    }
    void Draw(Zuvev::Material* material, int pass, float z = 0.0F, ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255))
    {
        DrawQuad(material, pass, MakeQuad(z, color));
    }
    void Clear(float r, float g, float b, float depth = 1.0F) { GetGfxDevice().Clear(7, ColorRGBAf(r, g, b, 1), depth, 0); }

    // The viewport's pixels, RGBA rows from the bottom, read back through the
    // current device; kept in `frames`.
    std::vector<unsigned char> Pixels()
    {
        std::vector<unsigned char> pixels((size_t)kSize * kSize * 4, 0);
        GfxDevice& device = GetGfxDevice();
        device.FinishRendering();
        EXPECT_TRUE(device.CaptureScreenshot(0, 0, kSize, kSize, pixels.data()));
        frames.push_back(pixels);
        return pixels;
    }
    static std::vector<int> At(const std::vector<unsigned char>& pixels, int x, int y)
    {
        const unsigned char* p = &pixels[(size_t)(y * kSize + x) * 4];
        return { p[0], p[1], p[2], p[3] };
    }
    static std::vector<int> Rgb(const std::vector<unsigned char>& pixels, int x, int y)
    {
        const std::vector<int> p = At(pixels, x, y);
        return { p[0], p[1], p[2] };
    }
    static void ExpectNear(const std::vector<int>& expected, const std::vector<int>& actual, const std::string& what)
    {
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(expected[i], actual[i], 1) << what << " channel " << i;
    }
    // Every pixel one colour.
    void ExpectAll(const std::vector<int>& expected, const std::string& what)
    {
        const std::vector<unsigned char> pixels = Pixels();
        for (int y = 0; y < kSize; y += 7)
            for (int x = 0; x < kSize; x += 7)
                ExpectNear(expected, At(pixels, x, y), what + " at " + std::to_string(x) + "," + std::to_string(y));
    }

    // The rows.
    void ProjectShaders_DrawTheirColours()
    {
        Zuvev::Material* error = MaterialFor(LoadFile("Tools/BuiltinResources/Shaders/Internal-ErrorShader.shader"));
        Clear(0, 0, 0);
        Draw(error, 0);
        ExpectAll({ 255, 0, 255, 255 }, "error shader");

        Zuvev::Material* unlit = MaterialFor(LoadFile("Content/Shaders/Unlit-Color.shader"));
        unlit->SetColor(DadedoRoz::FastPropertyName("_Color"), ColorRGBAf(0.2F, 0.4F, 0.6F, 1.0F));
        Clear(0, 0, 0);
        Draw(unlit, 0);
        ExpectAll({ 51, 102, 153, 255 }, "Unlit/Color");

        Zuvev::Material* blit = MaterialFor(LoadFile("Tools/BuiltinResources/Shaders/Internal-BlitCopy.shader"));
        blit->SetTexture(DadedoRoz::FastPropertyName("_MainTex"), MakeTexture(1, 1, { ColorRGBAf(1, 0, 0, 1) }));
        Clear(0, 0, 1);
        Draw(blit, 0);
        ExpectAll({ 255, 0, 0, 255 }, "Hidden/BlitCopy");
    }

    void SpritesDefault_MultipliesTexelsByVertexAlphaOverBlack()
    {
        Zuvev::Material* sprite = MaterialFor(LoadFile("Tools/BuiltinResources/Shaders/Sprites-Default.shader"));
        sprite->SetTexture(DadedoRoz::FastPropertyName("_MainTex"),
                           MakeTexture(2, 2, { ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 1), ColorRGBAf(0, 0, 1, 1), ColorRGBAf(1, 1, 1, 1) }));
        Clear(0, 0, 0);
        Draw(sprite, 0, 0.0F, ColorRGBA32(255, 255, 255, 128));
        const std::vector<unsigned char> pixels = Pixels();
        // Rows from the bottom: texel row 0 is red, green; row 1 blue, white.
        ExpectNear({ 128, 0, 0 }, Rgb(pixels, 8, 8), "red quarter");
        ExpectNear({ 0, 128, 0 }, Rgb(pixels, 24, 8), "green quarter");
        ExpectNear({ 0, 0, 128 }, Rgb(pixels, 8, 24), "blue quarter");
        ExpectNear({ 128, 128, 128 }, Rgb(pixels, 24, 24), "white quarter");
    }

    void GameGradient_BlendsTopToBottomAlongV()
    {
        Zuvev::Material* gradient = MaterialFor(LoadFile("Content/Shaders/Gradient.shader"));
        gradient->SetColor(DadedoRoz::FastPropertyName("_TopColor"), ColorRGBAf(1, 0, 0, 1));
        gradient->SetColor(DadedoRoz::FastPropertyName("_BottomColor"), ColorRGBAf(0, 0, 1, 1));
        Clear(0, 0, 0);
        Draw(gradient, 0);
        const std::vector<unsigned char> pixels = Pixels();
        for (int y = 0; y < kSize; ++y)
        {
            const int red = (int)std::lround(255.0 * (y + 0.5) / kSize);
            ExpectNear({ red, 0, 255 - red }, Rgb(pixels, 16, y), "row " + std::to_string(y));
        }
    }

    void InternalClear_WritesColourOrDepthByPass()
    {
        Zuvev::Material* clear = MaterialFor(LoadFile("Tools/BuiltinResources/Shaders/Internal-Clear.shader"));
        Zuvev::Material* later = MaterialFor(LoadFile("Content/Shaders/Unlit-Color.shader"));
        later->SetColor(DadedoRoz::FastPropertyName("_Color"), ColorRGBAf(0, 1, 0, 1));
        const float kDepthOne = 1.0F, kDepthPointSix = 0.2F;  // clip z of window depths 1 and 0.6

        // Pass 1: the vertex colour, the depth kept (0.5), so a quad at 0.6 fails.
        Clear(0, 0, 1, 0.5F);
        Draw(clear, 1, kDepthOne, ColorRGBA32(255, 0, 0, 255));
        ExpectAll({ 255, 0, 0, 255 }, "pass 1 colour");
        Draw(later, 0, kDepthPointSix);
        ExpectAll({ 255, 0, 0, 255 }, "pass 1 kept the depth");

        // Pass 2: the colour kept, the depth 1, so a quad at 0.6 passes.
        Clear(0, 0, 1, 0.5F);
        Draw(clear, 2, kDepthOne, ColorRGBA32(255, 0, 0, 255));
        ExpectAll({ 0, 0, 255, 255 }, "pass 2 colour");
        Draw(later, 0, kDepthPointSix);
        ExpectAll({ 0, 255, 0, 255 }, "pass 2 wrote depth 1");
    }

    void BlendFactorsFromProperties_OneStateObjectPerKey()
    {
        const std::string source = "Shader \"Test/Blend\" { Properties { _SrcBlend (\"Src\", Float) = 1 _DstBlend (\"Dst\", Float) = 0 }"
                                   " SubShader { " +
                                   FixturePass("Blend [_SrcBlend] [_DstBlend] ZTest Always ZWrite Off Cull Off",
                                               "void main() { gl_FragData[0] = vec4(1.0, 0.0, 0.0, 0.5); }") +
                                   " } }";
        Shader* shader = Load(source);
        ASSERT_TRUE(shader->IsSupported());
        Zuvev::Material* material = MaterialFor(shader);
        const DadedoRoz::ShaderState& block = shader->GetShader()->GetActiveSubShader().GetPass(0)->GetState();
        struct Case { float src, dst; std::vector<int> expected; } cases[] = {
            { 5, 10, { 128, 0, 128 } },
            { 1, 1, { 255, 0, 255 } },
            { 5, 10, { 128, 0, 128 } },
        };
        size_t statesBeforeRepeat = 0;
        for (const Case& c : cases)
        {
            if (&c == &cases[2])
                statesBeforeRepeat = block.GetDeviceStates().size();
            material->SetFloat(DadedoRoz::FastPropertyName("_SrcBlend"), c.src);
            material->SetFloat(DadedoRoz::FastPropertyName("_DstBlend"), c.dst);
            Clear(0, 0, 1);
            Draw(material, 0);
            ExpectNear(c.expected, Rgb(Pixels(), 16, 16), "factors " + std::to_string((int)c.src) + ", " + std::to_string((int)c.dst));
        }
        EXPECT_EQ(statesBeforeRepeat, block.GetDeviceStates().size()) << "a key seen before makes no new states";
        for (size_t i = 0; i < block.GetDeviceStates().size(); ++i)
            for (size_t j = 0; j < i; ++j)
                EXPECT_NE(block.GetDeviceStates()[i].key, block.GetDeviceStates()[j].key) << "one set of states per key";
    }

    void KeywordVariants_FollowTheMaterialAndThePassContext()
    {
        const std::string vertex = "#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
                                   "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n";
        const std::string fragment = "#ifdef FRAGMENT\nprecision mediump float;\nvoid main() { gl_FragData[0] = ";
        const std::string source =
            "Shader \"Test/Keywords\" { SubShader { Pass { Program \"vp\" {"
            " SubProgram \"gles gles3 \" { \"" + vertex + fragment + "vec4(0.0, 1.0, 0.0, 1.0); }\n#endif\n\" }"
            " SubProgram \"gles gles3 \" { Keywords { \"RED_ON\" } \"" + vertex + fragment + "vec4(1.0, 0.0, 0.0, 1.0); }\n#endif\n\" } }"
            " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } SubProgram \"gles gles3 \" { Keywords { \"RED_ON\" } \"\" } } } } }";
        Shader* shader = Load(source);
        ASSERT_TRUE(shader->IsSupported());
        Zuvev::Material* material = MaterialFor(shader);

        Clear(0, 0, 0);
        Draw(material, 0);
        ExpectAll({ 0, 255, 0, 255 }, "no keyword");
        material->EnableKeyword("RED_ON");
        Draw(material, 0);
        ExpectAll({ 255, 0, 0, 255 }, "the material's keyword");
        material->DisableKeyword("RED_ON");
        Draw(material, 0);
        ExpectAll({ 0, 255, 0, 255 }, "switched off");

        ShaderPassContext& context = GetSharedPassContext();
        const ShaderKeywordSet saved = context.m_Keywords;
        context.m_Keywords.Enable(keywords::Create("RED_ON"));
        Draw(material, 0);
        context.m_Keywords = saved;
        ExpectAll({ 255, 0, 0, 255 }, "the context's keyword");
    }

    void ProgramTheDeviceCannotRun_DrawsTheFallback()
    {
        Shader* unlit = LoadFile("Content/Shaders/Unlit-Color.shader");
        ASSERT_TRUE(unlit->IsSupported());
        const std::string source = "Shader \"Test/NeedsMore\" { Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) } SubShader { " +
                                   FixturePass("", "void main() { gl_FragData[0] = vec4(1.0, 1.0, 1.0, 1.0); }") +
                                   " } Fallback \"Unlit/Color\" }";
        // A stored shader finds its fallback among its dependencies.
        Shader* shader = Load(source, 9, { PPtr<Shader>(unlit) });
        Zuvev::Material* material = MaterialFor(shader);
        material->SetColor(DadedoRoz::FastPropertyName("_Color"), ColorRGBAf(0.2F, 0.4F, 0.6F, 1.0F));
        Clear(0, 0, 0);
        Draw(material, 0);
        ExpectAll({ 51, 102, 153, 255 }, "the fallback's colour");
    }

    // Every readback of the rows so far, in order.
    std::vector<std::vector<unsigned char> > frames;

private:
    GfxBuffer* Buffer(bool index, const void* data, size_t size)
    {
        GfxDevice& device = GetGfxDevice();
        GfxBuffer* buffer = index ? device.CreateIndexBuffer() : device.CreateVertexBuffer();
        device.UpdateBuffer(buffer, kGfxBufferModeImmutable, kGfxBufferLabelDefault, size, data, 0);
        m_Buffers.push_back(buffer);
        return buffer;
    }

    std::vector<GfxBuffer*> m_Buffers;
    std::vector<int> m_Objects;
};

// One row: its name (a test name) and the scene.
struct MaterialPixelsRow
{
    const char* name;
    void (MaterialPixelsScene::*draw)();
};

#define MATERIAL_PIXELS_ROW(name) { #name, &MaterialPixelsScene::name }
inline const MaterialPixelsRow kMaterialPixelsRows[] = {
    MATERIAL_PIXELS_ROW(ProjectShaders_DrawTheirColours),
    MATERIAL_PIXELS_ROW(SpritesDefault_MultipliesTexelsByVertexAlphaOverBlack),
    MATERIAL_PIXELS_ROW(GameGradient_BlendsTopToBottomAlongV),
    MATERIAL_PIXELS_ROW(InternalClear_WritesColourOrDepthByPass),
    MATERIAL_PIXELS_ROW(BlendFactorsFromProperties_OneStateObjectPerKey),
    MATERIAL_PIXELS_ROW(KeywordVariants_FollowTheMaterialAndThePassContext),
    MATERIAL_PIXELS_ROW(ProgramTheDeviceCannotRun_DrawsTheFallback),
};
#undef MATERIAL_PIXELS_ROW

inline void PrintTo(const MaterialPixelsRow& row, std::ostream* out) { *out << row.name; }
inline std::string MaterialPixelsRowName(const ::testing::TestParamInfo<MaterialPixelsRow>& info) { return info.param.name; }
