// The same frames on the OpenGL ES device directly, through a threaded client
// whose worker thread owns the device, and through a client without a
// thread: the pixels read back must be equal byte for byte.
#include "Runtime/Camera/CameraFrameGLESTestFixture.h"

#include <functional>

#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Graphics/Mesh/SpriteRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/MaterialPixelsTestSupport.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
    class CameraFrameThreadedGLESTest : public CameraFrameGLESTest
    {
    protected:
        // Each path gets a fresh device and fixture of its own.
        void SetUp() override {}
        void TearDown() override {}

        // The scene built and drawn on each path; what it returns (its
        // frames' pixels, each `width` pixels square) compared with the
        // direct device's.
        void ExpectEqualPixelsOnEveryPath(const std::function<std::vector<unsigned char>()>& scene, int width = kSize)
        {
            std::vector<unsigned char> direct;
            for (DevicePath path : { kDirect, kThreadedClient, kClientWithoutThread })
            {
                m_Path = path;
                CameraFrameGLESTest::SetUp();
                std::vector<unsigned char> pixels;
                if (!HasFatalFailure())
                    pixels = scene();
                CameraFrameGLESTest::TearDown();
                ASSERT_FALSE(HasFatalFailure()) << "path " << path;
                if (path == kDirect)
                {
                    direct = pixels;
                    ASSERT_FALSE(direct.empty());
                    size_t white = 0;
                    for (unsigned char value : direct)
                        white += value == 255 ? 1 : 0;
                    ASSERT_LT(white, direct.size()) << "the scene drew nothing";
                    continue;
                }
                ASSERT_EQ(direct.size(), pixels.size()) << "path " << path;
                size_t differing = 0, first = 0;
                for (size_t i = direct.size(); i-- > 0;)
                    if (direct[i] != pixels[i])
                    {
                        ++differing;
                        first = i;
                    }
                const size_t frameBytes = (size_t)width * width * 4, inFrame = first % frameBytes;
                EXPECT_EQ(0u, differing) << "path " << path << ": first differing byte " << first << " (frame " << first / frameBytes
                                         << ", pixel " << inFrame / 4 % width << ", " << inFrame / 4 / width << ") is " << (int)pixels[first]
                                         << ", directly " << (int)direct[first];
            }
        }
        static void Append(std::vector<unsigned char>& all, const std::vector<unsigned char>& frame) { all.insert(all.end(), frame.begin(), frame.end()); }
    };

    class MaterialPixelsOnEveryPath : public CameraFrameThreadedGLESTest, public ::testing::WithParamInterface<MaterialPixelsRow>
    {
    };
}

TEST_F(CameraFrameThreadedGLESTest, ClearsAndAQuad_PerspectiveThenOrthographic)
{
    ExpectEqualPixelsOnEveryPath([this] {
        Camera& camera = MakeCamera("Eye", Camera::kSolidColor, ColorRGBAf(0, 0, 1, 1));
        MakeQuad("Quad", Vector3f(0.2F, 0.1F, 5), 1.0F, Unlit(ColorRGBAf(1, 0, 0, 1)));
        RenderFrame();
        std::vector<unsigned char> all = CapturePixels();
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(1.0F);
        RenderFrame();
        Append(all, CapturePixels());
        return all;
    });
}

TEST_F(CameraFrameThreadedGLESTest, AViewportAndADepthOnlyClearOfALaterCamera)
{
    ExpectEqualPixelsOnEveryPath([this] {
        Camera& half = MakeCamera("Half", Camera::kSolidColor, ColorRGBAf(0, 0, 1, 1));
        half.SetNormalizedViewportRect(Rectf(0.0F, 0.0F, 0.5F, 1.0F));
        RenderFrame();
        std::vector<unsigned char> all = CapturePixels();
        half.SetEnabled(false);
        MakeDepthOnlyClearScene();
        RenderFrame();
        Append(all, CapturePixels());
        return all;
    });
}

TEST_F(CameraFrameThreadedGLESTest, AnOffScreenCamerasTextureShownInTheSameFrame)
{
    ExpectEqualPixelsOnEveryPath([this] {
        MakeOffScreenTextureScene();
        RenderFrame();
        return CapturePixels();
    });
}

