#pragma once
// Test and benchmark code only: culling parameters as a camera at the origin
// looking down -z fills them (the six planes of its projection).

#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/Culling/CullingParameters.h"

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
