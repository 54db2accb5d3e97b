#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/GfxDevice/PluginInterfaces.h"
#include "Runtime/Graphics/CommandBuffer/CommandStreamTestWriter.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTextureTestFixture.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

using namespace SceneTest;
typedef CommandStreamTestWriter W;
typedef RecordingGfxDevice R;

namespace
{
    std::vector<int> s_PluginEvents;
    void RecordPluginEvent(int eventID) { s_PluginEvents.push_back(eventID); }

    int Name(const char* text) { return DadedoRoz::FastPropertyName(text).index; }

    class RenderingCommandBufferTest : public RenderTextureOnRecordingDeviceTest
    {
    protected:
        void SetUp() override
        {
            RenderTextureOnRecordingDeviceTest::SetUp();
            DadedoRoz::InitDadedoRoz();
            m_Device.SetTestPrograms(true);
            InitRenderBufferManager();
            RenderManager::InitializeClass();
            m_Buffer = ZUVEV_NEW(RenderingCommandBuffer, kMemRenderer)("Test");
            s_PluginEvents.clear();
        }
        void TearDown() override
        {
            m_Buffer->ReleaseTempRTs();
            m_Buffer->Release(kMemRenderer);
            Renderer::UpdateAllRenderersInternal(true);
            GetRenderBufferManager().Cleanup();
            RenderManager::CleanupClass();
            CleanupRenderBufferManager();
            ImageFilters::Cleanup();
            RenderTextureOnRecordingDeviceTest::TearDown();
        }

        Zuvev::Material* MakeMaterial(int passes)
        {
            std::string text = "Shader \"Test/Passes\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader {";
            for (int i = 0; i < passes; ++i)
                text += " Pass { Program \"vp\" { SubProgram \"gles gles3 \" { \"void main() { }\" } }"
                        " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } }";
            text += " } }";
            Shader* shader = CreateObjectFromCode<Shader>();
            m_Made.push_back(shader->GetInstanceID());
            shader->SetScript(text);
            Zuvev::Material* material = Zuvev::Material::CreateMaterial(shader, 0);
            m_Made.push_back(material->GetInstanceID());
            material->SetName("Test");
            return material;
        }
        // One triangle, uploaded on first draw.
        Mesh& MakeMesh()
        {
            Mesh* mesh = CreateObjectFromCode<Mesh>();
            m_Made.push_back(mesh->GetInstanceID());
            mesh->ResizeVertices(3, 1u << kShaderChannelVertex);
            mesh->SetSubMeshCount(1);
            const uint32_t indices[] = {0, 1, 2};
            EXPECT_TRUE(mesh->SetIndices(indices, 3, 0, kPrimitiveTriangles));
            return *mesh;
        }
        MeshRenderer& MakeRenderer(Mesh& mesh, Zuvev::Material& material)
        {
            Zuvev::GameObject& go = NewGameObject("Drawn");
            Add<MeshFilter>(go, MeshFilter::GetClassIDStatic()).SetSharedMesh(&mesh);
            MeshRenderer& renderer = Add<MeshRenderer>(go, MeshRenderer::GetClassIDStatic());
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(&material, 0);
            return renderer;
        }

        void Run(const W& writer)
        {
            writer.WriteTo(*m_Buffer);
            m_Device.ClearRecord();
            m_Buffer->ExecuteCommandBuffer(m_Context);
        }
        // The recorded calls of the operations that show what a command did.
        std::vector<R::Op> Effects() const
        {
            std::vector<R::Op> ops;
            for (const R::Call& call : m_Device.GetCalls())
                if (call.op == R::kClear || call.op == R::kDrawBuffers || call.op == R::kSetRenderTargets || call.op == R::kSetShaderPropertiesCopied)
                    ops.push_back(call.op);
            return ops;
        }
        float GlobalFloat(const char* name)
        {
            const int offset = m_Context.m_GlobalProperties.FindFloatOffset(DadedoRoz::FastPropertyName(name));
            return offset < 0 ? -1.0F : m_Context.m_GlobalProperties.GetFloatAt(offset);
        }

