#include "Runtime/Camera/ShadowMaps.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderQueueFunctions.h"
#include "Runtime/Camera/ShadowCasterCulling.h"
#include "Runtime/Camera/SharedLightData.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Geometry/BoundingUtils.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Graphics/LOD/LODGroupManager.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
    std::atomic<int> s_PrepareCount{ 0 };

    const float kInfinity = std::numeric_limits<float>::infinity();

    const QualitySettings::QualitySetting* CurrentQuality()
    {
        const QualitySettings* quality = GetQualitySettingsPtr();
        return quality != nullptr && quality->HasCurrentLevel() ? &quality->GetCurrent() : nullptr;
    }

    // Clip space [-1, 1] to texture space [0, 1] in x, y and z.
    Matrix4x4f TextureBiasMatrix()
    {
        Matrix4x4f bias;
        bias.SetScale(Vector3f(0.5F, 0.5F, 0.5F));
        bias.m_Data[12] = bias.m_Data[13] = bias.m_Data[14] = 0.5F;
        return bias;
    }

    int NextPowerOfTwo(int x)
    {
        if (x <= 0)
            return 0;
        int p = 1;
        while (p < x && p < (1 << 30))
            p <<= 1;
        return p;
    }

    const SceneCullingParameters& CasterParameters(const ShadowMapJobHeader& header)
    {
        return header.activeLight->shadowedLight->cullingParameters;
    }

    void SetDefaultFit(ShadowCascadeInfo& cascade)
    {
        cascade.lightMatrix = Matrix4x4f::identity;
        cascade.projection.SetOrtho(-1.0F, 1.0F, -1.0F, 1.0F, 0.1F, 10.0F);
        cascade.enabled = false;
    }

    void FitCascade(ShadowMapJobHeader& h, int k)
    {
        ShadowCascadeInfo& cascade = h.cascades[k];
        cascade.worldToShadow = Matrix4x4f::identity;
        cascade.sphereCenter = Vector3f(0.0F, 0.0F, 0.0F);
        cascade.sphereRadius = -1e9F;
        if (!h.visibleCasterBounds.IsValid())
        {
            SetDefaultFit(cascade);
            return;
        }
        const ShadowCullData& data = h.cullData;
        const QualitySettings::QualitySetting* quality = CurrentQuality();
        const int projectionMode = GetShadowProjection();
        const float nearPlane = data.projectionNear;
        const float farPlane = data.projectionFar;
        const Camera* camera = data.camera;

        // The slice corners, and the stable fit's stretch of the shadow
        // distance that keeps its sphere within it.
        float m = 1.0F;
        Vector3f corners[8];
        bool cameraSpaceCorners = false;
        if (projectionMode == 1 && camera != nullptr)
        {
            Matrix4x4f inverse;
            camera->GetImplicitProjectionMatrix(nearPlane, farPlane, h.fieldOfView, h.aspect, inverse);
            inverse.Invert_Full();
            const Vector4f c = inverse.MultiplyVector4(Vector4f(1.0F, 1.0F, 1.0F, 1.0F));
            if (std::fabs(c.w) > 1e-7F)
            {
                const float q = Magnitude(Vector3f(c.x, c.y, c.z) / c.w) / farPlane;
                const float a = CalculateShadowSphereOffset(*camera, h.fieldOfView);
                m = (a + std::sqrt(a * a + (1.0F - a) * (1.0F - a) * q * q - a * a * q * q)) / (q * q);
                GetFrustumPoints(inverse, corners);
                cameraSpaceCorners = true;
            }
        }
        if (!cameraSpaceCorners)
            GetFrustumPoints(data.clipToWorld, corners);

        const float t = (data.shadowDistance * m - nearPlane) / (farPlane - nearPlane);
        if (!(t > 1e-5F))
        {
            SetDefaultFit(cascade);
            return;
        }
        const float from = t * h.splitFractions[k];
        const float to = t * h.splitFractions[k + 1];
        cascade.splitNear = nearPlane + (farPlane - nearPlane) * from;
        cascade.splitFar = nearPlane + (farPlane - nearPlane) * to;
        Vector3f slice[8];
        GetFrustumPortion(corners, from, to, slice);

        dynamic_array<Vector3f> hull(kMemTempJobAlloc);
        if (projectionMode == 0)
        {
            CalculateFocusedLightHull(slice, h.lightDir, h.receiverBounds, hull);
            if (hull.empty())
            {
                SetDefaultFit(cascade);
                return;
            }
        }

        const SharedLightData& light = *h.activeLight->light;
        const Vector3f X = light.m_LocalToWorld.GetAxisX();
        const Vector3f Y = light.m_LocalToWorld.GetAxisY();
        const Vector3f Z = light.m_LocalToWorld.GetAxisZ();
        const float halfDiagonal = Magnitude(h.visibleCasterBounds.GetExtent());
        const Vector3f position = h.visibleCasterBounds.GetCenter() - h.lightDir * (halfDiagonal * 1.2F);
        cascade.lightMatrix.SetPositionAndOrthoNormalBasis(position, X, Y, Z);

        MinMaxAABB depthBounds = h.receiverBounds;
        depthBounds.Encapsulate(h.visibleCasterBounds);
        float zmin = kInfinity;
        float zmax = -kInfinity;
        for (int i = 0; i < 8; ++i)
        {
            const Vector3f corner((i & 1) ? depthBounds.m_Max.x : depthBounds.m_Min.x, (i & 2) ? depthBounds.m_Max.y : depthBounds.m_Min.y,
                                  (i & 4) ? depthBounds.m_Max.z : depthBounds.m_Min.z);
            const float z = Dot(corner - position, Z);
            zmin = std::min(zmin, z);
            zmax = std::max(zmax, z);
        }
        const float zmid = 0.5F * (zmin + zmax);

        Vector2f xRange(kInfinity, -kInfinity);
        Vector2f yRange(kInfinity, -kInfinity);
        Vector2f zRange(zmid, zmid);
        auto grow = [&](const Vector3f& p) {
            const float x = Dot(p - position, X);
            const float y = Dot(p - position, Y);
            xRange = Vector2f(std::min(xRange.x, x), std::max(xRange.y, x));
            yRange = Vector2f(std::min(yRange.x, y), std::max(yRange.y, y));
        };
        if (projectionMode == 0)
        {
            for (const Vector3f& p : hull)
                grow(p);
        }
        else if (projectionMode == 1 && cameraSpaceCorners)
        {
            Vector3f center;
            float radius;
            CalculateBoundingSphereFromFrustumPoints(slice, center, radius);
            cascade.splitFar = std::min(data.shadowDistance, std::fabs(center.z) + radius);
            center = camera->GetCameraToWorldMatrix().MultiplyPoint3(center);
            cascade.sphereCenter = center;
            cascade.sphereRadius = radius;
            const float x = Dot(center - position, X);
            const float y = Dot(center - position, Y);
            xRange = Vector2f(x - radius, x + radius);
            yRange = Vector2f(y - radius, y + radius);
            zRange = Vector2f(zmid - radius, zmid + radius);
        }
        else
        {
            for (const Vector3f& p : slice)
                grow(p);
        }

        float w = xRange.y - xRange.x;
        float hgt = yRange.y - yRange.x;
        const float dh = 0.5F * (zmax - zmin);
        if (h.cascadeCount > 1)
        {
            w += (w / (float)h.tileWidth) * 10.0F;
            hgt += (hgt / (float)h.tileHeight) * 10.0F;
        }
        cascade.texelSize = Vector2f(w / (float)h.tileWidth, hgt / (float)h.tileHeight);
        // An empty range has no texel to snap to (fmod would give NaN).
        if (!(cascade.texelSize.x > 0.0F) || !(cascade.texelSize.y > 0.0F) || !std::isfinite(w) || !std::isfinite(hgt))
        {
            SetDefaultFit(cascade);
            return;
        }
        const Vector3f center = position + X * (0.5F * (xRange.x + xRange.y)) + Y * (0.5F * (yRange.x + yRange.y)) +
                                Z * (0.5F * (zRange.x + zRange.y));
        const double fx = std::fmod((double)Dot(center, X), (double)cascade.texelSize.x);
        const double fy = std::fmod((double)Dot(center, Y), (double)cascade.texelSize.y);
        const Vector3f snapped = center - X * (float)fx - Y * (float)fy - Z * (1.1F * dh);
        cascade.lightMatrix.m_Data[12] = snapped.x;
        cascade.lightMatrix.m_Data[13] = snapped.y;
        cascade.lightMatrix.m_Data[14] = snapped.z;

        const float nearOffset = quality != nullptr ? std::max(quality->shadowNearPlaneOffset, 0.0F) : 0.0F;
        cascade.nearPlane = 0.1F * dh - nearOffset;
        cascade.farPlane = 2.2F * dh;
        cascade.projection.SetOrtho(-0.5F * w, 0.5F * w, -0.5F * hgt, 0.5F * hgt, cascade.nearPlane, cascade.farPlane);

        Matrix4x4f flipped = cascade.lightMatrix;
        flipped.m_Data[8] = -flipped.m_Data[8];
        flipped.m_Data[9] = -flipped.m_Data[9];
        flipped.m_Data[10] = -flipped.m_Data[10];
        cascade.view = flipped;
        cascade.view.Invert_Full();
        cascade.worldToClip = cascade.projection * cascade.view;
        cascade.worldToShadow = TextureBiasMatrix() * cascade.worldToClip;
        cascade.enabled = true;
    }

    void PrepareDirectional(ShadowMapJobHeader& h)
    {
        h.cascadeColumns = h.cascadeCount == 4 || h.cascadeCount == 2 ? 2 : 1;
        h.cascadeRows = h.cascadeCount == 4 ? 2 : 1;
        h.tileWidth = h.width / h.cascadeColumns;
        h.tileHeight = h.height / h.cascadeRows;
        for (int r = 0; r < h.cascadeRows; ++r)
            for (int c = 0; c < h.cascadeColumns; ++c)
            {
                const int k = h.cascadesDone;
                FitCascade(h, k);
                h.worldToShadow[k] = h.cascades[k].worldToShadow;
                const float radius = h.cascades[k].sphereRadius;
                h.splitSpheres[k] = Vector4f(h.cascades[k].sphereCenter.x, h.cascades[k].sphereCenter.y, h.cascades[k].sphereCenter.z,
                                             radius * radius);
                ++h.cascadesDone;
            }
        const SharedLightData& light = *h.activeLight->light;
        CullDirectionalCascades(h.casters, h.cascades, h.cascadesDone, light.m_LocalToWorld, h.lightDir, h.cullData);

        int firstEnabled = -1;
        for (int r = 0; r < h.cascadeRows; ++r)
            for (int c = 0; c < h.cascadeColumns; ++c)
            {
                const int k = r * h.cascadeColumns + c;
                if (!h.cascades[k].enabled)
                {
                    h.worldToShadow[k].SetZero();
                    continue;
                }
                Matrix4x4f tile;
                tile.SetScale(Vector3f(1.0F / (float)h.cascadeColumns, 1.0F / (float)h.cascadeRows, 1.0F));
                tile.m_Data[12] = (float)c / (float)h.cascadeColumns;
                tile.m_Data[13] = (float)r / (float)h.cascadeRows;
                h.worldToShadow[k] = tile * h.worldToShadow[k];
                if (firstEnabled < 0)
                    firstEnabled = k;
            }
        const Matrix4x4f fallback = h.worldToShadow[firstEnabled >= 0 ? firstEnabled : 3];
        for (int k = 0; k < 4; ++k)
            if (k >= h.cascadesDone || !h.cascades[k].enabled)
                h.worldToShadow[k] = fallback;
    }

    float LocalNearPlane(const ShadowMapJobHeader& h, float shadowNear)
    {
        return std::max(std::min(0.01F * h.lightRange, 0.1F), shadowNear);
    }

    // Destroys an unscheduled header.
    ShadowMapJobHeader* Abort(ShadowMapJobHeader* header)
    {
        header->Release();
        return nullptr;
    }
}

