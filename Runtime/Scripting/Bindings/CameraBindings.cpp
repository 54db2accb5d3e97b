// ZuvevEngine.Camera.
#include <cmath>
#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Misc/GameObjectSearch.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

typedef ReadOnlyScriptingObjectOfType<Camera> CameraArgument;

namespace
{
    // The layers the ignore-raycast layer (2) is taken out of.
    const uint32_t kIgnoreRaycastLayerBit = 1u << 2;
    const float kMinimumRaycastDistance = 1.1920929e-7F;
    const float kMinimumRayDirectionLength = 0.00001F;

    int CameraCount(const RenderManager* renderManager)
    {
        return renderManager != nullptr ? renderManager->GetCameraCount() : 0;
    }

    // The mouse events' ray: null unless the distance is positive and the
    // direction has a length; the layers are the camera's, never the caller's.
    bool PrepareEventRay(const Camera& camera, const Ray& ray, float distance, Ray& normalized, int& mask)
    {
        if (distance < kMinimumRaycastDistance)
            return false;
        const float length = Magnitude(ray.GetDirection());
        if (length <= kMinimumRayDirectionLength)
            return false;
        normalized = Ray(ray.GetOrigin(), ray.GetDirection() / length);
        mask = (int)(camera.GetCullingMask() & camera.GetEventMask() & ~kIgnoreRaycastLayerBit);
        return true;
    }
}

static float Camera_Get_Custom_PropFieldOfView(CameraArgument self) { return self->GetFov(); }
static void Camera_Set_Custom_PropFieldOfView(CameraArgument self, float degrees) { self->SetFov(degrees); }
static float Camera_Get_Custom_PropNearClipPlane(CameraArgument self) { return self->GetNear(); }
static float Camera_Get_Custom_PropFarClipPlane(CameraArgument self) { return self->GetFar(); }
static void Camera_Set_Custom_PropOrthographicSize(CameraArgument self, float size) { self->SetOrthographicSize(size); }
static float Camera_Get_Custom_PropDepth(CameraArgument self) { return self->GetDepth(); }
static int Camera_Get_Custom_PropCullingMask(CameraArgument self) { return (int)self->GetCullingMask(); }
static int Camera_Get_Custom_PropEventMask(CameraArgument self) { return (int)self->GetEventMask(); }
static void Camera_CUSTOM_INTERNAL_set_backgroundColor(CameraArgument self, const ColorRGBAf* color) { self->SetBackgroundColor(*color); }
static void Camera_CUSTOM_INTERNAL_get_pixelRect(CameraArgument self, Rectf* rect) { *rect = self->GetCameraRect(true); }
static ScriptingObjectPtr Camera_Get_Custom_PropTargetTexture(CameraArgument self)
{
    return Scripting::ScriptingWrapperFor(self->GetTargetTexture());
}
static void Camera_Set_Custom_PropTargetTexture(CameraArgument self, ReadOnlyScriptingObjectOfType<Object> texture)
{
    self->SetTargetTexture(dynamic_instanceID_cast_object<RenderTexture>(texture.GetPtr()));
}
static int Camera_Get_Custom_PropClearFlags(CameraArgument self) { return self->GetClearFlags(); }
static void Camera_CUSTOM_INTERNAL_CALL_WorldToScreenPoint(CameraArgument self, const Vector3f* position, Vector3f* result)
{
    *result = self->WorldToScreenPoint(*position);
}
static void Camera_CUSTOM_INTERNAL_CALL_ScreenToWorldPoint(CameraArgument self, const Vector3f* position, Vector3f* result)
{
    *result = self->ScreenToWorldPoint(*position);
}
static void Camera_CUSTOM_INTERNAL_CALL_ScreenToViewportPoint(CameraArgument self, const Vector3f* position, Vector3f* result)
{
    *result = self->ScreenToViewportPoint(*position);
}
static void Camera_CUSTOM_INTERNAL_CALL_ScreenPointToRay(CameraArgument self, const Vector3f* position, Ray* result)
{
    *result = self->ScreenPointToRay(Vector2f(position->x, position->y));
}
static ScriptingObjectPtr Camera_Get_Custom_PropMain() { return Scripting::ScriptingWrapperFor(FindMainCamera()); }
static int Camera_Get_Custom_PropAllCamerasCount() { return CameraCount(GetRenderManagerPtr()); }
static int Camera_CUSTOM_GetAllCameras(ScriptingArrayPtr cameras)
{
    Scripting::RaiseIfNull(static_cast<void*>(cameras));
    const RenderManager* renderManager = GetRenderManagerPtr();
    const int count = CameraCount(renderManager);
    if (GetScriptingArraySize(cameras) < count)
        Scripting::RaiseArgumentException("Passed in array to fill with cameras is to small to hold the number of cameras. "
                                          "Use Camera.allCamerasCount to get the needed size.");
    int stored = 0;
    if (renderManager != nullptr)
        renderManager->ForEachCamera([&](Camera* camera) {
            Scripting::SetScriptingArrayObjectElementImpl(cameras, stored++, Scripting::ScriptingWrapperFor(camera));
        });
    return stored;
}
static void Camera_CUSTOM_Render(CameraArgument self) { self->StandaloneRender(2, nullptr, std::string()); }
static ScriptingObjectPtr Camera_CUSTOM_INTERNAL_CALL_RaycastTry(CameraArgument self, const Ray* ray, float distance, int, int queryTriggers)
{
    Camera& camera = self.GetReference();
    IRaycast* raycast = GetRaycastInterface();
    Ray normalized;
    int mask = 0;
    if (raycast == nullptr || !PrepareEventRay(camera, *ray, distance, normalized, mask))
        return nullptr;
    RaycastHit hit;
    if (!raycast->Raycast(normalized, distance, mask, queryTriggers, hit))
        return nullptr;
    return Scripting::ScriptingWrapperFor(raycast->GetGameObjectForRaycastHit(hit));
}
static ScriptingObjectPtr Camera_CUSTOM_INTERNAL_CALL_RaycastTry2D(CameraArgument self, const Ray* ray, float distance, int)
{
    Camera& camera = self.GetReference();
    IPhysics2D* physics = GetIPhysics2D();
    Ray normalized;
    int mask = 0;
    if (physics == nullptr || !PrepareEventRay(camera, *ray, distance, normalized, mask))
        return nullptr;
    RaycastHit2D hit;
    if (!physics->Raycast(normalized, distance, mask, hit))
        return nullptr;
    return Scripting::ScriptingWrapperFor(physics->GetGameObjectForRaycastHit(hit));
}