        RenderingCommandBuffer* m_Buffer = nullptr;
        ShaderPassContext m_Context;
    };
}

// One stream of every command in id order, then what each did and what the
// end of execution put back.
TEST_F(RenderingCommandBufferTest, EveryCommand_InOrder_GivesItsDeviceCalls_AndExecutionRestoresTargetsAndState)
{
    Mesh& mesh = MakeMesh();
    Zuvev::Material* material = MakeMaterial(1);
    MeshRenderer& renderer = MakeRenderer(mesh, *material);
    RenderTexture& target = Make(16, 16);
    RenderTexture& second = Make(16, 16);
    RenderTexture& shadowMap = Make(16, 16, kRTFormatShadowMap);
    shadowMap.SetFilterMode(kTexFilterBilinear);
    const uint64_t handle = RegisterRenderingEventCallback(&RecordPluginEvent);

    ShaderPropertySheet block(kMemTempAlloc);
    block.SetFloat(DadedoRoz::FastPropertyName("_BlockValue"), 2.0F);
    const int temp = Name("_CmdTemp");
    const Matrix4x4f globalMatrix = Matrix4x4f::identity;

    W writer;
    writer.Append(W::DrawRenderer(renderer.GetInstanceID(), material->GetInstanceID(), 0, 0))
        .Append(W::DrawMesh(Matrix4x4f::identity, mesh.GetInstanceID(), material->GetInstanceID(), 0, -1, W::Block(block)))
        .Append(W::DrawProcedural(material->GetInstanceID(), 0, kPrimitiveTriangles, 3, 1))
        .Append(W::DrawProceduralIndirect(material->GetInstanceID(), 0, kPrimitiveTriangles, 0, 0))
        .Append(W::SetRenderTarget({target.GetInstanceID(), 0, -1}))
        .Append(W::SetRenderTargets({{target.GetInstanceID(), 0, -1}, {second.GetInstanceID(), 0, -1}}, {target.GetInstanceID(), 0, -1}))
        .Append(W::Blit({target.GetInstanceID(), 0, -1}, {second.GetInstanceID(), 0, -1}, material->GetInstanceID(), 0))
        .Append(W::Clear(3, ColorRGBAf(1, 0, 0, 1), 0.5F, 7))
        .Append(W::GetTemporaryRT(temp, 8, 8))
        .Append(W::ReleaseTemporaryRT(temp))
        .Append(W::SetGlobalFloat(Name("_CmdFloat"), 4.5F))
        .Append(W::SetGlobalVector(Name("_CmdVector"), Vector4f(1, 2, 3, 4)))
        .Append(W::SetGlobalMatrix(Name("_CmdMatrix"), globalMatrix))
        .Append(W::SetGlobalTexture(Name("_CmdTexture"), {target.GetInstanceID(), 0, -1}))
        .Append(W::SetShadowSamplingMode({shadowMap.GetInstanceID(), 0, -1}, kShadowSamplingRawDepth));
    writer.IssuePluginEvent(handle, 42);
    m_Log->Clear();  // making the shader logs its empty first script
    const int primitivesBefore = m_Device.GetFrameStats().m_Draw.primitives;
    Run(writer);

    // The indirect draw reached the draw utilities, which need instancing.
    EXPECT_EQ(1u, m_Log->Count("Can't do indirect Graphics.DrawProcedural"));
    EXPECT_EQ(1u, m_Log->Entries().size()) << m_Log->Text();
    const std::vector<R::Op> expected = {
        R::kDrawBuffers,                                    // 0: the renderer's mesh
        R::kSetShaderPropertiesCopied, R::kDrawBuffers,     // 1: the block, then the mesh
        R::kSetShaderPropertiesCopied,                      // 2: procedural (no buffers)
        R::kSetShaderPropertiesCopied,                      // 3: indirect
        R::kSetRenderTargets,                               // 4
        R::kSetRenderTargets,                               // 5
        R::kSetRenderTargets, R::kDrawBuffers,              // 6: into the destination, one quad
        R::kClear,                                          // 7
        R::kSetRenderTargets,                               // the saved targets again
    };
    EXPECT_EQ(expected, Effects());
    const std::vector<R::Call> clears = m_Device.GetCalls(R::kClear);
    ASSERT_EQ(1u, clears.size());
    EXPECT_EQ((std::vector<double>{3, 1, 0, 0, 1, 0.5, 7}), clears[0].args);
    EXPECT_LE(primitivesBefore + 1, m_Device.GetFrameStats().m_Draw.primitives) << "the procedural draw is counted";

    EXPECT_TRUE(m_Buffer->GetTemporaryRTs().empty()) << "command 9 gave the temporary back";
    EXPECT_EQ(0u, GetRenderBufferManager().GetTakenCount());
    EXPECT_FLOAT_EQ(4.5F, GlobalFloat("_CmdFloat"));
    EXPECT_GE(m_Context.m_GlobalProperties.FindVectorOffset(DadedoRoz::FastPropertyName("_CmdVector")), 0);
    EXPECT_GE(m_Context.m_GlobalProperties.FindMatrixOffset(DadedoRoz::FastPropertyName("_CmdMatrix")), 0);
    EXPECT_GE(m_Context.m_GlobalProperties.FindTextureOffset(DadedoRoz::FastPropertyName("_CmdTexture")), 0);
    EXPECT_GE(m_Context.m_GlobalProperties.FindTextureOffset(DadedoRoz::FastPropertyName("_CmdTemp")), 0);
    EXPECT_EQ(kShadowSamplingCompareDepths, shadowMap.GetShadowSamplingMode()) << "the mode goes back to 0 at the end";
    EXPECT_EQ(kTexFilterBilinear, shadowMap.GetFilterMode()) << "and the filter mode to what it was";
    EXPECT_EQ(std::vector<int>{42}, s_PluginEvents);
    EXPECT_FALSE(m_Context.m_ExecutingCommandBuffer) << "the flag is restored";
    EXPECT_EQ(nullptr, RenderTexture::GetActive(0)) << "the back buffer is active again";
    UnregisterRenderingEventCallback(handle);
}

