#include "Runtime/Camera/RenderManager.h"

#include "Platform/Device/ShellPlayer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/Behaviour.h"
#include "Runtime/Misc/ScriptComponentHooks.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"

namespace RenderManagerLighting
{
    void InitializeHalos();
    void CleanupHalos();
    void UpdateReflectionProbes();
}

namespace
{
    Camera* Resolve(const PPtr<Camera>& camera) { return camera; }

    bool HasLiveTargetTexture(const Camera& camera)
    {
        return static_cast<RenderTexture*>(camera.GetTargetTexture()) != nullptr;
    }

    void TellCamerasSurfaceDestroyed(RenderManager& manager, RenderSurfaceBase* surface, RenderTexture* texture)
    {
        const RenderManager::CameraContainer& cameras = manager.GetOffscreenCameraEntries();
        for (RenderManager::CameraContainer::const_iterator it = cameras.begin(); it != cameras.end();)
        {
            const PPtr<Camera> entry = *it++;
            if (Camera* camera = Resolve(entry))
                camera->OnRenderSurfaceDestroyed(surface, texture);
        }
    }

    void ClearCamerasIntermediateRenderers(const RenderManager& manager)
    {
        for (const RenderManager::CameraContainer* list : {&manager.GetOffscreenCameraEntries(), &manager.GetOnscreenCameraEntries()})
            for (const PPtr<Camera>& entry : *list)
                if (Camera* camera = Resolve(entry))
                    camera->ClearIntermediateRenderers(0);
    }

    // The manager the class set-up made (a test may install one of its own).
    RenderManager* s_Made = nullptr;
}

void RenderManager::InitializeClass()
{
    if (GetRenderManagerPtr() != nullptr)
        return;
    if (s_Made != nullptr)
    {
        SetRenderManagerPtr(s_Made);
        return;
    }
    s_Made = new RenderManager();
    SetRenderManagerPtr(s_Made);
    SetRenderSurfaceDestroyedHandler(&TellCamerasSurfaceDestroyed);
    RenderManagerLighting::InitializeHalos();
    GfxDevice::ResetGfxDeviceDynamicResourcesCallbacks.Register(&RenderManager::RemoveAllIntermediateRenderers);
}

void RenderManager::CleanupClass()
{
    if (s_Made == nullptr)
        return;
    GfxDevice::ResetGfxDeviceDynamicResourcesCallbacks.Unregister(&RenderManager::RemoveAllIntermediateRenderers);
    RenderManagerLighting::CleanupHalos();
    SetRenderSurfaceDestroyedHandler(nullptr);
    if (GetRenderManagerPtr() == s_Made)
        SetRenderManagerPtr(nullptr);
    delete s_Made;
    s_Made = nullptr;
}

// ---------------------------------------------------------------- Camera lists

void RenderManager::RemoveAll(CameraContainer& list, int instanceID)
{
    list.remove_if([instanceID](const PPtr<Camera>& entry) { return entry.GetInstanceID() == instanceID; });
}

void RenderManager::InsertByDepth(Camera& camera)
{
    CameraContainer& list = HasLiveTargetTexture(camera) ? m_OffScreenCameras : m_Cameras;
    const float depth = camera.GetDepth();
    CameraContainer::iterator it = list.begin();
    for (; it != list.end(); ++it)
    {
        const Camera* other = Resolve(*it);
        if (other != nullptr && other->GetDepth() > depth)
            break;
    }
    list.insert(it, PPtr<Camera>(&camera));
}

void RenderManager::UpdateViews()
{
    for (std::pair<const CameraContainer*, CameraList*> lists : {std::make_pair(&m_Cameras, &m_OnscreenView), std::make_pair(&m_OffScreenCameras, &m_OffscreenView)})
    {
        lists.second->clear();
        for (const PPtr<Camera>& entry : *lists.first)
            if (Camera* camera = Resolve(entry))
                lists.second->push_back(camera);
    }
}

void RenderManager::AddCamera(Camera* camera)
{
    const PPtr<Camera> entry(camera);
    const int id = entry.GetInstanceID();
    if (m_InsideRendering)
    {
        RemoveAll(m_CamerasToRemove, id);
        m_CamerasToAdd.push_back(entry);
        return;
    }
    for (CameraContainer* list : {&m_CamerasToAdd, &m_CamerasToRemove, &m_Cameras, &m_OffScreenCameras})
        RemoveAll(*list, id);
    if (camera != nullptr)
        InsertByDepth(*camera);
    UpdateViews();
}

void RenderManager::RemoveCamera(Camera* camera)
{
    RemoveCameraID(PPtr<Camera>(camera).GetInstanceID());
}

// By instance ID, so that a queued removal of a camera destroyed meanwhile
// still takes its entries out.
void RenderManager::RemoveCameraID(int id)
{
    RemoveAll(m_CamerasToAdd, id);
    RemoveAll(m_CamerasToRemove, id);
    if (m_InsideRendering)
        m_CamerasToRemove.push_back(PPtr<Camera>(id));
    else
    {
        RemoveAll(m_Cameras, id);
        RemoveAll(m_OffScreenCameras, id);
        UpdateViews();
    }
    if (id != 0 && id == m_CurrentCameraID)
        SetCurrentCamera(m_Cameras.empty() ? nullptr : Resolve(m_Cameras.front()));
}

