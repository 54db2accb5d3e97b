#include "Runtime/Camera/Camera.h"

#include <cmath>

#include "Platform/Device/ShellPlayer.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/LOD/LODGroupManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Utilities/BitField.h"

namespace
{
    const ColorRGBAf kDefaultBackgroundColor(49.0F / 255.0F, 77.0F / 255.0F, 121.0F / 255.0F, 5.0F / 255.0F);

    int s_HDRKeyword = -1;
    int s_GammaKeyword = -1;

    void OnTransformChanged(void* receiver, int, MessageData&) { static_cast<Camera*>(receiver)->TransformChanged(); }

    IntermediateRenderers& CameraIntermediateRenderers(Camera& camera) { return camera.GetIntermediateRenderers(); }
}

Camera::Camera(MemLabelIdentifier label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_IntermediateRenderers(new IntermediateRenderers()), m_BackGroundColor(kDefaultBackgroundColor)
{
}

Camera::~Camera()
{
    SetFrameState(nullptr, nullptr);
    delete m_IntermediateRenderers;
}

void Camera::SetFrameState(void* state, void (*release)(void* state))
{
    if (m_FrameState != nullptr && m_ReleaseFrameState != nullptr)
        m_ReleaseFrameState(m_FrameState);
    m_FrameState = state;
    m_ReleaseFrameState = release;
}

Object* Camera::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<Camera>(label, mode); }

void Camera::RegisterClass()
{
    if (Object::ClassIDToRTTI(Behaviour::GetClassIDStatic()) == nullptr)
        Behaviour::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Behaviour::GetClassIDStatic(), "Camera", (int)sizeof(Camera), &Camera::PRODUCE, false, true);
}

void Camera::InitializeClass()
{
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kTransformChanged, &OnTransformChanged, MessageIdentifier::kIntParameter);
    RegisterAllowNameConversion("Camera", "is ortho graphic", "orthographic");
    keywords::Create("SOFTPARTICLES_ON");
    s_HDRKeyword = keywords::Create("ZUVEV_HDR_ON");
    s_GammaKeyword = keywords::Create("ZUVEV_COLORSPACE_GAMMA");
    SetCameraIntermediateRenderersHook(&CameraIntermediateRenderers);
}

void RegisterClass_Camera()
{
    RegisterInitializeClassCallback(Camera::GetClassIDStatic(), &Camera::RegisterClass, &Camera::InitializeClass, &Camera::CleanupClass, nullptr);
}

template<class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.SetVersion(2);
    uint32_t clearFlags = (uint32_t)m_ClearFlags;
    transfer.Transfer(clearFlags, "m_ClearFlags", 0x800);
    m_ClearFlags = (int)clearFlags;
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", 0x800);
    transfer.Transfer(m_NormalizedViewportRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", 0x800);
    transfer.Transfer(m_Orthographic, "orthographic");
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    BitField cullingMask(m_CullingMask);
    transfer.Transfer(cullingMask, "m_CullingMask");
    m_CullingMask = cullingMask.m_Bits;
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay");
    transfer.Transfer(m_TargetEye, "m_TargetEye");
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling");
    transfer.Align();
    transfer.Transfer(m_StereoConvergence, "m_StereoConvergence");
    transfer.Transfer(m_StereoSeparation, "m_StereoSeparation");
    transfer.Transfer(m_StereoMirrorMode, "m_StereoMirrorMode");
}

IMPLEMENT_OBJECT_SERIALIZE(Camera)

void Camera::Reset()
{
    Behaviour::Reset();
    m_NormalizedViewportRect = Rectf(0.0F, 0.0F, 1.0F, 1.0F);
    m_BackGroundColor = kDefaultBackgroundColor;
    m_Depth = 0.0F;
    m_NearClip = 0.3F;
    m_FarClip = 1000.0F;
    m_RenderingPath = -1;
    m_Aspect = 1.0F;
    m_Orthographic = false;
    m_HDR = false;
    m_OpaqueSortMode = 0;
    m_TransparencySortMode = 0;
    m_OrthographicSize = 5.0F;
    m_FieldOfView = 60.0F;
    m_ClearFlags = kSkybox;
    m_TargetDisplay = 0;
    m_TargetEye = 3;
    SetAllMatricesDirty();
}