TEST_F(RenderingCommandBufferTest, EmptyStream_ChangesNoDeviceState)
{
    m_Device.ClearRecord();
    m_Buffer->ExecuteCommandBuffer(m_Context);
    EXPECT_TRUE(m_Device.GetCalls().empty());
}

TEST_F(RenderingCommandBufferTest, UnknownCommand_IsLoggedOnce_AndStopsTheStream)
{
    W writer;
    writer.Append(W::Clear(1, ColorRGBAf(0, 0, 0, 0), 1.0F, 0)).Append(W::Command(16, 4)).Append(W::SetGlobalFloat(Name("_After"), 1.0F));
    Run(writer);
    m_Buffer->ExecuteCommandBuffer(m_Context);
    EXPECT_EQ(1u, m_Log->Count("Unknown RenderingCommandBuffer command: 16 (previous command: 7) in Test"));
    EXPECT_EQ(2, m_Device.GetCallCount(R::kClear)) << "what came before ran both times";
    EXPECT_EQ(-1.0F, GlobalFloat("_After")) << "the rest of the stream is ignored";
}

TEST_F(RenderingCommandBufferTest, DrawPass_OutsideTheMaterialIsLoggedAndDrawsNothing_MinusOneDrawsEveryPass)
{
    Mesh& mesh = MakeMesh();
    Zuvev::Material* material = MakeMaterial(2);
    W invalid;
    invalid.Append(W::DrawMesh(Matrix4x4f::identity, mesh.GetInstanceID(), material->GetInstanceID(), 0, 5));
    Run(invalid);
    m_Buffer->ExecuteCommandBuffer(m_Context);
    EXPECT_EQ(1u, m_Log->Count("RenderingCommandBuffer: invalid pass index 5 in DrawMesh"));
    EXPECT_EQ(0, m_Device.GetCallCount(R::kDrawBuffers));

    RenderingCommandBuffer* all = ZUVEV_NEW(RenderingCommandBuffer, kMemRenderer)("All");
    W every;
    every.Append(W::DrawMesh(Matrix4x4f::identity, mesh.GetInstanceID(), material->GetInstanceID(), 0, -1));
    every.WriteTo(*all);
    m_Device.ClearRecord();
    all->ExecuteCommandBuffer(m_Context);
    all->Release(kMemRenderer);
    EXPECT_EQ(2, m_Device.GetCallCount(R::kDrawBuffers));
}

