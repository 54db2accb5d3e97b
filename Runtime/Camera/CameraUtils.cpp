#include "Runtime/Camera/CameraUtils.h"

#include <cmath>

void SetGLViewport(const Rectf& rect)
{
    GetGfxDevice().SetViewport(RectfToRectInt(rect));
}

void CalcPixelMatrix(const Rectf& rect, Matrix4x4f& matrix)
{
    matrix.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0F, 100.0F);
}

void ApplyTexelOffsetsToPixelMatrix(bool /*invertY*/, Matrix4x4f& /*matrix*/, bool /*backBuffer*/)
{
}

void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setIdentityViewMatrix, bool invertY)
{
    Matrix4x4f matrix;
    CalcPixelMatrix(rect, matrix);
    const bool backBuffer = device.GetActiveRenderColorSurface(0).object == device.GetBackBufferColorSurface().object;
    ApplyTexelOffsetsToPixelMatrix(invertY, matrix, backBuffer);
    device.SetProjectionMatrix(matrix);
    if (setIdentityViewMatrix)
        device.SetViewMatrix(Matrix4x4f());
}

namespace
{
    float Row(const Matrix4x4f& m, int row, const Vector3f& p, float w)
    {
        return m.Get(row, 0) * p.x + m.Get(row, 1) * p.y + m.Get(row, 2) * p.z + m.Get(row, 3) * w;
    }

    // Not greater than the limit, which a NaN also is not.
    bool NearZero(float value, float limit) { return !(std::fabs(value) > limit); }
}

bool CameraProject(const Vector3f& p, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip, const RectInt& viewport, Vector3f& out)
{
    const float w = Row(worldToClip, 3, p, 1.0F);
    if (NearZero(w, 1e-7F))
    {
        out = Vector3f(0.0F, 0.0F, 0.0F);
        return false;
    }
    const float inverseW = 1.0F / w;
    out.x = viewport.x + (Row(worldToClip, 0, p, 1.0F) * inverseW + 1.0F) * viewport.width * 0.5F;
    out.y = viewport.y + (Row(worldToClip, 1, p, 1.0F) * inverseW + 1.0F) * viewport.height * 0.5F;
    out.z = -Dot(p - cameraToWorld.GetPosition(), cameraToWorld.GetAxisZ());
    return true;
}

bool CameraUnProject(const Vector3f& s, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld, const RectInt& viewport, Vector3f& out)
{
    const Vector3f clip((s.x - viewport.x) * 2.0F / viewport.width - 1.0F, (s.y - viewport.y) * 2.0F / viewport.height - 1.0F, 0.95F);
    const float w = Row(clipToWorld, 3, clip, 1.0F);
    if (NearZero(w, 1e-7F))
    {
        out = Vector3f(0.0F, 0.0F, 0.0F);
        return false;
    }
    const float inverseW = 1.0F / w;
    const Vector3f q(Row(clipToWorld, 0, clip, 1.0F) * inverseW, Row(clipToWorld, 1, clip, 1.0F) * inverseW, Row(clipToWorld, 2, clip, 1.0F) * inverseW);
    const Vector3f cameraPosition = cameraToWorld.GetPosition();
    const Vector3f cameraZ = cameraToWorld.GetAxisZ();
    const Vector3f d = q - cameraPosition;
    const float depth = -Dot(d, cameraZ);
    if (!(std::fabs(depth) >= 1e-6F))
    {
        out = Vector3f(0.0F, 0.0F, 0.0F);
        return false;
    }
    const bool affine = clipToWorld.Get(3, 0) == 0.0F && clipToWorld.Get(3, 1) == 0.0F && clipToWorld.Get(3, 2) == 0.0F && clipToWorld.Get(3, 3) == 1.0F;
    if (affine)
        out = q + (depth - s.z) * cameraZ;
    else
        out = cameraPosition + d * (s.z / depth);
    return true;
}

namespace
{
    // The rows of each face's view rotation.
    const Vector3f kCubemapOrthoBases[6][3] = {
        { Vector3f(0, 0, -1), Vector3f(0, -1, 0), Vector3f(-1, 0, 0) },
        { Vector3f(0, 0, 1), Vector3f(0, -1, 0), Vector3f(1, 0, 0) },
        { Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, -1, 0) },
        { Vector3f(1, 0, 0), Vector3f(0, 0, -1), Vector3f(0, 1, 0) },
        { Vector3f(1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, -1) },
        { Vector3f(-1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, 1) },
    };
}

Matrix4x4f CalculateCubeFaceViewMatrix(int face, const Vector3f& position)
{
    const Vector3f* rows = kCubemapOrthoBases[face];
    Matrix4x4f rotation;
    rotation.SetBasisTransposed(rows[0], rows[1], rows[2]);
    Matrix4x4f translation;
    translation.SetTranslate(-position);
    return rotation * translation;
}

Vector3f GetCubeFaceDirection(int face) { return -kCubemapOrthoBases[face][2]; }
