#pragma once
// Test and benchmark code only: culling parameters as a perspective camera
// at the origin looking down -z fills them (the six planes of its projection).

#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/Culling/CullingParameters.h"

inline void SetPerspectiveCullingPlanes(CullingParameters& parameters, float fieldOfView, float aspect, float nearPlane, float farPlane)
{
    Matrix4x4f projection;
    projection.SetPerspective(fieldOfView, aspect, nearPlane, farPlane);
    Plane planes[6];
    ExtractProjectionPlanes(projection, planes);
    SetCullingPlanes(parameters, planes, 6);
}
