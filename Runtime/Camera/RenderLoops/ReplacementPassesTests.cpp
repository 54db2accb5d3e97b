#include "Runtime/Camera/RenderLoops/ReplacementPasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace
{
    // Logs "<name><subset>" per single draw and "group<count>" per group.
    class ReplacementLoggingRenderer : public CountingRenderer
    {
    public:
        ReplacementLoggingRenderer(std::vector<std::string>& log, const std::string& name) : m_Log(log), m_Name(name) {}
        void Render(int subset, const ChannelAssigns&) override { m_Log.push_back(m_Name + std::to_string(subset)); }
        void RenderMultiple(const RenderMultipleMeshData& data, const ChannelAssigns&) override
        {
            m_Log.push_back("group" + std::to_string(data.count));
        }
        bool AllowsBatching() const override { return true; }
        int GetStaticBatchIndex() const override { return staticBatchIndex; }

        int staticBatchIndex = 0;

    private:
        std::vector<std::string>& m_Log;
        std::string m_Name;
    };

    // Holds the device jobs instead of running them, with a reference on each.
    class DeferringDevice : public RecordingGfxDevice
    {
    public:
        void ExecuteAsync(void (*function)(void*), GfxDeviceAsyncCommand::Arg* argument, JobFence& fence) override
        {
            argument->AddRef();
            jobs.push_back(Job{ function, argument, &fence });
        }
        struct Job
        {
            void (*function)(void*);
            GfxDeviceAsyncCommand::Arg* argument;
            JobFence* fence;
        };
        std::vector<Job> jobs;
    };

    const char* const kPassBody = " Program \"vp\" { SubProgram \"gles gles3 \" { \"void main() { }\" } }"
                                  " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } }";

    class ReplacementPassTest : public CameraTest
    {
    protected:
        void TearDown() override
        {
            m_Renderers.clear();
            CameraTest::TearDown();
        }

        // Sub-shaders given by their tags and pass count; caster adds a
        // shadow caster pass to each.
        Shader* MakeShaderWith(const std::string& name, const std::vector<std::pair<std::string, int> >& subShaders, bool caster = false)
        {
            std::string text = "Shader \"" + name + "\" {";
            for (const auto& subShader : subShaders)
            {
                text += " SubShader { Tags { " + subShader.first + " }";
                for (int p = 0; p < subShader.second; ++p)
                    text += std::string(" Pass {") + kPassBody + " }";
                if (caster)
                    text += std::string(" Pass { Tags { \"LightMode\" = \"ShadowCaster\" }") + kPassBody + " }";
                text += " }";
            }
            Shader* shader = Track(CreateObjectFromCode<Shader>());
            shader->SetScript(text + " }");
            EXPECT_TRUE(shader->IsSupported()) << name;
            return shader;
        }
        Zuvev::Material* MaterialOf(Shader* shader) { return Track(Zuvev::Material::CreateMaterial(shader, 0)); }

        ReplacementLoggingRenderer& AddRenderer(const std::string& name, std::vector<Zuvev::Material*> materials, float z = 5.0F)
        {
            m_Renderers.emplace_back(new ReplacementLoggingRenderer(m_Log, name));
            ReplacementLoggingRenderer& renderer = *m_Renderers.back();
            for (Zuvev::Material* material : materials)
                renderer.m_Materials.push_back(PPtr<Zuvev::Material>(material));
            renderer.MoveTo(Vector3f(0.0F, 0.0F, z));
            VisibleNode* node = m_Nodes.push_back();
            static_cast<TransformInfo&>(*node) = renderer.GetTransformInfo();
            node->renderer = &renderer;
            node->lodFade = 0.0F;
            return renderer;
        }
        std::vector<std::string> SortedLog() const
        {
            std::vector<std::string> log = m_Log;
            std::sort(log.begin(), log.end());
            return log;
        }

        std::vector<std::string> m_Log;
        std::vector<std::unique_ptr<ReplacementLoggingRenderer> > m_Renderers;
        dynamic_array<VisibleNode> m_Nodes{ kMemTempAlloc };
        ShaderPassContext m_Context;
    };
}

TEST_F(ReplacementPassTest, ReplacementPass_TheTagPicksTheSubShaderAndObjectsWithoutAValueAreNotDrawn)
{
    const int tag = shadertag::GetShaderTagID("RenderType");
    Shader* replacement = MakeShaderWith("Test/Replace", { { "\"RenderType\" = \"Opaque\"", 1 }, { "\"RenderType\" = \"Transparent\"", 2 } });
    AddRenderer("tagged", { MaterialOf(MakeShaderWith("Test/Opaque", { { "\"RenderType\" = \"Opaque\"", 1 } })) });
    Shader* untagged = MakeShaderWith("Test/Untagged", { { "", 1 } });
    AddRenderer("untagged", { MaterialOf(untagged) });
    Zuvev::Material* overridden = MaterialOf(untagged);
    overridden->SetOverrideTag(tag, shadertag::GetShaderTagID("Transparent"));
    AddRenderer("overridden", { overridden });

    RenderSceneShaderReplacement(m_Nodes, replacement, "RenderType", m_Context);
    EXPECT_EQ((std::vector<std::string>{ "tagged0", "overridden0", "overridden0" }), m_Log)
        << "sub-shader 0 first; the override's sub-shader draws both its passes; no value, no draw";

    m_Log.clear();
    RenderSceneShaderReplacement(m_Nodes, replacement, "", m_Context);
    EXPECT_EQ((std::vector<std::string>{ "overridden0", "tagged0", "untagged0" }), SortedLog()) << "no tag: the first sub-shader for all";
}