TEST_F(CameraFrameThreadedGLESTest, AnInvertingFilterAndATransparentQuad)
{
    ExpectEqualPixelsOnEveryPath([this] {
        MakeInvertingFilterScene();
        RenderFrame();
        return CapturePixels();
    });
}

// Vertex-coloured triangles written into dynamic-VBO chunks after a camera's
// frame: one chunk drawn whole, one indexed chunk drawn in part.
TEST_F(CameraFrameThreadedGLESTest, DynamicVBOChunksAfterACameraFrame)
{
    ExpectEqualPixelsOnEveryPath([this] {
        MakeCamera("Eye", Camera::kSolidColor, ColorRGBAf(0.2F, 0.2F, 0.2F, 1), 0.0F, 1.0F);
        MakeQuad("Quad", Vector3f(0, 0, 5), 0.5F, Unlit(ColorRGBAf(0, 0, 1, 1)));
        RenderFrame();
        GfxDevice& device = GetGfxDevice();
        device.SetViewport(RectT<int>(0, 0, kSize, kSize));
        device.SetProjectionMatrix(Matrix4x4f());
        device.SetViewMatrix(Matrix4x4f());
        device.SetWorldMatrix(Matrix4x4f());
        const ChannelAssigns& channels = ApplyPass(VertexColorShaderText("Test/VertexColor"));
        VertexChannelsInfo info;
        info.channels[kShaderChannelVertex] = { 0, 0, kChannelFormatFloat, 3 };
        info.channels[kShaderChannelColor] = { 0, 12, kChannelFormatColor, 4 };
        VertexDeclaration* declaration = device.GetVertexDeclaration(info);
        struct Vertex { float x, y, z; uint32_t color; };
        DynamicVBO& vbo = device.GetDynamicVBO();
        DynamicVBOChunkHandle whole;
        EXPECT_TRUE(vbo.GetChunk(sizeof(Vertex), 3, 0, kPrimitiveTriangles, &whole));
        if (whole.vbPtr != nullptr)
        {
            const Vertex vertices[3] = { { -0.9F, -0.9F, 0, 0xFF0000FFu }, { 0.1F, -0.9F, 0, 0xFF00FF00u }, { -0.9F, 0.3F, 0, 0xFFFF0000u } };
            memcpy(whole.vbPtr, vertices, sizeof(vertices));
        }
        vbo.ReleaseChunk(whole, 3, 0);
        vbo.DrawChunk(whole, channels, (1u << kShaderChannelVertex) | (1u << kShaderChannelColor), declaration);
        DynamicVBOChunkHandle indexed;
        EXPECT_TRUE(vbo.GetChunk(sizeof(Vertex), 4, 6, kPrimitiveTriangles, &indexed));
        if (indexed.vbPtr != nullptr && indexed.ibPtr != nullptr)
        {
            const Vertex vertices[4] = { { 0.2F, 0.2F, 0, 0xFF00FFFFu }, { 0.9F, 0.2F, 0, 0xFF00FFFFu }, { 0.9F, 0.9F, 0, 0xFFFFFFFFu }, { 0.2F, 0.9F, 0, 0xFF808080u } };
            const uint16_t indices[6] = { 0, 1, 2, 0, 2, 3 };
            memcpy(indexed.vbPtr, vertices, sizeof(vertices));
            memcpy(indexed.ibPtr, indices, sizeof(indices));
        }
        vbo.ReleaseChunk(indexed, 4, 6);
        DynamicVBO::DrawParams firstTriangle;
        firstTriangle.stride = sizeof(Vertex);
        firstTriangle.vertexCount = 4;
        firstTriangle.indexCount = 3;
        vbo.DrawChunk(indexed, channels, (1u << kShaderChannelVertex) | (1u << kShaderChannelColor), declaration, &firstTriangle);
        return CapturePixels();
    });
}

