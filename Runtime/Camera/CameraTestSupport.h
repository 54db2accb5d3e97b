#pragma once
// Test code only: a renderer derived straight from BaseRenderer that counts
// its transform updates and keeps its materials, bounds and matrix in plain
// fields, and a fixture with the recording device and tracked objects.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderObjectsTestFixture.h"

class CountingRenderer : public BaseRenderer
{
public:
    explicit CountingRenderer(RendererType type = kRendererMesh) : BaseRenderer(type) {}

    void Render(int, const ChannelAssigns&) override {}
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return (int)m_Materials.size(); }
    PPtr<Zuvev::Material> GetMaterial(int index) const override { return m_Materials[index]; }
    int GetSubsetIndex(int materialIndex) const override
    {
        return materialIndex < (int)m_Subsets.size() ? m_Subsets[materialIndex] : materialIndex;
    }
    void UpdateTransformInfo() override
    {
        ++m_Updates;
        m_TransformInfo.worldMatrix = m_Matrix;
        m_TransformInfo.transformType = ComputeTransformType(m_Matrix);
        m_TransformInfo.localAABB = m_Local;
        TransformAABB(m_Local, m_Matrix, m_TransformInfo.worldAABB);
    }
    void RendererBecameVisible() override
    {
        BaseRenderer::RendererBecameVisible();
        ++m_BecameVisible;
    }
    void RendererBecameInvisible() override
    {
        BaseRenderer::RendererBecameInvisible();
        ++m_BecameInvisible;
    }
    // Moves the renderer: the next refresh recomputes the transform info.
    void MoveTo(const Vector3f& position)
    {
        m_Matrix.SetTranslate(position);
        m_TransformDirty = true;
    }

    std::vector<PPtr<Zuvev::Material>> m_Materials;
    std::vector<int> m_Subsets;
    Matrix4x4f m_Matrix = Matrix4x4f::identity;
    AABB m_Local = AABB(Vector3f::zero, Vector3f::one);
    int m_Layer = 0;
    int m_Updates = 0;
    int m_BecameVisible = 0;
    int m_BecameInvisible = 0;
};

class CameraTest : public ShaderObjectsTest
{
protected:
    // A one-pass shader the recording device accepts; tags go into the sub-shader.
    Shader* MakeShader(const std::string& name, const std::string& tags = "")
    {
        Shader* shader = Track(CreateObjectFromCode<Shader>());
        shader->SetScript("Shader \"" + name + "\" { SubShader { Tags { " + tags + " } Pass {"
                          " Program \"vp\" { SubProgram \"gles gles3 \" { \"void main() { }\" } }"
                          " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }");
        return shader;
    }
    Zuvev::Material* MakeMaterial() { return Track(Zuvev::Material::CreateMaterial(MakeShader("Test/Plain"), 0)); }
};

// References held on a material's shared data besides the material's own.
inline int ExtraReferences(Zuvev::Material& material)
{
    return material.GetSharedMaterialData().GetRefCount() - 1;
}