TEST_F(ReplacementPassTest, DepthPass_SkipsTransparentQueuesShadersWithoutACasterAndShadowOnlyRenderers)
{
    Shader* caster = MakeShaderWith("Test/Caster", { { "", 1 } }, true);
    Zuvev::Material* slots[3] = { MaterialOf(caster), MaterialOf(caster), MaterialOf(caster) };
    AddRenderer("three", { slots[0], slots[1], slots[2] });
    Zuvev::Material* lastOpaque = MaterialOf(caster);
    lastOpaque->SetCustomRenderQueue(2500);
    AddRenderer("queue2500", { lastOpaque });
    Zuvev::Material* transparent = MaterialOf(caster);
    transparent->SetCustomRenderQueue(2501);
    AddRenderer("queue2501", { transparent });
    AddRenderer("nocaster", { MaterialOf(MakeShaderWith("Test/NoCaster", { { "", 1 } })) });
    AddRenderer("shadowsonly", { MaterialOf(caster) }).SetShadowCastingMode(kShadowCastingShadowsOnly);

    DepthPass* pass = ZUVEV_NEW(DepthPass, kMemTempJobAlloc)(false);
    pass->Prepare(nullptr, m_Nodes, ShaderReplaceData());
    EXPECT_EQ(2, pass->GetNodeQueue().size()) << "one node per renderer";
    ASSERT_EQ(4u, pass->GetRecords().size());
    int firstNodeRecords = 0;
    for (const RODataDepthPass& record : pass->GetRecords())
        firstNodeRecords += record.nodeIndex == 0 ? 1 : 0;
    EXPECT_EQ(3, firstNodeRecords) << "three slots, three records";

    pass->PerformRendering(m_Context);
    EXPECT_EQ((std::vector<std::string>{ "queue25000", "three0", "three1", "three2" }), SortedLog());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0, ExtraReferences(*slots[i])) << "the node queue gave its material references back";
}

TEST_F(ReplacementPassTest, DepthPass_WithoutDynamicBatchingDrawsDynamicObjectsAloneWhileStaticBatchesGroup)
{
    Zuvev::Material* material = MaterialOf(MakeShaderWith("Test/Caster", { { "", 1 } }, true));
    ReplacementLoggingRenderer& first = AddRenderer("a", { material });
    ReplacementLoggingRenderer& second = AddRenderer("b", { material });
    struct Case
    {
        bool noDynamicBatching;
        int staticBatch;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        { false, 0, { "group2" } },
        { true, 0, { "a0", "b0" } },
        { true, 1, { "group2" } },
    };
    for (const Case& c : cases)
    {
        first.staticBatchIndex = second.staticBatchIndex = c.staticBatch;
        m_Log.clear();
        RenderSceneDepthPass(m_Nodes, ShaderReplaceData(), c.noDynamicBatching, m_Context);
        EXPECT_EQ(c.expected, SortedLog()) << c.noDynamicBatching << " " << c.staticBatch;
    }
}