// Sprites of a 2 x 2 texture after a camera's frame: three batched by
// geometry jobs into one chunk, and one drawn alone through its own chunk.
TEST_F(CameraFrameThreadedGLESTest, SpritesBatchedByGeometryJobsAndOneAlone)
{
    ExpectEqualPixelsOnEveryPath([this] {
        MakeCamera("Eye", Camera::kSolidColor, ColorRGBAf(0.1F, 0.1F, 0.1F, 1), 0.0F, 1.0F);
        RenderFrame();
        GfxDevice& device = GetGfxDevice();
        device.SetViewport(RectT<int>(0, 0, kSize, kSize));
        Matrix4x4f projection;
        projection.SetOrtho(-kSize / 2.0F, kSize / 2.0F, -kSize / 2.0F, kSize / 2.0F, -10.0F, 10.0F);
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(Matrix4x4f());
        Texture2D* texture = Track(CreateObjectFromCode<Texture2D>());
        EXPECT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 1, 0));
        const ColorRGBAf texels[4] = { ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 1), ColorRGBAf(0, 0, 1, 1), ColorRGBAf(1, 1, 1, 1) };
        for (int i = 0; i < 4; ++i)
            texture->SetPixel(0, i % 2, i / 2, texels[i]);
        texture->SetFilterMode(0);
        texture->Apply(false, false);
        Material* material = MakeMaterial(SourceFile("Tools/BuiltinResources/Shaders/Sprites-Default.shader"));
        material->SetTexture(FastPropertyName("_MainTex"), texture);
        Sprite* sprite = Track(CreateObjectFromCode<Sprite>());
        sprite->Initialize(texture, Rectf(0, 0, 2, 2), Vector2f(0.5F, 0.5F), 0.125F, 0, kSpriteMeshTypeFullRect, Vector4f(), false, nullptr);
        sprite->AwakeFromLoad(kDefaultAwakeFromLoad);
        const Vector3f places[4] = { Vector3f(-16, 16, 0), Vector3f(16, 16, 0), Vector3f(0, -16, 0), Vector3f(-20, -20, 0) };
        std::vector<SpriteRenderer*> renderers;
        std::vector<BatchInstanceData> entries;
        for (int i = 0; i < 4; ++i)
        {
            SpriteRenderer* renderer =
                Track(static_cast<SpriteRenderer*>(Object::Produce(SpriteRenderer::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
            Object::AllocateAndAssignInstanceID(renderer);
            renderer->SetSprite(sprite);
            renderer->SetFlipX(i == 1);
            renderer->SetColor(i == 2 ? ColorRGBAf(1, 0, 1, 1) : ColorRGBAf(1, 1, 1, 1));
            renderers.push_back(renderer);
            BatchInstanceData entry;
            entry.xform.SetTranslate(places[i]);
            entry.renderer = renderer;
            entry.nodeIndex = BatchInstanceData::kNoNode;
            entry.subsetIndex = 0;
            entry.xformType = 0;
            entries.push_back(entry);
        }
        const ChannelAssigns* channels = material->SetPassSlow(0, GetSharedPassContext(), material->GetShader()->GetActiveSubShaderIndex());
        EXPECT_NE(nullptr, channels);
        if (channels == nullptr)
            return std::vector<unsigned char>();
        RenderMultipleMeshData data = { entries.data(), 3, true };
        renderers[0]->RenderMultiple(data, *channels);
        device.SetWorldMatrix(entries[3].xform);
        renderers[3]->Render(0, *channels);
        return CapturePixels();
    });
}

// The material pixel rows (MaterialPixelsTestSupport.h) with every frame each
// reads back; the rows check their colours on every path as well.
TEST_P(MaterialPixelsOnEveryPath, EveryFrameOfTheRow)
{
    ExpectEqualPixelsOnEveryPath(
        [this] {
            MaterialPixelsScene scene;
            scene.Begin();
            (scene.*GetParam().draw)();
            scene.Release();
            std::vector<unsigned char> all;
            for (const std::vector<unsigned char>& frame : scene.frames)
                Append(all, frame);
            return all;
        },
        MaterialPixelsScene::kSize);
}