void Camera::CheckConsistency()
{
    Behaviour::CheckConsistency();
    if (m_RenderingPath < -1)
        m_RenderingPath = -1;
    else if (m_RenderingPath > 3)
        m_RenderingPath = 3;
    if (!m_Orthographic && m_NearClip < 0.01F)
        m_NearClip = 0.01F;
    if (m_FarClip < m_NearClip + 0.01F)
        m_FarClip = m_NearClip + 0.01F;
}

bool Camera::IsAddedToManager() const
{
    const RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr)
        return false;
    for (const RenderManager::CameraList* list : {&manager->GetOnscreenCameras(), &manager->GetOffscreenCameras()})
        for (const Camera* camera : *list)
            if (camera == this)
                return true;
    return false;
}

void Camera::ReinsertInManager()
{
    RenderManager& manager = GetRenderManager();
    manager.RemoveCamera(*this);
    manager.AddCamera(*this, (RenderTexture*)m_TargetTexture != nullptr);
}

void Camera::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    if ((mode & 1) == 0 && IsAddedToManager())
        ReinsertInManager();
    SetAllMatricesDirty();
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::AddToManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->AddCamera(*this, (RenderTexture*)m_TargetTexture != nullptr);
    if (m_ImplicitAspect)
        ResetAspect();
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f(0.0F, 0.0F, 0.0F);
    // Display 0 is the screen, which every player has even without a display
    // manager; a camera aimed at a display that does not exist never renders.
    const int displays = ZuvevDisplayManager_DisplayCount();
    if (m_TargetDisplay != 0 && m_TargetDisplay >= (displays > 1 ? displays : 1))
        SetEnabled(false);
}

void Camera::RemoveFromManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(*this);
}

void Camera::MainThreadCleanup()
{
    if (RenderTexture* target = m_TargetTexture)
        target->Release();
    ClearIntermediateRenderers(0);
    // The render loop and command-buffer events go here, on the main thread:
    // the destructor may run on the batch-delete thread.
    SetFrameState(nullptr, nullptr);
    // The LOD groups forget this camera's state.
    dynamic_array<LODGroupManager*> managers(kMemTempAlloc);
    LODGroupManager::CollectAllLODGroupManagers(this, managers, false);
    for (LODGroupManager* manager : managers)
        if (manager != nullptr)
            manager->DestroyCameraLODData(this);
    Behaviour::MainThreadCleanup();
}

void Camera::SetFov(float degrees)
{
    m_FovFromDevice = false;
    m_FieldOfView = degrees;
    SetProjectionDirty();
}

void Camera::SetNear(float distance)
{
    m_NearClip = distance;
    SetProjectionDirty();
}

void Camera::SetFar(float distance)
{
    m_FarClip = distance;
    SetProjectionDirty();
}

void Camera::SetOrthographic(bool orthographic)
{
    m_Orthographic = orthographic;
    SetProjectionDirty();
}

void Camera::SetOrthographicSize(float size)
{
    m_OrthographicSize = size;
    SetProjectionDirty();
}

void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    SetProjectionDirty();
    m_ImplicitAspect = false;
}

