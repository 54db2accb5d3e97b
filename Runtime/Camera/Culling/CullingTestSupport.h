#pragma once
// Test and benchmark code only: culling parameters as an orthographic camera
// at the origin looking down -z fills them, seeing x and y in [-10, 10] and
// z in [-100, -1], every layer in the mask.

#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/Culling/CullingParameters.h"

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
