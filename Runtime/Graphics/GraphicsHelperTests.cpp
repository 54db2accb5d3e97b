#include "Runtime/Graphics/GraphicsHelper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/ScreenClearShaderTestSupport.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GpuPrograms/SubProgram.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/Pass.h"
#include "Runtime/Shaders/ShaderImpl/SubShader.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
    // Records the immediate-mode quad with the state it was drawn in, and
    // the vertex program of the pass applied last.
    class QuadRecordingDevice : public RecordingGfxDevice
    {
    public:
        struct Vertex
        {
            float x, y, z, u, v;
        };

        void ImmediateBegin(GfxPrimitiveType type, const ChannelAssigns*) override
        {
            ++begins;
            topology = type;
            vertices.clear();
            projectionInQuad = GetProjectionMatrix();
            viewInQuad = GetViewMatrix();
            wireframeInQuad = GetWireframe();
        }
        void ImmediateColor(float r, float g, float b, float a) override { color = ColorRGBAf(r, g, b, a); }
        void ImmediateTexCoordAll(float x, float y, float) override
        {
            u = x;
            v = y;
        }
        void ImmediateVertex(float x, float y, float z) override { vertices.push_back(Vertex{x, y, z, u, v}); }
        void ImmediateEnd() override { ++ends; }
        void SetShadersThreadable(GpuProgram** programs, const GpuProgramParameters** params, const unsigned char* const* values) override
        {
            RecordingGfxDevice::SetShadersThreadable(programs, params, values);
            vertexProgram = programs[kShaderVertex];
        }

        int begins = 0, ends = 0;
        GfxPrimitiveType topology = kPrimitiveTriangles;
        ColorRGBAf color = ColorRGBAf(0, 0, 0, 0);
        float u = 0, v = 0;
        std::vector<Vertex> vertices;
        Matrix4x4f projectionInQuad, viewInQuad;
        bool wireframeInQuad = true;
        GpuProgram* vertexProgram = nullptr;
    };

    // A clear shader of passCount passes, each with a vertex program of its own.
    std::string ClearShaderText(int passCount)
    {
        std::string text = "Shader \"Hidden/InternalClear\" { SubShader {";
        for (int i = 0; i < passCount; ++i)
            text += " Pass { Program \"vp\" { SubProgram \"gles gles3 \" { \"void main() { } // " + std::to_string(i) +
                    "\" } } Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } }";
        return text + " } }";
    }

    // The recording device over a 64 x 32 surface. InstallClearShader makes
    // the built-in screen clear shader for the rest of the test.
    class GraphicsHelperTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            EnsureAllClassesRegistered();
            DadedoRoz::InitDadedoRoz();
            device.SetTestPrograms(true);
            SetGfxDevice(&device);
            savedCaps = GetGraphicsCaps();
            GetGraphicsCaps().hasNonFullscreenClear = false;
            surface.width = 64;
            surface.height = 32;
            device.SetActiveColorSurface(RenderSurfaceHandle(&surface));
        }
        void TearDown() override
        {
            clearShader.reset();
            GetGraphicsCaps() = savedCaps;
            SetGfxDevice(nullptr);
        }
        // With passCount 0 the resources are registered without the shader.
        Shader* InstallClearShader(int passCount)
        {
            clearShader.reset();
            clearShader.reset(new ScopedScreenClearShader(passCount > 0));
            if (passCount > 0)
                clearShader->Get()->SetScript(ClearShaderText(passCount));
            return clearShader->Get();
        }
        // The vertex program that applying the pass itself sets.
        GpuProgram* ProgramOfPass(Shader& shader, int passIndex)
        {
            device.vertexProgram = nullptr;
            shader.GetShader()->GetActiveSubShader().GetPass(passIndex)->ApplyPass(0, nullptr, context, &shader, passIndex);
            return device.vertexProgram;
        }

        QuadRecordingDevice device;
        GraphicsCaps savedCaps;
        RenderSurfaceBase surface = {};
        ShaderPassContext context;
        std::unique_ptr<ScopedScreenClearShader> clearShader;
    };
}