void Camera::ResetAspect()
{
    const Rectf rect = GetCameraRect(true);
    m_Aspect = rect.height != 0.0F ? rect.width / rect.height : 1.0F;
    SetProjectionDirty();
    m_ImplicitAspect = true;
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewportRect = rect;
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::SetLayerCullDistances(const float distances[kLayerCount])
{
    for (int i = 0; i < kLayerCount; ++i)
        m_LayerCullDistances[i] = distances[i];
}

void Camera::SetReplacementShader(Shader* shader, const std::string& tag)
{
    m_ReplacementShader = shader;
    m_ReplacementTag = tag;
}

Shader* Camera::GetReplacementShader() const { return m_ReplacementShader; }

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCameraMatrix = matrix;
    m_ImplicitWorldToCameraMatrix = false;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::ResetWorldToCameraMatrix()
{
    m_ImplicitWorldToCameraMatrix = true;
    m_DirtyWorldToCameraMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& projection)
{
    m_ProjectionMatrix = projection;
    m_ImplicitProjectionMatrix = false;
    m_DirtyWorldToClipMatrix = true;
    if (projection[2] == 0.0F && projection[6] == 0.0F)
    {
        m_SkyboxProjectionMatrix = projection;
        m_ImplicitSkyboxProjectionMatrix = false;
    }
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjectionMatrix = true;
    m_ImplicitSkyboxProjectionMatrix = true;
    m_DirtySkyboxProjectionMatrix = true;
    SetProjectionDirty();
}

void Camera::TransformChanged()
{
    m_DirtyWorldToCameraMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::WindowSizeHasChanged()
{
    if (m_ImplicitAspect)
        ResetAspect();
}

Vector3f Camera::GetPosition() const
{
    const Transform* transform = QueryComponentTransform();
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0F, 0.0F, 0.0F);
}

const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    if (m_ImplicitWorldToCameraMatrix && m_DirtyWorldToCameraMatrix)
    {
        Matrix4x4f flip;
        flip.SetScale(Vector3f(1.0F, 1.0F, -1.0F));
        const Transform* transform = QueryComponentTransform();
        m_WorldToCameraMatrix = transform != nullptr ? flip * transform->GetWorldToLocalMatrixNoScale() : flip;
        m_DirtyWorldToCameraMatrix = false;
    }
    return m_WorldToCameraMatrix;
}

Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
    Matrix4x4f inverse;
    InvertMatrix4x4_Full(GetWorldToCameraMatrix().GetPtr(), inverse.GetPtr());
    return inverse;
}

void Camera::GetImplicitProjectionMatrix(float nearClip, float farClip, float fov, float aspect, Matrix4x4f& out) const
{
    if (m_Orthographic)
        out.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize, m_OrthographicSize, nearClip, farClip);
    else
        out.SetPerspective(fov, aspect, nearClip, farClip);
}

const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    if (m_ImplicitProjectionMatrix && m_DirtyProjectionMatrix)
    {
        GetImplicitProjectionMatrix(m_NearClip, m_FarClip, GetFov(), GetAspect(), m_ProjectionMatrix);
        m_DirtyProjectionMatrix = false;
    }
    return m_ProjectionMatrix;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() const
{
    if (m_DirtyWorldToClipMatrix)
    {
        m_WorldToClipMatrix = GetProjectionMatrix() * GetWorldToCameraMatrix();
        m_DirtyWorldToClipMatrix = false;
    }
    return m_WorldToClipMatrix;
}

namespace
{
    // Whether a projection has only its diagonal (and translation) terms in
    // the upper-left 3 x 3 block.
    bool HasOffDiagonalTerms(const Matrix4x4f& m)
    {
        return m[1] != 0.0F || m[2] != 0.0F || m[4] != 0.0F || m[6] != 0.0F || m[8] != 0.0F || m[9] != 0.0F;
    }
}

float Camera::GetProjectionNear() const
{
    if (m_ImplicitProjectionMatrix)
        return m_NearClip;
    const Matrix4x4f& m = GetProjectionMatrix();
    if (HasOffDiagonalTerms(m))
        return m_NearClip;
    const Vector3f normal(m[2] + m[3], m[6] + m[7], m[10] + m[11]);
    return -(m[14] + m[15]) / Magnitude(normal);
}

float Camera::GetProjectionFar() const
{
    if (m_ImplicitProjectionMatrix)
        return m_FarClip;
    const Matrix4x4f& m = GetProjectionMatrix();
    if (HasOffDiagonalTerms(m))
        return m_FarClip;
    const Vector3f normal(m[3] - m[2], m[7] - m[6], m[11] - m[10]);
    return (m[15] - m[14]) / Magnitude(normal);
}