TEST_F(RenderingCommandBufferTest, Temporaries_ReleasedTwiceOnce_UnknownNameLeavesTheTarget_TargetsRestoredOnlyWhenChanged)
{
    const int temp = Name("_Twice");
    W writer;
    writer.Append(W::GetTemporaryRT(temp, 8, 8)).Append(W::ReleaseTemporaryRT(temp)).Append(W::ReleaseTemporaryRT(temp));
    writer.Append(W::SetRenderTarget({0, 0, Name("_NotTaken")}));
    Run(writer);
    m_Buffer->ExecuteCommandBuffer(m_Context);
    EXPECT_EQ(0u, GetRenderBufferManager().GetTakenCount());
    EXPECT_EQ(1u, GetRenderBufferManager().GetFreeCount()) << "one texture, given back once per run";
    EXPECT_FALSE(m_Log->Contains("refused")) << m_Log->Text();
    EXPECT_EQ(1u, m_Log->Count("CommandBuffer: temporary render texture _NotTaken not found while executing Test (SetRenderTarget)"));
    EXPECT_EQ(0, m_Device.GetCallCount(R::kSetRenderTargets)) << "nothing changed the targets, so none are re-applied";

    // A temporary that stays taken is what a later command can target.
    m_Buffer->ReleaseTempRTs();
    RenderingCommandBuffer* keep = ZUVEV_NEW(RenderingCommandBuffer, kMemRenderer)("Keep");
    W kept;
    kept.Append(W::GetTemporaryRT(temp, 8, 8)).Append(W::SetRenderTarget({0, 0, temp}));
    kept.WriteTo(*keep);
    m_Device.ClearRecord();
    keep->ExecuteCommandBuffer(m_Context);
    EXPECT_EQ(2, m_Device.GetCallCount(R::kSetRenderTargets)) << "the temporary, then the saved targets";
    EXPECT_EQ(1u, GetRenderBufferManager().GetTakenCount()) << "temporaries outlive the execution";
    keep->ReleaseTempRTs();
    EXPECT_EQ(0u, GetRenderBufferManager().GetTakenCount());
    EXPECT_TRUE(keep->GetTemporaryRTs().empty());
    keep->Release(kMemRenderer);
}

TEST_F(RenderingCommandBufferTest, ShadowModeOnAnotherFormatDoesNothing_BuiltinTypeWithoutCameraIsLogged)
{
    RenderTexture& color = Make(16, 16, kRTFormatARGB32);
    const ShadowSamplingMode before = color.GetShadowSamplingMode();
    const int filterBefore = color.GetFilterMode();
    W writer;
    writer.Append(W::SetShadowSamplingMode({color.GetInstanceID(), 0, -1}, kShadowSamplingRawDepth));
    writer.Append(W::SetRenderTarget({0, 3, -1}));
    writer.Append(W::SetRenderTarget({0, 1, -1}));  // the active target: resolves without a texture
    Run(writer);
    EXPECT_EQ(before, color.GetShadowSamplingMode());
    EXPECT_EQ(filterBefore, color.GetFilterMode());
    EXPECT_EQ(1u, m_Log->Count("CommandBuffer: built-in render texture type 3 not found while executing Test (SetRenderTarget)"));
    EXPECT_EQ(1u, m_Log->Entries().size()) << m_Log->Text();
}

