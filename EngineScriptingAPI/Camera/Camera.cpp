#include "EngineScriptingAPI/Camera/Camera.h"

#include "EngineScriptingAPI/Attributes/RequiredByNativeCodeAttribute.h"
#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "EngineScriptingAPI/Rendering/Texture.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"

class Camera;

VU2RID_DESCRIBE(ZuvevEngine::Camera::CameraCallback) { c.NestedIn<ZuvevEngine::Camera>(); }
VU2RID_DESCRIBE(ZuvevEngine::Camera)
{
    c.Attribute<ZuvevEngine::UsedByNativeCodeAttribute>();
    VU2RID_STATIC_FIELD(onPreCull);
    VU2RID_STATIC_FIELD(onPreRender);
    VU2RID_STATIC_FIELD(onPostRender);
    VU2RID_METHOD(get_fieldOfView);
    VU2RID_METHOD(set_fieldOfView);
    VU2RID_METHOD(get_nearClipPlane);
    VU2RID_METHOD(get_farClipPlane);
    VU2RID_METHOD(set_orthographicSize);
    VU2RID_METHOD(get_depth);
    VU2RID_METHOD(get_cullingMask);
    VU2RID_METHOD(get_eventMask);
    VU2RID_METHOD(set_backgroundColor);
    VU2RID_METHOD(get_pixelRect);
    VU2RID_METHOD(get_targetTexture);
    VU2RID_METHOD(set_targetTexture);
    VU2RID_METHOD(get_clearFlags);
    VU2RID_METHOD(WorldToScreenPoint);
    VU2RID_METHOD(ScreenToWorldPoint);
    VU2RID_METHOD(ScreenToViewportPoint);
    VU2RID_METHOD(ScreenPointToRay);
    VU2RID_METHOD(get_main);
    VU2RID_METHOD(get_allCamerasCount);
    VU2RID_METHOD(get_allCameras);
    VU2RID_METHOD(GetAllCameras);
    VU2RID_METHOD(Render);
    VU2RID_PRIVATE_METHOD(RaycastTry);
    VU2RID_PRIVATE_METHOD(RaycastTry2D);
    VU2RID_METHOD(FireOnPreCull).Attribute<ZuvevEngine::RequiredByNativeCodeAttribute>();
    VU2RID_METHOD(FireOnPreRender).Attribute<ZuvevEngine::RequiredByNativeCodeAttribute>();
    VU2RID_METHOD(FireOnPostRender).Attribute<ZuvevEngine::RequiredByNativeCodeAttribute>();
}

namespace ZuvevEngine
{
    using Detail::Handle;
    using Detail::ObjectArgument;
    typedef ReadOnlyScriptingObjectOfType<::Camera> CameraArgument;

    Camera::CameraCallback* Camera::onPreCull;
    Camera::CameraCallback* Camera::onPreRender;
    Camera::CameraCallback* Camera::onPostRender;

