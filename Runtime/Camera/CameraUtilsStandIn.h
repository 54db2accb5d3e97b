#pragma once
// Stand-ins for the camera utilities until the camera code exists: the
// full-screen orthographic projection, saving and restoring the device's
// matrices, rounding a rectangle to whole pixels and the device's viewport
// offset (none on the devices here). Header-only, over the device alone, so
// that the shader code below the cameras reaches them.
//
// Threads: the thread that sets up draws.

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"

// Identity world and view matrices and a projection of the unit square
// between the near and far planes (the flag is not used here).
inline void LoadFullScreenOrthoMatrix(float nearPlane, float farPlane, bool /*forceNoHalfTexelOffset*/, GfxDevice& device)
{
    Matrix4x4f projection;
    projection.SetOrtho(0.0F, 1.0F, 0.0F, 1.0F, nearPlane, farPlane);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f());
    device.SetWorldMatrix(Matrix4x4f());
}

// Saves the device's world, view and projection matrices and puts them back
// when it goes.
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
    }
    DeviceMVPMatricesState(const DeviceMVPMatricesState&) = delete;
    DeviceMVPMatricesState& operator=(const DeviceMVPMatricesState&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};

// Each of x, y, width and height rounded to the nearest whole pixel.
inline RectInt RectfToRectInt(const Rectf& rect)
{
    return RectInt(RoundfToInt(rect.x), RoundfToInt(rect.y), RoundfToInt(rect.width), RoundfToInt(rect.height));
}

// Moves the rectangle by the device's viewport offset where the device has
// one; the devices here have none.
inline void ApplyViewportOffsetIfNeeded(const GfxDevice& /*device*/, RectInt& /*rect*/) {}
