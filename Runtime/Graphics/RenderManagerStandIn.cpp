#include "Runtime/Graphics/RenderManagerStandIn.h"

#include <algorithm>

namespace
{
    RenderManager* s_RenderManager = nullptr;
}

RenderManager& GetRenderManager() { return *s_RenderManager; }
RenderManager* GetRenderManagerPtr() { return s_RenderManager; }
void SetRenderManagerPtr(RenderManager* manager) { s_RenderManager = manager; }

void RenderManager::AddCamera(Camera& camera, bool offScreen)
{
    for (const CameraList* list : {&m_Cameras, &m_OffScreenCameras})
        if (std::find(list->begin(), list->end(), &camera) != list->end())
            return;
    (offScreen ? m_OffScreenCameras : m_Cameras).push_back(&camera);
}

void RenderManager::RemoveCamera(Camera& camera)
{
    for (CameraList* list : {&m_Cameras, &m_OffScreenCameras})
        list->erase(std::remove(list->begin(), list->end(), &camera), list->end());
}