ShadowMapJobHeader::ShadowMapJobHeader(const CullResults* results, const ActiveLight& light, const MinMaxAABB& receivers)
    : cullResults(results)
    , activeLight(&light)
    , cullData(*results->shadowCullData)
    , receiverBounds(receivers)
    , nodeQueue(kMemTempJobAlloc)
{
    for (Matrix4x4f& m : worldToShadow)
        m.SetZero();
    for (Vector4f& sphere : splitSpheres)
        sphere = Vector4f(0.0F, 0.0F, 0.0F, -kInfinity);
}

ShadowMapJobHeader::~ShadowMapJobHeader()
{
    SyncFence(prepareFence);
    nodeQueue.Cleanup();
}

int GetPrepareShadowMapsCount() { return s_PrepareCount.load(std::memory_order_relaxed); }

void SendCullingCallbacks(const CullingOutput& casters, const SceneCullingParameters& parameters)
{
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr;
    if (camera == nullptr)
        return;
    const GlobalCallbacks& callbacks = GlobalCallbacks::Get();
    dynamic_array<BaseRenderer*> byType[kGlobalCallbackRendererTypeCount];
    bool wanted[kGlobalCallbackRendererTypeCount];
    for (int t = 0; t < kGlobalCallbackRendererTypeCount; ++t)
    {
        byType[t] = dynamic_array<BaseRenderer*>(kMemTempAlloc);
        wanted[t] = callbacks.cullingOutputReady[t].GetNumRegistered() != 0;
    }
    for (int j = 0; j < kVisibleListCount; ++j)
    {
        const IndexList& list = casters.visible[j];
        for (int i = 0; i < list.size; ++i)
        {
            BaseRenderer* renderer = parameters.renderers[j].nodes[list.indices[i]].renderer;
            if (renderer == nullptr)
                continue;
            const int type = renderer->GetRendererType();
            if (type >= 0 && type < kGlobalCallbackRendererTypeCount && wanted[type])
                byType[type].push_back(renderer);
        }
    }
    for (int t = 0; t < kGlobalCallbackRendererTypeCount; ++t)
    {
        if (byType[t].empty())
            continue;
        for (uint32_t c = 0; c < callbacks.cullingOutputReady[t].GetNumRegistered(); ++c)
            callbacks.cullingOutputReady[t][c](byType[t].data(), (int)byType[t].size(), *camera);
    }
}

