#include <gtest/gtest.h>

#include <functional>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/RenderQueueFunctions.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderTags.h"

using Zuvev::Material;

TEST(BaseRenderer, FreshRenderer_HasTheDefaultsAndBothDirtyFlags)
{
    CountingRenderer renderer(kRendererTrail);
    EXPECT_EQ(0xFFFF, renderer.m_LightmapIndices.staticIndex);
    EXPECT_EQ(0xFFFF, renderer.m_LightmapIndices.realtimeIndex);
    EXPECT_EQ(Vector4f(1, 1, 0, 0), renderer.m_LightmapST);
    EXPECT_EQ(Vector4f(1, 1, 0, 0), renderer.m_LightmapSTDynamic);
    EXPECT_EQ(kShadowCastingOn, renderer.GetShadowCastingMode());
    EXPECT_TRUE(renderer.GetReceiveShadows());
    EXPECT_EQ(0x80008000u, renderer.m_GlobalLayeringData);
    EXPECT_EQ(-1, renderer.m_LightProbeIndex);
    EXPECT_EQ(kRendererTrail, renderer.GetRendererType());
    EXPECT_FALSE(renderer.IsVisibleInScene());
    EXPECT_TRUE(renderer.IsTransformDirty());
    EXPECT_TRUE(renderer.IsBoundsDirty());
}

TEST(BaseRenderer, GetWorldAABB_UpdatesOnlyWhenAFlagIsSetAndClearsBoth)
{
    CountingRenderer renderer;
    renderer.m_Matrix.SetTranslate(Vector3f(5, 0, 0));
    AABB box;
    renderer.GetWorldAABB(box);
    ASSERT_EQ(1, renderer.m_Updates);

    renderer.GetWorldAABB(box);
    EXPECT_EQ(1, renderer.m_Updates) << "a clean renderer is not updated";

    renderer.m_BoundsDirty = true;
    renderer.GetWorldAABB(box);
    EXPECT_EQ(2, renderer.m_Updates);
    EXPECT_FALSE(renderer.IsTransformDirty());
    EXPECT_FALSE(renderer.IsBoundsDirty());
    EXPECT_EQ(Vector3f(5, 0, 0), box.GetCenter());
}

class RenderNodeQueueTest : public CameraTest
{
};