void Camera::GetSkyboxProjectionMatrix(float nearClip, Matrix4x4f& out) const
{
    if (m_ImplicitSkyboxProjectionMatrix)
    {
        if (m_DirtySkyboxProjectionMatrix)
        {
            GetImplicitProjectionMatrix(m_NearClip, m_FarClip, GetFov(), GetAspect(), m_SkyboxProjectionMatrix);
            m_DirtySkyboxProjectionMatrix = false;
        }
        GetImplicitProjectionMatrix(nearClip, m_FarClip, GetFov(), GetAspect(), out);
        return;
    }
    const Matrix4x4f& m = m_SkyboxProjectionMatrix;
    const double n = m_NearClip;
    const double width = 2.0 * n / m[0];
    const double height = 2.0 * n / m[5];
    const double scale = nearClip / n;
    const double left = width * ((m[8] + 1.0) / 2.0 - 1.0) * scale;
    const double right = width * ((m[8] + 1.0) / 2.0) * scale;
    const double bottom = height * ((m[9] + 1.0) / 2.0 - 1.0) * scale;
    const double top = height * ((m[9] + 1.0) / 2.0) * scale;
    out.SetPerspective((float)left, (float)right, (float)top, (float)bottom, nearClip, m_FarClip);
}

Rectf Camera::GetCameraRect(bool) const
{
    float width = 0.0F, height = 0.0F;
    if (const RenderTexture* texture = m_TargetTexture)
    {
        width = (float)texture->GetWidth();
        height = (float)texture->GetHeight();
    }
    else if (const RenderSurfaceBase* surface = m_TargetColorBuffer[0])
    {
        width = (float)surface->width;
        height = (float)surface->height;
    }
    else
    {
        int displayWidth = 0, displayHeight = 0;
        if (m_TargetDisplay != 0 && ZuvevDisplayManager_DisplayAvailable(m_TargetDisplay))
            ZuvevDisplayManager_DisplayRenderingResolution(m_TargetDisplay, &displayWidth, &displayHeight);
        if (displayWidth > 0 && displayHeight > 0)
        {
            width = (float)displayWidth;
            height = (float)displayHeight;
        }
        else if (const ScreenManager* screen = GetScreenManagerPtr())
        {
            width = (float)screen->GetWidth();
            height = (float)screen->GetHeight();
        }
    }
    const Rectf& v = m_NormalizedViewportRect;
    float x0 = v.x * width, y0 = v.y * height;
    float x1 = x0 + v.width * width, y1 = y0 + v.height * height;
    x0 = x0 < 0.0F ? 0.0F : x0;
    y0 = y0 < 0.0F ? 0.0F : y0;
    x1 = x1 > width ? width : x1;
    y1 = y1 > height ? height : y1;
    return Rectf(x0, y0, x1 > x0 ? x1 - x0 : 0.0F, y1 > y0 ? y1 - y0 : 0.0F);
}

RectInt Camera::GetScreenViewportRectInt() const { return RectfToRectInt(GetCameraRect(true)); }

bool Camera::IsValidToRender() const
{
    const Rectf& v = m_NormalizedViewportRect;
    if (v.width <= 0.00001F || v.height <= 0.00001F)
        return false;
    if (v.x >= 1.0F || v.x + v.width <= 0.0F)
        return false;
    if (v.y >= 1.0F || v.y + v.height <= 0.0F)
        return false;
    if (m_FarClip <= m_NearClip)
        return false;
    if (!m_Orthographic)
    {
        if (m_NearClip <= 0.0F)
            return false;
        if (std::fabs(m_FieldOfView) < 1e-6F)
            return false;
    }
    else if (std::fabs(m_OrthographicSize) < 1e-6F)
        return false;
    return true;
}

