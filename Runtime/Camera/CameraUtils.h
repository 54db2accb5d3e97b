#pragma once
// Free functions shared by everything that sets up a view: float rectangles
// to device pixels, pixel-space and full-screen orthographic projections,
// projecting and unprojecting points through a camera, the six clip planes of
// a projection, the camera's world-space clip planes for shaders, and two
// scopes that restore the device's matrices (and clip planes) when they end.
//
// What the shader and material code below the cameras uses (the rectangle,
// the full-screen projection, the scopes and the planes they need) is
// defined here inline, over the device alone; the rest is in CameraUtils.cpp.
//
// Threads: the thread that sets up draws.

#include <cmath>
#include <cstdint>

#include "Runtime/Geometry/Plane.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

namespace CameraUtilsDetail
{
    // A float rounded (+0.5) and truncated to a non-negative int: negative
    // and NaN values give 0, values past the int range give its maximum.
    inline int RoundToNonNegativeInt(float value)
    {
        const float rounded = value + 0.5F;
        if (!(rounded > 0.0F))
            return 0;
        if (rounded >= 2147483520.0F)  // the largest float below 2^31
            return 2147483647;
        return (int)(uint32_t)rounded;
    }

    inline int RoundEdgeToInt(float value)
    {
        float rounded = value + 0.5F;
        if (rounded < 0.0F)
            rounded -= 0.99999994F;
        if (!(rounded > -2147483648.0F))
            return rounded < 0.0F ? (-2147483647 - 1) : 0;  // NaN gives 0
        if (rounded >= 2147483520.0F)
            return 2147483647;
        return (int)rounded;
    }
}

// The rounded float edges: x and y rounded down from +0.5, the right and top
// edges rounded and clamped at 0, width and height the differences (so a
// rectangle whose far edge is negative gets the width -x).
inline RectInt RectfToRectInt(const Rectf& rect)
{
    const int x = CameraUtilsDetail::RoundEdgeToInt(rect.x);
    const int y = CameraUtilsDetail::RoundEdgeToInt(rect.y);
    const int right = CameraUtilsDetail::RoundToNonNegativeInt(rect.x + rect.width);
    const int top = CameraUtilsDetail::RoundToNonNegativeInt(rect.y + rect.height);
    return RectInt(x, y, (int)((int64_t)right - x), (int)((int64_t)top - y));
}

// Every viewport and scissor rectangle passes through this just before it
// reaches the device; the devices here add no offset.
inline void ApplyViewportOffsetIfNeeded(const GfxDevice& /*device*/, RectInt& /*rect*/) {}

// The six planes of a projection (or world-to-clip) matrix, normals pointing
// inwards: left, right, bottom, top, near, far. A point is inside when
// normal . point + distance >= 0 for all six. A row with a zero-length normal
// (a degenerate matrix) gives the plane (0, 0, 0, 0), which every point passes.
inline void ExtractProjectionPlanes(const Matrix4x4f& m, Plane planes[6])
{
    const Vector4f row3 = m.GetRow(3);
    for (int i = 0; i < 6; ++i)
    {
        const Vector4f row = m.GetRow(i / 2);
        const float sign = (i & 1) ? -1.0F : 1.0F;
        const float a = row3.x + sign * row.x, b = row3.y + sign * row.y, c = row3.z + sign * row.z, d = row3.w + sign * row.w;
        const float lengthSquared = a * a + b * b + c * c;
        if (!(lengthSquared > 0.0F) || !std::isfinite(lengthSquared))
        {
            planes[i] = Plane(0.0F, 0.0F, 0.0F, 0.0F);
            continue;
        }
        const float inverseLength = 1.0F / std::sqrt(lengthSquared);
        planes[i] = Plane(a * inverseLength, b * inverseLength, c * inverseLength, d * inverseLength);
    }
}

// Index of "zuvev_CameraWorldClipPlanes0" among the built-in vectors; the
// other five follow it.
const int kShaderVecCameraWorldClipPlanes0 = 88;