TEST_F(RenderNodeQueueTest, Flatten_FillsTheNodeAndCleanupReleasesEveryReference)
{
    Material* tagged = MakeMaterial();
    Material* defaultMaterial = Material::GetDefault();
    const int kTag = 3;
    tagged->SetOverrideTag(kTag, 7);
    ShaderPropertySheet* sheet = ZUVEV_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
    sheet->SetFloat(DadedoRoz::FastPropertyName("_Glow"), 2.0F);
    sheet->ComputeHash();

    struct Case
    {
        const char* name;
        std::function<void(CountingRenderer&)> setUp;
        std::function<void(const RenderNodeQueue&, const RenderNodeQueue::Node&)> check;
    };
    const int taggedStart = ExtraReferences(*tagged);
    const int defaultStart = ExtraReferences(*defaultMaterial);
    const int sheetStart = sheet->GetRefCount();
    const Case cases[] = {
        {"no materials", [](CountingRenderer&) {},
         [&](const RenderNodeQueue& queue, const RenderNodeQueue::Node& node) {
             EXPECT_EQ(0, node.materialCount);
             EXPECT_EQ(node.materialsOffset, node.subsetIndicesOffset) << "two zero-length reservations";
             EXPECT_EQ(0u, queue.GetAdditionalDataSize());
             EXPECT_EQ(0, node.customPropertiesHash);
             EXPECT_EQ(nullptr, node.customProperties);
         }},
        {"slot 1 empty, slot 0 tagged",
         [&](CountingRenderer& r) {
             r.m_Materials = {PPtr<Material>(tagged), PPtr<Material>()};
             r.m_Subsets = {4, 2};
         },
         [&](const RenderNodeQueue& queue, const RenderNodeQueue::Node& node) {
             ASSERT_EQ(2, node.materialCount);
             const RenderNodeQueue::MaterialEntry* entries = queue.GetMaterials(node);
             EXPECT_EQ(&tagged->GetSharedMaterialData(), entries[0].sharedMaterialData);
             EXPECT_EQ(7, entries[0].overrideTagValue);
             EXPECT_EQ(&defaultMaterial->GetSharedMaterialData(), entries[1].sharedMaterialData);
             EXPECT_EQ(-1, entries[1].overrideTagValue);
             EXPECT_EQ(4, queue.GetSubsetIndices(node)[0]);
             EXPECT_EQ(2, queue.GetSubsetIndices(node)[1]);
             EXPECT_EQ(taggedStart + 1, ExtraReferences(*tagged));
             EXPECT_EQ(defaultStart + 1, ExtraReferences(*defaultMaterial));
         }},
        {"with a sheet", [&](CountingRenderer& r) { r.SetCustomProperties(sheet); },
         [&](const RenderNodeQueue&, const RenderNodeQueue::Node& node) {
             EXPECT_EQ(sheet, node.customProperties);
             EXPECT_EQ(sheetStart + 2, sheet->GetRefCount()) << "the renderer's and the node's";
             EXPECT_EQ((int32_t)sheet->GetHash(), node.customPropertiesHash);
         }},
        {"shadow mode 2", [](CountingRenderer& r) { r.SetShadowCastingMode(kShadowCastingTwoSided); },
         [](const RenderNodeQueue&, const RenderNodeQueue::Node& node) {
             EXPECT_EQ(RenderNodeQueue::kNodeTwoSidedShadows | RenderNodeQueue::kNodeReceiveShadows, node.flags);
         }},
        {"shadow mode 3, no receiving",
         [](CountingRenderer& r) {
             r.SetShadowCastingMode(kShadowCastingShadowsOnly);
             r.SetReceiveShadows(false);
         },
         [](const RenderNodeQueue&, const RenderNodeQueue::Node& node) { EXPECT_EQ(0, node.flags); }},
        {"no probe anchor, no probe", [](CountingRenderer& r) { r.m_ReflectionProbeUsage = 1; },
         [](const RenderNodeQueue&, const RenderNodeQueue::Node& node) {
             EXPECT_EQ(-1, node.reflectionProbe);
             EXPECT_EQ(-1, node.reflectionProbeIndex);
             EXPECT_EQ(1, node.reflectionProbeUsage);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CountingRenderer renderer(kRendererSprite);
        renderer.m_Matrix.SetTranslate(Vector3f(1, 2, 3));
        renderer.m_LightmapIndices.staticIndex = 5;
        c.setUp(renderer);
        RenderNodeQueue queue;
        ASSERT_EQ(0, renderer.AddAsRenderNode(queue, 11, -1, kTag));
        const RenderNodeQueue::Node& node = queue[0];
        EXPECT_EQ(11, node.firstValue);
        EXPECT_EQ(-1, node.secondValue);
        EXPECT_EQ(Vector3f(1, 2, 3), node.worldAABB.GetCenter());
        EXPECT_EQ(renderer.m_TransformInfo.transformType, node.transformType);
        EXPECT_EQ(5, node.lightmapIndices.staticIndex);
        EXPECT_EQ(kRendererSprite, node.rendererType);
        EXPECT_EQ(&renderer, node.renderer);
        EXPECT_EQ(-1, node.rendererDataOffset);
        EXPECT_EQ(nullptr, node.cleanupCallback);
        c.check(queue, node);

        queue.Cleanup();
        renderer.SetCustomProperties(nullptr);
        EXPECT_EQ(taggedStart, ExtraReferences(*tagged));
        EXPECT_EQ(defaultStart, ExtraReferences(*defaultMaterial));
        EXPECT_EQ(sheetStart, sheet->GetRefCount());
        EXPECT_EQ(0, queue.size());
        EXPECT_EQ(0u, queue.GetAdditionalDataSize());
    }
    sheet->Release(kMemShader);
}

TEST_F(RenderNodeQueueTest, Queue_StaysUsableAfterCleanupAndOffsetsSurviveGrowth)
{
    RenderNodeQueue queue;
    queue.Cleanup();
    EXPECT_EQ(0, queue.size());

    Material* material = MakeMaterial();
    std::vector<CountingRenderer> renderers(40);
    for (size_t i = 0; i < renderers.size(); ++i)
    {
        renderers[i].m_Materials.assign(1 + i % 3, PPtr<Material>(material));
        renderers[i].m_Subsets.assign(1 + i % 3, (int)i);
        renderers[i].AddAsRenderNode(queue, (int)i, -1, -1);
    }
    for (int i = 0; i < queue.size(); ++i)
    {
        const RenderNodeQueue::Node& node = queue[i];
        ASSERT_EQ(1 + i % 3, node.materialCount);
        for (int m = 0; m < node.materialCount; ++m)
        {
            EXPECT_EQ(&material->GetSharedMaterialData(), queue.GetMaterials(node)[m].sharedMaterialData);
            EXPECT_EQ(i, queue.GetSubsetIndices(node)[m]);
        }
    }
    queue.Cleanup();
    EXPECT_EQ(0, ExtraReferences(*material));
}

TEST_F(RenderNodeQueueTest, CalculateSubShaderIndexToUse_FollowsItsFourRules)
{
    const int tag = shadertag::GetShaderTagID("RenderType");
    Shader* opaque = MakeShader("Test/Opaque", "\"RenderType\" = \"Opaque\"");
    Shader* untagged = MakeShader("Test/Untagged");
    Shader* replacement = Track(CreateObjectFromCode<Shader>());
    replacement->SetScript("Shader \"Test/Replace\" {"
                           " SubShader { Tags { \"RenderType\" = \"Transparent\" } Pass { Program \"vp\" { SubProgram \"gles gles3 \" { \"void main() { }\" } } Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } }"
                           " SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { Program \"vp\" { SubProgram \"gles gles3 \" { \"void main() { }\" } } Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }");
    ASSERT_TRUE(replacement->IsSupported());
    const int opaqueValue = shadertag::GetShaderTagID("Opaque");
    const int otherValue = shadertag::GetShaderTagID("Cutout");

    struct Case
    {
        const char* name;
        const Shader* shader;
        const Shader* replacement;
        int tagID;
        int tagValue;
        int expected;
    };
    const Case cases[] = {
        {"no replacement: the active sub-shader", opaque, nullptr, tag, -1, opaque->GetActiveSubShaderIndex()},
        {"negative tag ID", opaque, replacement, -1, -1, 0},
        {"the shader's own value", opaque, replacement, tag, -1, 1},
        {"the shader has no value", untagged, replacement, tag, -1, -1},
        {"a given value", untagged, replacement, tag, opaqueValue, 1},
        {"no sub-shader with the value", opaque, replacement, tag, otherValue, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CalculateSubShaderIndexToUse(c.shader, c.replacement, c.tagID, c.tagValue)) << c.name;
}
