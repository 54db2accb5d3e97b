#pragma once
// Test code only: a camera at the origin looking along +z (60 degrees, near
// 0.3, far 100, 50 m of shadows) with a sun shining straight down, boxes
// drawn with one shadow-caster material in the camera's one-frame list, and
// the light cull and shadow map preparation over them.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/Camera/Culling/CullingTestSupport.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/LightCullingTestSupport.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ShadowCasterCulling.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

// A box drawn with one material.
class CasterRenderer : public BoxRenderer
{
public:
    CasterRenderer(Zuvev::Material* material, float halfSize) : BoxRenderer(halfSize), m_Material(material) {}
    int GetMaterialCount() const override { return 1; }
    PPtr<Zuvev::Material> GetMaterial(int) const override { return PPtr<Zuvev::Material>(m_Material); }
    void Render(int, const ChannelAssigns&) override { ++m_Draws; }
    void RenderMultiple(const RenderMultipleMeshData& data, const ChannelAssigns&) override { m_Draws += (int)data.count; }
    Zuvev::Material* m_Material;
    int m_Draws = 0;
};

// The camera looks along +z from the origin (60 degrees, near 0.3, far
// 100, 50 m of shadows); the sun shines straight down.
class ShadowMapsTest : public LightCullingTest
{
protected:
    void SetUp() override
    {
        LightCullingTest::SetUp();
        m_SavedCaps = GetGraphicsCaps();
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.videoMemoryMB = 512.0F;
        caps.maxRenderTextureSize = 4096;
        caps.maxCubeMapSize = 2048;
        caps.hasRenderToCubemap = true;
        caps.hasNativeShadowMap = true;
        caps.supportsRenderTextureFormat[kRTFormatRFloat] = true;
        m_Settings = CreateObjectFromCode<GraphicsSettings>();
        SetManagerPtrInContext(ManagerContext::kGraphicsSettings, m_Settings);
        m_Shader = CreateObjectFromCode<Shader>();
        m_Shader->SetScript("Shader \"Test/Caster\" { SubShader { Pass { Tags { \"LightMode\"=\"ShadowCaster\" }"
                            " Program \"vp\" { SubProgram \"gles gles3 \" { \"void main() { }\" } }"
                            " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }");
        m_Material = Zuvev::Material::CreateMaterial(m_Shader, 0);
        m_Sun = &MakeLight(kLightDirectional, Vector3f::zero);
        Aim(*m_Sun, Vector3f(90.0F, 0.0F, 0.0F));
        m_Sun->SetShadowType(kShadowHard);
        SetLevel(0, 1, false);
    }
    void TearDown() override
    {
        m_Results.reset();
        m_Boxes.clear();
        DestroySingleObject(m_Material);
        DestroySingleObject(m_Shader);
        SetManagerPtrInContext(ManagerContext::kGraphicsSettings, nullptr);
        DestroySingleObject(m_Settings);
        GetGraphicsCaps() = m_SavedCaps;
        LightCullingTest::TearDown();
    }
    // The resolution shift is 3 minus the level's shadow resolution.
void SetLevel(int projection, int cascades, bool screenSpace, int shift = 0)
    {
        SetShadowProjection(projection);
        std::vector<QualitySettings::QualitySetting> levels = m_Quality->GetQualitySettings();
        for (QualitySettings::QualitySetting& level : levels)
        {
            level.shadowCascades = cascades;
            level.shadowResolution = 3 - shift;
        }
        m_Quality->SetQualitySettings(levels, m_Quality->GetCurrentIndex());
        m_Settings->GetShaderSettings().useScreenSpaceShadows = screenSpace;
    }
    void AddBox(const Vector3f& center, float halfSize = 0.5F)
    {
        m_Boxes.emplace_back(new CasterRenderer(m_Material, halfSize));
        m_Boxes.back()->m_Matrix.SetTranslate(center);
    }
    // Culls the lights with the boxes in the camera's one-frame list.
    void Cull()
    {
        m_Nodes.assign(m_Boxes.size(), SceneNode());
        m_Bounds.resize(m_Boxes.size());
        for (size_t i = 0; i < m_Boxes.size(); ++i)
        {
            m_Boxes[i]->UpdateTransformInfo();
            m_Nodes[i].renderer = m_Boxes[i].get();
            m_Bounds[i] = m_Boxes[i]->m_TransformInfo.worldAABB;
        }
        m_Results.reset(new CullResults());
        SceneCullingParameters& p = m_Results->sceneCullParameters;
        p.renderers[kCameraIntermediate].nodes = m_Nodes.data();
        p.renderers[kCameraIntermediate].bounds = m_Bounds.data();
        p.renderers[kCameraIntermediate].rendererCount = (int)m_Nodes.size();
        CullLights(*m_Results);
    }
    ActiveLight& Active(int index = 0) { return m_Results->activeLights.lights[index]; }
    // Prepares and waits for the job; null when no header.
    ShadowMapJobHeader* Prepare(const ActiveLight& light, const MinMaxAABB& receivers)
    {
        ShadowMapJobHeader* header = PrepareShadowMaps(m_Results.get(), light, receivers);
        if (header != nullptr)
            SyncFence(header->prepareFence);
        return header;
    }
    MinMaxAABB Ground() const { return MinMaxAABB(Vector3f(-10.0F, -1.0F, 1.0F), Vector3f(10.0F, 0.0F, 40.0F)); }

    GraphicsCaps m_SavedCaps;
    GraphicsSettings* m_Settings = nullptr;
    Shader* m_Shader = nullptr;
    Zuvev::Material* m_Material = nullptr;
    Light* m_Sun = nullptr;
    std::vector<std::unique_ptr<CasterRenderer>> m_Boxes;
    std::vector<SceneNode> m_Nodes;
    std::vector<AABB> m_Bounds;
    std::unique_ptr<CullResults> m_Results;
};

struct Released
{
    void operator()(ShadowMapJobHeader* header) const { header->Release(); }
};
typedef std::unique_ptr<ShadowMapJobHeader, Released> HeaderPtr;

inline bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (a.m_Data[i] != b.m_Data[i])
            return false;
    return true;
}
