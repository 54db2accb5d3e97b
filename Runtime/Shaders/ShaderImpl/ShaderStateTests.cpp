#include "Runtime/Shaders/ShaderImpl/ShaderImplTestSupport.h"

#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GpuPrograms/Program.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

using namespace DadedoRoz;
using shaderimpltest::ShaderImplFixture;

namespace
{
    typedef ShaderImplFixture ShaderStateTest;

    const ShaderPropertySheet* Global() { return &GetSharedPassContext().m_GlobalProperties; }

    uint64_t Address(const void* pointer) { return (uint64_t)(uintptr_t)pointer; }
}

TEST_F(ShaderStateTest, LiteralBlock_HasOneEntryUsedForEveryKey)
{
    IntShader* shader = Build(ShaderWith(PassWith("Blend SrcAlpha OneMinusSrcAlpha ZWrite Off")));
    ASSERT_NE(nullptr, shader);
    Pass& pass = OnlyPass(*shader);
    ASSERT_EQ(1u, pass.GetState().GetDeviceStates().size());
    const ShaderState::DeviceStates entry = pass.GetState().GetDeviceStates()[0];
    EXPECT_EQ(5, device.Blend(entry.blend).srcBlend);
    EXPECT_EQ(10, device.Blend(entry.blend).dstBlend);

    device.ClearRecord();
    ASSERT_NE(nullptr, pass.ApplyPass(0x1234, nullptr, GetSharedPassContext(), nullptr, 0));
    EXPECT_EQ(1u, pass.GetState().GetDeviceStates().size()) << "no entry for a key nothing depends on";
    EXPECT_EQ(0, device.GetCallCount(RecordingGfxDevice::kCreateBlendState));
    const std::vector<RecordingGfxDevice::Call> blends = device.GetCalls(RecordingGfxDevice::kSetBlendState);
    ASSERT_EQ(1u, blends.size());
    EXPECT_EQ((double)Address(entry.blend), blends[0].args[0]);
    EXPECT_EQ(1u, device.threadablePrograms.size()) << "a threadable device gets the prepared programs";
}

TEST_F(ShaderStateTest, PropertyFactors_AreTruncatedAndClampedPerKey)
{
    IntShader* shader = Build("Shader \"T\" { Properties { _Src (\"S\", Float) = 1 _Dst (\"D\", Float) = 0 } SubShader { " +
                              PassWith("Blend [_Src] [_Dst]") + " } }");
    ASSERT_NE(nullptr, shader);
    ASSERT_EQ(2u, shader->GetPropsAffectingStateBlocks().size());
    Pass& pass = OnlyPass(*shader);
    EXPECT_FALSE(pass.GetState().HasUndeclaredStateProps());
    struct Case { float src, dst; int wantSrc, wantDst; };
    const Case cases[] = { { 5, 10, 5, 10 }, { 12.7f, 10, 10, 10 }, { -3, 2.9f, 0, 2 } };
    for (const Case& c : cases)
    {
        ShaderPropertySheet local(kMemShader);
        local.SetFloat(FastPropertyName("_Src"), c.src);
        local.SetFloat(FastPropertyName("_Dst"), c.dst);
        const uint32_t key = ComputeStateBlockValuesHash(shader->GetPropsAffectingStateBlocks(), &local, Global());
        shader->CreateStateBlocksForKey(key, &local, Global());
        device.ClearRecord();
        pass.ApplyPass(key, &local, GetSharedPassContext(), nullptr, 0);
        const std::vector<RecordingGfxDevice::Call> set = device.GetCalls(RecordingGfxDevice::kSetBlendState);
        ASSERT_EQ(1u, set.size());
        const GfxBlendState& blend = *reinterpret_cast<const GfxBlendState*>((uintptr_t)set[0].args[0]);
        EXPECT_EQ(c.wantSrc, blend.srcBlend) << c.src;
        EXPECT_EQ(c.wantDst, blend.dstBlend) << c.dst;
    }
}