Vector3f Camera::WorldToScreenPoint(const Vector3f& point, bool* canProject) const
{
    Vector3f out;
    const bool projected = CameraProject(point, GetCameraToWorldMatrix(), GetWorldToClipMatrix(), GetScreenViewportRectInt(), out);
    if (canProject != nullptr)
        *canProject = projected;
    return out;
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& point) const
{
    Matrix4x4f clipToWorld;
    InvertMatrix4x4_Full(GetWorldToClipMatrix().GetPtr(), clipToWorld.GetPtr());
    Vector3f out;
    CameraUnProject(point, GetCameraToWorldMatrix(), clipToWorld, GetScreenViewportRectInt(), out);
    return out;
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& point) const
{
    const Rectf r = GetCameraRect(true);
    return Vector3f((point.x - r.x) / r.width, (point.y - r.y) / r.height, point.z);
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& point) const { return ScreenToViewportPoint(WorldToScreenPoint(point)); }

Vector3f Camera::ViewportToWorldPoint(const Vector3f& point) const
{
    const Rectf r = GetCameraRect(true);
    return ScreenToWorldPoint(Vector3f(r.x + point.x * r.width, r.y + point.y * r.height, point.z));
}

Vector3f Camera::ViewportToCameraPoint(const Vector3f& point) const
{
    Matrix4x4f inverse;
    InvertMatrix4x4_Full(GetProjectionMatrix().GetPtr(), inverse.GetPtr());
    const float t = (point.z - m_NearClip) / m_FarClip;
    const Vector4f ndc(2.0F * point.x - 1.0F, 2.0F * point.y - 1.0F, 2.0F * t - 1.0F, 1.0F);
    const Vector4f result = inverse.MultiplyVector4(ndc);
    if (std::fabs(result.w) > 1e-7F)
        return Vector3f(result.x / result.w, result.y / result.w, point.z);
    return Vector3f(0.0F, 0.0F, point.z);
}

Ray Camera::ScreenPointToRay(const Vector2f& point) const
{
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    Matrix4x4f clipToWorld;
    InvertMatrix4x4_Full(GetWorldToClipMatrix().GetPtr(), clipToWorld.GetPtr());
    const RectInt viewport = GetScreenViewportRectInt();
    const Ray fallback(GetPosition(), Vector3f(0.0F, 0.0F, 1.0F));
    Vector3f nearPoint;
    if (!CameraUnProject(Vector3f(point.x, point.y, m_NearClip), cameraToWorld, clipToWorld, viewport, nearPoint))
        return fallback;
    if (m_Orthographic)
    {
        const Vector3f back(cameraToWorld[8], cameraToWorld[9], cameraToWorld[10]);
        return Ray(nearPoint, Normalize(-back));
    }
    Vector3f farPoint;
    if (!CameraUnProject(Vector3f(point.x, point.y, m_NearClip + 1000.0F), cameraToWorld, clipToWorld, viewport, farPoint))
        return fallback;
    return Ray(nearPoint, Normalize(farPoint - nearPoint));
}

float Camera::CalculateShadowDistance() const
{
    // Without a quality level there are no shadows to reach anywhere.
    const QualitySettings* settings = GetQualitySettingsPtr();
    if (settings == nullptr || !settings->HasCurrentLevel())
        return 0.0F;
    const float quality = QualitySettings::GetShadowDistanceForRendering();
    return m_FarClip < quality ? m_FarClip : quality;
}

float Camera::CalculateFarPlaneWorldSpaceLength() const
{
    const Rectf r = GetCameraRect(true);
    return Magnitude(ScreenToWorldPoint(Vector3f(r.x, r.y, m_FarClip)) - ScreenToWorldPoint(Vector3f(r.x + r.width, r.y, m_FarClip)));
}

void Camera::CalculateFrustumPlanes(Plane planes[6], const Matrix4x4f& worldToClip, float farDistance, float& baseFarDistance, bool force) const
{
    ExtractProjectionPlanes(worldToClip, planes);
    if (!m_ImplicitWorldToCameraMatrix && !force)
    {
        baseFarDistance = planes[5].distance - farDistance;
        return;
    }
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Vector3f position(cameraToWorld[12], cameraToWorld[13], cameraToWorld[14]);
    Vector3f forward(cameraToWorld[8], cameraToWorld[9], cameraToWorld[10]);
    const float length = Magnitude(forward);
    forward = length > 0.00001F ? forward / length : Vector3f(0.0F, 0.0F, 0.0F);
    const float along = Dot(position, forward);
    planes[4].normal = -forward;
    planes[4].distance = along - m_NearClip;
    planes[5].normal = forward;
    baseFarDistance = -along;
    planes[5].distance = baseFarDistance + farDistance;
}