ShadowMapJobHeader* PrepareShadowMaps(const CullResults* results, const ActiveLight& light, const MinMaxAABB& receivers)
{
    s_PrepareCount.fetch_add(1, std::memory_order_relaxed);
    if (receivers.m_Min == Vector3f(kInfinity, kInfinity, kInfinity) || receivers.m_Max == Vector3f(-kInfinity, -kInfinity, -kInfinity))
        return nullptr;
    if (results == nullptr || results->shadowCullData == nullptr || light.shadowedLight == nullptr || light.light == nullptr)
        return nullptr;
    ShadowMapJobHeader* header = ZUVEV_NEW(ShadowMapJobHeader, kMemTempJobAlloc)(results, light, receivers);
    ShadowMapJobHeader& h = *header;
    const SharedLightData& data = *light.light;
    const LightType type = data.GetType();
    h.resolutionShift = 3 - data.GetFinalShadowResolution();

    const QualitySettings::QualitySetting* quality = CurrentQuality();
    const Camera* camera = h.cullData.camera;
    const bool perspective = camera != nullptr && !camera->GetOrthographic();
    h.cascadeCount = type == kLightDirectional && perspective && UseScreenSpaceShadows() && quality != nullptr
                         ? std::clamp(quality->shadowCascades, 1, 4) : 1;
    if (h.cascadeCount == 3)
        h.cascadeCount = 2;  // the grid has one, two or four tiles
    const int count = h.cascadeCount;
    const float nearPlane = h.cullData.projectionNear;
    const float distance = h.cullData.shadowDistance;
    h.splitDistances[0] = nearPlane;
    h.splitDistances[count] = distance;
    h.splitFractions[0] = 0.0F;
    h.splitFractions[count] = 1.0F;
    if (count == 4 && quality != nullptr)
    {
        h.splitFractions[1] = quality->shadowCascade4Split.x;
        h.splitFractions[2] = quality->shadowCascade4Split.y;
        h.splitFractions[3] = quality->shadowCascade4Split.z;
    }
    else if (count == 2 && quality != nullptr)
        h.splitFractions[1] = quality->shadowCascade2Split;
    for (int i = 1; i < count; ++i)
        h.splitDistances[i] = nearPlane + (distance - nearPlane) * h.splitFractions[i];
    for (int i = count; i <= 3; ++i)
    {
        h.splitDistances[i + 1] = h.splitDistances[i] * 1.01F;
        h.splitFractions[i + 1] = h.splitFractions[i] * 1.01F;
    }
    if (camera != nullptr)
    {
        h.fieldOfView = camera->GetFov();
        h.aspect = camera->GetAspect();
    }

    ShadowedLight& shadowed = *light.shadowedLight;
    SyncFence(shadowed.casterCullingFence);
    const SceneCullingParameters& parameters = shadowed.cullingParameters;
    const CallbackArray<IndexList&, RendererCullData*>& culled = GlobalCallbacks::Get().sceneCulling;
    for (uint32_t i = 0; i < culled.GetNumRegistered(); ++i)
        culled[i](shadowed.casterOutput.visible[0], const_cast<RendererCullData*>(parameters.renderers));

    int total = 0;
    for (const IndexList& list : shadowed.casterOutput.visible)
        total += list.size;
    if (total == 0)
        return Abort(header);
    h.nodeQueue.reserve(total);
    for (int j = 0; j < kVisibleListCount; ++j)
    {
        const IndexList& list = shadowed.casterOutput.visible[j];
        for (int i = 0; i < list.size; ++i)
            if (BaseRenderer* renderer = parameters.renderers[j].nodes[list.indices[i]].renderer)
                renderer->AddAsRenderNode(h.nodeQueue, j, list.indices[i], h.cullData.replacementTag);
    }
    SendCullingCallbacks(shadowed.casterOutput, parameters);

    const GraphicsCaps& caps = GetGraphicsCaps();
    const float videoMemory = caps.videoMemoryMB;
    const bool plenty = videoMemory >= 480.0F;
    const float viewWidth = h.cullData.viewWidth;
    const float viewHeight = h.cullData.viewHeight;
    const Rectf& rect = light.screenRect;
    const int shift = std::max(h.resolutionShift, 0);
    int size;
    if (type == kLightSpot)
    {
        const int limit = std::min(plenty ? 2048 : 1024, caps.maxRenderTextureSize);
        const int v = NextPowerOfTwo((int)(2.0F * std::max(rect.width * viewWidth, rect.height * viewHeight))) >> shift;
        size = v < 16 ? 16 : std::min(v, limit);
    }
    else if (type == kLightDirectional)
    {
        const int limit = std::min(plenty ? 4096 : 2048, caps.maxRenderTextureSize);
        const int v = NextPowerOfTwo((int)((float)(int)std::max(viewWidth, viewHeight) * 3.8F)) >> shift;
        size = v < 32 ? 32 : std::min(v, limit);
    }
    else if (type == kLightPoint)
    {
        const int limit = std::min(plenty ? 1024 : 512, caps.maxCubeMapSize);
        const int v = NextPowerOfTwo((int)std::max(rect.width * viewWidth, rect.height * viewHeight)) >> shift;
        size = v < 16 ? 16 : std::min(v, limit);
    }
    else
        size = 128;
    h.width = h.height = size;

    if (type == kLightPoint)
    {
        if (!caps.hasRenderToCubemap)
            return Abort(header);
        h.cube = true;
        if (caps.usesRGBA8PointShadowMaps)
        {
            if (!caps.supportsRenderTextureFormat[kRTFormatARGB32])
                return Abort(header);
            h.format = kRTFormatARGB32;
        }
        else
        {
            h.format = -1;
            for (int format : { kRTFormatRFloat, kRTFormatRGFloat, kRTFormatRHalf })
                if (h.format < 0 && caps.supportsRenderTextureFormat[format])
                    h.format = format;
            if (h.format < 0)
                return Abort(header);
        }
    }
    else
    {
        if (h.cascadeCount == 2)
            h.height = h.width / 2;
        h.format = caps.hasNativeShadowMap ? kRTFormatShadowMap : kRTFormatDepth;
        h.cube = false;
    }

    // At most 30 % of the video memory the textures leave free.
    const int64_t textureBytes = IsGfxDevice() ? GetGfxDevice().GetFrameStats().m_Screen.renderTextureMemory : 0;
    const int budgetKB = (int)((double)((int64_t)(int)(videoMemory * 1024.0F) - textureBytes / 1024) * 0.3);
    for (;;)
    {
        const int64_t estimateKB = RenderTexture::EstimateRenderTextureSize(h.width, h.height, 1, (RenderTextureFormat)h.format, kDepthFormat16,
                                                                            h.cube ? kTexDimCube : kTexDim2D, false) / 1024;
        if (estimateKB < budgetKB)
            break;
        const int widthBefore = h.width;
        const int heightBefore = h.height;
        h.width /= 2;
        h.height /= 2;
        if (heightBefore < 10 || widthBefore <= 9)
            break;
    }
    if (h.width < 5 || h.height <= 4)
        return Abort(header);
    ScheduleJobInternal(h.prepareFence, &PrepareShadowMapsJob, header, kJobPriorityNormal);
    return header;
}

