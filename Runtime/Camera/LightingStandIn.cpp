#include "Runtime/Camera/LightingStandIn.h"

#include "Runtime/Geometry/AABB.h"

void Skybox::RenderSkybox(Zuvev::Material*, const Camera&) {}

FlareManager& GetFlareManager()
{
    static FlareManager s_Manager;
    return s_Manager;
}

void InitializeHaloManager() {}
void CleanupHaloManager() {}