    float Camera::get_fieldOfView()
    {
        return ZUVEV_INTERNAL_CALL(float (*)(CameraArgument), "ZuvevEngine.Camera::get_fieldOfView()")(Handle(this));
    }
    void Camera::set_fieldOfView(float degrees)
    {
        ZUVEV_INTERNAL_CALL(void (*)(CameraArgument, float), "ZuvevEngine.Camera::set_fieldOfView(System.Single)")(Handle(this), degrees);
    }
    float Camera::get_nearClipPlane()
    {
        return ZUVEV_INTERNAL_CALL(float (*)(CameraArgument), "ZuvevEngine.Camera::get_nearClipPlane()")(Handle(this));
    }
    float Camera::get_farClipPlane()
    {
        return ZUVEV_INTERNAL_CALL(float (*)(CameraArgument), "ZuvevEngine.Camera::get_farClipPlane()")(Handle(this));
    }
    void Camera::set_orthographicSize(float size)
    {
        ZUVEV_INTERNAL_CALL(void (*)(CameraArgument, float), "ZuvevEngine.Camera::set_orthographicSize(System.Single)")(Handle(this), size);
    }
    float Camera::get_depth() { return ZUVEV_INTERNAL_CALL(float (*)(CameraArgument), "ZuvevEngine.Camera::get_depth()")(Handle(this)); }
    int32_t Camera::get_cullingMask()
    {
        return ZUVEV_INTERNAL_CALL(int (*)(CameraArgument), "ZuvevEngine.Camera::get_cullingMask()")(Handle(this));
    }
    int32_t Camera::get_eventMask()
    {
        return ZUVEV_INTERNAL_CALL(int (*)(CameraArgument), "ZuvevEngine.Camera::get_eventMask()")(Handle(this));
    }
    void Camera::set_backgroundColor(Color value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(CameraArgument, const ColorRGBAf*), "ZuvevEngine.Camera::INTERNAL_set_backgroundColor(ZuvevEngine.Color&)")(
            Handle(this), reinterpret_cast<const ColorRGBAf*>(&value));
    }
    Rect Camera::get_pixelRect()
    {
        Rect value{};
        ZUVEV_INTERNAL_CALL(void (*)(CameraArgument, Rectf*), "ZuvevEngine.Camera::INTERNAL_get_pixelRect(ZuvevEngine.Rect&)")(
            Handle(this), reinterpret_cast<Rectf*>(&value));
        return value;
    }
    RenderTexture* Camera::get_targetTexture()
    {
        return Detail::Wrapper<RenderTexture>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(CameraArgument), "ZuvevEngine.Camera::get_targetTexture()")(Handle(this)));
    }
    void Camera::set_targetTexture(RenderTexture* texture)
    {
        ZUVEV_INTERNAL_CALL(void (*)(CameraArgument, ObjectArgument), "ZuvevEngine.Camera::set_targetTexture(ZuvevEngine.RenderTexture)")(
            Handle(this), Handle(texture));
    }
    CameraClearFlags Camera::get_clearFlags()
    {
        return (CameraClearFlags)ZUVEV_INTERNAL_CALL(int (*)(CameraArgument), "ZuvevEngine.Camera::get_clearFlags()")(Handle(this));
    }

    Vector3 Camera::WorldToScreenPoint(Vector3 position)
    {
        Vector3 value{};
        ZUVEV_INTERNAL_CALL(void (*)(CameraArgument, const Vector3f*, Vector3f*),
                            "ZuvevEngine.Camera::INTERNAL_CALL_WorldToScreenPoint(ZuvevEngine.Camera,ZuvevEngine.Vector3&,ZuvevEngine.Vector3&)")(
            Handle(this), reinterpret_cast<const Vector3f*>(&position), reinterpret_cast<Vector3f*>(&value));
        return value;
    }
    Vector3 Camera::ScreenToWorldPoint(Vector3 position)
    {
        Vector3 value{};
        ZUVEV_INTERNAL_CALL(void (*)(CameraArgument, const Vector3f*, Vector3f*),
                            "ZuvevEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint(ZuvevEngine.Camera,ZuvevEngine.Vector3&,ZuvevEngine.Vector3&)")(
            Handle(this), reinterpret_cast<const Vector3f*>(&position), reinterpret_cast<Vector3f*>(&value));
        return value;
    }
    Vector3 Camera::ScreenToViewportPoint(Vector3 position)
    {
        Vector3 value{};
        ZUVEV_INTERNAL_CALL(void (*)(CameraArgument, const Vector3f*, Vector3f*),
                            "ZuvevEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint(ZuvevEngine.Camera,ZuvevEngine.Vector3&,ZuvevEngine.Vector3&)")(
            Handle(this), reinterpret_cast<const Vector3f*>(&position), reinterpret_cast<Vector3f*>(&value));
        return value;
    }
    Ray Camera::ScreenPointToRay(Vector3 position)
    {
        Ray value{};
        ZUVEV_INTERNAL_CALL(void (*)(CameraArgument, const Vector3f*, ::Ray*),
                            "ZuvevEngine.Camera::INTERNAL_CALL_ScreenPointToRay(ZuvevEngine.Camera,ZuvevEngine.Vector3&,ZuvevEngine.Ray&)")(
            Handle(this), reinterpret_cast<const Vector3f*>(&position), reinterpret_cast<::Ray*>(&value));
        return value;
    }

    Camera* Camera::get_main()
    {
        return Detail::Wrapper<Camera>(ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(), "ZuvevEngine.Camera::get_main()")());
    }
    int32_t Camera::get_allCamerasCount() { return ZUVEV_INTERNAL_CALL(int (*)(), "ZuvevEngine.Camera::get_allCamerasCount()")(); }
    Vu2Rid::ArrayOf<Camera*> Camera::get_allCameras()
    {
        Vu2Rid::ArrayOf<Camera*> cameras = Vu2Rid::ArrayOf<Camera*>::New(get_allCamerasCount());
        GetAllCameras(cameras);
        return cameras;
    }
    int32_t Camera::GetAllCameras(Vu2Rid::ArrayOf<Camera*> cameras)
    {
        return ZUVEV_INTERNAL_CALL(int (*)(ScriptingArrayPtr), "ZuvevEngine.Camera::GetAllCameras(ZuvevEngine.Camera[])")(
            reinterpret_cast<ScriptingArrayPtr>(cameras.array));
    }

    void Camera::Render() { ZUVEV_INTERNAL_CALL(void (*)(CameraArgument), "ZuvevEngine.Camera::Render()")(Handle(this)); }

    GameObject* Camera::RaycastTry(Ray ray, float distance, int32_t layerMask)
    {
        return Detail::Wrapper<GameObject>(ZUVEV_INTERNAL_CALL(
            ScriptingObjectPtr (*)(CameraArgument, const ::Ray*, float, int, int),
            "ZuvevEngine.Camera::INTERNAL_CALL_RaycastTry(ZuvevEngine.Camera,ZuvevEngine.Ray&,System.Single,System.Int32,ZuvevEngine.QueryTriggerInteraction)")(
            Handle(this), reinterpret_cast<const ::Ray*>(&ray), distance, layerMask, 0));
    }
    GameObject* Camera::RaycastTry2D(Ray ray, float distance, int32_t layerMask)
    {
        return Detail::Wrapper<GameObject>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(CameraArgument, const ::Ray*, float, int),
                                "ZuvevEngine.Camera::INTERNAL_CALL_RaycastTry2D(ZuvevEngine.Camera,ZuvevEngine.Ray&,System.Single,System.Int32)")(
                Handle(this), reinterpret_cast<const ::Ray*>(&ray), distance, layerMask));
    }

    void Camera::FireOnPreCull(Camera* camera)
    {
        if (onPreCull != nullptr)
            onPreCull->Invoke(camera);
    }
    void Camera::FireOnPreRender(Camera* camera)
    {
        if (onPreRender != nullptr)
            onPreRender->Invoke(camera);
    }
    void Camera::FireOnPostRender(Camera* camera)
    {
        if (onPostRender != nullptr)
            onPostRender->Invoke(camera);
    }

    void RegisterCameraClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterEnum<CameraClearFlags>(image, nameSpace, "CameraClearFlags",
                                               {{"Skybox", CameraClearFlags::Skybox},
                                                {"SolidColor", CameraClearFlags::SolidColor},
                                                {"Depth", CameraClearFlags::Depth},
                                                {"Nothing", CameraClearFlags::Nothing}});
        Vu2Rid::RegisterClass<Camera>(image, nameSpace, "Camera");
        Vu2Rid::RegisterClass<Camera::CameraCallback>(image, nameSpace, "CameraCallback");
    }
}
