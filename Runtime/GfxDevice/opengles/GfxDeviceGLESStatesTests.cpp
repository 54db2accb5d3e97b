#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestFixture.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    struct BlendCounts
    {
        int colorMask, enable, disable, func, equation;
    };

    void CountBlendCalls(CountingTableGLES& counts)
    {
        counts.Count<&ApiGLES::glColorMask>();
        counts.Count<&ApiGLES::glEnable>();
        counts.Count<&ApiGLES::glDisable>();
        counts.Count<&ApiGLES::glBlendFuncSeparate>();
        counts.Count<&ApiGLES::glBlendEquationSeparate>();
    }

    BlendCounts TakeBlendCounts(CountingTableGLES& counts)
    {
        const BlendCounts taken = { CountingTableGLES::Calls<&ApiGLES::glColorMask>(), CountingTableGLES::Calls<&ApiGLES::glEnable>(),
                                    CountingTableGLES::Calls<&ApiGLES::glDisable>(), CountingTableGLES::Calls<&ApiGLES::glBlendFuncSeparate>(),
                                    CountingTableGLES::Calls<&ApiGLES::glBlendEquationSeparate>() };
        counts.ResetCounts();
        return taken;
    }
}

TEST_F(GfxDeviceGLESTest, SetBlendState_MakesOnlyTheCallsWhoseValuesChanged)
{
    struct Step
    {
        const char* what;
        GfxBlendState desc;
        BlendCounts expected;
    };
    // From the invalidated defaults: blending off, all channels written.
    const Step steps[] = {
        { "off to alpha blending", Blend(15, kSrcAlpha, kOneMinusSrcAlpha, kAdd), { 0, 1, 0, 1, 1 } },
        { "the same object again", Blend(15, kSrcAlpha, kOneMinusSrcAlpha, kAdd), { 0, 0, 0, 0, 0 } },
        { "only the mask differs", Blend(7, kSrcAlpha, kOneMinusSrcAlpha, kAdd), { 1, 0, 0, 0, 0 } },
        { "on to off", Blend(7, kOne, kZero, kAdd), { 0, 0, 1, 0, 0 } },
        { "off to on, equation as before", Blend(7, kOne, kOne, kAdd), { 0, 1, 0, 1, 1 } },
        { "other factors, same equation", Blend(7, kSrcAlpha, kOne, kAdd), { 0, 0, 0, 1, 0 } },
        { "other equation, same factors", Blend(7, kSrcAlpha, kOne, kSubtract), { 0, 0, 0, 0, 1 } },
    };
    CountingTableGLES counts(device->GetApi());
    CountBlendCalls(counts);
    for (const Step& step : steps)
    {
        device->SetBlendState(device->CreateBlendState(step.desc));
        const BlendCounts got = TakeBlendCounts(counts);
        EXPECT_EQ(step.expected.colorMask, got.colorMask) << step.what;
        EXPECT_EQ(step.expected.enable, got.enable) << step.what;
        EXPECT_EQ(step.expected.disable, got.disable) << step.what;
        EXPECT_EQ(step.expected.func, got.func) << step.what;
        EXPECT_EQ(step.expected.equation, got.equation) << step.what;
    }
}

TEST_F(GfxDeviceGLESTest, SetBlendState_MinMaxWithoutTheCapability_SendsFactorsOnly)
{
    SetupArgv(2, kNoExtensionArgs);
    Create(2, kGfxLevelES31AEP);
    ASSERT_FALSE(GetGraphicsCaps().hasBlendMinMax);
    CountingTableGLES counts(device->GetApi());
    CountBlendCalls(counts);
    device->SetBlendState(device->CreateBlendState(Blend(15, kOne, kOne, kMin)));
    const BlendCounts got = TakeBlendCounts(counts);
    EXPECT_EQ(1, got.func);
    EXPECT_EQ(0, got.equation);
    EXPECT_EQ(0, CountingTableGLES::Calls<&ApiGLES::glBlendEquation>());
}

TEST_F(GfxDeviceGLESTest, SetBlendState_WriteMaskZeroTurnsBlendingOff_DummyColourKeepsBlendingWritesNothing)
{
    const DeviceBlendState* alphaNoWrite = device->CreateBlendState(Blend(0, kSrcAlpha, kOneMinusSrcAlpha, kAdd));
    device->SetBlendState(alphaNoWrite);
    EXPECT_FALSE(IsEnabled(GL_BLEND));
    GLboolean mask[4] = { 1, 1, 1, 1 };
    GetBooleans(GL_COLOR_WRITEMASK, mask);
    EXPECT_FALSE(mask[0] || mask[1] || mask[2] || mask[3]);

    RenderSurfaceGLES dummy;
    std::memset(static_cast<void*>(&dummy), 0, sizeof(dummy));
    dummy.width = dummy.height = 16;
    dummy.depth = dummy.samples = 1;
    dummy.colorSurface = 1;
    dummy.flags = kSurfaceDummy;
    GfxRenderTargetSetup setup;
    gles::FillRenderTargetSetup(&setup, &dummy, nullptr);
    setup.colorCount = 1;
    device->SetRenderTargets(setup);
    device->SetBlendState(device->CreateBlendState(Blend(15, kSrcAlpha, kOneMinusSrcAlpha, kAdd)));
    EXPECT_TRUE(IsEnabled(GL_BLEND));
    GetBooleans(GL_COLOR_WRITEMASK, mask);
    EXPECT_FALSE(mask[0] || mask[1] || mask[2] || mask[3]);
    device->DestroyRenderSurfacePlatform(&dummy);
}