void Camera::CalculateCustomCullingParameters(CullingParameters& parameters, const Plane* planes, int planeCount) const
{
    parameters.isOrthographic = m_Orthographic;
    parameters.lodPosition = GetPosition();
    parameters.lodFieldOfView = GetFov();
    parameters.orthoSize = m_OrthographicSize;
    parameters.cameraPixelHeight = (int)GetCameraRect(true).height;
    SetCullingPlanes(parameters, planes, planeCount);
    parameters.layerCull = kLayerCullNone;
    parameters.cullingMask = m_CullingMask;
}

void Camera::CalculateCullingParameters(CullingParameters& parameters) const
{
    parameters.worldToClipMatrix = GetWorldToClipMatrix();
    parameters.position = GetPosition();
    Plane planes[6];
    float baseFar = 0.0F;
    CalculateFrustumPlanes(planes, parameters.worldToClipMatrix, m_FarClip, baseFar, false);
    CalculateCustomCullingParameters(parameters, planes, 6);
    if (m_LayerCullSpherical)
    {
        for (int i = 0; i < kLayerCount; ++i)
            parameters.layerFarCullDistances[i] = m_LayerCullDistances[i];
        parameters.layerCull = kLayerCullSpherical;
    }
    else
    {
        for (int i = 0; i < kLayerCount; ++i)
            parameters.layerFarCullDistances[i] = baseFar + (m_LayerCullDistances[i] != 0.0F ? m_LayerCullDistances[i] : m_FarClip);
        parameters.layerCull = kLayerCullPlanar;
    }
}

void Camera::SetTargetTexture(RenderTexture* texture)
{
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    if (texture != nullptr)
    {
        color = texture->GetColorSurfaceHandle().object;
        depth = texture->GetDepthSurfaceHandle().object;
    }
    else if (IsGfxDevice())
    {
        color = GetGfxDevice().GetBackBufferColorSurface().object;
        depth = GetGfxDevice().GetBackBufferDepthSurface().object;
    }
    SetTargetTextureBuffers(texture, 1, &color, depth, &texture);
}

void Camera::SetTargetTextureBuffers(RenderTexture* texture, int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                     RenderTexture* const* textures)
{
    if (colorCount < 1 || colorCount > kMaxTargetColorSurfaces || colors == nullptr)
    {
        DebugStringToFile("Camera target buffers need between 1 and 8 colour buffers.", 0, __FILE__, __LINE__, kError, GetInstanceID());
        return;
    }
    const int textureID = texture != nullptr ? texture->GetInstanceID() : 0;
    if (textureID == m_TargetTexture.GetInstanceID())
    {
        if (texture != nullptr)
            return;
        bool same = colorCount == m_TargetColorBufferCount && depth == m_TargetDepthBuffer;
        for (int i = 0; same && i < colorCount; ++i)
            same = colors[i] == m_TargetColorBuffer[i];
        if (same)
            return;
    }

    const bool renderedToDefault = m_TargetTexture.GetInstanceID() == 0 && m_TargetBuffersOriginatedFrom[0] == nullptr;
    RenderManager* manager = GetRenderManagerPtr();
    const bool wasCurrent = manager != nullptr && manager->GetCurrentCameraPtr() == this;

    m_TargetTexture.SetInstanceID(textureID);
    for (int i = 0; i < kMaxTargetColorSurfaces; ++i)
    {
        m_TargetColorBuffer[i] = i < colorCount ? colors[i] : nullptr;
        m_TargetBuffersOriginatedFrom[i] = i < colorCount && textures != nullptr ? textures[i] : nullptr;
    }
    m_TargetColorBufferCount = colorCount;
    m_TargetDepthBuffer = depth;

    if (m_ImplicitAspect)
        ResetAspect();
    if (manager != nullptr && IsAddedToManager())
    {
        ReinsertInManager();
        if (wasCurrent && !renderedToDefault && (texture != nullptr || m_TargetBuffersOriginatedFrom[0] != nullptr))
            manager->SetCurrentCamera(this, manager->GetCurrentCameraRect(), manager->GetCurrentRenderRectangle(), manager->GetCurrentCameraHDR());
    }
}

