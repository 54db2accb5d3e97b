#include "Runtime/Misc/ComponentStandIns.h"

#include <cmath>

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderManagerStandIn.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"


namespace
{
    template<typename T>
    void SetStandIn()
    {
        SetClassTableStandIn(T::GetClassIDStatic(), &ProduceObject<T>, (int)sizeof(T));
    }
}

void RegisterComponentStandIns()
{
    SetStandIn<Camera>();
    SetStandIn<Rigidbody>();
    SetStandIn<Collider>();
}

namespace
{
    RuntimeScriptByNameFinder* s_RuntimeScriptByNameFinder = nullptr;
}

// The fields the camera keeps, in the camera's own order; the others (rendering
// path, target display and eye, HDR, occlusion culling, stereo) are left out.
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
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
}

IMPLEMENT_OBJECT_SERIALIZE(Camera)

void Camera::RemoveImageFilter(Behaviour* behaviour, ImageFilterCallback* callback)
{
    for (size_t i = m_ImageFilters.size(); i-- > 0;)
        if (m_ImageFilters[i].behaviour == behaviour && m_ImageFilters[i].callback == callback)
            m_ImageFilters.erase(m_ImageFilters.begin() + i);
}

void Camera::AddToManager()
{
    if (RenderManager* renderManager = GetRenderManagerPtr())
        renderManager->AddCamera(*this, m_TargetTexture.GetInstanceID() != 0);
}

void Camera::RemoveFromManager()
{
    if (RenderManager* renderManager = GetRenderManagerPtr())
        renderManager->RemoveCamera(*this);
}

void Camera::SetTargetTexture(RenderTexture* texture)
{
    m_TargetTexture = texture;
    if (IsAddedToManager())
    {
        RemoveFromManager();
        AddToManager();
    }
}

Rectf Camera::GetCameraRect(bool) const
{
    float width = 0.0F;
    float height = 0.0F;
    if (const RenderTexture* target = m_TargetTexture)
    {
        width = (float)target->GetWidth();
        height = (float)target->GetHeight();
    }
    else if (const ScreenManager* screen = GetScreenManagerPtr())
    {
        width = (float)screen->GetWidth();
        height = (float)screen->GetHeight();
    }
    const Rectf& r = m_NormalizedViewportRect;
    return Rectf(r.x * width, r.y * height, r.width * width, r.height * height);
}

Vector3f Camera::WorldToCameraSpace(const Vector3f& point) const
{
    const Transform* transform = QueryComponentTransform();
    return transform != nullptr ? Inverse(transform->GetRotation()) * (point - transform->GetPosition()) : point;
}

Vector3f Camera::CameraToWorldSpace(const Vector3f& point) const
{
    const Transform* transform = QueryComponentTransform();
    return transform != nullptr ? transform->GetPosition() + transform->GetRotation() * point : point;
}

Vector2f Camera::HalfExtents(const Rectf& pixels) const
{
    const float halfHeight = m_Orthographic ? m_OrthographicSize : std::tan(m_FieldOfView * 0.5F * kDeg2Rad);
    return Vector2f(halfHeight * pixels.width / pixels.height, halfHeight);
}

Vector3f Camera::WorldToScreenPoint(const Vector3f& point) const
{
    const Rectf pixels = GetCameraRect(true);
    const Vector3f local = WorldToCameraSpace(point);
    if (pixels.IsEmpty() || (!m_Orthographic && std::fabs(local.z) <= 1e-7F))
        return Vector3f::zero;
    const Vector2f half = HalfExtents(pixels);
    const float depth = m_Orthographic ? 1.0F : local.z;
    const float ndcX = local.x / (depth * half.x);
    const float ndcY = local.y / (depth * half.y);
    return Vector3f(pixels.x + (ndcX + 1.0F) * 0.5F * pixels.width, pixels.y + (ndcY + 1.0F) * 0.5F * pixels.height, local.z);
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& point) const
{
    const Rectf pixels = GetCameraRect(true);
    if (pixels.IsEmpty())
        return Vector3f::zero;
    const Vector2f half = HalfExtents(pixels);
    const float depth = m_Orthographic ? 1.0F : point.z;
    const float ndcX = (point.x - pixels.x) / pixels.width * 2.0F - 1.0F;
    const float ndcY = (point.y - pixels.y) / pixels.height * 2.0F - 1.0F;
    return CameraToWorldSpace(Vector3f(ndcX * half.x * depth, ndcY * half.y * depth, point.z));
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& point) const
{
    const Rectf pixels = GetCameraRect(true);
    if (pixels.IsEmpty())
        return Vector3f::zero;
    return Vector3f((point.x - pixels.x) / pixels.width, (point.y - pixels.y) / pixels.height, point.z);
}