void PrepareShadowMapsJob(void* userData)
{
    ShadowMapJobHeader& h = *static_cast<ShadowMapJobHeader*>(userData);
    const SharedLightData& light = *h.activeLight->light;
    h.lightPosition = light.m_LocalToWorld.GetPosition();
    h.lightDir = light.m_LocalToWorld.GetAxisZ();
    h.lightRange = light.m_Range;
    h.shadowType = light.m_Shadows.m_Type;
    h.shadowBias = light.m_Shadows.m_Bias;
    h.shadowNormalBias = light.m_Shadows.m_NormalBias;
    h.lightType = light.m_Type;
    const float shadowNear = light.m_Shadows.m_NearPlane;
    const bool directional = h.lightType == kLightDirectional;

    const SceneCullingParameters& parameters = CasterParameters(h);
    Shader* replacement = h.cullData.replacementShader;
    for (int n = 0; n < h.nodeQueue.size(); ++n)
    {
        const RenderNodeQueue::Node& node = h.nodeQueue[n];
        const RendererCullData& list = parameters.renderers[node.firstValue];
        const AABB& bounds = list.bounds[node.secondValue];
        const bool inside = directional && IntersectAABBFrustumFull(bounds, h.cullData.cameraCullPlanes);
        const RenderNodeQueue::MaterialEntry* materials = h.nodeQueue.GetMaterials(node);
        const int32_t* subsets = h.nodeQueue.GetSubsetIndices(node);
        const size_t firstPart = h.parts.size();
        for (int i = 0; i < node.materialCount; ++i)
        {
            SharedMaterialData* material = materials[i].sharedMaterialData;
            if (material == nullptr)
                continue;
            Shader* shader = replacement != nullptr ? replacement : material->m_BuiltShader;
            if (shader == nullptr)
                continue;
            const int subShader = CalculateSubShaderIndexToUse(material->m_BuiltShader, replacement, h.cullData.replacementTag,
                                                               materials[i].overrideTagValue);
            int passIndex = -1;
            if (subShader < 0 || shader->GetShadowCasterPassToUse(subShader, passIndex) == nullptr)
                continue;
            ShadowCasterPartData part;
            part.subsetIndex = subsets != nullptr ? subsets[i] : i;
            part.subShaderIndex = subShader;
            part.shader = shader;
            part.material = material;
            h.parts.push_back(part);
        }
        if (h.parts.size() == firstPart)
            continue;
        const SceneNode& sceneNode = list.nodes[node.secondValue];
        ShadowCasterData caster;
        caster.worldAABB = &bounds;
        if (sceneNode.lodIndexMask != 0 && parameters.lodDataArrays != nullptr)
        {
            const LODDataArray& lod = parameters.lodDataArrays[sceneNode.lodIndexIndex];
            caster.lodFade = LODGroupManager::CalculateLODFade(sceneNode.lodGroup, sceneNode.lodIndexMask, lod.masks, lod.fades);
        }
        caster.nodeIndex = n;
        caster.visibleCascades = 1;
        caster.partsStart = firstPart;
        caster.partsEnd = h.parts.size();
        h.casters.push_back(caster);
        if (inside)
            h.visibleCasterBounds.Encapsulate(MinMaxAABB(bounds));
    }
    if (h.casters.empty())
        return;

    if (directional)
    {
        PrepareDirectional(h);
        return;
    }
    if (h.lightType == kLightPoint)
    {
        const float nearPlane = LocalNearPlane(h, shadowNear);
        for (int f = 0; f < 6; ++f)
        {
            h.cubeFaceViews[f] = CalculateCubeFaceViewMatrix(f, h.lightPosition);
            h.cubeFaceDirections[f] = GetCubeFaceDirection(f);
            h.cubeFaceProjections[f].SetPerspective(90.0F, 1.0F, nearPlane, 1.01F * h.lightRange);
        }
        return;
    }
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0F, 1.0F, -1.0F));
    h.spotView = flip * light.m_WorldToLocal;
    h.spotProjection.SetPerspectiveCotan(light.m_CotanHalfSpotAngle, LocalNearPlane(h, shadowNear), h.lightRange);
    h.worldToShadow[0] = TextureBiasMatrix() * h.spotProjection * h.spotView;
}
