#pragma once
// Test and benchmark code only: culling parameters as a camera at the origin
// looking down -z fills them (the six planes of its projection), and a
// renderer that is only a box at a matrix.

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/Culling/CullingParameters.h"

// A mesh renderer on layer 0 without materials: a cube of the given half
// size around the origin of its matrix.
class BoxRenderer : public BaseRenderer
{
public:
    explicit BoxRenderer(float halfSize = 0.5F) : BaseRenderer(kRendererMesh), m_HalfSize(halfSize) {}
    void Render(int, const ChannelAssigns&) override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Zuvev::Material> GetMaterial(int) const override { return PPtr<Zuvev::Material>(); }
    void UpdateTransformInfo() override
    {
        m_TransformInfo.worldMatrix = m_Matrix;
        m_TransformInfo.transformType = ComputeTransformType(m_Matrix);
        m_TransformInfo.localAABB = AABB(Vector3f::zero, Vector3f(m_HalfSize, m_HalfSize, m_HalfSize));
        TransformAABB(m_TransformInfo.localAABB, m_Matrix, m_TransformInfo.worldAABB);
    }
    Matrix4x4f m_Matrix = Matrix4x4f::identity;
    float m_HalfSize;
};

// A perspective camera.
inline void SetPerspectiveCullingPlanes(CullingParameters& parameters, float fieldOfView, float aspect, float nearPlane, float farPlane)
{
    Matrix4x4f projection;
    projection.SetPerspective(fieldOfView, aspect, nearPlane, farPlane);
    Plane planes[6];
    ExtractProjectionPlanes(projection, planes);
    SetCullingPlanes(parameters, planes, 6);
}

// An orthographic camera seeing x and y in [-10, 10] and z in [-100, -1],
// every layer in the mask.
inline void SetOrthographicTestView(SceneCullingParameters& parameters)
{
    Matrix4x4f projection;
    projection.SetOrtho(-10.0F, 10.0F, -10.0F, 10.0F, 1.0F, 100.0F);
    Plane planes[6];
    ExtractProjectionPlanes(projection, planes);
    SetCullingPlanes(parameters, planes, 6);
    parameters.cullingMask = 0xFFFFFFFFu;
    parameters.isOrthographic = true;
    parameters.orthoSize = 10.0F;
}
