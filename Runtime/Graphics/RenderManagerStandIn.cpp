#include "Runtime/Graphics/RenderManagerStandIn.h"

namespace
{
    RenderManager* s_RenderManager = nullptr;
}

RenderManager& GetRenderManager() { return *s_RenderManager; }
RenderManager* GetRenderManagerPtr() { return s_RenderManager; }
void SetRenderManagerPtr(RenderManager* manager) { s_RenderManager = manager; }
