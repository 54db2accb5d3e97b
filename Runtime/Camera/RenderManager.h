#pragma once
// The render manager: the one object that knows every active camera. It keeps
// them in two lists ordered by depth (cameras that draw to the screen and
// cameras that draw into a render texture), renders them once per frame,
// queues list changes made while it renders, and remembers the camera that
// renders now. It also holds the camera renderables (objects every camera
// draws at a render queue) and the behaviours whose scripts have
// "OnRenderObject".
//
// One instance lives from RenderManager::InitializeClass to CleanupClass (the
// graphics settings class starts and stops it). The operations that walk the
// cameras are defined with the cameras (built into library Camera); what the
// code below the cameras reaches (the instance, the current camera's identity
// and rectangles, the render-object list, the surface notice) is reached
// through this header alone.
//
// Threads: main thread.

#include <list>
#include <map>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Math/Rect.h"

class Behaviour;
class Camera;
class CullResults;
class RenderNodeQueue;
class RenderTexture;
struct ShaderPassContext;
struct RenderSurfaceBase;

// Something every camera draws at a render queue (the halo manager is one).
// The manager does not own it.
class Renderable
{
public:
    virtual ~Renderable() {}
    virtual void AddAsRenderNode(RenderNodeQueue& queue, int nodeIndex) = 0;
    virtual void RenderRenderable(const CullResults& results, ShaderPassContext& passContext) = 0;
};

// The renderers' pending-update pass, installed by the renderer library
// (null: none).
namespace RenderManagerInternal
{
    inline void (*&UpdateAllRenderersCallback())()
    {
        static void (*callback)() = nullptr;
        return callback;
    }
}
inline void SetRenderManagerUpdateAllRenderersCallback(void (*callback)()) { RenderManagerInternal::UpdateAllRenderersCallback() = callback; }

class RenderManager
{
public:
    typedef List<ListNode<Behaviour> > BehaviourList;
    typedef std::list<PPtr<Camera> > CameraContainer;
    typedef std::vector<Camera*> CameraList;
    typedef std::multimap<int, Renderable*> Renderables;
    // What a camera does when a render texture's surface goes; installed by
    // InitializeClass (the texture code below the cameras calls through it).
    typedef void RenderSurfaceDestroyedHandler(RenderManager& manager, RenderSurfaceBase* surface, RenderTexture* texture);

    RenderManager() {}
    // Unlinks every behaviour of the render-object list; their nodes stay unlinked.
    ~RenderManager()
    {
        while (!m_OnRenderObjectCallbacks.empty())
            m_OnRenderObjectCallbacks.front().RemoveFromList();
    }
    RenderManager(const RenderManager&) = delete;
    RenderManager& operator=(const RenderManager&) = delete;

    // Makes the manager (with the halo manager and the device-reset callback)
    // and installs it as the global, unless one is installed; CleanupClass
    // destroys the one it made.
    static void InitializeClass();
    static void CleanupClass();

    // Cameras join and leave when they become active and enabled or stop
    // being so, and when their depth or target changes (remove, then add).
    // While the frame loops iterate, the request is queued; the last request
    // for a camera wins.
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    // The forms the camera itself calls: the list follows the camera's
    // target texture whatever the flag says.
    void AddCamera(Camera& camera, bool /*offScreen*/) { AddCamera(&camera); }
    void RemoveCamera(Camera& camera) { RemoveCamera(&camera); }
    // Applies the queued requests: removals first, then additions.
    void AddRemoveCamerasDelayed();

    // The frame: the off-screen cameras (before any display), then the
    // on-screen cameras of one display. Each camera is culled and rendered
    // while it is enabled.
    void RenderOffscreenCameras();
    void RenderCameras(int displayIndex);
    // Without graphics: the renderer scene's dirty bounds are refreshed and
    // the cameras' one-frame renderers cleared; nothing is culled or drawn.
    void BatchModeUpdate();
    // Works off the renderers' pending scene updates (through the callback
    // the renderer library installs).
    static void UpdateAllRenderers()
    {
        if (RenderManagerInternal::UpdateAllRenderersCallback() != nullptr)
            RenderManagerInternal::UpdateAllRenderersCallback()();
    }

    // The same renderable may be added more than once; removal takes every entry.
    void AddCameraRenderable(Renderable* renderable, int queue);
    void RemoveCameraRenderable(Renderable* renderable);
    const Renderables& GetRenderables() const { return m_Renderables; }
    // Draws the renderables whose queue lies in [firstQueue, lastQueue], in
    // queue order (equal queues in the order added).
    void RenderCameraRenderables(int firstQueue, int lastQueue, const CullResults& results, ShaderPassContext& passContext);

    // Script components append their node here (and unlink it themselves).
    BehaviourList& GetOnRenderObjectCallbacks() { return m_OnRenderObjectCallbacks; }
    // Calls "OnRenderObject" of each behaviour registered when the pass
    // starts, once, in registration order; one that leaves during the pass is
    // not called, one that joins is called from the next pass.
    void InvokeOnRenderObjectCallbacks();

