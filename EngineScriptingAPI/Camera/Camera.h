#pragma once
// ZuvevEngine.Camera: the script wrapper of a camera component, and the
// three static callbacks the engine fires around each camera's culling and
// rendering. Every member but the callbacks and allCameras is one internal
// call; structures cross by reference through a local copy.
//
// Threads: main thread (the callbacks fire during culling and rendering).

#include "EngineScriptingAPI/Math/Color.h"
#include "EngineScriptingAPI/Math/Ray.h"
#include "EngineScriptingAPI/Math/Rect.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Objects/Component.h"
#include "Platform/ManagedRuntime/Vu2RidDelegate.h"

namespace ZuvevEngine
{
    class GameObject;
    class RenderTexture;

    // What a camera clears before drawing.
    enum class CameraClearFlags : int32_t
    {
        Skybox = 1,
        SolidColor = 2,
        Depth = 3,
        Nothing = 4,
    };

    class Camera : public Behaviour
    {
        VU2RID_CLASS(Camera, Behaviour)
    public:
        // Takes the camera that is culling or rendering.
        class CameraCallback : public Vu2Rid::DelegateOf<void(Camera*)>
        {
            VU2RID_CLASS(CameraCallback, Vu2Rid::DelegateOf<void(Camera*)>)
        };

        // Listeners in the order combined (Vu2Rid::Combine / Remove); null without any.
        static CameraCallback* onPreCull;
        static CameraCallback* onPreRender;
        static CameraCallback* onPostRender;

        float get_fieldOfView();
        void set_fieldOfView(float degrees);
        float get_nearClipPlane();
        float get_farClipPlane();
        void set_orthographicSize(float size);
        float get_depth();
        int32_t get_cullingMask();
        int32_t get_eventMask();
        void set_backgroundColor(Color value);
        // In pixels of the render target (the target texture while one is set, else the screen).
        Rect get_pixelRect();
        RenderTexture* get_targetTexture();
        // Null draws to the screen again.
        void set_targetTexture(RenderTexture* texture);
        CameraClearFlags get_clearFlags();

        // Screen points are pixels with z the distance in front of the camera.
        Vector3 WorldToScreenPoint(Vector3 position);
        Vector3 ScreenToWorldPoint(Vector3 position);
        Vector3 ScreenToViewportPoint(Vector3 position);
        Ray ScreenPointToRay(Vector3 position);

        // The enabled camera tagged "MainCamera", or null.
        static Camera* get_main();
        // Enabled cameras, on-screen first, then those drawing into textures.
        static int32_t get_allCamerasCount();
        // A new array of every enabled camera (allocates; GetAllCameras fills one of yours).
        static Vu2Rid::ArrayOf<Camera*> get_allCameras();
        // Fills the array from index 0 and returns the count; an array shorter
        // than allCamerasCount raises ArgumentException, a null one NullReferenceException.
        static int32_t GetAllCameras(Vu2Rid::ArrayOf<Camera*> cameras);

        // Renders this camera now.
        void Render();

        // For the mouse events of the input layer: what the ray hits within
        // distance on the layers in both the camera's culling and event masks
        // (less layer 2), or null. The 3D form uses the global trigger setting.
        GameObject* RaycastTry(Ray ray, float distance, int32_t layerMask);
        GameObject* RaycastTry2D(Ray ray, float distance, int32_t layerMask);

        // Called by the engine, after the matching message to the camera's
        // game object; each does nothing without a listener.
        static void FireOnPreCull(Camera* camera);
        static void FireOnPreRender(Camera* camera);
        static void FireOnPostRender(Camera* camera);
    };

    // Registers the camera, display and culling-group classes with the engine assembly's image.
    void RegisterCameraClasses(Vu2RidImage* image, const char* nameSpace);
}