void RenderManager::AddRemoveCamerasDelayed()
{
    const CameraContainer toRemove = m_CamerasToRemove;
    m_CamerasToRemove.clear();
    for (const PPtr<Camera>& entry : toRemove)
        RemoveCameraID(entry.GetInstanceID());
    const CameraContainer toAdd = m_CamerasToAdd;
    m_CamerasToAdd.clear();
    for (const PPtr<Camera>& entry : toAdd)
        if (Camera* camera = Resolve(entry))
            AddCamera(camera);
}

// ---------------------------------------------------------------- Current camera

Camera* RenderManager::GetCurrentCameraPtr() const
{
    return Resolve(PPtr<Camera>(m_CurrentCameraID));
}

void RenderManager::SetCurrentCamera(Camera* camera, const Rectf& cameraRect, const Rectf& renderRect, bool hdr)
{
    SetCurrentCameraState(PPtr<Camera>(camera).GetInstanceID(), cameraRect, renderRect, hdr);
}

void RenderManager::SetCurrentCamera(Camera* camera)
{
    if (camera == nullptr)
    {
        SetCurrentCameraState(0, Rectf(), Rectf(), false);
        return;
    }
    const Rectf rect = camera->GetCameraRect(true);
    SetCurrentCameraState(camera->GetInstanceID(), rect, rect, m_CurrentCameraHDR);
}

// ---------------------------------------------------------------- Frame

void RenderManager::RenderOffscreenCameras()
{
    m_InsideRendering = true;
    for (const PPtr<Camera>& entry : m_OffScreenCameras)
    {
        Camera* camera = Resolve(entry);
        SetCurrentCamera(camera);
        CullResults results;
        if (camera != nullptr && camera->GetEnabled())
        {
            camera->Cull(results);
            if (camera->GetEnabled())
                camera->Render(results, GetSharedPassContext(), 2);
        }
        SyncFenceCullResults(results);
    }
    RenderManagerLighting::UpdateReflectionProbes();
    m_InsideRendering = false;
    AddRemoveCamerasDelayed();
}

void RenderManager::RenderCameras(int displayIndex)
{
    m_InsideRendering = true;
    for (const PPtr<Camera>& entry : m_Cameras)
    {
        Camera* camera = Resolve(entry);
        if (camera == nullptr || camera->GetTargetDisplay() != displayIndex)
            continue;
        if (!ZuvevDisplayManager_DisplayAvailable(displayIndex))
            break;
        Zuvev::RendererScene& scene = Zuvev::GetRendererScene();
        scene.BeginCameraRender();
        SetCurrentCamera(camera);
        // No camera renders in stereo here (no head-mounted display or
        // stereoscopic screen exists): every one culls and renders once.
        {
            CullResults results;
            if (camera->GetEnabled())
            {
                camera->Cull(results);
                if (camera->GetEnabled())
                    camera->Render(results, GetSharedPassContext(), 2);
            }
            SyncFenceCullResults(results);
        }
        scene.EndCameraRender();
    }
    m_InsideRendering = false;
    AddRemoveCamerasDelayed();
}

void RenderManager::BatchModeUpdate()
{
    Zuvev::GetRendererScene().RecalculateDirtyBounds();
    ClearCamerasIntermediateRenderers(*this);
}

void RenderManager::RemoveAllIntermediateRenderers()
{
    Zuvev::GetRendererScene().ClearIntermediateRenderers();
    if (RenderManager* manager = GetRenderManagerPtr())
        ClearCamerasIntermediateRenderers(*manager);
}

// ---------------------------------------------------------------- Notices

void RenderManager::OnWindowSizeHasChanged()
{
    for (CameraContainer::const_iterator it = m_Cameras.begin(); it != m_Cameras.end();)
    {
        const PPtr<Camera> entry = *it++;
        if (Camera* camera = Resolve(entry))
            camera->WindowSizeHasChanged();
    }
}

// ---------------------------------------------------------------- Registries

void RenderManager::AddCameraRenderable(Renderable* renderable, int queue)
{
    m_Renderables.insert(Renderables::value_type(queue, renderable));
}

void RenderManager::RemoveCameraRenderable(Renderable* renderable)
{
    for (Renderables::iterator it = m_Renderables.begin(); it != m_Renderables.end();)
        it = it->second == renderable ? m_Renderables.erase(it) : std::next(it);
}

void RenderManager::RenderCameraRenderables(int firstQueue, int lastQueue, const CullResults& results, ShaderPassContext& passContext)
{
    if (firstQueue > lastQueue)
        return;
    const Renderables::iterator end = m_Renderables.upper_bound(lastQueue);
    for (Renderables::iterator it = m_Renderables.lower_bound(firstQueue); it != end; ++it)
        it->second->RenderRenderable(results, passContext);
}

void RenderManager::InvokeOnRenderObjectCallbacks()
{
    if (m_OnRenderObjectCallbacks.empty())
        return;
    BehaviourList pending;
    pending.splice_back(m_OnRenderObjectCallbacks);
    ScriptComponentHooks* hooks = GetScriptComponentHooks();
    while (!pending.empty())
    {
        ListNode<Behaviour>& node = pending.front();
        node.RemoveFromList();
        m_OnRenderObjectCallbacks.push_back(node);
        if (hooks != nullptr)
            hooks->InvokeOnRenderObject(*node.GetData());
    }
}