    // Every on-screen camera, in list order, resets its implicit aspect.
    void OnWindowSizeHasChanged();
    // Every off-screen camera hears that a render texture's surface goes.
    void OnRenderSurfaceDestroyed(RenderSurfaceBase* surface, RenderTexture* texture)
    {
        if (RenderSurfaceDestroyedHandler* handler = SurfaceDestroyedHandler())
            handler(*this, surface, texture);
    }
    static void SetRenderSurfaceDestroyedHandler(RenderSurfaceDestroyedHandler* handler) { SurfaceDestroyedHandler() = handler; }
    static RenderSurfaceDestroyedHandler* GetRenderSurfaceDestroyedHandler() { return SurfaceDestroyedHandler(); }
    // The device-reset callback: the renderer scene's and every camera's
    // one-frame renderers are cleared.
    static void RemoveAllIntermediateRenderers();

    // In ascending depth; equal depths in the order added. The entries are
    // references: one whose camera was destroyed while the frame loops ran
    // stays (and no longer resolves) until the loop ends.
    const CameraContainer& GetOnscreenCameraEntries() const { return m_Cameras; }
    const CameraContainer& GetOffscreenCameraEntries() const { return m_OffScreenCameras; }
    // The same lists resolved, as they were after their last change (while
    // the loops run, a camera destroyed meanwhile is still listed: compare
    // with it, do not use it).
    const CameraList& GetOnscreenCameras() const { return m_OnscreenView; }
    const CameraList& GetOffscreenCameras() const { return m_OffscreenView; }
    // Every camera that resolves: the on-screen ones in order, then the off-screen ones.
    template<class Visit>
    void ForEachCamera(Visit visit) const
    {
        for (const CameraContainer* list : {&m_Cameras, &m_OffScreenCameras})
            for (const PPtr<Camera>& entry : *list)
                if (Camera* camera = entry)
                    visit(camera);
    }
    int GetCameraCount() const { return (int)(m_Cameras.size() + m_OffScreenCameras.size()); }
    bool IsInsideRendering() const { return m_InsideRendering; }

    // The camera rendering now (it keeps its last value between frames);
    // null when it no longer exists.
    Camera* GetCurrentCameraPtr() const;
    void SetCurrentCamera(Camera* camera);
    // The camera with the rectangles and HDR flag its rendering publishes.
    void SetCurrentCamera(Camera* camera, const Rectf& cameraRect, const Rectf& renderRect, bool hdr);
    bool HasCurrentCamera() const { return m_CurrentCameraID != 0 && Object::IDToPointer(m_CurrentCameraID) != nullptr; }
    int GetCurrentCameraInstanceID() const { return m_CurrentCameraID; }
    // What the code below the cameras reads of the current camera: its pixel
    // rectangle, the rectangle it renders into and whether it renders in HDR
    // this frame; the camera's rendering publishes them.
    void SetCurrentCameraState(int cameraInstanceID, const Rectf& cameraRect, const Rectf& renderRect, bool hdr)
    {
        m_CurrentCameraID = cameraInstanceID;
        m_CurrentCameraRect = cameraRect;
        m_CurrentRenderRect = renderRect;
        m_CurrentCameraHDR = hdr;
    }
    const Rectf& GetCurrentCameraRect() const { return m_CurrentCameraRect; }
    const Rectf& GetCurrentRenderRectangle() const { return m_CurrentRenderRect; }
    bool GetCurrentCameraHDR() const { return m_CurrentCameraHDR; }

private:
    static RenderSurfaceDestroyedHandler*& SurfaceDestroyedHandler()
    {
        static RenderSurfaceDestroyedHandler* handler = nullptr;
        return handler;
    }
    void InsertByDepth(Camera& camera);
    void RemoveCameraID(int instanceID);
    void UpdateViews();
    static void RemoveAll(CameraContainer& list, int instanceID);

    int m_CurrentCameraID = 0;
    Rectf m_CurrentCameraRect;
    Rectf m_CurrentRenderRect;
    bool m_CurrentCameraHDR = false;
    CameraContainer m_Cameras;
    CameraContainer m_OffScreenCameras;
    CameraContainer m_CamerasToAdd;
    CameraContainer m_CamerasToRemove;
    CameraList m_OnscreenView;
    CameraList m_OffscreenView;
    bool m_InsideRendering = false;
    Renderables m_Renderables;
    BehaviourList m_OnRenderObjectCallbacks;
};

namespace RenderManagerInternal
{
    inline RenderManager*& Instance()
    {
        static RenderManager* manager = nullptr;
        return manager;
    }
}

// The manager; only while one exists.
inline RenderManager& GetRenderManager() { return *RenderManagerInternal::Instance(); }
// Null before InitializeClass and after CleanupClass.
inline RenderManager* GetRenderManagerPtr() { return RenderManagerInternal::Instance(); }
// Installs the global (null removes it); not owned. InitializeClass uses it;
// code below the cameras may install a manager of its own to read the
// current camera's state.
inline void SetRenderManagerPtr(RenderManager* manager) { RenderManagerInternal::Instance() = manager; }