// The world-space planes of the device's (API-adjusted) projection times its
// view matrix, as the built-in vectors "zuvev_CameraWorldClipPlanes0" to "5".
inline void SetClippingPlaneShaderProps(GfxDevice& device)
{
    const Matrix4x4f viewProjection = device.GetDeviceProjectionMatrix() * device.GetViewMatrix();
    Plane planes[6];
    ExtractProjectionPlanes(viewProjection, planes);
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int i = 0; i < 6; ++i)
        values.SetVectorParam(kShaderVecCameraWorldClipPlanes0 + i, Vector4f(planes[i].normal.x, planes[i].normal.y, planes[i].normal.z, planes[i].distance));
}

// Projection = orthographic (0, 1, 0, 1, near, far) and an identity view, so
// a quad between (0, 0) and (1, 1) covers the viewport. No device here maps
// pixel centres with a half-texel offset, so the flag changes nothing.
inline void LoadFullScreenOrthoMatrix(float nearPlane, float farPlane, bool /*forceNoHalfTexelOffset*/, GfxDevice& device)
{
    Matrix4x4f projection;
    projection.SetOrtho(0.0F, 1.0F, 0.0F, 1.0F, nearPlane, farPlane);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f());
}

// Saves the device's world, view and projection matrices; on leaving sets
// projection, view and world back and republishes the clip planes.
class DeviceMVPMatricesState
{
public:
    explicit DeviceMVPMatricesState(GfxDevice& device)
        : m_Device(device), m_World(device.GetWorldMatrix()), m_View(device.GetViewMatrix()), m_Projection(device.GetProjectionMatrix())
    {
    }
    ~DeviceMVPMatricesState()
    {
        m_Device.SetProjectionMatrix(m_Projection);
        m_Device.SetViewMatrix(m_View);
        m_Device.SetWorldMatrix(m_World);
        SetClippingPlaneShaderProps(m_Device);
    }
    DeviceMVPMatricesState(const DeviceMVPMatricesState&) = delete;
    DeviceMVPMatricesState& operator=(const DeviceMVPMatricesState&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};

// The same for the view and projection matrices only.
class DeviceViewProjMatricesState
{
public:
    explicit DeviceViewProjMatricesState(GfxDevice& device)
        : m_Device(device), m_View(device.GetViewMatrix()), m_Projection(device.GetProjectionMatrix())
    {
    }
    ~DeviceViewProjMatricesState()
    {
        m_Device.SetProjectionMatrix(m_Projection);
        m_Device.SetViewMatrix(m_View);
        SetClippingPlaneShaderProps(m_Device);
    }
    DeviceViewProjMatricesState(const DeviceViewProjMatricesState&) = delete;
    DeviceViewProjMatricesState& operator=(const DeviceViewProjMatricesState&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};

// The device viewport set to the rounded rectangle.
void SetGLViewport(const Rectf& rect);
// Orthographic (x, x + width, y, y + height, -1, 100).
void CalcPixelMatrix(const Rectf& rect, Matrix4x4f& matrix);
// Moves the matrix by half a texel where the device maps pixel centres that
// way; none here does, so the matrix is left as it is.
void ApplyTexelOffsetsToPixelMatrix(bool invertY, Matrix4x4f& matrix, bool backBuffer);
// Projection = the pixel matrix of rect; the view set to identity when asked.
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setIdentityViewMatrix, bool invertY);

// World point to screen: x and y in viewport pixels, z the distance in front
// of the camera along its view (the camera looks down its -z axis). False
// with (0, 0, 0) when the point lies in the camera plane (w near 0).
bool CameraProject(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip, const RectInt& viewport, Vector3f& out);
// Screen point (x, y in viewport pixels, z the depth in front of the camera)
// to world. False with (0, 0, 0) for a degenerate clip-to-world matrix.
bool CameraUnProject(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld, const RectInt& viewport, Vector3f& out);

// The view of cube face `face` (+X, -X, +Y, -Y, +Z, -Z) from a position: the
// face's direction maps to -z.
Matrix4x4f CalculateCubeFaceViewMatrix(int face, const Vector3f& position);
// The world direction the face looks along.
Vector3f GetCubeFaceDirection(int face);
