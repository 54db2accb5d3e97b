#include "Runtime/Camera/ShadowCullData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/BoundingUtils.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Sphere.h"
#include "Runtime/Graphics/QualitySettings.h"

namespace
{
    Vector3f CameraForward(const Camera& camera)
    {
        const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
        return Vector3f(-cameraToWorld.m_Data[8], -cameraToWorld.m_Data[9], -cameraToWorld.m_Data[10]);
    }

    // Whether the frustum's four side edges run straight from the eye, as
    // a plain perspective (or orthographic) projection's do.
    bool EdgesRunFromTheEye(const Matrix4x4f& clipToWorld, const Vector3f& eye, float nearDistance, float farDistance)
    {
        Vector3f corners[8];
        GetFrustumPoints(clipToWorld, corners);
        const float k = nearDistance != 0.0F ? farDistance / nearDistance : 0.0F;
        for (int i = 0; i < 4; ++i)
        {
            const Vector3f extended = eye + (corners[i] - eye) * k;
            if (SqrMagnitude(extended - corners[i + 4]) > 0.01F * SqrMagnitude(corners[i + 4] - corners[i]))
                return false;
        }
        return true;
    }
}

void SetupShadowCullData(const Camera& camera, const Vector3f& eyePos, const ShaderReplaceData& replacement,
                         const SceneCullingParameters* parameters, ShadowCullData& out)
{
    const Rectf rect = camera.GetCameraRect(true);
    out.viewWidth = rect.width;
    out.viewHeight = rect.height;
    out.shadowDistance = camera.CalculateShadowDistance();
    const Vector3f forward = CameraForward(camera);
    const float length = Magnitude(forward);
    out.viewDir = length > 1e-5F ? forward / length : Vector3f(0.0F, 0.0F, 0.0F);
    out.camera = &camera;
    out.eyePos = eyePos;
    out.projectionNear = camera.GetProjectionNear();
    out.projectionFar = camera.GetProjectionFar();
    out.farPlaneScale = out.projectionFar != 0.0F ? out.shadowDistance / out.projectionFar : 0.0F;

    out.cameraWorldToClip = camera.GetWorldToClipMatrix();
    InvertMatrix4x4_Full(out.cameraWorldToClip.GetPtr(), out.clipToWorld.GetPtr());
    out.shadowWorldToClip = out.cameraWorldToClip;
    if (!EdgesRunFromTheEye(out.clipToWorld, eyePos, out.projectionNear, out.projectionFar))
    {
        // A custom or oblique projection: fit shadows to the plain one.
        Matrix4x4f projection;
        camera.GetImplicitProjectionMatrix(camera.GetNear(), camera.GetFar(), camera.GetFov(), camera.GetAspect(), projection);
        out.shadowWorldToClip = projection * camera.GetWorldToCameraMatrix();
        InvertMatrix4x4_Full(out.shadowWorldToClip.GetPtr(), out.clipToWorld.GetPtr());
    }

    camera.CalculateFrustumPlanes(out.shadowCullPlanes, out.shadowWorldToClip, out.shadowDistance, out.baseFarDistance, true);
    std::copy(out.shadowCullPlanes, out.shadowCullPlanes + 6, out.cameraCullPlanes);
    out.cameraCullPlanes[5].distance = out.baseFarDistance + camera.GetFar();

    out.shadowCullCenter = Vector3f(0.0F, 0.0F, 0.0F);
    out.shadowCullRadius = 1e15F;
    out.useSphericalShadowCulling = CalculateSphericalShadowRange(camera, out.shadowCullCenter, out.shadowCullRadius);
    out.shadowCullSquareRadius = out.shadowCullRadius * out.shadowCullRadius;

    std::memcpy(out.layerCullDistances, camera.GetLayerCullDistances(), sizeof(out.layerCullDistances));
    out.layerCullSpherical = camera.GetLayerCullSpherical();
    out.sceneCullParameters = parameters;
    out.replacementShader = replacement.replacementShader;
    out.replacementTag = replacement.replacementTagID;
}

float CalculateShadowSphereOffset(const Camera& camera, float fieldOfView)
{
    if (camera.GetOrthographic())
        return 0.4F;
    return 0.4F * std::min(std::max(1.0F - fieldOfView / 180.0F, 0.0F), 1.0F);
}

bool CalculateSphericalShadowRange(const Camera& camera, Vector3f& center, float& radius)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (quality == nullptr || !quality->HasCurrentLevel() || quality->GetCurrent().shadowProjection == 0)
        return false;
    const float distance = camera.CalculateShadowDistance();
    const float a = CalculateShadowSphereOffset(camera, camera.GetFov());
    center = camera.GetPosition() + CameraForward(camera) * (a * distance);
    radius = (1.0F - a) * distance;
    return true;
}

void CalculateLightShadowCenterAndType(const Camera& camera, Vector4f& centerAndType, float& shadowDistance, float& fadeDistance)
{
    shadowDistance = fadeDistance = camera.CalculateShadowDistance();
    Vector3f center = camera.GetPosition();
    const bool sphere = CalculateSphericalShadowRange(camera, center, fadeDistance);
    centerAndType = Vector4f(center.x, center.y, center.z, sphere ? 1.0F : 0.0F);
}

void CalculateLightShadowFade(const Camera& camera, float shadowStrength, float shadowDistance, float fadeDistance, Vector4f& out)
{
    out.x = 1.0F - shadowStrength;
    if (fadeDistance > 0.0F)
    {
        const float start = fadeDistance - 0.2F * shadowDistance;
        out.y = camera.GetFar() / shadowDistance;
        out.z = 1.0F / (fadeDistance - start);
        out.w = -start * out.z;
    }
    else
    {
        out.y = std::numeric_limits<float>::infinity();
        out.z = 0.0F;
        out.w = 1.0F;
    }
}

bool IsObjectWithinShadowRange(const ShadowCullData& data, const AABB& bounds)
{
    if (!data.useSphericalShadowCulling)
        return IntersectAABBPlaneBounds(bounds, &data.shadowCullPlanes[5], 1);
    if (SqrMagnitude(bounds.GetCenter() - data.shadowCullCenter) < data.shadowCullSquareRadius)
        return true;
    return IntersectAABBSphere(bounds, Sphere(data.shadowCullCenter, data.shadowCullRadius));
}