void Camera::OnRenderSurfaceDestroyed(RenderSurfaceBase* surface, RenderTexture* texture)
{
    const bool isTarget = texture != nullptr && texture->GetInstanceID() == m_TargetTexture.GetInstanceID();
    if (isTarget && texture->IsPersistent())
    {
        for (RenderSurfaceBase*& color : m_TargetColorBuffer)
            color = nullptr;
        m_TargetColorBufferCount = 1;
        m_TargetDepthBuffer = nullptr;
        return;
    }
    if (isTarget || (surface != nullptr && (surface == m_TargetColorBuffer[0] || surface == m_TargetDepthBuffer)))
    {
        SetTargetTexture(nullptr);
        DebugStringToFile("Releasing render texture that is set as Camera.targetTexture!", 0, __FILE__, __LINE__, kError, GetInstanceID());
    }
}

void Camera::RemoveImageFilter(Behaviour* behaviour, ImageFilterCallback* callback)
{
    for (size_t i = m_ImageFilters.size(); i-- > 0;)
        if (m_ImageFilters[i].behaviour == behaviour && m_ImageFilters[i].callback == callback)
            m_ImageFilters.erase(m_ImageFilters.begin() + i);
}

void Camera::ClearIntermediateRenderers(int startIndex) { m_IntermediateRenderers->Clear(startIndex); }

void Camera::ExtractCameraRenderingParams(CameraRenderingParams& params) const
{
    params.worldToCamera = GetWorldToCameraMatrix();
    params.projection = GetProjectionMatrix();
    params.position = GetPosition();
}

void InitShaderReplaceData(Shader* shader, const std::string& tag, CameraCullingParameters& out)
{
    if (shader == nullptr)
        return;
    out.replacementShader = shader;
    out.replacementTagID = tag.empty() ? -1 : shadertag::GetShaderTagID(tag.c_str());
}

