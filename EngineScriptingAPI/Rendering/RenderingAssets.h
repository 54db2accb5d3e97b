#pragma once
// Registers the rendering asset wrappers (textures, shaders, materials,
// meshes, sprites, renderers, lights, GUI layers) with the engine assembly's
// image.

#include "Platform/ManagedRuntime/Vu2Rid.h"

namespace ZuvevEngine
{
    void RegisterRenderingAssetClasses(Vu2RidImage* image, const char* nameSpace);
}
