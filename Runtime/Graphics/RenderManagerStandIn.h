#pragma once
// Stand-in for the render manager until the rendering areas exist:
// OnWindowSizeHasChanged, counted for tests, the player's render loops (counted), the list of behaviours whose
// OnRenderObject it calls after rendering, and the two camera lists (cameras
// that draw to the screen, and those that draw into a render texture), which
// enabled cameras join and leave themselves, and the camera rendering now with
// what the shader code reads of it (its pixel rectangle, the rectangle it
// renders into, whether it renders in HDR this frame), which the camera's
// rendering sets. No render manager exists unless one was installed. The
// instance and the current camera are reached header-only, so that the shader
// code below the scene can read them.
//
// Threads: main thread.

#include <vector>

#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/StandInCallLog.h"

class Behaviour;
class Camera;
class RenderTexture;
struct RenderSurfaceBase;

// The renderers' pending-update pass, installed by the renderer library
// (null: none).
void SetRenderManagerUpdateAllRenderersCallback(void (*callback)());

class RenderManager
{
public:
    typedef List<ListNode<Behaviour> > BehaviourList;

    // Tells the cameras that the window size changed (stand-in: counts calls).
    void OnWindowSizeHasChanged() { ++m_WindowSizeChanges; }
    int GetWindowSizeChangeCount() const { return m_WindowSizeChanges; }

    // The render loops of the player (stand-in: counted, the cameras draw nothing).
    void RenderOffscreenCameras() { StandInCallLog::Note("RenderManager::RenderOffscreenCameras"); }
    void RenderCameras(int /*display*/) { StandInCallLog::Note("RenderManager::RenderCameras"); }
    // Counted; works off the renderers' pending scene updates through the
    // callback the renderer library installs.
    void UpdateAllRenderers();
    void BatchModeUpdate() { StandInCallLog::Note("RenderManager::BatchModeUpdate"); }

    // Script components append their node here (and unlink it themselves);
    // the render loop calls InvokeOnRenderObject of each after rendering.
    BehaviourList& GetOnRenderObjectCallbacks() { return m_OnRenderObjectCallbacks; }

    typedef std::vector<Camera*> CameraList;
    // Appends the camera to the on-screen or the off-screen list; a camera
    // already in either list stays where it is.
    void AddCamera(Camera& camera, bool offScreen);
    // Removes the camera from whichever list holds it.
    void RemoveCamera(Camera& camera);
    const CameraList& GetOnscreenCameras() const { return m_Cameras; }
    const CameraList& GetOffscreenCameras() const { return m_OffScreenCameras; }

    // Every camera forgets a render texture's surface before it is destroyed
    // (stand-in: counted).
    void OnRenderSurfaceDestroyed(RenderSurfaceBase* /*surface*/, RenderTexture* /*texture*/) { ++m_RenderSurfacesDestroyed; }
    int GetRenderSurfaceDestroyedCount() const { return m_RenderSurfacesDestroyed; }

    // The camera rendering now; null when no camera renders.
    Camera* GetCurrentCameraPtr() const { return m_CurrentCamera; }
    void SetCurrentCamera(Camera* camera, const Rectf& cameraRect, const Rectf& renderRect, bool hdr)
    {
        m_CurrentCamera = camera;
        m_CurrentCameraRect = cameraRect;
        m_CurrentRenderRect = renderRect;
        m_CurrentCameraHDR = hdr;
    }
    // The current camera's pixel rectangle, the rectangle rendered into and its HDR flag.
    const Rectf& GetCurrentCameraRect() const { return m_CurrentCameraRect; }
    const Rectf& GetCurrentRenderRectangle() const { return m_CurrentRenderRect; }
    bool GetCurrentCameraHDR() const { return m_CurrentCameraHDR; }

private:
    Camera* m_CurrentCamera = nullptr;
    Rectf m_CurrentCameraRect;
    Rectf m_CurrentRenderRect;
    bool m_CurrentCameraHDR = false;
    BehaviourList m_OnRenderObjectCallbacks;
    CameraList m_Cameras;
    CameraList m_OffScreenCameras;
    int m_WindowSizeChanges = 0;
    int m_RenderSurfacesDestroyed = 0;
};

namespace RenderManagerStandIn
{
    inline RenderManager*& Instance()
    {
        static RenderManager* manager = nullptr;
        return manager;
    }
}

inline RenderManager& GetRenderManager() { return *RenderManagerStandIn::Instance(); }
// Null unless one was installed.
inline RenderManager* GetRenderManagerPtr() { return RenderManagerStandIn::Instance(); }
// Stand-in control: installs the render manager (null removes it); not owned.
inline void SetRenderManagerPtr(RenderManager* manager) { RenderManagerStandIn::Instance() = manager; }
