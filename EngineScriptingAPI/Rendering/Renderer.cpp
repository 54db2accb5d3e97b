#include "EngineScriptingAPI/Rendering/Renderer.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "EngineScriptingAPI/Rendering/Material.h"
#include "Runtime/Geometry/AABB.h"

class Renderer;
namespace Zuvev
{
    class Material;
}

VU2RID_DESCRIBE(ZuvevEngine::Renderer)
{
    VU2RID_METHOD(set_enabled);
    VU2RID_METHOD(get_material);
    VU2RID_METHOD(set_material);
    VU2RID_METHOD(get_bounds);
    VU2RID_METHOD(get_sortingLayerID);
    VU2RID_METHOD(get_sortingOrder);
}
VU2RID_DESCRIBE(ZuvevEngine::SpriteRenderer) {}
VU2RID_DESCRIBE(ZuvevEngine::TrailRenderer) {}
VU2RID_DESCRIBE(ZuvevEngine::ParticleRenderer) {}
VU2RID_DESCRIBE(ZuvevEngine::ParticleSystemRenderer) {}

namespace ZuvevEngine
{
    using Detail::Handle;
    typedef ReadOnlyScriptingObjectOfType<::Renderer> RendererArgument;

    void Renderer::set_enabled(bool value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(RendererArgument, bool), "ZuvevEngine.Renderer::set_enabled(System.Boolean)")(Handle(this), value);
    }
    Material* Renderer::get_material()
    {
        return Detail::Wrapper<Material>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(RendererArgument), "ZuvevEngine.Renderer::get_material()")(Handle(this)));
    }
    void Renderer::set_material(Material* value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(RendererArgument, ReadOnlyScriptingObjectOfType<Zuvev::Material>),
                            "ZuvevEngine.Renderer::set_material(ZuvevEngine.Material)")(Handle(this), Handle(value));
    }
    Bounds Renderer::get_bounds()
    {
        Bounds result;
        ZUVEV_INTERNAL_CALL(void (*)(RendererArgument, AABB*), "ZuvevEngine.Renderer::INTERNAL_get_bounds(ZuvevEngine.Bounds&)")(
            Handle(this), reinterpret_cast<AABB*>(&result));
        return result;
    }
    int32_t Renderer::get_sortingLayerID()
    {
        return ZUVEV_INTERNAL_CALL(int (*)(RendererArgument), "ZuvevEngine.Renderer::get_sortingLayerID()")(Handle(this));
    }
    int32_t Renderer::get_sortingOrder()
    {
        return ZUVEV_INTERNAL_CALL(int (*)(RendererArgument), "ZuvevEngine.Renderer::get_sortingOrder()")(Handle(this));
    }
}