TEST_F(RenderingCommandBufferTest, PluginEvent_CallsOnlyARegisteredCallback)
{
    const uint64_t handle = RegisterRenderingEventCallback(&RecordPluginEvent);
    W writer;
    writer.Append(W::SetGlobalFloat(Name("_Shift"), 1.0F));  // 12 bytes: the payload needs padding
    writer.IssuePluginEvent(handle, 7).IssuePluginEvent(handle + 1000, 8).IssuePluginEvent(handle, 9);
    Run(writer);
    UnregisterRenderingEventCallback(handle);
    m_Buffer->ExecuteCommandBuffer(m_Context);
    EXPECT_EQ((std::vector<int>{7, 9}), s_PluginEvents) << "an unregistered handle is refused, the stream goes on";
    EXPECT_TRUE(m_Log->Contains("RenderingCommandBuffer: unknown plug-in event callback"));
    EXPECT_EQ(nullptr, FindRenderingEventCallback(0));
}

// Streams no writer makes: each is refused at the bad command, before any
// byte past the stream is read, and what came before still ran.
TEST_F(RenderingCommandBufferTest, CorruptStreams_StopAtTheBadCommand)
{
    ShaderPropertySheet sheet(kMemTempAlloc);
    sheet.SetFloat(DadedoRoz::FastPropertyName("_V"), 1.0F);
    const std::vector<uint8_t> block = W::Block(sheet);
    auto truncated = [](W::Command command, size_t keep) {
        command.bytes.resize(keep);
        return command.bytes;
    };
    W::Command longBlock = W::DrawMesh(Matrix4x4f::identity, 0, 0, 0, 0, block);
    longBlock.Set<int32_t>(80, (int32_t)block.size() + 64);
    W::Command negativeBlock = W::DrawProcedural(0, 0, 0, 3, 1, block);
    negativeBlock.Set<int32_t>(88, -4);
    W::Command garbledBlock = W::DrawMesh(Matrix4x4f::identity, 0, 0, 0, 0, block);
    garbledBlock.bytes[84] ^= 0xFF;
    W::Command nineTargets = W::SetRenderTargets({}, {});
    nineTargets.Set<int32_t>(4, 9);
    W plugin;
    plugin.IssuePluginEvent(1, 1);

    struct Case
    {
        const char* what;
        int id;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"a draw mesh cut in its matrix", 1, truncated(W::DrawMesh(Matrix4x4f::identity, 0, 0, 0, 0), 40)},
        {"a block longer than the stream", 1, longBlock.bytes},
        {"a negative block size", 2, negativeBlock.bytes},
        {"a block that is no flat sheet", 1, garbledBlock.bytes},
        {"nine colour targets", 5, nineTargets.bytes},
        {"a set matrix cut short", 12, truncated(W::SetGlobalMatrix(0, Matrix4x4f::identity), 70)},
        {"a plug-in event without its event id", 15, {}},
        {"a lone half id", -1, {7, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Buffer->Release(kMemRenderer);
        m_Buffer = ZUVEV_NEW(RenderingCommandBuffer, kMemRenderer)(c.what);
        W writer;
        writer.Append(W::Clear(1, ColorRGBAf(0, 0, 0, 0), 1.0F, 0));
        if (c.id == 15)
            writer.AppendBytes(std::vector<uint8_t>(plugin.stream.begin(), plugin.stream.end() - 8));
        else
            writer.AppendBytes(c.bytes);
        m_Log->Clear();
        Run(writer);
        EXPECT_EQ(1, m_Device.GetCallCount(R::kClear));
        EXPECT_EQ(0, m_Device.GetCallCount(R::kDrawBuffers));
        EXPECT_EQ(0, m_Device.GetCallCount(R::kSetRenderTargets));
        EXPECT_EQ(1u, m_Log->Count("RenderingCommandBuffer: corrupt command " + std::to_string(c.id) + " in " + c.what)) << m_Log->Text();
    }
}

TEST_F(RenderingCommandBufferTest, Copy_CarriesTheStreamAndName)
{
    W writer;
    writer.Append(W::SetGlobalFloat(Name("_Copied"), 3.0F));
    writer.WriteTo(*m_Buffer);
    RenderingCommandBuffer* copy = ZUVEV_NEW(RenderingCommandBuffer, kMemRenderer)(*m_Buffer);
    EXPECT_EQ("Test", copy->GetName());
    copy->ExecuteCommandBuffer(m_Context);
    copy->Release(kMemRenderer);
    EXPECT_FLOAT_EQ(3.0F, GlobalFloat("_Copied"));
}
