#pragma once
// Stand-in for the render manager until the rendering areas exist:
// OnWindowSizeHasChanged, counted for tests, the player's render loops (counted), the list of behaviours whose
// OnRenderObject it calls after rendering, and the two camera lists (cameras
// that draw to the screen, and those that draw into a render texture), which
// enabled cameras join and leave themselves. No render manager exists unless
// one was installed.
//
// Threads: main thread.

#include <vector>

#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Utilities/StandInCallLog.h"

class Behaviour;
class Camera;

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
    void UpdateAllRenderers() { StandInCallLog::Note("RenderManager::UpdateAllRenderers"); }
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

private:
    BehaviourList m_OnRenderObjectCallbacks;
    CameraList m_Cameras;
    CameraList m_OffScreenCameras;
    int m_WindowSizeChanges = 0;
};

RenderManager& GetRenderManager();
// Null unless one was installed.
RenderManager* GetRenderManagerPtr();
// Stand-in control: installs the render manager (null removes it); not owned.
void SetRenderManagerPtr(RenderManager* manager);