TEST_F(ShaderStateTest, UndeclaredStateProperty_KeysByItsValueAtApply)
{
    IntShader* shader = Build(ShaderWith(PassWith("ZWrite [_UndeclaredZWrite]")));
    ASSERT_NE(nullptr, shader);
    Pass& pass = OnlyPass(*shader);
    EXPECT_TRUE(pass.GetState().HasUndeclaredStateProps());
    ShaderPropertySheet local(kMemShader);
    local.SetFloat(FastPropertyName("_UndeclaredZWrite"), 1);
    pass.ApplyPass(0, &local, GetSharedPassContext(), nullptr, 0);
    ASSERT_EQ(2u, pass.GetState().GetDeviceStates().size()) << "the values' hash is a key of its own";
    EXPECT_TRUE(device.depths.back().depthWrite);
}

TEST_F(ShaderStateTest, StencilFaces_FollowTheGeneralRecordByCullMode)
{
    struct Case { const char* what; bool general; float comp, cull; int front, back; };
    const Case cases[] = {
        { "general comp 3, cull back: the front face takes it", true, 3, 2, 3, 8 },
        { "general comp 3, cull off: both faces", true, 3, 0, 3, 3 },
        { "back-face comp 6 alone: the front keeps always", false, 6, 2, 8, 6 },
    };
    for (const Case& c : cases)
    {
        ShaderState state;
        state.m_Raster.m_Cull = FloatVal(c.cull, -1);
        (c.general ? state.m_Stencil.m_StencilOp : state.m_Stencil.m_StencilOpBack).comp = FloatVal(c.comp, -1);
        state.BuildDeviceStates(0, nullptr, nullptr);
        const GfxStencilState& stencil = device.stencils.back();
        EXPECT_EQ(c.front, stencil.stencilFuncFront) << c.what;
        EXPECT_EQ(c.back, stencil.stencilFuncBack) << c.what;
        EXPECT_TRUE(stencil.stencilEnable) << c.what;
    }
    ShaderState plain;
    plain.BuildDeviceStates(0, nullptr, nullptr);
    EXPECT_FALSE(device.stencils.back().stencilEnable) << "default records leave the stencil test off";
}

TEST_F(ShaderStateTest, ContextWithoutStencilPermission_SetsOnlyTheReference)
{
    IntShader* shader = Build(ShaderWith(PassWith("Stencil { Ref 5 Comp Equal }")));
    ASSERT_NE(nullptr, shader);
    ShaderPassContext context;
    context.CopyFrom(GetSharedPassContext());
    context.m_AllowStencilState = false;
    OnlyPass(*shader).ApplyPass(0, nullptr, context, nullptr, 0);
    EXPECT_EQ(0, device.GetCallCount(RecordingGfxDevice::kSetStencilState));
    EXPECT_EQ(std::vector<int>{ 5 }, device.skippedStencilRefs);

    context.m_AllowStencilState = true;
    OnlyPass(*shader).ApplyPass(0, nullptr, context, nullptr, 0);
    const std::vector<RecordingGfxDevice::Call> stencil = device.GetCalls(RecordingGfxDevice::kSetStencilState);
    ASSERT_EQ(1u, stencil.size());
    EXPECT_EQ(5.0, stencil[0].args[1]);
}

TEST_F(ShaderStateTest, BlendStatesTheDeviceCannotDo_AreUnsupported)
{
    struct Case { const char* what; const char* blend; bool separateAlpha, blendSub, advanced; bool supported; };
    const Case cases[] = {
        { "plain alpha blending", "Blend SrcAlpha OneMinusSrcAlpha", false, false, false, true },
        { "alpha factors differ, no separate alpha", "Blend SrcAlpha OneMinusSrcAlpha, One Zero", false, false, false, false },
        { "alpha factors differ, separate alpha", "Blend SrcAlpha OneMinusSrcAlpha, One Zero", true, false, false, true },
        { "subtract without the capability", "BlendOp Sub", true, false, false, false },
        { "subtract with it", "BlendOp Sub", true, true, false, true },
        { "advanced op with another alpha op", "BlendOp Multiply, Add", true, true, true, false },
        { "advanced op for both", "BlendOp Multiply", true, true, true, true },
    };
    for (const Case& c : cases)
    {
        GetGraphicsCaps().hasSeparateAlphaBlend = c.separateAlpha;
        GetGraphicsCaps().hasBlendSub = c.blendSub;
        GetGraphicsCaps().hasBlendAdvanced = c.advanced;
        errors.Clear();
        IntShader* shader = Build(ShaderWith(PassWith(c.blend), "Fallback Off"));
        EXPECT_EQ(c.supported, shader != nullptr) << c.what;
    }
}