ZUVEV_BINDING(ZuvevEngine_Camera_get_fieldOfView, "ZuvevEngine.Camera::get_fieldOfView", &Camera_Get_Custom_PropFieldOfView)
ZUVEV_BINDING(ZuvevEngine_Camera_set_fieldOfView, "ZuvevEngine.Camera::set_fieldOfView", &Camera_Set_Custom_PropFieldOfView)
ZUVEV_BINDING(ZuvevEngine_Camera_get_nearClipPlane, "ZuvevEngine.Camera::get_nearClipPlane", &Camera_Get_Custom_PropNearClipPlane)
ZUVEV_BINDING(ZuvevEngine_Camera_get_farClipPlane, "ZuvevEngine.Camera::get_farClipPlane", &Camera_Get_Custom_PropFarClipPlane)
ZUVEV_BINDING(ZuvevEngine_Camera_set_orthographicSize, "ZuvevEngine.Camera::set_orthographicSize", &Camera_Set_Custom_PropOrthographicSize)
ZUVEV_BINDING(ZuvevEngine_Camera_get_depth, "ZuvevEngine.Camera::get_depth", &Camera_Get_Custom_PropDepth)
ZUVEV_BINDING(ZuvevEngine_Camera_get_cullingMask, "ZuvevEngine.Camera::get_cullingMask", &Camera_Get_Custom_PropCullingMask)
ZUVEV_BINDING(ZuvevEngine_Camera_get_eventMask, "ZuvevEngine.Camera::get_eventMask", &Camera_Get_Custom_PropEventMask)
ZUVEV_BINDING(ZuvevEngine_Camera_INTERNAL_set_backgroundColor, "ZuvevEngine.Camera::INTERNAL_set_backgroundColor",
              &Camera_CUSTOM_INTERNAL_set_backgroundColor)
ZUVEV_BINDING(ZuvevEngine_Camera_INTERNAL_get_pixelRect, "ZuvevEngine.Camera::INTERNAL_get_pixelRect", &Camera_CUSTOM_INTERNAL_get_pixelRect)
ZUVEV_BINDING(ZuvevEngine_Camera_get_targetTexture, "ZuvevEngine.Camera::get_targetTexture", &Camera_Get_Custom_PropTargetTexture)
ZUVEV_BINDING(ZuvevEngine_Camera_set_targetTexture, "ZuvevEngine.Camera::set_targetTexture", &Camera_Set_Custom_PropTargetTexture)
ZUVEV_BINDING(ZuvevEngine_Camera_get_clearFlags, "ZuvevEngine.Camera::get_clearFlags", &Camera_Get_Custom_PropClearFlags)
ZUVEV_BINDING(ZuvevEngine_Camera_INTERNAL_CALL_WorldToScreenPoint, "ZuvevEngine.Camera::INTERNAL_CALL_WorldToScreenPoint",
              &Camera_CUSTOM_INTERNAL_CALL_WorldToScreenPoint)
ZUVEV_BINDING(ZuvevEngine_Camera_INTERNAL_CALL_ScreenToWorldPoint, "ZuvevEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint",
              &Camera_CUSTOM_INTERNAL_CALL_ScreenToWorldPoint)
ZUVEV_BINDING(ZuvevEngine_Camera_INTERNAL_CALL_ScreenToViewportPoint, "ZuvevEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint",
              &Camera_CUSTOM_INTERNAL_CALL_ScreenToViewportPoint)
ZUVEV_BINDING(ZuvevEngine_Camera_INTERNAL_CALL_ScreenPointToRay, "ZuvevEngine.Camera::INTERNAL_CALL_ScreenPointToRay",
              &Camera_CUSTOM_INTERNAL_CALL_ScreenPointToRay)
ZUVEV_BINDING(ZuvevEngine_Camera_get_main, "ZuvevEngine.Camera::get_main", &Camera_Get_Custom_PropMain)
ZUVEV_BINDING(ZuvevEngine_Camera_get_allCamerasCount, "ZuvevEngine.Camera::get_allCamerasCount", &Camera_Get_Custom_PropAllCamerasCount)
ZUVEV_BINDING(ZuvevEngine_Camera_GetAllCameras, "ZuvevEngine.Camera::GetAllCameras", &Camera_CUSTOM_GetAllCameras)
ZUVEV_BINDING(ZuvevEngine_Camera_Render, "ZuvevEngine.Camera::Render", &Camera_CUSTOM_Render)
ZUVEV_BINDING(ZuvevEngine_Camera_INTERNAL_CALL_RaycastTry, "ZuvevEngine.Camera::INTERNAL_CALL_RaycastTry", &Camera_CUSTOM_INTERNAL_CALL_RaycastTry)
ZUVEV_BINDING(ZuvevEngine_Camera_INTERNAL_CALL_RaycastTry2D, "ZuvevEngine.Camera::INTERNAL_CALL_RaycastTry2D",
              &Camera_CUSTOM_INTERNAL_CALL_RaycastTry2D)