INSTANTIATE_TEST_SUITE_P(Rows, MaterialPixelsOnEveryPath, ::testing::ValuesIn(kMaterialPixelsRows), MaterialPixelsRowName);

// A display list recorded once in the upper left quarter, which plays it in
// blue, then called in one frame with two sheets of the recorded layout: red
// in the lower left quarter, green in the upper right. On the device directly,
// the calls the list stands for.
TEST_F(CameraFrameThreadedGLESTest, DisplayListCalledWithTwoSheetsInOneFrame_ShowsBothColours)
{
    ExpectEqualPixelsOnEveryPath(
        [this] {
            MaterialPixelsScene scene;
            scene.Begin();
            // _Color is no property of the shader: the pass takes it from the
            // global sheet, which a call's sheet stands in for.
            Material* material = scene.MaterialFor(
                scene.Load("Shader \"Test/GlobalColor\" { SubShader { " +
                           MaterialPixelsScene::FixturePass("ZTest Always ZWrite Off Cull Off",
                                                            "uniform lowp vec4 _Color;\nvoid main() { gl_FragData[0] = _Color; }") +
                           " } }"));
            const MaterialPixelsScene::Quad quad = scene.MakeQuad();
            const FastPropertyName colour("_Color");
            ShaderPropertySheet& global = GetSharedPassContext().m_GlobalProperties;
            ShaderPropertySheet saved(kMemShader), red(kMemShader), green(kMemShader);
            saved.CopyFrom(global);
            global.SetVector(colour, Vector4f(0, 0, 1, 1));
            red.CopyFrom(global);
            red.SetVector(colour, Vector4f(1, 0, 0, 1));
            green.CopyFrom(global);
            green.SetVector(colour, Vector4f(0, 1, 0, 1));

            // The programs and states made before the recording, which would
            // otherwise make it one-shot.
            scene.DrawQuad(material, 0, quad);
            scene.Clear(0, 0, 0);
            GfxDevice& device = GetGfxDevice();
            const auto quarter = [&device](float x, float y) {
                Matrix4x4f world(Matrix4x4f::kIdentity);
                world.m_Data[0] = world.m_Data[5] = 0.5F;
                world.m_Data[12] = x;
                world.m_Data[13] = y;
                device.SetWorldMatrix(world);
            };
            quarter(-0.5F, 0.5F);
            GfxDisplayList* list = nullptr;
            if (m_Client != nullptr)
            {
                EXPECT_TRUE(m_Client->BeginRecording());
                scene.DrawQuad(material, 0, quad);
                EXPECT_TRUE(m_Client->EndRecording(&list, global));
                EXPECT_NE(nullptr, list);
            }
            else
                scene.DrawQuad(material, 0, quad);
            const auto callWith = [&](const ShaderPropertySheet& sheet) {
                if (m_Client == nullptr)
                {
                    global.CopyFrom(sheet);
                    scene.DrawQuad(material, 0, quad);
                }
                else if (list != nullptr)
                    list->Call(sheet);
            };
            quarter(-0.5F, -0.5F);
            callWith(red);
            quarter(0.5F, 0.5F);
            callWith(green);
            const std::vector<unsigned char> pixels = scene.Pixels();
            if (list != nullptr)
                list->Release(kMemGfxDevice);
            global.CopyFrom(saved);
            scene.Release();
            MaterialPixelsScene::ExpectNear({ 0, 0, 255 }, MaterialPixelsScene::Rgb(pixels, 8, 24), "upper left: the recording's blue");
            MaterialPixelsScene::ExpectNear({ 255, 0, 0 }, MaterialPixelsScene::Rgb(pixels, 8, 8), "lower left: the first call's red");
            MaterialPixelsScene::ExpectNear({ 0, 255, 0 }, MaterialPixelsScene::Rgb(pixels, 24, 24), "upper right: the second call's green");
            MaterialPixelsScene::ExpectNear({ 0, 0, 0 }, MaterialPixelsScene::Rgb(pixels, 24, 8), "lower right: untouched");
            return pixels;
        },
        MaterialPixelsScene::kSize);
}