TEST_F(GraphicsHelperTest, Clear_OfTheWholeSurfaceClearsDirectly_ElseDrawsAQuad)
{
    InstallClearShader(8);
    const struct
    {
        RectT<int> viewport;
        bool deviceClearsPartialViewports;
        bool quad;
    } cases[] = {
        {RectT<int>(0, 0, 64, 32), false, false},
        {RectT<int>(1, 0, 64, 32), false, true},
        {RectT<int>(0, 1, 64, 32), false, true},
        {RectT<int>(0, 0, 63, 32), false, true},
        {RectT<int>(0, 0, 64, 31), false, true},
        {RectT<int>(1, 0, 63, 32), true, false},
    };
    for (const auto& c : cases)
    {
        GetGraphicsCaps().hasNonFullscreenClear = c.deviceClearsPartialViewports;
        device.SetViewport(c.viewport);
        device.ClearRecord();
        device.begins = 0;
        GraphicsHelper::Clear(3, ColorRGBAf(0.25F, 0.5F, 0.75F, 1.0F), 0.5F, 7, context);
        const std::vector<RecordingGfxDevice::Call> clears = device.GetCalls(RecordingGfxDevice::kClear);
        EXPECT_EQ(c.quad ? 0u : 1u, clears.size()) << c.viewport.x << " " << c.viewport.width;
        EXPECT_EQ(c.quad ? 1 : 0, device.begins) << c.viewport.x << " " << c.viewport.width;
        if (!clears.empty())
        {
            EXPECT_EQ(3.0, clears[0].args[0]);
            EXPECT_EQ(0.5, clears[0].args[5]) << "depth";
            EXPECT_EQ(7.0, clears[0].args[6]) << "stencil";
        }
    }
}

TEST_F(GraphicsHelperTest, ClearByDrawingQuad_DrawsTheViewportInTheColourThroughTheFlagsPass_AndRestoresTheState)
{
    Shader* shader = InstallClearShader(8);
    GpuProgram* passPrograms[8];
    for (int i = 0; i < 8; ++i)
    {
        passPrograms[i] = ProgramOfPass(*shader, i);
        ASSERT_NE(nullptr, passPrograms[i]);
        for (int j = 0; j < i; ++j)
            ASSERT_NE(passPrograms[j], passPrograms[i]) << "the passes must be told apart";
    }
    Matrix4x4f projection, view, world;
    projection.SetScale(Vector3f(2.0F, 2.0F, 2.0F));
    view.SetTranslate(Vector3f(0.0F, 0.0F, -5.0F));
    world.SetTranslate(Vector3f(3.0F, 0.0F, 0.0F));
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
    device.SetWireframe(true);

    GraphicsHelper::ClearByDrawingQuad(9, ColorRGBAf(0.25F, 0.5F, 0.75F, 1.0F), 1.0F, 0, context);

    EXPECT_EQ(passPrograms[1], device.vertexProgram) << "pass 9 & 7";
    ASSERT_EQ(1, device.begins);
    EXPECT_EQ(1, device.ends);
    EXPECT_EQ(kPrimitiveQuads, device.topology);
    EXPECT_EQ(ColorRGBAf(0.25F, 0.5F, 0.75F, 1.0F), device.color);
    const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    ASSERT_EQ(4u, device.vertices.size());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(corners[i][0], device.vertices[i].x) << i;
        EXPECT_EQ(corners[i][1], device.vertices[i].y) << i;
        EXPECT_EQ(-100.0F, device.vertices[i].z) << i;
    }
    Matrix4x4f ortho;
    ortho.SetOrtho(0.0F, 1.0F, 0.0F, 1.0F, -1.0F, 100.0F);
    EXPECT_EQ(0, std::memcmp(ortho.GetPtr(), device.projectionInQuad.GetPtr(), sizeof(float) * 16));
    EXPECT_EQ(0, std::memcmp(Matrix4x4f().GetPtr(), device.viewInQuad.GetPtr(), sizeof(float) * 16));
    EXPECT_FALSE(device.wireframeInQuad);

    EXPECT_TRUE(device.GetWireframe());
    EXPECT_EQ(0, std::memcmp(projection.GetPtr(), device.GetProjectionMatrix().GetPtr(), sizeof(float) * 16));
    EXPECT_EQ(0, std::memcmp(view.GetPtr(), device.GetViewMatrix().GetPtr(), sizeof(float) * 16));
    EXPECT_EQ(0, std::memcmp(world.GetPtr(), device.GetWorldMatrix().GetPtr(), sizeof(float) * 16));

    for (unsigned flags = 0; flags < 8; ++flags)
    {
        GraphicsHelper::ClearByDrawingQuad(flags, ColorRGBAf(0, 0, 0, 1), 1.0F, 0, context);
        EXPECT_EQ(passPrograms[flags], device.vertexProgram) << flags;
    }
}