TEST_F(ShaderStateTest, TenUnsupportedVariants_DrawTheErrorShader)
{
    IntShader* errorShader = Build("Shader \"Hidden/Error\" { SubShader { " + PassWith("") + " } }");
    ASSERT_NE(nullptr, errorShader);
    std::string variants;
    for (int i = 0; i < 12; ++i)
        variants += " SubProgram { Keywords { \"K" + std::to_string(i) + "\" } \"v\" }";
    const std::string text = ShaderWith("Pass { Program \"vp\" {" + variants + " } Program \"fp\" { SubProgram { \"f\" } } }");

    struct Case { const char* what; IntShader* error; bool drawn; };
    const Case cases[] = { { "the error shader is missing: the draw is skipped", nullptr, false },
                           { "the error shader's first pass draws", errorShader, true } };
    for (const Case& c : cases)
    {
        device.SetProgramAnswer(kShaderGpuProgramUnknown, RecordingGfxDevice::kProgramSupported);
        IntShader* shader = Build(text);
        ASSERT_NE(nullptr, shader);
        // From here on the device refuses the text's programs when it compiles
        // one, so every vertex variant fails on first use.
        OnlyPass(*shader).GetState().GetProgram(kShaderVertex)->GetSubProgram(0)->DestroyGpuProgram();
        device.SetProgramAnswer(kShaderGpuProgramUnknown, RecordingGfxDevice::kProgramUnsupported);

        Shader* asset = shaderimpltest::FakeShaders::Handle(shader);
        shaders.errorShader = c.error;
        shaders.stateNotSupported.clear();
        device.threadablePrograms.clear();
        device.ClearRecord();
        const ChannelAssigns* channels = OnlyPass(*shader).ApplyPass(0, nullptr, GetSharedPassContext(), asset, 0);
        EXPECT_EQ(std::vector<Shader*>{ asset }, shaders.stateNotSupported) << c.what;
        EXPECT_TRUE(shaders.hasErrors.empty()) << c.what;
        EXPECT_EQ(10, device.GetCallCount(RecordingGfxDevice::kCreateGpuProgram)) << c.what << ": ten variants tried";
        EXPECT_EQ(c.drawn, channels != nullptr) << c.what;
        EXPECT_EQ(c.drawn ? 1 : 0, device.GetCallCount(RecordingGfxDevice::kSetBlendState)) << c.what;
        if (!c.drawn)
        {
            EXPECT_TRUE(device.threadablePrograms.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(1u, device.threadablePrograms.size());
        const ShaderState& errorState = OnlyPass(*errorShader).GetState();
        EXPECT_EQ(errorState.GetProgram(kShaderVertex)->GetSubProgram(0)->GetGpuProgram(), device.threadablePrograms[0][kShaderVertex]);
        EXPECT_EQ(errorState.GetProgram(kShaderFragment)->GetSubProgram(0)->GetGpuProgram(), device.threadablePrograms[0][kShaderFragment]);
    }
}

TEST_F(ShaderStateTest, NonThreadableDevice_GetsSubProgramsAndSheets)
{
    device.SetThreadable(false);
    IntShader* shader = Build(ShaderWith(PassWith("")));
    ASSERT_NE(nullptr, shader);
    Pass& pass = OnlyPass(*shader);
    ASSERT_NE(nullptr, pass.ApplyPass(0, nullptr, GetSharedPassContext(), nullptr, 0));
    EXPECT_TRUE(device.threadablePrograms.empty());
    ASSERT_EQ(1u, device.mainThreadPrograms.size());
    EXPECT_EQ(pass.GetState().GetProgram(kShaderVertex)->GetSubProgram(0), device.mainThreadPrograms[0][kShaderVertex]);
    EXPECT_EQ(pass.GetState().GetProgram(kShaderFragment)->GetSubProgram(0), device.mainThreadPrograms[0][kShaderFragment]);
}
