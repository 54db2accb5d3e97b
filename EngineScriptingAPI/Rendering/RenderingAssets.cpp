#include "EngineScriptingAPI/Rendering/RenderingAssets.h"

#include "EngineScriptingAPI/Rendering/GUILayer.h"
#include "EngineScriptingAPI/Rendering/Light.h"
#include "EngineScriptingAPI/Rendering/Material.h"
#include "EngineScriptingAPI/Rendering/Mesh.h"
#include "EngineScriptingAPI/Rendering/Renderer.h"
#include "EngineScriptingAPI/Rendering/Shader.h"
#include "EngineScriptingAPI/Rendering/Sprite.h"
#include "EngineScriptingAPI/Rendering/Texture.h"

VU2RID_DESCRIBE(ZuvevEngine::Shader) {}
VU2RID_DESCRIBE(ZuvevEngine::Material) {}
VU2RID_DESCRIBE(ZuvevEngine::Mesh) {}
VU2RID_DESCRIBE(ZuvevEngine::Sprite) {}
VU2RID_DESCRIBE(ZuvevEngine::Renderer) {}
VU2RID_DESCRIBE(ZuvevEngine::Light) {}
VU2RID_DESCRIBE(ZuvevEngine::GUILayer) {}

namespace ZuvevEngine
{
    void RegisterRenderingAssetClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<Texture>(image, nameSpace, "Texture");
        Vu2Rid::RegisterClass<Texture2D>(image, nameSpace, "Texture2D");
        Vu2Rid::RegisterClass<RenderTexture>(image, nameSpace, "RenderTexture");
        Vu2Rid::RegisterClass<Shader>(image, nameSpace, "Shader");
        Vu2Rid::RegisterClass<Material>(image, nameSpace, "Material");
        Vu2Rid::RegisterClass<Mesh>(image, nameSpace, "Mesh");
        Vu2Rid::RegisterClass<Sprite>(image, nameSpace, "Sprite");
        Vu2Rid::RegisterClass<Renderer>(image, nameSpace, "Renderer");
        Vu2Rid::RegisterClass<Light>(image, nameSpace, "Light");
        Vu2Rid::RegisterClass<GUILayer>(image, nameSpace, "GUILayer");
    }
}