void SendCameraMessage(Camera& camera, MessageIdentifier& message, ScriptingMethodVu2Rid CoreScriptingClasses::*entryPoint)
{
    if (Zuvev::GameObject* gameObject = camera.GetGameObjectPtr())
    {
        MessageData data;
        gameObject->SendMessageAny(message, data);
    }
    if (GetMonoManagerPtr() == nullptr)
        return;
    const ScriptingMethodVu2Rid method = GetCoreScriptingClasses().*entryPoint;
    if (method.IsNull())
        return;
    ScriptingObjectPtr wrapper = Scripting::ScriptingWrapperFor(&camera);
    if (wrapper == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.Arguments().AddObject(wrapper);
    invocation.objectInstanceIDContextForException = camera.GetInstanceID();
    invocation.Invoke();
}

namespace
{
    CameraFrameSteps s_FrameSteps;
}

void SetCameraFrameSteps(const CameraFrameSteps& steps) { s_FrameSteps = steps; }

void Camera::Cull(CullResults& results)
{
    int flags = CameraCullingParameters::kCullFlagNeedsLighting;
    if (m_OcclusionCulling)
        flags |= CameraCullingParameters::kCullFlagOcclusionCull;
    CustomCull(CameraCullingParameters(*this, flags), results);
}

void Camera::CustomCull(const CameraCullingParameters& parameters, CullResults& results)
{
    if (s_FrameSteps.customCull != nullptr)
    {
        s_FrameSteps.customCull(*this, parameters, results);
        return;
    }
    if (m_IsCulling)
    {
        DebugStringToFile("Recursive culling with the same camera is not possible.", 0, __FILE__, __LINE__, kError, GetInstanceID());
        return;
    }
    if (!IsValidToRender())
        return;
    const int id = GetInstanceID();
    SendCameraMessage(*this, kPreCull, &CoreScriptingClasses::fireOnPreCull);
    // A listener may destroy the camera.
    if (Object::IDToPointer(id) != this)
        return;
    if (!(IsActive() && GetEnabled()) && (parameters.flags & CameraCullingParameters::kCullFlagForceEvenIfCameraIsNotActive) == 0)
        return;
    m_IsCulling = true;
    results.isCulled = true;
    m_IsCulling = false;
}

void Camera::UpdateVelocity()
{
    const Vector3f position = GetPosition();
    const TimeManager* time = GetTimeManagerPtr();
    m_Velocity = (position - m_LastPosition) * (time != nullptr ? time->GetInvDeltaTime() : 0.0F);
    m_LastPosition = position;
}

void Camera::Render(CullResults& results, ShaderPassContext& passContext, int renderFlags) { Render(results, passContext, nullptr, renderFlags); }

void Camera::Render(CullResults& results, ShaderPassContext& passContext, const CameraRenderingParams* params, int renderFlags)
{
    if (s_FrameSteps.render != nullptr)
    {
        s_FrameSteps.render(*this, results, passContext, params, renderFlags);
        return;
    }
    if (!IsValidToRender() || !results.isCulled)
        return;
    if (m_IsRendering)
    {
        DebugStringToFile("Attempting to render from a camera that is currently rendering. Create a copy of the camera (Camera.CopyFrom) if "
                          "you wish to do this.", 0, __FILE__, __LINE__, kScriptingWarning, GetInstanceID());
        return;
    }
    const int id = GetInstanceID();
    m_IsRendering = true;
    UpdateVelocity();
    if ((renderFlags & kRenderFlagReplacementShader) == 0)
    {
        SendCameraMessage(*this, kPreRender, &CoreScriptingClasses::fireOnPreRender);
        if (Object::IDToPointer(id) != this)
            return;
        SendCameraMessage(*this, kPostRender, &CoreScriptingClasses::fireOnPostRender);
        if (Object::IDToPointer(id) != this)
            return;
    }
    m_CurrentTargetTexture = m_TargetTexture;
    m_IsRendering = false;
    if ((renderFlags & kRenderFlagKeepIntermediateRenderers) == 0)
        ClearIntermediateRenderers(0);
}

void Camera::ClearTargetToBackground()
{
    RenderTexture* target = m_TargetTexture;
    if (target == nullptr || !IsGfxDevice())
        return;
    // With no renderers drawn yet, the target shows the background; the
    // target active before is restored.
    RenderTexture* previous = RenderTexture::GetActive();
    if (RenderTexture::SetActive(target) && RenderTexture::GetActive() == target)
        GetGfxDevice().Clear(1 | 2, m_BackGroundColor, 1.0F, 0);
    RenderTexture::SetActive(previous);
}

void Camera::StandaloneRender(int renderFlags, Object* replacementShader, const std::string& replacementTag)
{
    ++m_StandaloneRenderCount;
    m_LastStandaloneRenderFlags = renderFlags;
    if (s_FrameSteps.standaloneRender != nullptr)
    {
        s_FrameSteps.standaloneRender(*this, renderFlags, dynamic_pptr_cast<Shader*>(replacementShader), replacementTag);
        return;
    }
    ClearTargetToBackground();
    CullResults results;
    CustomCull(CameraCullingParameters(*this, CameraCullingParameters::kCullFlagForceEvenIfCameraIsNotActive), results);
    ShaderPassContext* passContext = g_SharedPassContextPtr;
    if (passContext != nullptr)
        Render(results, *passContext, renderFlags | kRenderFlagStandalone);
    else
    {
        ShaderPassContext local;
        Render(results, local, renderFlags | kRenderFlagStandalone);
    }
}