Ray Camera::ScreenPointToRay(const Vector2f& point) const
{
    const Vector3f nearPoint = ScreenToWorldPoint(Vector3f(point.x, point.y, m_NearClip));
    const Vector3f farPoint = ScreenToWorldPoint(Vector3f(point.x, point.y, m_FarClip));
    const Transform* transform = QueryComponentTransform();
    const Vector3f forward = transform != nullptr ? transform->GetRotation() * Vector3f(0.0F, 0.0F, 1.0F) : Vector3f(0.0F, 0.0F, 1.0F);
    return Ray(nearPoint, NormalizeSafe(farPoint - nearPoint, forward));
}

Matrix4x4f Camera::GetProjectionMatrix() const
{
    if (!m_ImplicitProjectionMatrix)
        return m_ExplicitProjectionMatrix;
    const Rectf pixels = GetCameraRect(true);
    const float aspect = pixels.height > 0.0F ? pixels.width / pixels.height : 1.0F;
    Matrix4x4f projection;
    if (m_Orthographic)
        projection.SetOrtho(-m_OrthographicSize * aspect, m_OrthographicSize * aspect, -m_OrthographicSize, m_OrthographicSize, m_NearClip, m_FarClip);
    else
        projection.SetPerspective(m_FieldOfView, aspect, m_NearClip, m_FarClip);
    return projection;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& projection)
{
    m_ExplicitProjectionMatrix = projection;
    m_ImplicitProjectionMatrix = false;
}

namespace
{
    // Sends the message to the camera's game object, then calls the script
    // entry point with the camera's wrapper while the scripting runtime is up.
    void NotifyCameraStep(Camera& camera, MessageIdentifier& message, ScriptingMethodVu2Rid CoreScriptingClasses::*entryPoint)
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
}

void Camera::Render()
{
    const int id = GetInstanceID();
    NotifyCameraStep(*this, kPreCull, &CoreScriptingClasses::fireOnPreCull);
    // A listener may destroy the camera: the later steps then do not run.
    if (Object::IDToPointer(id) != this)
        return;
    NotifyCameraStep(*this, kPreRender, &CoreScriptingClasses::fireOnPreRender);
    if (Object::IDToPointer(id) != this)
        return;
    ++m_RenderCount;
    NotifyCameraStep(*this, kPostRender, &CoreScriptingClasses::fireOnPostRender);
}

namespace
{
    const unsigned kClearColorAndDepth = 1 | 2;
}

void Camera::StandaloneRender(int renderFlags, Object*, const std::string&)
{
    ++m_StandaloneRenderCount;
    m_LastStandaloneRenderFlags = renderFlags;
    if (RenderTexture* target = m_TargetTexture)
    {
        // The target is cleared to the background on the device, and the
        // target active before is restored.
        if (IsGfxDevice())
        {
            RenderTexture* previous = RenderTexture::GetActive();
            if (RenderTexture::SetActive(target) && RenderTexture::GetActive() == target)
                GetGfxDevice().Clear(kClearColorAndDepth, m_BackGroundColor, 1.0F, 0);
            RenderTexture::SetActive(previous);
        }
    }
    Render();
}

namespace
{
    // The component of class T on the object's game object or the nearest parent's.
    template<class T>
    T* FindInParents(const Zuvev::Component& component)
    {
        for (const Transform* transform = component.QueryComponentTransform(); transform != nullptr; transform = transform->GetParent())
            if (T* found = transform->QueryComponent<T>())
                return found;
        return nullptr;
    }
}

Rigidbody* Collider::GetAttachedRigidbody() const
{
    return FindInParents<Rigidbody>(*this);
}

void SetRuntimeScriptByNameFinder(RuntimeScriptByNameFinder* finder) { s_RuntimeScriptByNameFinder = finder; }

MonoScript* FindRuntimeScriptByName(const char* className)
{
    return s_RuntimeScriptByNameFinder != nullptr && className != nullptr ? s_RuntimeScriptByNameFinder(className) : nullptr;
}
