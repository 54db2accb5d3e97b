#include "Runtime/Graphics/RenderManagerStandIn.h"

#include <algorithm>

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

namespace
{
    void (*gUpdateAllRenderersCallback)() = nullptr;
}

void SetRenderManagerUpdateAllRenderersCallback(void (*callback)())
{
    gUpdateAllRenderersCallback = callback;
}

void RenderManager::UpdateAllRenderers()
{
    StandInCallLog::Note("RenderManager::UpdateAllRenderers");
    if (gUpdateAllRenderersCallback != nullptr)
        gUpdateAllRenderersCallback();
}