TEST_F(GraphicsHelperTest, ClearByDrawingQuad_WithoutAnEightPassClearShader_DoesNothing)
{
    for (int passCount : {7, 0})
    {
        InstallClearShader(passCount);
        device.ClearRecord();
        device.begins = 0;
        GraphicsHelper::ClearByDrawingQuad(1, ColorRGBAf(1, 1, 1, 1), 1.0F, 0, context);
        EXPECT_EQ(0, device.begins) << passCount;
        EXPECT_EQ(0, device.GetCallCount(RecordingGfxDevice::kSetShadersThreadable)) << passCount;
        EXPECT_EQ(0, device.GetCallCount(RecordingGfxDevice::kSetWireframe)) << passCount;
    }
}

TEST_F(GraphicsHelperTest, DrawQuad_SpansTheUnitSquare_FlipSwapsTheSecondCoordinate)
{
    const float expected[2][4][2] = {
        {{0, 0}, {0, 0.5F}, {0.25F, 0.5F}, {0.25F, 0}},
        {{0, 0.5F}, {0, 0}, {0.25F, 0}, {0.25F, 0.5F}},
    };
    const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int flip = 0; flip < 2; ++flip)
    {
        GraphicsHelper::DrawQuad(device, nullptr, flip != 0, 0.25F, 0.5F);
        EXPECT_EQ(kPrimitiveQuads, device.topology);
        EXPECT_EQ(ColorRGBAf(1, 1, 1, 1), device.color);
        ASSERT_EQ(4u, device.vertices.size());
        for (int i = 0; i < 4; ++i)
        {
            const QuadRecordingDevice::Vertex& vertex = device.vertices[i];
            EXPECT_EQ(corners[i][0], vertex.x);
            EXPECT_EQ(corners[i][1], vertex.y);
            EXPECT_EQ(0.1F, vertex.z);
            EXPECT_EQ(expected[flip][i][0], vertex.u) << flip << " " << i;
            EXPECT_EQ(expected[flip][i][1], vertex.v) << flip << " " << i;
        }
    }
}