TEST(ReplacementPassSorting, SortKeyPacksSubShaderStaticBatchDepthBucketAndMaterialBits)
{
    struct Case
    {
        int subShader;
        int staticBatch;
        float depth;
        int materialID;
        uint32_t expected;
    };
    const Case cases[] = {
        { 0, 0, 0.0F, 0, 0u },
        { 1, 0, 0.0F, 0, 1u << 27 },
        { 31, 0, 0.0F, 0, 31u << 27 },
        { 0, 0x1FF, 0.0F, 0, 0xFFu << 19 },   // the low 8 bits of the batch
        { 0, 0, 1.0F, 0, 0xFEu << 9 },       // 0x3F800000 >> 22
        { 0, 0, -2.0F, 0, 0x300u << 9 },     // 0xC0000000 >> 22
        { 0, 0, 0.0F, 0x3F, 0x1Fu << 4 },    // bits 1 to 5 of the ID
        { 0, 0, 0.0F, 1, 0u },
        { 2, 3, 1.0F, 4, (2u << 27) | (3u << 19) | (0xFEu << 9) | (2u << 4) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, PackReplacementSortKey(c.subShader, c.staticBatch, c.depth, c.materialID))
            << c.subShader << " " << c.staticBatch << " " << c.depth << " " << c.materialID;

    RODataReplacement a{}, b{};
    a.globalLayeringData = 1;
    b.globalLayeringData = 2;
    a.sortKey = 9;
    EXPECT_TRUE(ROSorterReplacement()(a, b)) << "layering first";
    b.globalLayeringData = 1;
    b.sortKey = 9;
    a.distanceSortPriority = 3;
    EXPECT_TRUE(ROSorterReplacement()(a, b)) << "greater priority first";
    EXPECT_FALSE(ROSorterReplacement()(b, a));
}

TEST(ReplacementPassSorting, DepthStatesCompareLODFadesBySignAndSixteenths)
{
    struct Case
    {
        float a, b;
        bool equal;
    };
    const Case cases[] = {
        { 0.0F, -0.0F, true },   { 0.5F, 0.55F, true },      { 0.5F, 0.4375F, false }, { 0.0F, 0.01F, false },
        { -0.5F, -0.5000005F, true }, { -0.5F, -0.51F, false }, { -0.01F, 0.01F, false },
    };
    for (const Case& c : cases)
    {
        DepthPassRenderState a, b;
        a.lodFade = c.a;
        b.lodFade = c.b;
        EXPECT_EQ(c.equal, a == b) << c.a << " " << c.b;
    }
    DepthPassRenderState a, b;
    b.propertiesKey = 7;
    EXPECT_FALSE(a == b) << "another property block";
}

TEST_F(ReplacementPassTest, Async_ThePassKeepsItsOwnContextAndTheDeviceReleasesTheLastReference)
{
    DeferringDevice deferring;
    deferring.SetTestPrograms(true);
    SetGfxDevice(&deferring);
    Zuvev::Material* material = MaterialOf(MakeShaderWith("Test/Caster", { { "", 1 } }, true));
    AddRenderer("a", { material });
    const int keyword = keywords::Create("TEST_LATER");

    RenderSceneDepthPass(m_Nodes, ShaderReplaceData(), false, m_Context);
    ASSERT_EQ(1u, deferring.jobs.size());
    DepthPass* pass = static_cast<DepthPass*>(deferring.jobs[0].argument);
    EXPECT_EQ(1, pass->GetRefCount()) << "the caller gave its reference up";
    m_Context.m_Keywords.Enable(keyword);
    EXPECT_FALSE(pass->GetPassContext().m_Keywords.IsEnabled(keyword)) << "a copy taken when the pass was performed";
    EXPECT_TRUE(m_Log.empty());

    deferring.GfxDevice::ExecuteAsync(deferring.jobs[0].function, pass, *deferring.jobs[0].fence);
    EXPECT_EQ((std::vector<std::string>{ "a0" }), m_Log);
    deferring.ReleaseAsyncCommandHeader(pass);  // the last reference: leak-checked
    EXPECT_EQ(0, ExtraReferences(*material));
    SetGfxDevice(&device);
}

namespace
{
    std::atomic<bool> s_SlowJobDone{ false };
    void SlowJob(void*)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        s_SlowJobDone = true;
    }
    bool s_SawDone = false;
    void CheckJob(void*) { s_SawDone = s_SlowJobDone; }
}

TEST(ReplacementPassAsync, TheBaseDeviceCompletesTheFenceBeforeItRunsTheJob)
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    CreateJobSystem();
    JobFence fence;
    ScheduleJobInternal(fence, &SlowJob, nullptr, kJobPriorityNormal);
    device.ExecuteAsync(&CheckJob, nullptr, fence);
    EXPECT_TRUE(s_SawDone);
    DestroyJobSystem();
    SetGfxDevice(nullptr);
}

TEST_F(ReplacementPassTest, ObjectLists_DrawTheRecordsSlotsAndTheDepthPassSkipsEmptyOnes)
{
    Shader* caster = MakeShaderWith("Test/Caster", { { "", 1 } }, true);
    AddRenderer("r", { MaterialOf(caster), MaterialOf(caster) });
    RenderObjectDataContainer objects(kMemTempAlloc);
    const int slots[] = { 1, 0 };
    for (int slot : slots)
    {
        RenderObjectData* object = objects.push_back();
        std::memset(object, 0, sizeof(*object));
        object->material = slot == 1 ? static_cast<Zuvev::Material*>(m_Renderers[0]->m_Materials[1]) : nullptr;
        object->sourceMaterialIndex = (uint16_t)slot;
        object->visibleNode = &m_Nodes[0];
    }

    RenderSceneDepthPass(objects, ShaderReplaceData(), false, m_Context);
    EXPECT_EQ((std::vector<std::string>{ "r1" }), m_Log) << "the slot without a material casts nothing";

    m_Log.clear();
    RenderSceneShaderReplacement(objects, MakeShaderWith("Test/Replace", { { "", 1 } }), "", m_Context);
    EXPECT_EQ((std::vector<std::string>{ "r0", "r1" }), SortedLog()) << "the empty slot draws with the default material";
}
