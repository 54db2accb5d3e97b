#include "EngineScriptingAPI/Rendering/RenderingAssets.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "EngineScriptingAPI/Rendering/GUILayer.h"
#include "EngineScriptingAPI/Rendering/Light.h"
#include "EngineScriptingAPI/Rendering/Material.h"
#include "EngineScriptingAPI/Rendering/Mesh.h"
#include "EngineScriptingAPI/Rendering/Renderer.h"
#include "EngineScriptingAPI/Rendering/Shader.h"
#include "EngineScriptingAPI/Rendering/Sprite.h"
#include "EngineScriptingAPI/Rendering/Texture.h"
#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"
#include "Runtime/Math/Vector3.h"

class Light;
class GUILayer;

VU2RID_DESCRIBE(ZuvevEngine::Light) { VU2RID_METHOD(set_shadows); }
VU2RID_DESCRIBE(ZuvevEngine::GUILayer) { VU2RID_METHOD(HitTest); }

namespace ZuvevEngine
{
    using Detail::Handle;

    static_assert(sizeof(Vector3) == sizeof(Vector3f));

    void Light::set_shadows(LightShadows value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ReadOnlyScriptingObjectOfType<::Light>, int), "ZuvevEngine.Light::set_shadows(ZuvevEngine.LightShadows)")(
            Handle(this), static_cast<int>(value));
    }

    Behaviour* GUILayer::HitTest(Vector3 screenPosition)
    {
        return Detail::Wrapper<Behaviour>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(ReadOnlyScriptingObjectOfType<::GUILayer>, const Vector3f*),
                                "ZuvevEngine.GUILayer::INTERNAL_CALL_HitTest(ZuvevEngine.GUILayer,ZuvevEngine.Vector3&)")(
                Handle(this), reinterpret_cast<const Vector3f*>(&screenPosition)));
    }

    void RegisterRenderingAssetClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterEnum<TextureFormat>(image, nameSpace, "TextureFormat",
                                            {{"Alpha8", TextureFormat::Alpha8},
                                             {"ARGB4444", TextureFormat::ARGB4444},
                                             {"RGB24", TextureFormat::RGB24},
                                             {"RGBA32", TextureFormat::RGBA32},
                                             {"ARGB32", TextureFormat::ARGB32},
                                             {"RGB565", TextureFormat::RGB565},
                                             {"DXT1", TextureFormat::DXT1},
                                             {"DXT5", TextureFormat::DXT5}});
        Vu2Rid::RegisterEnum<SpriteMeshType>(image, nameSpace, "SpriteMeshType",
                                             {{"FullRect", SpriteMeshType::FullRect}, {"Tight", SpriteMeshType::Tight}});
        Vu2Rid::RegisterEnum<LightShadows>(image, nameSpace, "LightShadows",
                                           {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
        Vu2Rid::RegisterListOnce<Vector2>();
        Vu2Rid::RegisterListOnce<Vector3>();
        Vu2Rid::RegisterListOnce<Vector4>();
        Vu2Rid::RegisterListOnce<Color32>();
        Vu2Rid::RegisterListOnce<int32_t>();

        Vu2Rid::RegisterClass<Texture>(image, nameSpace, "Texture");
        Vu2Rid::RegisterClass<Texture2D>(image, nameSpace, "Texture2D");
        Vu2Rid::RegisterClass<RenderTexture>(image, nameSpace, "RenderTexture");
        Vu2Rid::RegisterClass<Shader>(image, nameSpace, "Shader");
        Vu2Rid::RegisterClass<Material>(image, nameSpace, "Material");
        Vu2Rid::RegisterClass<Mesh>(image, nameSpace, "Mesh");
        Vu2Rid::RegisterClass<Sprite>(image, nameSpace, "Sprite");
        Vu2Rid::RegisterClass<Sprites::DataUtility>(image, "ZuvevEngine.Sprites", "DataUtility");
        Vu2Rid::RegisterClass<Renderer>(image, nameSpace, "Renderer");
        Vu2Rid::RegisterClass<SpriteRenderer>(image, nameSpace, "SpriteRenderer");
        Vu2Rid::RegisterClass<TrailRenderer>(image, nameSpace, "TrailRenderer");
        Vu2Rid::RegisterClass<ParticleRenderer>(image, nameSpace, "ParticleRenderer");
        Vu2Rid::RegisterClass<ParticleSystemRenderer>(image, nameSpace, "ParticleSystemRenderer");
        Vu2Rid::RegisterClass<Light>(image, nameSpace, "Light");
        Vu2Rid::RegisterClass<GUILayer>(image, nameSpace, "GUILayer");
    }
}