TEST_F(GraphicsHelperTest, SetRenderTargets_HandsOverTheLoadAndStoreActionsOnce)
{
    RenderSurfaceBase colors[2] = {}, depth = {};
    colors[0].loadAction = 1;
    colors[0].storeAction = 2;
    colors[1].loadAction = 2;
    colors[1].storeAction = 1;
    depth.loadAction = 1;
    depth.storeAction = 1;
    const RenderSurfaceHandle handles[2] = {RenderSurfaceHandle(&colors[0]), RenderSurfaceHandle(&colors[1])};

    GraphicsHelper::SetRenderTargets(device, 2, handles, RenderSurfaceHandle(&depth), 3, 4, 0x10);

    const GfxRenderTargetSetup& setup = device.GetLastRenderTargets();
    EXPECT_EQ(2, setup.colorCount);
    EXPECT_EQ(&colors[0], setup.color[0]);
    EXPECT_EQ(&colors[1], setup.color[1]);
    EXPECT_EQ(nullptr, setup.color[2]);
    EXPECT_EQ(&depth, setup.depth);
    EXPECT_EQ(1, setup.colorLoadAction[0]);
    EXPECT_EQ(2, setup.colorStoreAction[0]);
    EXPECT_EQ(2, setup.colorLoadAction[1]);
    EXPECT_EQ(1, setup.colorStoreAction[1]);
    EXPECT_EQ(0, setup.colorLoadAction[2]);
    EXPECT_EQ(1, setup.depthLoadAction);
    EXPECT_EQ(1, setup.depthStoreAction);
    EXPECT_EQ(3, setup.mipLevel);
    EXPECT_EQ(4, setup.cubemapFace);
    EXPECT_EQ(0x10u, setup.flags);
    for (const RenderSurfaceBase* s : {&colors[0], &colors[1], &depth})
    {
        EXPECT_EQ(0, s->loadAction);
        EXPECT_EQ(0, s->storeAction);
    }

    GraphicsHelper::SetRenderTargets(device, 2, handles, RenderSurfaceHandle(&depth), 0, 0, 0);
    EXPECT_EQ(0, device.GetLastRenderTargets().colorLoadAction[0]) << "the actions apply to one activation";
    EXPECT_EQ(0, device.GetLastRenderTargets().depthStoreAction);
}

TEST_F(GraphicsHelperTest, PrepareShaderParameterBuffer_PointsEveryStageIntoTheFinalBuffer)
{
    // Stages 0, 1, 3 and 5 have a sub-program, each reading its own vector.
    const int used[] = {0, 1, 3, 5};
    std::vector<std::unique_ptr<DadedoRoz::SubProgram>> owned;
    DadedoRoz::SubProgram* subPrograms[kShaderTypeCount] = {};
    ShaderPropertySheet local(kMemShader), global(kMemShader);
    for (int stage : used)
    {
        owned.emplace_back(new DadedoRoz::SubProgram(kShaderGpuProgramGLES, dynamic_array<unsigned char>(kMemShader), nullptr));
        const std::string name = "_Stage" + std::to_string(stage);
        owned.back()->GetParams().AddVectorParam(0, kShaderParamFloat, 4, name.c_str(), -1, nullptr);
        (stage == 3 ? global : local).SetVector(DadedoRoz::FastPropertyName(name.c_str()), Vector4f((float)stage, 1, 2, 3));
        subPrograms[stage] = owned.back().get();
    }
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.push_back(0xAA);  // appended after
    buffer.shrink_to_fit();
    // A block right after the buffer's, so that growing moves it.
    dynamic_array<uint8_t> blocker(kMemTempAlloc);
    blocker.resize_uninitialized(16);
    const uint8_t* firstStorage = buffer.data();

    GpuProgram* programs[kShaderTypeCount];
    const GpuProgramParameters* params[kShaderTypeCount];
    const uint8_t* values[kShaderTypeCount];
    GraphicsHelper::PrepareShaderParameterBuffer(buffer, programs, params, values, subPrograms, &local, &global);

    ASSERT_NE(firstStorage, buffer.data()) << "the fixture must make the buffer move";
    EXPECT_EQ(0xAA, buffer[0]);
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
    {
        if (subPrograms[stage] == nullptr)
        {
            EXPECT_EQ(nullptr, programs[stage]);
            EXPECT_EQ(nullptr, params[stage]);
            EXPECT_EQ(nullptr, values[stage]);
            continue;
        }
        const GpuProgramParameters& stageParams = subPrograms[stage]->GetParams();
        EXPECT_EQ(&stageParams, params[stage]);
        EXPECT_EQ(subPrograms[stage]->GetGpuProgram(), programs[stage]);
        EXPECT_EQ(GpuProgramParameters::kReady, stageParams.GetState());
        dynamic_array<unsigned char> alone(kMemTempAlloc);
        stageParams.PrepareValues(&local, &global, alone);
        ASSERT_GE(values[stage], buffer.data()) << stage;
        ASSERT_LE(values[stage] + alone.size(), buffer.data() + buffer.size()) << stage;
        EXPECT_EQ(0, std::memcmp(alone.data(), values[stage], alone.size())) << stage;
    }
}