TEST_F(GfxDeviceGLESTest, SetRasterState_GlobalBiasTruncatesTheSum_ForcedCullAppliesUntilTheNextChange)
{
    ApiGLES& api = device->GetApi();
    device->SetGlobalDepthBias(1.5F, 0.0F);
    device->SetRasterState(device->CreateRasterState(Raster(kCullBack, 1, 0.0F)));
    EXPECT_EQ(2, device->GetState().rasterState->sourceState.depthBias);
    EXPECT_EQ(2.0F, GetFloat(GL_POLYGON_OFFSET_UNITS));
    EXPECT_TRUE(IsEnabled(GL_POLYGON_OFFSET_FILL));
    device->SetGlobalDepthBias(0.0F, 0.0F);

    GLint face = 0;
    device->SetForceCullMode(kCullFront);
    api.glGetIntegerv(GL_CULL_FACE_MODE, &face);
    EXPECT_EQ(GL_FRONT, face) << "at once";
    device->SetRasterState(device->CreateRasterState(Raster(kCullBack, 0, 0.0F)));
    EXPECT_EQ(kCullFront, device->GetState().rasterState->sourceState.cullMode);
    device->SetRasterState(device->CreateRasterState(Raster(kCullOff, 0, 0.0F)));
    EXPECT_EQ(kCullFront, device->GetState().rasterState->sourceState.cullMode);
    device->SetForceCullMode(kCullUnknown);
    EXPECT_EQ(kCullFront, device->GetState().rasterState->sourceState.cullMode) << "the override ends at the next change";
    device->SetRasterState(device->CreateRasterState(Raster(kCullBack, 0, 0.0F)));
    api.glGetIntegerv(GL_CULL_FACE_MODE, &face);
    EXPECT_EQ(GL_BACK, face);
}

TEST_F(GfxDeviceGLESTest, Matrices_ViewResetsWorld_ProjectionAfterViewLeavesViewProjectionStale)
{
    device->SetWorldMatrix(Translation(1, 0, 0));
    device->SetProjectionMatrix(Translation(0, 0, 3));
    device->SetViewMatrix(Translation(0, 2, 0));
    EXPECT_TRUE(SameMatrix(Matrix4x4f(), device->GetWorldMatrix()));
    const Matrix4x4f viewProjection = Translation(0, 0, 3) * Translation(0, 2, 0);
    const BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    EXPECT_TRUE(SameMatrix(viewProjection, values.GetMatrixParam(kShaderMatViewProj)));
    device->SetProjectionMatrix(Translation(0, 0, 9));
    EXPECT_TRUE(SameMatrix(viewProjection, values.GetMatrixParam(kShaderMatViewProj)));
    EXPECT_TRUE(SameMatrix(Translation(0, 0, 9), device->GetProjectionMatrix()));

    device->SetWorldMatrix(Translation(1, 0, 0));
    EXPECT_TRUE(SameMatrix(Translation(1, 2, 0), device->GetWorldViewMatrix()));
    EXPECT_EQ(4u, device->GetMatrixDirtyFlags()) << "the query cleared world and view";
}

TEST_F(GfxDeviceGLESTest, ScissorAndWinding_ChangeGLOnlyOnChange)
{
    CountingTableGLES counts(device->GetApi());
    counts.Count<&ApiGLES::glEnable>();
    counts.Count<&ApiGLES::glDisable>();
    counts.Count<&ApiGLES::glFrontFace>();
    const RectT<int> rect(2, 3, 8, 9);
    device->SetScissorRect(rect);
    device->SetScissorRect(rect);
    EXPECT_TRUE(device->IsScissorEnabled());
    EXPECT_EQ(1, CountingTableGLES::Calls<&ApiGLES::glEnable>());
    EXPECT_EQ(9, device->GetScissorRect().height);
    device->DisableScissor();
    device->DisableScissor();
    EXPECT_EQ(1, CountingTableGLES::Calls<&ApiGLES::glDisable>());
    EXPECT_FALSE(IsEnabled(GL_SCISSOR_TEST));

    GLint front = 0;
    device->SetBackfaceMode(true);
    device->GetApi().glGetIntegerv(GL_FRONT_FACE, &front);
    EXPECT_EQ(GL_CCW, front);
    device->SetUserBackfaceMode(true);
    device->GetApi().glGetIntegerv(GL_FRONT_FACE, &front);
    EXPECT_EQ(GL_CW, front) << "both inverted";
    device->SetUserBackfaceMode(true);
    EXPECT_EQ(2, CountingTableGLES::Calls<&ApiGLES::glFrontFace>());
}
