#pragma once
// Stand-in for the lighting code's shadow cull data until shadows are built:
// the fields the shadow-caster culling loops read, filled per camera by the
// shadow set-up (tests fill them directly).

#include "Runtime/Math/Vector3.h"

struct ShadowCullData
{
    Vector3f cameraPosition = Vector3f(0.0F, 0.0F, 0.0F);
    // Per layer: how far from the camera casters still cast (0: no limit).
    float shadowCullDistances[32] = {};
    // true: the distances are radii around the camera; false: planar, along
    // the camera's far-plane normal, each distance plus the bias.
    bool useSphericalShadowCulling = false;
    float shadowCullDistanceBias = 0.0F;
    Vector3f cameraFarPlaneNormal = Vector3f(0.0F, 0.0F, -1.0F);
};
